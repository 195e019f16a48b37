#pragma once

#include <string>
#include <vector>

#include "platform/shell.h"

namespace brevund {

// Test double: records what would have been opened.
class RecordingShell : public Shell {
public:
    void open(const std::string& target) override { opened.push_back(target); }
    std::vector<std::string> opened;
};

}  // namespace brevund
