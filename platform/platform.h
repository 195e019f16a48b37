// The platform services a conversion uses, handed to the core as one bundle.
#pragma once

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/filesystem.h"
#include "platform/messageboxes.h"

namespace brevund {

struct Platform {
    MessageBoxes& messages;
    FileSystem& files;
    Clock& clock;
    CodePage codepage;
};

}  // namespace brevund
