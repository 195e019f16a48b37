#pragma once

#include "platform/codepage.h"
#include "platform/shell.h"

namespace brevund {

// Hands a path or an address to the desktop's default application, as one argument, never
// through a command shell.
class QtShell : public Shell {
public:
    explicit QtShell(CodePage codepage) : codepage_(codepage) {}
    void open(const std::string& target) override;

private:
    CodePage codepage_;
};

}  // namespace brevund
