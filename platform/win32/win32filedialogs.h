// The open and save dialogs of comdlg32, fed from our dialog request.
#pragma once

#include "platform/filedialogs.h"

namespace brevund {

class Win32FileDialogs : public FileDialogs {
public:
    bool GetOpenFileNameA(OPENFILENAMEA& request) override;
    bool GetSaveFileNameA(OPENFILENAMEA& request) override;
};

}  // namespace brevund
