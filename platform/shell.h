// Opens a document or a web address with the desktop's default application.
#pragma once

#include <string>

namespace brevund {

class Shell {
public:
    virtual ~Shell() = default;
    // target is a path or an address in the ANSI code page; failures are not reported.
    virtual void open(const std::string& target) = 0;
};

// Where nobody could look at what would open.
class NoShell : public Shell {
public:
    void open(const std::string&) override {}
};

}  // namespace brevund
