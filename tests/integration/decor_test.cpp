// Header and footer lines on the default page, as readers find them: on every page, in the right
// place, with the page total, through the standard fonts, embedded fonts and standard input.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "processrunner.h"
#include "readers.h"

namespace brevund::testing {
namespace {

std::string pageText(const std::string& pdf, int page)
{
    const std::string number = std::to_string(page);
    return runProcess({"pdftotext", "-enc", "UTF-8", "-layout", "-f", number, "-l", number, pdf, "-"}).out;
}

// Lines "body N" enough for a few pages.
std::string bodyText(int lines)
{
    std::string text;
    for (int i = 1; i <= lines; ++i)
        text += "body " + std::to_string(i) + "\n";
    return text;
}

// The ways into the page: the standard font, an embedded one, standard input.
struct Path {
    const char* name;
    std::vector<std::string> options;
    bool standardInput;
};

const Path paths[] = {
    {"standard Courier", {}, false},
    {"standard Courier uncompressed, the batch lane", {"--no-compress"}, false},
    {"embedded font", {"--font", "DejaVu Sans Mono"}, false},
    {"standard input", {}, true},
};

class Decorations : public ::testing::Test {
protected:
    ProcessResult convert(const Path& path, std::vector<std::string> options, const std::string& input = "")
    {
        const std::string source = input.empty() ? in : input;
        std::vector<std::string> args = {path.standardInput ? "-" : source, "-o", out};
        args.insert(args.end(), path.options.begin(), path.options.end());
        args.insert(args.end(), options.begin(), options.end());
        const std::vector<std::string> env = {"SOURCE_DATE_EPOCH=1767225600", "LC_ALL=C.UTF-8", "PAPERSIZE=letter"};
        if (!path.standardInput)
            return txt2pdf(args, env);
        std::vector<std::string> argv = {"sh", "-c", "exec \"$0\" \"$@\" < \"$SOURCE\"", TXT2PDF};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> withSource = env;
        withSource.push_back("SOURCE=" + source);
        return runProcess(argv, withSource);
    }

    TempDir temp;
    const std::string in = temp.path("in.txt");
    const std::string out = temp.path("out.pdf");
};

TEST_F(Decorations, TheHeaderNamesTheFileItsDateAndPageNOfMOnEveryPage)
{
    writeFile(in, bodyText(150));
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        const ProcessResult result = convert(path, {"--header"});
        ASSERT_EQ(result.status, 0) << result.err;
        expectSoundPdf(out);
        const int pages = std::stoi(pdfinfo(out, "Pages"));
        ASSERT_GE(pages, 3);
        const std::string name = path.standardInput ? "standard input" : "in.txt";
        std::string body;
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            const std::vector<Word> words = wordsOf(out, page);
            ASSERT_GE(words.size(), 6U);
            // The header is the page's first line: the name at the left margin, the date centred,
            // "Page N of M" ending at the right margin.
            const double headerTop = words.front().yMin;
            std::vector<Word> header, rest;
            for (const Word& word : words)
                (word.yMin < headerTop + 2 ? header : rest).push_back(word);
            std::string headerText;
            for (const Word& word : header)
                headerText += (headerText.empty() ? "" : " ") + word.text;
            EXPECT_EQ(headerText, name + " 2026-01-01 Page " + std::to_string(page) + " of " + std::to_string(pages));
            EXPECT_NEAR(header.front().xMin, 50, 0.5);
            EXPECT_NEAR(header.back().xMax, 612 - 50, 0.5);
            const Word& date = header[header.size() - 5];
            EXPECT_NEAR((date.xMin + date.xMax) / 2, 306, 0.5);
            EXPECT_GE(headerTop, 40 - 3);
            // The text starts clear of the header and its rule; the page number stays at the foot.
            ASSERT_FALSE(rest.empty());
            EXPECT_GT(rest.front().yMin, header.front().yMax + 5);
            EXPECT_EQ(rest.back().text, std::to_string(page));
            EXPECT_GT(rest.back().yMin, rest[rest.size() - 2].yMax);
            for (std::size_t at = 0; at + 1 < rest.size(); ++at)
                body += rest[at].text + (rest[at].text == "body" ? " " : "\n");
        }
        EXPECT_EQ(body, bodyText(150));  // every line once, none hidden under the header
    }
}

