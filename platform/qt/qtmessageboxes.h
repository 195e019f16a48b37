#pragma once

#include <QWidget>

#include "platform/codepage.h"
#include "platform/messageboxes.h"

namespace brevund {

// Modal message boxes over the main window, captioned with the application title.
class QtMessageBoxes : public MessageBoxes {
public:
    explicit QtMessageBoxes(CodePage codepage) : codepage_(codepage) {}
    void setOwner(QWidget* owner) { owner_ = owner; }
    MessageAnswer show(const std::string& text, MessageButtons buttons, MessageIcon icon,
                       DefaultButton defaultButton) override;

private:
    CodePage codepage_;
    QWidget* owner_ = nullptr;
};

}  // namespace brevund
