#include "app/commandline.h"

#include <cctype>

namespace brevund {

std::string commandLineText(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const auto& argument : arguments) {
        if (!text.empty())
            text += ' ';
        text += argument;
    }
    return text;
}

namespace {

std::string lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

CommandLine parseCommandLine(const std::string& argumentText, const CodePage& codepage,
                             const std::function<bool(const std::string&)>& fileExists, bool lowerCase)
{
    CommandLine line;
    line.cmdfile = lowerCase ? lowered(argumentText) : argumentText;
    if (line.cmdfile.size() >= 2 && line.cmdfile.front() == '"' && line.cmdfile.back() == '"')
        line.cmdfile = line.cmdfile.substr(1, line.cmdfile.size() - 2);
    // Where each character begins, so that the last four go whole.
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < line.cmdfile.size(); at += codepage.charLength(std::string_view(line.cmdfile).substr(at)))
        starts.push_back(at);
    const bool namesAPdf = starts.size() >= 4 && lowered(line.cmdfile.substr(starts[starts.size() - 4])) == ".pdf";
    if (namesAPdf) {
        // Unusable, existing or not: the output would be the input. It is no command-line path at
        // all, or a later conversion into that PDF would end the program.
        line.cmdfile.clear();
        return line;
    }
    if (!fileExists(line.cmdfile))
        return line;
    if (starts.size() <= 4) {
        // No name would be left for the output.
        line.cmdfile.clear();
        return line;
    }
    line.outputfile = line.cmdfile.substr(0, starts[starts.size() - 4]) + ".pdf";
    return line;
}

}  // namespace brevund