TEST_F(Decorations, AFooterTemplateTakesThePageNumbersPlace)
{
    writeFile(in, bodyText(100));
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        const ProcessResult result = convert(path, {"--footer=%t|%F|%p/%P %%", "--title", "Notes"});
        ASSERT_EQ(result.status, 0) << result.err;
        expectSoundPdf(out);
        const int pages = std::stoi(pdfinfo(out, "Pages"));
        ASSERT_EQ(pages, 2);
        const std::string where = path.standardInput ? "standard input" : in;
        for (int page = 1; page <= pages; ++page) {
            const std::vector<Word> words = wordsOf(out, page);
            ASSERT_FALSE(words.empty());
            // The footer is the last line: the title left, the path centred, "N/M %" at the right margin.
            const Word& last = words.back();
            EXPECT_EQ(last.text, "%");
            EXPECT_NEAR(last.xMax, 612 - 50, 0.5);
            EXPECT_EQ(words[words.size() - 2].text, std::to_string(page) + "/2");
            const auto title = std::find_if(words.rbegin(), words.rend(), [](const Word& word) { return word.text == "Notes"; });
            ASSERT_NE(title, words.rend());
            EXPECT_NEAR(title->xMin, 50, 0.5);
            EXPECT_GT(last.yMin, std::next(title)->yMax);  // below the text's last line
            const std::string text = pageText(out, page);
            EXPECT_NE(text.find("Notes"), std::string::npos) << text;
            EXPECT_NE(text.find(where), std::string::npos) << text;
            // No page number of its own: the only numbers are the text's and the footer's.
            EXPECT_EQ(std::count_if(words.begin(), words.end(),
                                    [&](const Word& word) { return word.text == std::to_string(page); }),
                      page == 1 ? 1 : 0);  // "body 1" on the first page
        }
    }
}

// A file name that Windows-1252 cannot hold is drawn in an embedded font; one in another encoding than
// UTF-8 shows U+FFFD for each byte that is not, and a control character, even one of C1 (NEL), as '?'.
// Joiners, bidi marks and soft hyphens are drawn as nothing, as in the text; a part is put in the
// bidirectional order only where it holds a right-to-left letter, as a line is.
TEST_F(Decorations, AHeaderBeyondWindows1252IsDrawnInAnEmbeddedFont)
{
    const struct {
        std::string name;
        std::string shown;
        bool embedded;
    } cases[] = {
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "\xE6\x97\xA5\xE6\x9C\xAC.txt", true},  // 日本.txt
        {"caf\xE9.txt", "caf\xEF\xBF\xBD.txt", true},                                   // café.txt in Latin-1
        {"a\xC2\x85z.txt", "a?z.txt", false},
        {"a\xE2\x80\x8D\xE6\x97\xA5" "b\xC2\xAD" "c.txt", "a\xE6\x97\xA5" "bc.txt", true},  // ZWJ, 日, a soft hyphen
        {"soft\xC2\xADhyphen.txt", "softhyphen.txt", false},
        {"x\xE2\x80\x8F(\xE2\x80\x8Fy.txt", "x(y.txt", true},  // a bracket between right-to-left marks
        // A bracket between Arabic number signs, beside a shaped letter, and no right-to-left letter.
        {"\xD8\x85(\xD8\x85\xE0\xA4\x95.txt", "\xD8\x85(\xD8\x85\xE0\xA4\x95.txt", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::string named = temp.path(c.name);
        writeFile(named, bodyText(3));
        const ProcessResult result = convert(paths[0], {"--header=%f||%p of %P"}, named);
        ASSERT_EQ(result.status, 0) << result.err;
        expectSoundPdf(out);
        const std::string text = pageText(out, 1);
        EXPECT_NE(text.find(c.shown), std::string::npos) << text;
        EXPECT_NE(text.find("1 of 1"), std::string::npos) << text;
        const std::string fonts = runProcess({"pdffonts", out}).out;
        EXPECT_EQ(fonts.find("CID") != std::string::npos, c.embedded) << fonts;
    }
}

