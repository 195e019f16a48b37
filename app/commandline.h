// The command-line mode: which file, if any, the program converts unattended.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/codepage.h"

namespace brevund {

// File names ignore letter case on Windows only; elsewhere lower-casing would name another file.
#ifdef _WIN32
inline constexpr bool caseInsensitiveFileNames = true;
#else
inline constexpr bool caseInsensitiveFileNames = false;
#endif

// The argument text after the program's name: the arguments joined with single spaces, so an
// unquoted path with blanks, split into words by the shell, becomes one path again.
std::string commandLineText(const std::vector<std::string>& arguments);

struct CommandLine {
    std::string cmdfile;     // the path the Convert command tests after every conversion
    std::string outputfile;  // set only when the argument names a file to convert
    bool usable() const { return !outputfile.empty(); }
};

// From the argument text: quotes around it removed, lower-cased where file names ignore case.
// An argument names a file to convert when fileExists says so, it has more than four characters and
// does not end in ".pdf" (the output would be the input itself); the output is the argument without
// its last four characters, followed by ".pdf". An argument ending in ".pdf" leaves cmdfile empty
// whether or not that file exists.
CommandLine parseCommandLine(const std::string& argumentText, const CodePage& codepage,
                             const std::function<bool(const std::string&)>& fileExists,
                             bool lowerCase = caseInsensitiveFileNames);

}  // namespace brevund
