// The real PDF readers the integration tests hold our files against.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bytediff.h"
#include "pdfcheck.h"
#include "processrunner.h"

namespace brevund::testing {

// txt2pdf on letter paper unless env says otherwise, whatever paper the machine is set up for.
inline ProcessResult txt2pdf(const std::vector<std::string>& args, const std::vector<std::string>& env = {})
{
    std::vector<std::string> argv = {TXT2PDF};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> settings = env;
    const bool paperGiven = std::any_of(env.begin(), env.end(),
                                        [](const std::string& entry) { return entry.rfind("PAPER", 0) == 0; });
    if (!paperGiven)
        settings.push_back("PAPERSIZE=letter");
    return runProcess(argv, settings);
}

// A program run as an ordinary user, so that file permissions apply (CI runs as root). The program
// must lie where that user may reach it: a copy in a test's folder, wherever the build tree lies.
inline ProcessResult runAsUser(const std::vector<std::string>& argv)
{
    std::vector<std::string> command;
    if (geteuid() == 0)
        command = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    command.insert(command.end(), argv.begin(), argv.end());
    return runProcess(command);
}

// qpdf's complaints, less its note that "stream" is followed by a carriage return only, which the
// carriage-return line ends cause.
inline std::vector<std::string> qpdfProblems(const std::string& pdf)
{
    const ProcessResult result = runProcess({"qpdf", "--check", pdf});
    std::vector<std::string> problems;
    std::istringstream lines(result.out + result.err);
    for (std::string line; std::getline(lines, line);) {
        const bool complaint = line.find("WARNING") != std::string::npos || line.find("error") != std::string::npos
                               || line.find("ERROR") != std::string::npos;
        // qpdf's word for a clean file speaks of errors too, over two lines.
        const bool clean = line.starts_with("No syntax or stream encoding errors found")
                           || line.starts_with("errors that qpdf cannot detect");
        if (complaint && !clean && line.find("stream keyword followed by carriage return only") == std::string::npos)
            problems.push_back(line);
    }
    if (result.status != 0 && result.status != 3)
        problems.push_back("qpdf --check exited with " + std::to_string(result.status));
    return problems;
}

// A word pdftotext finds, with its box.
struct Word {
    double xMin, yMin, xMax, yMax;  // points, y from the top
    std::string text;
    bool operator==(const Word&) const = default;
};

// The words pdftotext finds on one page, or on every page where page is 0.
inline std::vector<Word> wordsOf(const std::string& pdf, int page = 0)
{
    std::vector<std::string> argv = {"pdftotext", "-bbox", "-enc", "UTF-8"};
    if (page > 0)
        argv.insert(argv.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    argv.insert(argv.end(), {pdf, "-"});
    const std::string html = runProcess(argv).out;
    static const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back(Word{std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
    return words;
}

inline std::string pdftotext(const std::string& pdf, bool layout = false)
{
    std::vector<std::string> argv = {"pdftotext", "-enc", "UTF-8"};
    if (layout)
        argv.push_back("-layout");
    argv.insert(argv.end(), {pdf, "-"});
    return runProcess(argv).out;
}

// One field of pdfinfo, such as "Pages" or "Page size", without the padding.
inline std::string pdfinfo(const std::string& pdf, const std::string& field)
{
    std::istringstream lines(runProcess({"pdfinfo", "-enc", "UTF-8", pdf}).out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(field + ":", 0) == 0) {
            const auto value = line.find_first_not_of(' ', field.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    }
    return "<no " + field + ">";
}

// A file that every reader accepts and that holds together byte by byte.
inline void expectSoundPdf(const std::string& path)
{
    EXPECT_EQ(qpdfProblems(path), std::vector<std::string>{}) << path;
    EXPECT_EQ(checkPdf(readFile(path)), std::vector<std::string>{}) << path;
    const ProcessResult mutool = runProcess({"mutool", "info", path});
    EXPECT_EQ(mutool.status, 0) << mutool.err;
}

// A fixture that converts bytes from in.txt into out.pdf in a folder of its own, with a fixed date in
// the C.UTF-8 locale.
class ConversionInFolder : public ::testing::Test {
protected:
    // Converts bytes with the given options; the result's status and messages.
    ProcessResult convert(const std::string& bytes, std::vector<std::string> options = {})
    {
        writeFile(in, bytes);
        std::vector<std::string> args = {in, "-o", out};
        args.insert(args.end(), options.begin(), options.end());
        return txt2pdf(args, {"SOURCE_DATE_EPOCH=1767225600", "LC_ALL=C.UTF-8"});
    }

    TempDir temp;
    const std::string in = temp.path("in.txt");
    const std::string out = temp.path("out.pdf");
};

}  // namespace brevund::testing