// The words of a page in rows, top to bottom, each row left to right.
std::vector<std::vector<Word>> rowsOf(std::vector<Word> words)
{
    // pdftotext gives the words by blocks it finds, not by rows: a row's words are those at its height.
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.yMin < b.yMin; });
    std::vector<std::vector<Word>> rows;
    for (const Word& word : words) {
        if (rows.empty() || std::abs(rows.back().front().yMin - word.yMin) > 1)
            rows.emplace_back();
        rows.back().push_back(word);
    }
    for (auto& row : rows)
        std::sort(row.begin(), row.end(), [](const Word& a, const Word& b) { return a.xMin < b.xMin; });
    return rows;
}

// The darkest grey (0 black, 255 white) inside a box of a page rendered at 72 dpi.
int darkestIn(const std::string& pdf, int page, const Word& box, TempDir& temp)
{
    const std::string number = std::to_string(page);
    const std::string base = temp.path("render");
    runProcess({"pdftoppm", "-r", "72", "-gray", "-f", number, "-l", number, "-singlefile", pdf, base});
    const std::string image = readFile(base + ".pgm");
    // A binary PGM: "P5", width, height, 255, then a byte for each pixel.
    std::istringstream head(image);
    std::string magic;
    int width = 0, height = 0, top = 0;
    head >> magic >> width >> height >> top;
    const std::size_t pixels = image.size() - static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    int darkest = 255;
    for (int y = static_cast<int>(box.yMin); y <= static_cast<int>(box.yMax) && y < height; ++y)
        for (int x = static_cast<int>(box.xMin); x <= static_cast<int>(box.xMax) && x < width; ++x)
            darkest = std::min(darkest, static_cast<int>(static_cast<unsigned char>(
                                            image[pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width)
                                                  + static_cast<std::size_t>(x)])));
    return darkest;
}

TEST_F(Decorations, LineNumbersCountInputLinesAndWrappedPiecesCarryNone)
{
    // Short lines, empty ones, a line that wraps over two rows, over three pages.
    std::vector<std::string> lines;
    for (int i = 1; i <= 130; ++i) {
        if (i % 17 == 0)
            lines.push_back("");
        else if (i == 40)
            lines.push_back("wrapped" + [] {
                std::string words;
                for (int w = 0; w < 40; ++w)
                    words += " w" + std::to_string(w);
                return words;
            }());
        else
            lines.push_back("line" + std::to_string(i));
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    writeFile(in, text);
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        const ProcessResult result = convert(path, {"--line-numbers"});
        ASSERT_EQ(result.status, 0) << result.err;
        expectSoundPdf(out);
        const int pages = std::stoi(pdfinfo(out, "Pages"));
        std::int64_t expected = 0;
        std::vector<std::string> numbered;  // each numbered row's text after its number
        double numbersEnd = 0;
        for (int page = 1; page <= pages; ++page) {
            std::vector<std::vector<Word>> rows = rowsOf(wordsOf(out, page));
            rows.pop_back();  // the page number
            for (const auto& row : rows) {
                ASSERT_GE(row.front().xMin, 50 - 0.5);  // inside the left margin
                const bool isNumber = row.front().xMax < 50 + 4 * 6 + 0.5;  // in the gutter of 3 digits and a gap
                if (!isNumber) {
                    // A continuation starts where the text does, with no number.
                    EXPECT_NEAR(row.front().xMin, 50 + 4 * 6, 0.5);
                    ASSERT_FALSE(numbered.empty());
                    continue;
                }
                ++expected;
                EXPECT_EQ(row.front().text, std::to_string(expected));
                if (numbersEnd == 0)
                    numbersEnd = row.front().xMax;
                EXPECT_NEAR(row.front().xMax, numbersEnd, 0.5) << "right-aligned";
                std::string rest;
                for (std::size_t at = 1; at < row.size(); ++at)
                    rest += (rest.empty() ? "" : " ") + row[at].text;
                numbered.push_back(rest);
                if (expected == 1) {
                    EXPECT_GT(darkestIn(out, page, row.front(), temp), 90) << "grey, not black";
                    EXPECT_LT(darkestIn(out, page, row.back(), temp), 60) << "the text black again";
                }
            }
        }
        ASSERT_EQ(numbered.size(), lines.size());
        for (std::size_t at = 0; at < lines.size(); ++at)
            EXPECT_EQ(numbered[at], lines[at].substr(0, numbered[at].size())) << "line " << at + 1;
        EXPECT_LT(numbered[39].size(), lines[39].size());  // the long line did wrap
    }
}

