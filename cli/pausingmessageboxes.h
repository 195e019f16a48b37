// Message boxes of parallel conversions: each message whole, with the progress line out of its way.
#pragma once

#include "cli/progressline.h"
#include "platform/messageboxes.h"

namespace brevund {

class PausingMessageBoxes : public MessageBoxes {
public:
    PausingMessageBoxes(MessageBoxes& messages, ProgressLine& progress) : messages_(messages), progress_(progress) {}

    MessageAnswer show(const std::string& text, MessageButtons buttons, MessageIcon icon,
                       DefaultButton defaultButton) override
    {
        const auto lock = progress_.pause();
        return messages_.show(text, buttons, icon, defaultButton);
    }

private:
    MessageBoxes& messages_;
    ProgressLine& progress_;
};

}  // namespace brevund
