// The default reading's page, measured where a reader finds each word: inside the margins, clear of
// the page number, and on a monospace grid whose columns line up whatever the script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "processrunner.h"
#include "readers.h"

namespace brevund::testing {
namespace {

struct Box {
    double xMin, yMin, xMax, yMax;  // points, y from the top
    std::string word;
    int page;
};

// Every word pdftotext finds, with its box.
std::vector<Box> wordBoxes(const std::string& pdf)
{
    const std::string html = runProcess({"pdftotext", "-bbox", "-enc", "UTF-8", pdf, "-"}).out;
    static const std::regex word(R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::vector<Box> boxes;
    int page = 0;
    for (std::size_t at = 0; at < html.size();) {
        const std::size_t next = html.find('\n', at);
        const std::string line = html.substr(at, next == std::string::npos ? std::string::npos : next - at);
        at = next == std::string::npos ? html.size() : next + 1;
        if (line.find("<page ") != std::string::npos)
            ++page;
        std::smatch m;
        if (std::regex_search(line, m, word))
            boxes.push_back(Box{std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5], page});
    }
    return boxes;
}

class DefaultPage : public ConversionInFolder {};

std::string realText()
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "A paragraph of ordinary words that runs on past the right margin of any page (with parentheses), "
                "a path /usr/share/doc/some-package/changelog.Debian.gz and a hyphenated-compound-word-list.\n";
    text += std::string(300, 'x') + "\n" + "A1A1" + std::string(296, '1') + "\n";
    for (int i = 0; i < 150; ++i)
        text += "A1";
    return text + "\n";
}

TEST_F(DefaultPage, EveryWordStaysInsideTheMarginsAndClearOfThePageNumber)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        double width, height, left, right, top, bottom;
    };
    const Case cases[] = {
        {"letter, Courier 10", {"--paper", "letter"}, 612, 792, 50, 50, 40, 25},
        {"a4, Courier 6", {"--paper", "a4", "--size", "6"}, 595, 842, 50, 50, 40, 25},
        {"a5, Times 14, margins of 20 mm", {"--paper", "a5", "--size", "14", "--font", "Times-Roman", "--margin", "20mm"},
         420, 595, 56.69, 56.69, 56.69, 56.69},
        {"letter landscape, Helvetica 9, own margins",
         {"--paper", "letter", "--landscape", "--size", "9", "--font", "Helvetica", "--margin-left", "1in",
          "--margin-right", "30", "--margin-top", "10", "--margin-bottom", "10"},
         792, 612, 72, 30, 10, 10},
        {"a6, Courier 72", {"--paper", "a6", "--size", "72", "--margin", "5"}, 298, 420, 5, 5, 5, 5},
        {"embedded: a character beyond Windows-1252", {"--paper", "letter", "--size", "11"}, 612, 792, 50, 50, 40, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = realText();
        if (std::string(c.name).starts_with("embedded"))
            text += "an arrow → and more words after it to fill the line past its end, and past it again\n";
        const ProcessResult result = convert(text, c.options);
        ASSERT_EQ(result.status, 0) << result.err;
        expectSoundPdf(out);
        const std::vector<Box> boxes = wordBoxes(out);
        ASSERT_FALSE(boxes.empty());
        std::map<int, std::vector<Box>> pages;
        for (const Box& box : boxes)
            pages[box.page].push_back(box);
        for (const auto& [page, words] : pages) {
            // The page number is the word lowest on the page; every other word lies above it, apart.
            const Box number = *std::max_element(words.begin(), words.end(),
                                                 [](const Box& a, const Box& b) { return a.yMax < b.yMax; });
            EXPECT_EQ(number.word, std::to_string(page));
            EXPECT_NEAR((number.xMin + number.xMax) / 2, c.width / 2, 0.6);  // centred
            EXPECT_LE(number.yMax, c.height - c.bottom + 0.01);
            for (const Box& box : words) {
                if (&box == &number || box.yMax == number.yMax)
                    continue;
                EXPECT_GE(box.xMin, c.left - 0.01) << box.word;
                EXPECT_LE(box.xMax, c.width - c.right + 0.01) << box.word;
                EXPECT_GE(box.yMin, c.top - 0.01) << box.word;
                EXPECT_LT(box.yMax, number.yMin) << box.word << " on page " << page;
            }
        }
    }
}

TEST_F(DefaultPage, EveryStreamAndFontIsWhatTheReadersExpect)
{
    // A name that no standard font bears is a family to embed, for Windows-1252 text too.
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> options;
        std::string fontType;  // pdffonts' type of the first font
    };
    const Case cases[] = {
        {"Courier", "plain text\n", {}, "Type 1"},
        {"a family named monospace", "plain text\n", {"--font", "monospace"}, "CID TrueType"},
        {"a family named Sans", "plain text\n", {"--font", "Sans"}, "CID TrueType"},
        {"embedded", "an arrow \xE2\x86\x92\n", {}, "CID TrueType"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(convert(c.text, c.options).status, 0);
        const std::string fonts = runProcess({"pdffonts", out}).out;
        EXPECT_NE(fonts.find(c.fontType), std::string::npos) << fonts;
        EXPECT_EQ(fonts.find("monospace"), std::string::npos) << fonts;
        // Not one warning: every stream keyword ends with CR LF, every stream has its length.
        const ProcessResult check = runProcess({"qpdf", "--check", out});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        EXPECT_EQ(check.out.find("WARNING"), std::string::npos) << check.out;
        const ProcessResult clean = runProcess({"mutool", "clean", out, temp.path("clean.pdf")});
        EXPECT_EQ(clean.status, 0);
        EXPECT_EQ(clean.err, "");
    }
}