TEST_F(Decorations, EachWrapModeCutsALongLineItsOwnWay)
{
    // Words of many lengths, so that a cut at the room falls inside some word, whatever the font.
    const std::vector<std::string> words = {"lorem", "ipsum", "dolor", "sit", "amet", "consectetur", "adipiscing",
                                            "elit", "sed", "do", "eiusmod", "tempor"};
    std::string longLine;
    for (int i = 0; i < 3; ++i)
        for (const std::string& word : words)
            longLine += word + " ";
    longLine.pop_back();
    writeFile(in, "short\n" + longLine + "\ntail\n");
    const auto isWord = [&](const std::string& word) { return std::find(words.begin(), words.end(), word) != words.end(); };
    for (const Path& path : paths) {
        for (const char* mode : {"word", "char", "none"}) {
            SCOPED_TRACE(std::string(path.name) + ", --wrap=" + mode);
            const ProcessResult result = convert(path, {std::string("--wrap=") + mode});
            ASSERT_EQ(result.status, 0) << result.err;
            expectSoundPdf(out);
            std::vector<std::vector<Word>> rows = rowsOf(wordsOf(out, 1));
            rows.pop_back();  // the page number
            ASSERT_GE(rows.size(), 3U);
            EXPECT_EQ(rows.front().front().text, "short");
            EXPECT_EQ(rows.back().front().text, "tail");
            const std::vector<std::vector<Word>> pieces(rows.begin() + 1, rows.end() - 1);
            std::string joined;  // the pieces without the spaces
            bool splitWord = false;
            for (const auto& row : pieces) {
                for (const Word& word : row) {
                    joined += word.text;
                    splitWord = splitWord || !isWord(word.text);
                    EXPECT_LE(word.xMax, 612 - 50 + 0.5);
                }
            }
            std::string unspaced = longLine;
            unspaced.erase(std::remove(unspaced.begin(), unspaced.end(), ' '), unspaced.end());
            const bool cutSaid = result.err.find("1 line was cut") != std::string::npos;
            if (std::string(mode) == "none") {
                ASSERT_EQ(pieces.size(), 1U);
                EXPECT_EQ(unspaced.rfind(joined, 0), 0U) << "the line's start";
                EXPECT_GT(pieces[0].back().xMax, 612 - 50 - 13) << "cut at the margin";
                EXPECT_TRUE(cutSaid) << result.err;
                continue;
            }
            EXPECT_FALSE(cutSaid) << result.err;
            EXPECT_GE(pieces.size(), 3U);
            EXPECT_EQ(joined, unspaced) << "nothing lost";
            EXPECT_EQ(splitWord, std::string(mode) == "char") << "only char cuts inside words";
            if (std::string(mode) == "char") {
                for (std::size_t at = 0; at + 1 < pieces.size(); ++at)
                    EXPECT_GT(pieces[at].back().xMax, 612 - 50 - 13) << "full to the margin (a space may end it)";
            }
        }
    }
}

TEST_F(Decorations, NoWrapCutsALineLongerThanTheReadersBufferAndGoesOnAfterIt)
{
    std::string huge;
    for (int i = 0; i < 150000; ++i)
        huge += "word ";
    writeFile(in, "first\n" + huge + "\nafter\n");
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        const ProcessResult result = convert(path, {"--wrap=none", "--line-numbers"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.err.find("1 line was cut"), std::string::npos) << result.err;
        EXPECT_EQ(pdfinfo(out, "Pages"), "1");
        std::vector<std::vector<Word>> rows = rowsOf(wordsOf(out, 1));
        ASSERT_EQ(rows.size(), 4U);  // first, the cut line, after, the page number
        EXPECT_EQ(rows[2][0].text, "3");
        EXPECT_EQ(rows[2][1].text, "after");
    }
}

