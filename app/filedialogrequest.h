// The requests OpenDialog and SaveDialog hand to the platform's file dialogs, and their answers.
#pragma once

#include <string>

#include "platform/filedialogs.h"

namespace brevund {

// "Text files (*.txt)|*.txt" as the platform's list: each "|" a NUL, one more NUL at the end.
std::string filterList(std::string Filter);

OPENFILENAMEA openRequest(const void* owner, const std::string& Filter, const std::string& Title,
                          const std::string& InitDir);
OPENFILENAMEA saveRequest(const void* owner, const std::string& Filter, const std::string& Title,
                          const std::string& InitDir, const std::string& DefaultFilename);

// The chosen path: the file buffer before its first NUL, spaces removed at both ends.
std::string chosenPath(const OPENFILENAMEA& request);

}  // namespace brevund
