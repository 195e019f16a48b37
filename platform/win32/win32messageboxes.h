// Message boxes through MessageBoxA, owned by the main window once it exists.
#pragma once

#include <windows.h>

#include "platform/messageboxes.h"

namespace brevund {

class Win32MessageBoxes : public MessageBoxes {
public:
    MessageAnswer show(const std::string& text, MessageButtons buttons, MessageIcon icon,
                       DefaultButton defaultButton) override;
    void setOwner(HWND owner) { owner_ = owner; }

    // The MessageBoxA style for a box: its buttons, icon and default button.
    static UINT style(MessageButtons buttons, MessageIcon icon, DefaultButton defaultButton);

private:
    HWND owner_ = nullptr;
};

}  // namespace brevund