TEST_F(Decorations, AWrapMarkerEndsEachPieceALineGoesOnFrom)
{
    std::string longLine;
    for (int i = 0; i < 14; ++i)
        longLine += "alpha beta gamma ";
    // The same lines on the first page, and on a second one after a page of other rows.
    for (const int page : {1, 2}) {
        SCOPED_TRACE("page " + std::to_string(page));
        writeFile(in, std::string(page == 2 ? "a first page\nof rows\n\f" : "") + "short\n" + longLine + "\ntail\n");
        for (const Path& path : paths) {
            SCOPED_TRACE(path.name);
            const ProcessResult result = convert(path, {"--wrap-marker"});
            ASSERT_EQ(result.status, 0) << result.err;
            expectSoundPdf(out);
            std::vector<std::vector<Word>> rows = rowsOf(wordsOf(out, page));
            rows.pop_back();
            ASSERT_EQ(rows.size(), 5U);  // short, three pieces, tail
            for (std::size_t row = 0; row < rows.size(); ++row) {
                // The marker's room: the last em before the right margin, on the row's height.
                const Word room{612 - 50 - 8, rows[row].front().yMin, 612 - 50 - 1, rows[row].front().yMax, ""};
                const bool marked = row == 1 || row == 2;
                EXPECT_LE(rows[row].back().xMax, 612 - 50 - 8 + 0.5) << "text clear of the marker's room";
                const int darkest = darkestIn(out, page, room, temp);
                if (marked) {
                    EXPECT_TRUE(darkest > 40 && darkest < 200) << "a grey marker on row " << row << ": " << darkest;
                } else {
                    EXPECT_EQ(darkest, 255) << "no marker on row " << row;
                }
            }
        }
    }
}

