// Text written for a terminal: a manual page's overstrike and a log's SGR colours, drawn as a terminal
// shows them, with each character once in the text layer, through every way into the page.
#include <filesystem>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "processrunner.h"
#include "readers.h"

namespace brevund::testing {
namespace {

// The first page rendered in colour at 72 dpi: a pixel a point.
struct Picture {
    // The size comes from the PPM header; rgb holds three bytes a pixel, row after row from the
    // top.
    int width = 0, height = 0;
    std::string rgb;
    struct Pixel {
        int r, g, b;
    };
    Pixel at(int x, int y) const
    {
        // The offset of (x, y) is 3 × (y × width + x): with a width of 612, pixel (10, 2) starts
        // at byte 3 × (1224 + 10) = 3702; callers keep x and y inside the picture.
        const std::size_t i = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
        // Each byte goes through unsigned char so that values above 127 become 128 to 255, not
        // negative numbers.
        return {static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]), static_cast<unsigned char>(rgb[i + 2])};
    }
};

// pdftoppm renders only page 1 at 72 dpi, so the point coordinates of wordsOf index pixels
// directly; -singlefile names the image base + ".ppm" with no page number.
Picture render(const std::string& pdf, TempDir& temp)
{
    const std::string base = temp.path("render");
    runProcess({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-singlefile", pdf, base});
    const std::string image = readFile(base + ".ppm");
    std::istringstream head(image);
    std::string magic;
    int top = 0;
    Picture picture;
    // The header holds the magic, width, height and largest sample value, in that order.
    head >> magic >> picture.width >> picture.height >> top;
    // The pixels are taken as the last 3 × width × height bytes, which passes over the header and
    // its whitespace without finding where they end.
    picture.rgb = image.substr(image.size() - 3 * static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    return picture;
}

// The pixels inside a word's box whose colour is near the one given, and those that are dark at all.
struct Inked {
    int near = 0;
    int dark = 0;
    int longestDarkRun = 0;  // the most dark pixels side by side in one row of the box: a rule's length
};

Inked inkIn(const Picture& picture, const Word& box, Picture::Pixel colour)
{
    Inked inked;
    // Rows run to two past yMax, so an underline drawn just below the word's box is counted; both
    // loops stop at the picture's edge, and box coordinates are truncated to whole pixels.
    for (int y = static_cast<int>(box.yMin); y <= static_cast<int>(box.yMax) + 2 && y < picture.height; ++y) {
        int run = 0;
        for (int x = static_cast<int>(box.xMin); x <= static_cast<int>(box.xMax) && x < picture.width; ++x) {
            const Picture::Pixel p = picture.at(x, y);
            // A pixel is near when each channel differs by less than 40: against (205, 0, 0),
            // (180, 30, 10) counts and (160, 0, 0) does not.
            if (std::abs(p.r - colour.r) < 40 && std::abs(p.g - colour.g) < 40 && std::abs(p.b - colour.b) < 40)
                inked.near += 1;
            // Dark means a channel sum below 480, an average under 160; a light pixel ends the
            // run, and longestDarkRun keeps the longest run over all rows.
            const bool dark = p.r + p.g + p.b < 3 * 160;
            inked.dark += dark ? 1 : 0;
            run = dark ? run + 1 : 0;
            inked.longestDarkRun = std::max(inked.longestDarkRun, run);
        }
    }
    return inked;
}

// Returns the first word whose text matches exactly, or nullptr; the tests assert it is found
// before using it.
const Word* find(const std::vector<Word>& words, const std::string& text)
{
    const auto at = std::find_if(words.begin(), words.end(), [&](const Word& word) { return word.text == text; });
    return at == words.end() ? nullptr : &*at;
}

// The ways into the page: the standard font, uncompressed, an embedded one, standard input to a file
// and to standard output.
struct Path {
    const char* name;
    std::vector<std::string> options;
    enum class Input { File, Standard, StandardToStandard } input;
    bool standardFont;
};

// The tests pick paths[0] (standard Courier) and paths[2] (embedded font) by position, so the
// order matters.
const Path paths[] = {
    {"standard Courier", {}, Path::Input::File, true},
    {"standard Courier uncompressed", {"--no-compress"}, Path::Input::File, true},
    {"embedded font", {"--font", "DejaVu Sans Mono"}, Path::Input::File, false},
    {"standard input", {}, Path::Input::Standard, true},
    {"standard input to standard output", {}, Path::Input::StandardToStandard, true},
};

class TerminalText : public ::testing::Test {
protected:
    // The input is the source file, or "-" for both standard-input paths; "-o out" is added unless
    // the output goes to standard output. The fixed date, locale and paper keep the output the
    // same from run to run, and SOURCE and OUT carry the paths to the shell.
    ProcessResult convert(const Path& path, const std::string& source, std::vector<std::string> options = {})
    {
        std::vector<std::string> args = {path.input == Path::Input::File ? source : "-"};
        if (path.input != Path::Input::StandardToStandard)
            args.insert(args.end(), {"-o", out});
        args.insert(args.end(), path.options.begin(), path.options.end());
        args.insert(args.end(), options.begin(), options.end());
        const std::vector<std::string> env = {"SOURCE_DATE_EPOCH=1767225600", "LC_ALL=C.UTF-8", "PAPERSIZE=letter",
                                              "SOURCE=" + source, "OUT=" + out};
        if (path.input == Path::Input::File)
            return txt2pdf(args, env);
        // sh redirects $SOURCE into the program, and for the last path also its standard output
        // into $OUT; "$0" is TXT2PDF and "$@" the arguments, and exec makes the status the
        // program's own.
        std::vector<std::string> argv = {"sh", "-c",
                                         path.input == Path::Input::Standard ? "exec \"$0\" \"$@\" < \"$SOURCE\""
                                                                             : "exec \"$0\" \"$@\" < \"$SOURCE\" > \"$OUT\"",
                                         TXT2PDF};
        argv.insert(argv.end(), args.begin(), args.end());
        return runProcess(argv, env);
    }

    // temp is declared before in and out, so it is built first and their paths can be taken from
    // it.
    TempDir temp;
    const std::string in = temp.path("in.txt");
    const std::string out = temp.path("out.pdf");
};

TEST_F(TerminalText, AManualPagesOverstrikeIsBoldAndUnderlinedAndReadsOnce)
{
    // man ls, its formatting kept, in the C locale.
    const std::string page = std::string(TERMINAL_FIXTURES) + "/ls-overstrike.txt";
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        const ProcessResult result = convert(path, page);
        ASSERT_EQ(result.status, 0) << result.err;
        expectSoundPdf(out);
        const std::string text = pdftotext(out);
        // Each heading must stand alone on a line; "NNAAMMEE" would be the bold overstrike read
        // twice, and "_O" an underline's underscore left in the text.
        for (const char* title : {"NAME", "SYNOPSIS", "DESCRIPTION"})
            EXPECT_NE(text.find(std::string("\n") + title + "\n"), std::string::npos) << title;
        EXPECT_NE(text.find("ls [OPTION]... [FILE]..."), std::string::npos);
        EXPECT_NE(text.find("-a, --all"), std::string::npos);
        EXPECT_EQ(text.find("NNAAMMEE"), std::string::npos);
        EXPECT_EQ(text.find('\b'), std::string::npos);
        EXPECT_EQ(text.find("_O"), std::string::npos);
        const std::string fonts = runProcess({"pdffonts", out}).out;
        // The bold face: Courier's, or the embedded family's from fontconfig.
        EXPECT_NE(fonts.find(path.standardFont ? "Courier-Bold " : "+DejaVuSansMono-Bold "), std::string::npos) << fonts;
        // The underlined words carry a rule: a row of the box dark from end to end.
        const std::vector<Word> words = wordsOf(out);
        const Word* option = find(words, "[OPTION]...");
        ASSERT_NE(option, nullptr);
        const Picture picture = render(out, temp);
        // The box is cut by 7 points on the left and 26 on the right, leaving the underlined
        // OPTION without the brackets and dots.
        const Word underlined{option->xMin + 7, option->yMin, option->xMax - 26, option->yMax, ""};  // OPTION
        // A rule spans the box when one row has a dark run within 2 pixels of the box's width: a
        // 40-point box needs a run of at least 38.
        EXPECT_GE(inkIn(picture, underlined, {0, 0, 0}).longestDarkRun, static_cast<int>(underlined.xMax - underlined.xMin) - 2);
        const Word* plain = find(words, "information");
        ASSERT_NE(plain, nullptr);
        // Letters alone give short runs, so a plain word stays below half its width.
        EXPECT_LT(inkIn(picture, *plain, {0, 0, 0}).longestDarkRun, static_cast<int>((plain->xMax - plain->xMin) / 2));
    }
}

TEST_F(TerminalText, SgrColoursColourTheTextAndNoEscapeIsDrawn)
{
    // Bold red (1;31), colour 28 of the 256-colour palette and a 24-bit blue, reset both as ESC[0m
    // and as ESC[m; the second line adds a title sequence ended by BEL, an erase-line sequence and
    // underline turned on with 4 and off with 24.
    writeFile(in, "\x1b[1;31mERROR\x1b[0m disk \x1b[38;5;28mGREEN\x1b[0m \x1b[38;2;0;0;255mBLUE\x1b[m\n"
                  "\x1b]0;a title\a\x1b[2Kplain \x1b[4mUNDER\x1b[24m line\n");
    struct Expected {
        const char* word;
        Picture::Pixel colour;
    };
    // Red 31 is expected as (205, 0, 0), palette colour 28 as (0, 135, 0), and the 24-bit colour
    // exactly as given.
    const Expected coloured[] = {{"ERROR", {205, 0, 0}}, {"GREEN", {0, 135, 0}}, {"BLUE", {0, 0, 255}}};
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        for (const bool strip : {false, true}) {
            SCOPED_TRACE(strip ? "--ansi=strip" : "colours kept");
            // At size 30, each word covers enough pixels for more than 20 to be near its colour.
            std::vector<std::string> options = {"--size", "30"};
            if (strip)
                options.push_back("--ansi=strip");
            const ProcessResult result = convert(path, in, options);
            ASSERT_EQ(result.status, 0) << result.err;
            expectSoundPdf(out);
            const std::string text = pdftotext(out);
            EXPECT_NE(text.find("ERROR disk GREEN BLUE\nplain UNDER line\n"), std::string::npos) << text;
            EXPECT_EQ(text.find('\x1b'), std::string::npos);
            // The input's only brackets belong to escape sequences, so any '[' in the text means a
            // sequence was written out as text.
            EXPECT_EQ(text.find('['), std::string::npos);
            const std::vector<Word> words = wordsOf(out);
            const Picture picture = render(out, temp);
            for (const Expected& word : coloured) {
                SCOPED_TRACE(word.word);
                const Word* box = find(words, word.word);
                ASSERT_NE(box, nullptr);
                const Inked inked = inkIn(picture, *box, word.colour);
                if (strip)
                    EXPECT_EQ(inked.near, 0);
                else
                    EXPECT_GT(inked.near, 20);
            }
            // Black text stays black: no colour runs on past a reset.
            const Word* disk = find(words, "disk");
            ASSERT_NE(disk, nullptr);
            // "disk" follows the reset after the bold red, so none of its pixels may be red.
            EXPECT_EQ(inkIn(picture, *disk, {205, 0, 0}).near, 0);
            EXPECT_GT(inkIn(picture, *disk, {0, 0, 0}).near, 20);
            const Word* under = find(words, "UNDER");
            ASSERT_NE(under, nullptr);
            const int width = static_cast<int>(under->xMax - under->xMin);
            // With --ansi=strip the underline goes with the colours, so "UNDER" is ruled only when
            // they are kept.
            if (strip)
                EXPECT_LT(inkIn(picture, *under, {0, 0, 0}).longestDarkRun, width / 2);
            else
                EXPECT_GE(inkIn(picture, *under, {0, 0, 0}).longestDarkRun, width - 2);
        }
    }
}

TEST_F(TerminalText, ShapedWordsTakeTheirColourWhereTheirPlainTextPutsThem)
{
    if (!std::filesystem::exists("/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf"))
        GTEST_SKIP() << "fonts-noto-core is not installed";
    // Devanagari and Arabic go through shaping; a colour must not move a glyph.
    const std::string hindi = "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87";
    const std::string arabic = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7";
    const std::string plain = temp.path("plain.txt");
    writeFile(plain, "x " + hindi + " y " + arabic + " z\n");
    writeFile(in, "x \x1b[31m" + hindi + "\x1b[0m y \x1b[32m" + arabic + "\x1b[0m z\n");
    // Shaping needs the embedded font, so only paths[2] is used.
    const Path& embedded = paths[2];
    // The plain text is converted first and its words are kept, since the coloured conversion
    // overwrites out.
    ASSERT_EQ(convert(embedded, plain, {"--size", "30"}).status, 0);
    const std::vector<Word> plainWords = wordsOf(out);
    const ProcessResult result = convert(embedded, in, {"--size", "30"});
    ASSERT_EQ(result.status, 0) << result.err;
    expectSoundPdf(out);
    const std::vector<Word> words = wordsOf(out);
    // The same words, in the same order, within 0.01 point of where the plain text puts them.
    ASSERT_EQ(words.size(), plainWords.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(words[i].text);
        EXPECT_EQ(words[i].text, plainWords[i].text);
        EXPECT_NEAR(words[i].xMin, plainWords[i].xMin, 0.01);
        EXPECT_NEAR(words[i].xMax, plainWords[i].xMax, 0.01);
    }
    const Picture picture = render(out, temp);
    const Word* red = find(words, hindi);
    const Word* black = find(words, "y");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(black, nullptr);
    EXPECT_GT(inkIn(picture, *red, {205, 0, 0}).near, 20);
    EXPECT_EQ(inkIn(picture, *black, {205, 0, 0}).near, 0);
}

TEST_F(TerminalText, EachFileOfACombinedDocumentStartsInThePlainStyle)
{
    // The first file leaves its colour on; the second is plain text, which stays black.
    const std::string first = temp.path("first.log");
    const std::string second = temp.path("second.txt");
    writeFile(first, "\x1b[31mRED and on\n");
    writeFile(second, "BLACK\n");
    // Two inputs make one document, so the arguments are built here rather than by convert, and
    // only the two file paths are run.
    for (const Path& path : {paths[0], paths[2]}) {
        SCOPED_TRACE(path.name);
        std::vector<std::string> args = {first, second, "-o", out, "--size", "30"};
        args.insert(args.end(), path.options.begin(), path.options.end());
        const ProcessResult result = txt2pdf(args, {"SOURCE_DATE_EPOCH=1767225600", "LC_ALL=C.UTF-8"});
        ASSERT_EQ(result.status, 0) << result.err;
        expectSoundPdf(out);
        EXPECT_EQ(pdftotext(out).find('\x1b'), std::string::npos);
        const std::string base = temp.path("page");
        // Each file starts on a new page: RED is on page 1 and BLACK on page 2; pdfseparate writes
        // that page alone, so wordsOf and render, which reads only page 1, look at it.
        for (const auto& [page, word, red] : {std::tuple{1, "RED", true}, std::tuple{2, "BLACK", false}}) {
            SCOPED_TRACE(word);
            const std::string number = std::to_string(page);
            runProcess({"pdfseparate", "-f", number, "-l", number, out, base + number + ".pdf"});
            const std::vector<Word> words = wordsOf(base + number + ".pdf");
            const Word* box = find(words, word);
            ASSERT_NE(box, nullptr);
            const Picture picture = render(base + number + ".pdf", temp);
            // Both directions are checked: red and not black on page 1, black and not red on page
            // 2.
            EXPECT_EQ(inkIn(picture, *box, {205, 0, 0}).near > 20, red);
            EXPECT_EQ(inkIn(picture, *box, {0, 0, 0}).near > 20, !red);
        }
    }
}

TEST_F(TerminalText, StyledTextTakesTheCellsOfItsPlainText)
{
    // Each styled text and its plain text have their words in the same places: tab stops, wrapping,
    // line numbers and columns count the characters a terminal shows, not the bytes.
    std::string longStyled, longPlain;
    for (int i = 0; i < 60; ++i) {
        // Each of the 60 words takes colour 30 to 37 in turn and is followed by "_\bu\bu", a u
        // both underlined and overstruck, which reads as "u" in the plain text.
        longStyled += "\x1b[3" + std::to_string(i % 8) + "mw" + std::to_string(i) + "\x1b[0m _\bu\bu ";
        longPlain += "w" + std::to_string(i) + " u ";
    }
    struct Case {
        const char* name;
        std::string styled, plain;
    };
    const Case cases[] = {
        {"tab stops after colours and overstrike", "\x1b[31mab\x1b[0m\tX\nN\bNA\bA\tY\n\x1b]0;t\a\x1b[Kc\td\n",
         "ab\tX\nNA\tY\nc\td\n"},
        {"a long line wraps where its plain text wraps", longStyled + "\n" + longStyled + "\n", longPlain + "\n" + longPlain + "\n"},
    };
    // Three layouts: a plain page, line numbers with a wrap marker, and two landscape columns
    // wrapped by character.
    const std::vector<std::vector<std::string>> layouts = {
        {}, {"--line-numbers", "--wrap-marker"}, {"--columns", "2", "--landscape", "--wrap", "char"}};
    const Path embedded = paths[2];
    const Path standard = paths[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Path& path : {standard, embedded}) {
            SCOPED_TRACE(path.name);
            for (const std::vector<std::string>& layout : layouts) {
                SCOPED_TRACE(layout.empty() ? "plain page" : layout.front());
                // The plain text is converted first in each layout, since both conversions write
                // the same out.
                writeFile(in, c.plain);
                ASSERT_EQ(convert(path, in, layout).status, 0);
                const std::vector<Word> plain = wordsOf(out);
                writeFile(in, c.styled);
                const ProcessResult result = convert(path, in, layout);
                ASSERT_EQ(result.status, 0) << result.err;
                expectSoundPdf(out);
                // More than four words are required, so the comparison cannot pass on an almost
                // empty page.
                ASSERT_GT(plain.size(), 4U);
                // The whole word lists must be equal by Word's own comparison, text and boxes
                // alike.
                EXPECT_EQ(wordsOf(out), plain);
            }
        }
    }
}

}  // namespace
}  // namespace brevund::testing
