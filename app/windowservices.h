// Everything outside the main window that the window uses; tests hand in recording fakes.
#pragma once

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/filedialogs.h"
#include "platform/filesystem.h"
#include "platform/messageboxes.h"
#include "platform/shell.h"

namespace brevund {

struct WindowServices {
    MessageBoxes& messages;
    FileSystem& files;
    Clock& clock;
    CodePage codepage;
    Shell& shell;
    FileDialogs& dialogs;
};

inline constexpr const char* publisherSite = "brevund.example";
inline constexpr const char* publisherAddress = "https://brevund.example/";

}  // namespace brevund