// The outline's entries as mutool lists them: each title and the page it opens.
std::vector<std::pair<std::string, int>> outlineOf(const std::string& pdf)
{
    const std::string listing = runProcess({"mutool", "show", pdf, "outline"}).out;
    static const std::regex entry(R"re("([^"]*)"\s+#page=([0-9]+))re");
    std::vector<std::pair<std::string, int>> entries;
    for (auto it = std::sregex_iterator(listing.begin(), listing.end(), entry); it != std::sregex_iterator(); ++it)
        entries.emplace_back((*it)[1], std::stoi((*it)[2]));
    return entries;
}

TEST_F(Decorations, SeveralInputsMakeOneDocumentWithAnOutlineEntryForEach)
{
    const std::string a = temp.path("a.txt");
    const std::string b = temp.path("b.txt");
    const std::string c = temp.path("c.txt");
    writeFile(a, bodyText(70));  // two pages
    writeFile(b, bodyText(3));   // one
    writeFile(c, bodyText(60));  // two
    for (const Path& path : {paths[0], paths[1], paths[2]}) {
        if (path.standardInput)
            continue;  // standard input is the only INPUT when it is one
        SCOPED_TRACE(path.name);
        std::vector<std::string> args = {a, b, c, "-o", out, "--header", "--line-numbers"};
        args.insert(args.end(), path.options.begin(), path.options.end());
        const ProcessResult result = txt2pdf(args, {"SOURCE_DATE_EPOCH=1767225600", "LC_ALL=C.UTF-8"});
        ASSERT_EQ(result.status, 0) << result.err;
        expectSoundPdf(out);
        ASSERT_EQ(pdfinfo(out, "Pages"), "5");
        const std::vector<std::pair<std::string, int>> expected = {{"a.txt", 1}, {"b.txt", 3}, {"c.txt", 4}};
        EXPECT_EQ(outlineOf(out), expected);
        // Each file's header names it and counts its own pages; its lines are numbered from 1.
        const struct {
            int page;
            const char* header;
            const char* firstRow;
        } pages[] = {
            {1, "a.txt 2026-01-01 Page 1 of 2", "1 body 1"},
            {2, "a.txt 2026-01-01 Page 2 of 2", nullptr},
            {3, "b.txt 2026-01-01 Page 1 of 1", "1 body 1"},
            {4, "c.txt 2026-01-01 Page 1 of 2", "1 body 1"},
            {5, "c.txt 2026-01-01 Page 2 of 2", nullptr},
        };
        for (const auto& page : pages) {
            const std::vector<std::vector<Word>> rows = rowsOf(wordsOf(out, page.page));
            ASSERT_GE(rows.size(), 3U);
            std::string header, first;
            for (const Word& word : rows[0])
                header += (header.empty() ? "" : " ") + word.text;
            for (const Word& word : rows[1])
                first += (first.empty() ? "" : " ") + word.text;
            EXPECT_EQ(header, page.header) << "page " << page.page;
            if (page.firstRow != nullptr) {
                EXPECT_EQ(first, page.firstRow) << "page " << page.page;
            }
        }
    }
}

TEST_F(Decorations, OneFailingInputFailsTheWholeCombinedDocumentByName)
{
    const std::string good = temp.path("good.txt");
    const std::string bad = temp.path("bad.txt");
    writeFile(good, bodyText(10));
    writeFile(bad, "valid, then \xFF\xFE not\n");
    writeFile(out, "the old document");
    for (const std::vector<std::string>& inputs :
         {std::vector<std::string>{good, bad}, std::vector<std::string>{good, temp.path("missing.txt")}}) {
        std::vector<std::string> args = inputs;
        args.insert(args.end(), {"-o", out});
        const ProcessResult result = txt2pdf(args, {"LC_ALL=C.UTF-8"});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(inputs[1]), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("'" + out + "' was not written"), std::string::npos) << result.err;
        EXPECT_EQ(readFile(out), "the old document");
        EXPECT_EQ(filesIn(temp.dir()).size(), 3U) << "nothing left beside it";
    }
}

TEST_F(Decorations, ColumnsFillOneAfterAnotherInsideTheMargins)
{
    writeFile(in, bodyText(200));
    for (const Path& path : paths) {
        for (const int columns : {2, 3}) {
            SCOPED_TRACE(std::string(path.name) + ", " + std::to_string(columns) + " columns");
            const ProcessResult result = convert(path, {"--columns", std::to_string(columns), "--landscape"});
            ASSERT_EQ(result.status, 0) << result.err;
            expectSoundPdf(out);
            // Letter on its side: 792 wide, 50 points margins, two ems (20 points) between columns.
            const double width = (792 - 100 - (columns - 1) * 20.0) / columns;
            const int pages = std::stoi(pdfinfo(out, "Pages"));
            int expected = 0;
            for (int page = 1; page <= pages; ++page) {
                std::vector<Word> words = wordsOf(out, page);
                words.pop_back();  // the page number
                // Down each column in turn: by the column a word starts in, then by its height.
                std::vector<std::pair<std::pair<int, double>, Word>> placed;
                for (const Word& word : words) {
                    EXPECT_GE(word.xMin, 50 - 0.5);
                    EXPECT_LE(word.xMax, 792 - 50 + 0.5);
                    if (word.text != "body")
                        continue;
                    const double offset = (word.xMin - 50) / (width + 20);
                    const int column = static_cast<int>(std::lround(offset));
                    EXPECT_NEAR(offset, column, 0.5 / (width + 20)) << "at a column's start: " << word.xMin;
                    placed.push_back({{column, word.yMin}, word});
                }
                std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
                std::set<int> used;
                for (const auto& [where, word] : placed)
                    used.insert(where.first);
                if (page < pages) {
                    EXPECT_EQ(static_cast<int>(used.size()), columns) << "page " << page << " full";
                }
                // The number after each "body" is the line's: in order down the columns.
                for (const auto& [where, word] : placed) {
                    ++expected;
                    const auto number = std::find_if(words.begin(), words.end(), [&](const Word& other) {
                        return std::abs(other.yMin - word.yMin) < 1 && other.xMin > word.xMax && other.xMin < word.xMax + 10;
                    });
                    ASSERT_NE(number, words.end());
                    EXPECT_EQ(number->text, std::to_string(expected));
                }
            }
            EXPECT_EQ(expected, 200);
        }
    }
}

TEST_F(Decorations, TheClassicReadingRefusesThem)
{
    writeFile(in, bodyText(3));
    for (const char* option : {"--header", "--footer=%p", "--line-numbers", "--wrap=char", "--wrap-marker", "--columns=2"}) {
        const ProcessResult result = txt2pdf({"--classic", option, in, "-o", out});
        EXPECT_EQ(result.status, 2) << option;
        EXPECT_NE(result.err.find("not available with --classic"), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace brevund::testing
