#include "platform/console/consolemessageboxes.h"

namespace brevund {

MessageAnswer ConsoleMessageBoxes::show(const std::string& text, MessageButtons buttons, MessageIcon,
                                        DefaultButton defaultButton)
{
    std::string line = name_ + ": ";
    // A box breaks lines at carriage returns; a terminal needs line feeds.
    for (char c : text)
        line += c == '\r' ? '\n' : c;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fflush(out_);
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return defaultButton == DefaultButton::First ? MessageAnswer::Yes : MessageAnswer::No;
}

}  // namespace brevund
