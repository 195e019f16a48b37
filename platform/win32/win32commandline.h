// The process's command line as Windows hands it over: one string, the program's name first.
#pragma once

#include <string>

namespace brevund {

// The text after the program's name, without the blanks that separate them. The name ends at its
// closing double quote when it starts with one, else at the first blank.
std::string argumentsAfterProgramName(const std::string& commandLine);

}  // namespace brevund
