// Opens a document or an address with the application Windows associates with it.
#pragma once

#include "platform/shell.h"

namespace brevund {

class Win32Shell : public Shell {
public:
    void open(const std::string& target) override;
};

}  // namespace brevund