TEST_F(DefaultPage, NoCharacterIsLostToTheRightEdge)
{
    std::string line;
    for (int i = 0; i < 150; ++i)
        line += "A1";
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"--font", "Times-Roman"}, {"--font", "Helvetica", "--size", "13"}}) {
        ASSERT_EQ(convert(line + "\n", options).status, 0);
        std::string joined;
        for (const Box& box : wordBoxes(out))
            if (box.word != "1" || joined.size() < line.size())
                joined += box.word;
        EXPECT_EQ(joined.substr(0, line.size()), line);
    }
}

// A wrapped line takes the rows it draws: a page of wrapped lines is as full as one of short ones.
TEST_F(DefaultPage, APageHoldsAsManyRowsWhetherItsLinesWrapOrNot)
{
    const auto rowsOnPageOne = [&](const std::string& text) {
        EXPECT_EQ(convert(text, {"--paper", "letter"}).status, 0);
        std::set<long> rows;
        for (const Box& box : wordBoxes(out))
            if (box.page == 1 && box.word.find("w") != std::string::npos)
                rows.insert(std::lround(box.yMin));
        return rows.size();
    };
    for (const std::string word : {"word", "w\xC3\xB6rd\xE2\x86\x92"}) {  // the standard font, an embedded one
        SCOPED_TRACE(word);
        std::string shortLines;
        std::string wrappedLines;
        for (int i = 0; i < 200; ++i) {
            shortLines += word + " " + word + "\n";
            wrappedLines += word;
            for (int w = 0; w < 28; ++w)
                wrappedLines += " " + word;
            wrappedLines += "\n";
        }
        const std::size_t rows = rowsOnPageOne(shortLines);
        EXPECT_GT(rows, 50U);
        EXPECT_EQ(rowsOnPageOne(wrappedLines), rows);
    }
}

TEST_F(DefaultPage, ColumnsLineUpOnTheGridInEveryScript)
{
    // Tabs, a box-drawing table with CJK and Cyrillic rows, and ls -l style columns.
    const std::string table = "┌──────┬────────┬──────┐\n"
                              "│ name │ 名前   │ size │\n"
                              "├──────┼────────┼──────┤\n"
                              "│ abc  │ 中文字 │   12 │\n"
                              "│ жук  │ данные │  345 │\n"
                              "└──────┴────────┴──────┘\n"
                              "-rw-r--r--\t1 root\troot\t1234 Jan  1 file.txt\n"
                              "drwxr-xr-x\t2 user\tstaff\t  64 Feb 12 dir\n";
    ASSERT_EQ(convert(table, {"--paper", "letter"}).status, 0);
    const std::vector<Box> boxes = wordBoxes(out);
    const auto find = [&](const std::string& word, std::size_t nth = 0) {
        for (const Box& box : boxes)
            if (box.word == word && nth-- == 0)
                return box;
        ADD_FAILURE() << "no " << word;
        return Box{};
    };
    // The vertical bars of every row of the table stand in the same four columns.
    std::map<double, std::vector<double>> bars;  // by row
    for (const Box& box : boxes)
        if (box.word == "│")
            bars[box.yMin].push_back(box.xMin);
    ASSERT_EQ(bars.size(), 3U);
    for (const auto& [row, xs] : bars) {
        ASSERT_EQ(xs.size(), 4U) << "row at " << row;
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(xs[i], bars.begin()->second[i], 0.05) << "row at " << row << ", bar " << i;
    }
    // The second column starts in one place whatever its script; the numbers end where "size" does.
    EXPECT_NEAR(find("名前").xMin, find("中文字").xMin, 0.05);
    EXPECT_NEAR(find("中文字").xMin, find("данные").xMin, 0.05);
    EXPECT_NEAR(find("12").xMax, find("size").xMax, 0.05);
    EXPECT_NEAR(find("345").xMax, find("size").xMax, 0.05);
    // After the tabs, the fields of the two listing lines start in the same columns.
    EXPECT_NEAR(find("root", 0).xMin, find("user").xMin, 0.05);
    EXPECT_NEAR(find("root", 1).xMin, find("staff").xMin, 0.05);
    EXPECT_NEAR(find("1234").xMax, find("64").xMax, 0.05);
    EXPECT_NEAR(find("file.txt").xMin, find("dir").xMin, 0.05);
}

}  // namespace
}  // namespace brevund::testing
