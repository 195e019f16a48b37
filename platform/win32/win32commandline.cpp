/*
 * Strips the program name, quoted or not, from a Windows command line and returns what follows,
 * minus the blanks in between.
 */
#include "platform/win32/win32commandline.h"

namespace brevund {

std::string argumentsAfterProgramName(const std::string& commandLine)
{
    std::size_t at = 0;
    if (!commandLine.empty() && commandLine[0] == '"') {
        const std::size_t close = commandLine.find('"', 1);
        // With an unclosed quote the whole line is the name and nothing is returned; "\"a b\"  x"
        // gives "x".
        at = close == std::string::npos ? commandLine.size() : close + 1;
    } else {
        at = commandLine.find_first_of(" \t");
        if (at == std::string::npos)
            at = commandLine.size();
    }
    at = commandLine.find_first_not_of(" \t", at);
    return at == std::string::npos ? std::string() : commandLine.substr(at);
}

}  // namespace brevund
