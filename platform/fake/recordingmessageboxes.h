// Test double: records every message box and answers with the answer a test set.
#pragma once

#include <string>
#include <vector>

#include "platform/messageboxes.h"

namespace brevund {

struct ShownMessage {
    std::string text;
    MessageButtons buttons;
    MessageIcon icon;
    DefaultButton defaultButton;
};

class RecordingMessageBoxes : public MessageBoxes {
public:
    MessageAnswer show(const std::string& text, MessageButtons buttons, MessageIcon icon,
                       DefaultButton defaultButton) override
    {
        shown.push_back({text, buttons, icon, defaultButton});
        if (buttons == MessageButtons::Ok)
            return MessageAnswer::Ok;
        return nextAnswer;
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> all;
        for (const auto& message : shown)
            all.push_back(message.text);
        return all;
    }

    std::vector<ShownMessage> shown;
    MessageAnswer nextAnswer = MessageAnswer::No;  // the answer to every Yes/No question
};

}  // namespace brevund
