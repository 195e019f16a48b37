#pragma once

#include <cstdio>

#include "platform/messageboxes.h"

namespace brevund {

// Message boxes without a window: each text goes to stderr behind the application title.
// A question takes its default answer, since nobody is there to choose.
class ConsoleMessageBoxes : public MessageBoxes {
public:
    explicit ConsoleMessageBoxes(std::FILE* out = stderr) : out_(out) {}
    MessageAnswer show(const std::string& text, MessageButtons buttons, MessageIcon icon,
                       DefaultButton defaultButton) override;

private:
    std::FILE* out_;
};

}  // namespace brevund
