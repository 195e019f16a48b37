#pragma once

#include <cstdio>
#include <string>

#include "platform/messageboxes.h"

namespace brevund {

// Message boxes without a window: each text goes to stderr behind a name, the application title
// where the boxes stand for the window's, the program's name for a command-line tool (GNU style).
// A question takes its default answer, since nobody is there to choose.
class ConsoleMessageBoxes : public MessageBoxes {
public:
    explicit ConsoleMessageBoxes(std::string name = applicationTitle, std::FILE* out = stderr)
        : name_(std::move(name)), out_(out)
    {
    }
    MessageAnswer show(const std::string& text, MessageButtons buttons, MessageIcon icon,
                       DefaultButton defaultButton) override;

private:
    std::string name_;
    std::FILE* out_;
};

}  // namespace brevund
