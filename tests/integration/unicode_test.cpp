// txt2pdf's default reading, held against the real readers: what goes in as text comes out as text.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "readers.h"

namespace brevund::testing {

namespace {

const std::string dejavuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The text of every page as mutool sees it: the lines with their indentation. The CR LF that ends
// every shown text in the standard fonts has no glyph there and comes back as two U+FFFD; it is dropped.
std::vector<std::string> mutoolLines(const std::string& pdf)
{
    const std::string unshown = "\xEF\xBF\xBD\xEF\xBF\xBD";
    std::vector<std::string> lines;
    std::istringstream text(runProcess({"mutool", "draw", "-q", "-F", "txt", pdf}).out);
    for (std::string line; std::getline(text, line);) {
        if (line.size() >= unshown.size() && line.compare(line.size() - unshown.size(), unshown.size(), unshown) == 0)
            line.resize(line.size() - unshown.size());
        lines.push_back(line);
    }
    return lines;
}

// pdffonts' rows: name, type, encoding, embedded, subset, ToUnicode.
std::vector<std::vector<std::string>> fontRows(const std::string& pdf)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream text(runProcess({"pdffonts", pdf}).out);
    std::string line;
    std::getline(text, line);
    std::getline(text, line);
    while (std::getline(text, line)) {
        // Fixed columns: name 37, type 18, encoding 17, then the three flags.
        auto field = [&](std::size_t from, std::size_t length) {
            std::string value = line.substr(from, length);
            return value.substr(0, value.find_last_not_of(' ') + 1);
        };
        rows.push_back({field(0, 37), field(37, 18), field(55, 17), field(72, 3), field(76, 3), field(80, 3)});
    }
    return rows;
}

std::string pdfHeader(const std::string& pdf) { return readFile(pdf).substr(0, 8); }

bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Lines of Latin text with accents and typographic quotes but no € Ž ž: far more than one read of
// the input, and many blocks of the quick conversion, before whatever follows them.
std::string latinLines(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += "caf\xC3\xA9 na\xC3\xAFve \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x93 Stra\xC3\x9F" "e\n";
    return text;
}

}  // namespace

class DefaultReading : public ConversionInFolder {};

TEST_F(DefaultReading, AMultiScriptTextComesBackCharacterForCharacter)
{
    // LF, CR LF and CR line ends; a tab; indentation; spaces at a line's end; a decomposed é.
    const std::string sample = "café naïve\n"
                               "second line\r\n"
                               "\tindented by a tab\r"
                               "    four spaces, “quoted” – € 5 ‘x’\n"
                               "Русский текст, Ελληνικά γράμματα\n"
                               "中文测试，日本語のテキストとカタカナ\n"
                               "e\xCC\x81t\xC3\xA9 composed   \n"
                               "𝐀𝐁 beyond the first 65536\n"
                               "last line without a line end";
    const std::vector<std::string> expected = {
        "café naïve", "second line", "        indented by a tab", "    four spaces, “quoted” – € 5 ‘x’",
        "Русский текст, Ελληνικά γράμματα", "中文测试，日本語のテキストとカタカナ", "été composed",
        "𝐀𝐁 beyond the first 65536", "last line without a line end"};
    for (const auto& options : std::vector<std::vector<std::string>>{{}, {"--font-file", dejavuSans}}) {
        SCOPED_TRACE(options.empty() ? "fonts from fontconfig" : "a font file");
        const ProcessResult result = convert(sample, options);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        expectSoundPdf(out);

        // The version the fonts need: 1.3 for TrueType outlines, 1.6 for CFF outlines in OpenType.
        const auto fonts = fontRows(out);
        ASSERT_GE(fonts.size(), 2U);  // the Latin, Cyrillic and Greek font, and a CJK fallback
        bool cff = false;
        for (const auto& font : fonts) {
            SCOPED_TRACE(font[0]);
            const bool dejavuFile = !options.empty() && font[0].find("DejaVu") != std::string::npos;
            if (dejavuFile) {
                EXPECT_EQ(font[1], "CID TrueType");
            } else {
                EXPECT_TRUE(font[1] == "CID TrueType" || font[1] == "CID Type 0C (OT)") << font[1];
            }
            cff = cff || font[1] == "CID Type 0C (OT)";
            EXPECT_EQ(font[2], "Identity-H");
            EXPECT_EQ((std::vector<std::string>{font[3], font[4], font[5]}), (std::vector<std::string>{"yes", "yes", "yes"}));
            EXPECT_EQ(font[0][6], '+');
        }
        EXPECT_EQ(pdfHeader(out), cff ? "%PDF-1.6" : "%PDF-1.3");

        const std::vector<std::string> lines = mutoolLines(out);
        for (const std::string& line : expected)
            EXPECT_TRUE(contains(lines, line)) << "mutool lacks: " << line;
        const std::string text = pdftotext(out);
        for (const std::string& line : expected)
            EXPECT_NE(text.find(line.substr(line.find_first_not_of(' ')) + "\n"), std::string::npos) << "pdftotext lacks: " << line;
        EXPECT_NE(text.find("\n1\n"), std::string::npos);  // the page number
    }
}

TEST_F(DefaultReading, Windows1252TextKeepsTheClassicStructure)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> options;
        const char* header;
        std::vector<std::string> lines;  // as mutool gives them back
    };
    const Case cases[] = {
        {"Latin with LF", "café naïve\nsecond line\n", {}, "%PDF-1.2", {"café naïve", "second line"}},
        {"a byte-order mark", "\xEF\xBB\xBF" "first\n", {}, "%PDF-1.2", {"first"}},
        {"indentation and a tab", "  two\n\tx\ty   \n", {}, "%PDF-1.2", {"  two", "        x       y"}},
        {"a tab size", "\tx\n", {"--tab-size", "4"}, "%PDF-1.2", {"    x"}},
        {"the euro, added in 1.3", "5 € and Žž\n", {}, "%PDF-1.3", {"5 € and Žž"}},
        {"typographic quotes", "“a” ‘b’ – —\n", {}, "%PDF-1.2", {"“a” ‘b’ – —"}},
        {"ISO-8859-15", "caf\xE9 \xA4\n", {"--encoding", "ISO-8859-15"}, "%PDF-1.3", {"café €"}},
        {"CP1252", "\x93q\x94\r\n", {"--encoding", "CP1252"}, "%PDF-1.2", {"“q”"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult result = convert(c.bytes, c.options);
        ASSERT_EQ(result.status, 0) << result.err;
        expectSoundPdf(out);
        EXPECT_EQ(pdfHeader(out), c.header);
        const auto fonts = fontRows(out);
        ASSERT_EQ(fonts.size(), 1U);
        EXPECT_EQ(fonts[0][1], "Type 1");
        EXPECT_EQ(fonts[0][3], "no");
        EXPECT_EQ(readFile(out).find("/BaseEncoding /WinAnsiEncoding\r") != std::string::npos, true);
        const std::vector<std::string> lines = mutoolLines(out);
        for (const std::string& line : c.lines)
            EXPECT_TRUE(contains(lines, line)) << "mutool lacks: " << line;
    }
}

TEST_F(DefaultReading, OneCharacterLateInTheTextDecidesTheFontsAndTheVersion)
{
    // Each after 200 KB of Latin text: in Windows-1252 or just outside it.
    struct Case {
        const char* character;
        bool windows1252;
        const char* header;
        const char* line;  // as mutool gives it back
    };
    const Case cases[] = {
        {"\xC5\x92", true, "%PDF-1.2", "x \xC5\x92"},             // U+0152
        {"\xC5\x93", true, "%PDF-1.2", "x \xC5\x93"},             // U+0153
        {"\xC5\xA1", true, "%PDF-1.2", "x \xC5\xA1"},             // U+0161
        {"\xE2\x82\xAC", true, "%PDF-1.3", "x \xE2\x82\xAC"},    // U+20AC, added in 1.3
        {"\xC5\xBD", true, "%PDF-1.3", "x \xC5\xBD"},             // U+017D, added in 1.3
        {"\xC5\xBE", true, "%PDF-1.3", "x \xC5\xBE"},             // U+017E, added in 1.3
        {"e\xCC\x81", true, "%PDF-1.2", "x \xC3\xA9"},            // composed into U+00E9
        {"\xC4\x80", false, nullptr, "x \xC4\x80"},              // U+0100
        {"\xE2\x82\xAD", false, nullptr, "x \xE2\x82\xAD"},     // U+20AD
        {"\xC2\x85", false, nullptr, "x "},                       // U+0085, a control, not drawn
    };
    const std::string latin = latinLines(200000 / 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ProcessResult result = convert(latin + "x " + c.character + "\n", {"--missing", "replace"});
        ASSERT_EQ(result.status, 0) << result.err;
        expectSoundPdf(out);
        const auto fonts = fontRows(out);
        ASSERT_FALSE(fonts.empty());
        EXPECT_EQ(fonts[0][1] == "Type 1", c.windows1252) << fonts[0][1];
        if (c.header != nullptr) {
            EXPECT_EQ(pdfHeader(out), c.header);
        }
        // The Latin text before it comes back too, listed for the embedded fonts where it goes there.
        const std::vector<std::string> lines = mutoolLines(out);
        EXPECT_TRUE(contains(lines, "caf\xC3\xA9 na\xC3\xAFve \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x93 Stra\xC3\x9F" "e"));
        EXPECT_TRUE(contains(lines, c.line));
    }
}

TEST_F(DefaultReading, PropertiesBeyondAsciiComeBackAsTyped)
{
    const std::string title = "Zürich, Москва, 中文 (draft) \\";
    for (const std::string& text : {std::string("Latin only\n"), std::string("中文\n")}) {
        SCOPED_TRACE(text);
        ASSERT_EQ(convert(text, {"--title", title, "--author", "plain"}).status, 0);
        expectSoundPdf(out);
        EXPECT_EQ(pdfinfo(out, "Title"), title);
        EXPECT_EQ(pdfinfo(out, "Author"), "plain");
    }
    // Bytes that are not UTF-8 become U+FFFD, and nothing else changes.
    ASSERT_EQ(convert("x\n", {"--title", "a\xFF\xC3" "b"}).status, 0);
    expectSoundPdf(out);
    EXPECT_EQ(pdfinfo(out, "Title"), "a\xEF\xBF\xBD\xEF\xBF\xBD" "b");
}

TEST_F(DefaultReading, OtherEncodingsDecodeToTheirCharacters)
{
    struct Case {
        const char* encoding;
        std::string bytes;
        std::string line;
    };
    const Case cases[] = {
        {"GBK", "\xD6\xD0\xCE\xC4 ok\n", "中文 ok"},
        {"GB18030", "\xD6\xD0\xCE\xC4\n", "中文"},
        {"Shift_JIS", "\x93\xFA\x96\x7B\x8C\xEA\n", "日本語"},
        {"KOI8-R", "\xF0\xD2\xC9\xD7\xC5\xD4\n", "Привет"},
        {"UTF-16", std::string("\xFF\xFE\x3B\x04\x30\x04\n\x00", 8), "ла"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        const ProcessResult result = convert(c.bytes, {"--encoding", c.encoding});
        ASSERT_EQ(result.status, 0) << result.err;
        expectSoundPdf(out);
        EXPECT_TRUE(contains(mutoolLines(out), c.line));
    }
}

struct Refused {
    const char* name;
    std::string bytes;
    std::vector<std::string> options;
    int status;
    std::string message;  // {IN} stands for the input's path
};

TEST_F(DefaultReading, InputItCannotReadEndsWithItsPlaceAndNoFile)
{
    // Each refusal of bytes shows them, the common encodings that decode the whole file, and the way on.
    const std::string latin1 = "--encoding=ISO-8859-1 decodes the whole file.\n";
    const std::string replace = "--invalid=replace converts it with U+FFFD in place of such bytes.\n";
    const Refused cases[] = {
        {"invalid UTF-8", "one\ntwo\r\nthree \xC3\xA9 ab\xFF\xFEx\n", {}, 1,
         "txt2pdf: {IN}:3:11: bytes that are not valid text in this encoding (UTF-8): \\xFF\\xFE\n" + latin1 + replace},
        {"after a long stretch of ASCII", "one\n" + std::string(200, 'a') + "\xC3(\n", {}, 1,
         "txt2pdf: {IN}:2:201: bytes that are not valid text in this encoding (UTF-8): \\xC3\n" + latin1 + replace},
        {"after a byte-order mark and CR line ends", "\xEF\xBB\xBFok\r\xC3\n", {}, 1,
         "txt2pdf: {IN}:2:1: bytes that are not valid text in this encoding (UTF-8): \\xC3\n" + latin1 + replace},
        {"a character cut off at the end", "abc\xE4\xB8", {}, 1,
         "txt2pdf: {IN}:1:4: the file ends inside a character (UTF-8): \\xE4\\xB8\n"
         "--encoding=GB18030 or --encoding=Shift_JIS or --encoding=EUC-KR decode the whole file.\n" + replace},
        {"inside Latin text, after many reads", latinLines(3000) + "d\xC3\xA9j\xC3\xA0 \xC3( vu\n", {}, 1,
         "txt2pdf: {IN}:3001:6: bytes that are not valid text in this encoding (UTF-8): \\xC3\n" + replace},
        {"a trailing byte alone after a quote", latinLines(3000) + "\xE2\x80\x9Cq\xE2\x80\x9D\x80\n", {}, 1,
         "txt2pdf: {IN}:3001:4: bytes that are not valid text in this encoding (UTF-8): \\x80\n" + replace},
        {"a Latin text cut off inside the euro", latinLines(3000) + "5 \xE2\x82", {}, 1,
         "txt2pdf: {IN}:3001:3: the file ends inside a character (UTF-8): \\xE2\\x82\n" + replace},
        {"a surrogate in UTF-8", "x\xED\xA0\x80\n", {}, 1,
         "txt2pdf: {IN}:1:2: bytes that are not valid text in this encoding (UTF-8): \\xED\\xA0\\x80\n"
         "--encoding=Windows-1252 decodes the whole file.\n" + replace},
        {"invalid GBK", "ab\n\xD6\xD0\xFFx\n", {"--encoding", "GBK"}, 1,
         "txt2pdf: {IN}:2:2: bytes that are not valid text in this encoding (GBK): \\xFF\n" + latin1 + replace},
        {"GBK cut off", "ab\r\n\xD6\xD0\xD6", {"--encoding", "GBK"}, 1,
         "txt2pdf: {IN}:2:2: the file ends inside a character (GBK): \\xD6\n"
         "--encoding=Shift_JIS decodes the whole file.\n" + replace},
        {"an unknown encoding", "x\n", {"--encoding", "NO-SUCH-ENCODING"}, 2,
         "txt2pdf: --encoding: 'NO-SUCH-ENCODING' is not an encoding this system knows\n"
         "Try 'txt2pdf --help' for more information.\n"},
        {"an empty file", "", {}, 1, "txt2pdf: File '{IN}' is empty.\n"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(out);
        const ProcessResult result = convert(c.bytes, c.options);
        std::string message = c.message;
        for (auto at = message.find("{IN}"); at != std::string::npos; at = message.find("{IN}"))
            message.replace(at, 4, in);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, message);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// Into a file the text goes through once, in the hope that Windows-1252 holds it, and starts over
// where it does not; to standard output the census comes first. Both give the same bytes, messages
// and status, however late in the text the character or the bytes that decide it stand.
struct OnePassCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> options;
    const char* header;  // nullptr where the conversion fails
};

TEST_F(DefaultReading, OnePassIntoAFileGivesWhatTheCensusGives)
{
    const std::string latin = latinLines(12000);  // the header reaches the file long before the end
    const OnePassCase cases[] = {
        {"Latin", latin, {}, "%PDF-1.2"},
        {"the euro last, without a line end", latin + "5 \xE2\x82\xAC", {}, "%PDF-1.3"},
        {"Z with caron in the middle", latin + "\xC5\xBD\n" + latin, {}, "%PDF-1.3"},
        {"beyond Windows-1252 in the first line", "\xC4\x80\n" + latin, {}, "%PDF-1.3"},
        {"beyond Windows-1252 in the middle", latin + "x \xC4\x80\n" + latin, {}, "%PDF-1.3"},
        {"beyond Windows-1252 last, after the euro", "\xE2\x82\xAC\n" + latin + "x \xE2\x82\xAD", {}, "%PDF-1.3"},
        {"e and a combining acute, composed", latin + "cafe\xCC\x81 \xE2\x82\xAC\n", {}, "%PDF-1.3"},
        {"a control beyond ASCII", latin + "x\xC2\x85y\n", {}, "%PDF-1.3"},
        {"tabs and a form feed", latin + "\tx\f\xE2\x82\xAC\t\n", {"--tab-size", "3"}, "%PDF-1.3"},
        {"CP1252", std::string(300'000, 'a') + "\r\n\x80 caf\xE9\r\n", {"--encoding", "CP1252"}, "%PDF-1.3"},
        {"bytes not valid, late", latin + "d\xC3\xA9j\xC3\xA0 \xC3( vu\n", {}, nullptr},
        {"cut off inside the euro at the end", latin + "5 \xE2\x82", {}, nullptr},
        {"bytes not valid in CP1252, late", std::string(300'000, 'a') + "\n\x81\n", {"--encoding", "CP1252"}, nullptr},
        {"a character no font has, late", latin + "x \xF4\x8F\xBF\xBD\n", {"--missing", "error"}, nullptr},
    };
    for (const OnePassCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(out);
        std::vector<std::string> options = c.options;
        if (options.empty())
            options = {"--missing", "replace"};
        const ProcessResult toFile = convert(c.bytes, options);
        std::vector<std::string> args = {in, "-o", "-"};
        args.insert(args.end(), options.begin(), options.end());
        const ProcessResult toOutput = txt2pdf(args, {"SOURCE_DATE_EPOCH=1767225600", "LC_ALL=C.UTF-8"});
        EXPECT_EQ(toFile.status, c.header == nullptr ? 1 : 0) << toFile.err;
        EXPECT_EQ(toFile.status, toOutput.status);
        EXPECT_EQ(toFile.err, toOutput.err);
        if (c.header == nullptr) {
            EXPECT_NE(toFile.err, "");
            EXPECT_FALSE(std::filesystem::exists(out));
            continue;
        }
        EXPECT_EQ(pdfHeader(out), c.header);
        EXPECT_TRUE(readFile(out) == toOutput.out);
        expectSoundPdf(out);
    }
}

// An output file found there, old or empty, is replaced by the complete PDF wherever the text decides
// how it is written (in one pass, or starting over once it turns out not to be Windows-1252 alone); a
// failure found late leaves it byte for byte as it was, and nothing beside it.
TEST_F(DefaultReading, AnOutputFileFoundThereIsReplacedOnlyByACompletePdf)
{
    const std::string latin = latinLines(12000);
    const OnePassCase cases[] = {
        {"Latin and the euro", latin + "\xE2\x82\xAC\n", {}, "%PDF-1.3"},
        {"beyond Windows-1252, late", latin + "x \xC4\x80\n", {}, "%PDF-1.3"},
        {"bytes not valid, late", latin + "x \xFF\n", {}, nullptr},
        {"a character no font has, late", latin + "x \xF4\x8F\xBF\xBD\n", {"--missing", "error"}, nullptr},
    };
    for (const OnePassCase& c : cases) {
        for (const std::string& found : {std::string("an old PDF"), std::string()}) {
            SCOPED_TRACE(std::string(c.name) + (found.empty() ? ", an empty file" : ", an old file"));
            writeFile(in, c.bytes);
            std::vector<std::string> args = {in, "-o", "-"};
            args.insert(args.end(), c.options.begin(), c.options.end());
            const ProcessResult toOutput = txt2pdf(args, {"SOURCE_DATE_EPOCH=1767225600", "LC_ALL=C.UTF-8"});
            writeFile(out, found);
            const ProcessResult toFile = convert(c.bytes, c.options);
            EXPECT_EQ(toFile.status, toOutput.status);
            EXPECT_EQ(toFile.err, toOutput.err);
            if (c.header != nullptr) {
                EXPECT_EQ(pdfHeader(out), c.header);
                EXPECT_TRUE(readFile(out) == toOutput.out);
            } else {
                ASSERT_TRUE(std::filesystem::exists(out));
                EXPECT_EQ(readFile(out), found);
            }
            EXPECT_EQ(filesIn(temp.dir()), (std::vector<std::string>{"in.txt", "out.pdf"}));
        }
    }
}

TEST_F(DefaultReading, AFontFamilyWithSpacesIsFoundAndEmbedded)
{
    // Windows-1252 text too: no standard font can stand for the family, so it is embedded.
    const ProcessResult result = convert("plain text, caf\xC3\xA9\n", {"--font", "DejaVu Sans Mono"});
    ASSERT_EQ(result.status, 0) << result.err;
    expectSoundPdf(out);
    const auto rows = fontRows(out);
    ASSERT_FALSE(rows.empty());
    EXPECT_NE(rows[0][0].find("+DejaVuSansMono"), std::string::npos) << rows[0][0];
    EXPECT_EQ(rows[0][3], "yes");
    EXPECT_TRUE(contains(mutoolLines(out), "plain text, caf\xC3\xA9"));

    // The classic reading writes the name as it is: it must be a PDF name.
    const ProcessResult classic = txt2pdf({"--classic", "--font", "DejaVu Sans Mono", in, "-o", out});
    EXPECT_EQ(classic.status, 2);
    EXPECT_NE(classic.err.find("is not a PDF font name"), std::string::npos) << classic.err;
}

// Characters the line-breaking library once stopped the program on, in lines that must wrap.
TEST_F(DefaultReading, ALineWithAFlagOrANoncharacterWrapsLikeAnyOther)
{
    std::string words, more;
    for (int i = 0; i < 30; ++i) {
        words += "word ";
        more += "more ";
    }
    for (const char* character : {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", "\xEF\xBF\xBF"}) {
        SCOPED_TRACE(character);
        const ProcessResult result = convert(words + character + " " + more + "\n", {"--missing", "replace"});
        ASSERT_EQ(result.status, 0) << result.err;
        expectSoundPdf(out);
        const std::string text = pdftotext(out);
        EXPECT_NE(text.find("word word"), std::string::npos);
        EXPECT_NE(text.find("more more"), std::string::npos);
    }
}

// Anything but a regular file is refused before it is opened: a FIFO would wait for a writer, a device
// give its bytes without end.
TEST_F(DefaultReading, AFontFileThatIsNoRegularFileIsRefusedUnopened)
{
    mkfifo(temp.path("fifo").c_str(), 0600);
    std::filesystem::create_directory(temp.path("folder"));
    std::filesystem::create_symlink("/dev/zero", temp.path("zero.ttf"));
    const std::pair<std::string, std::string> cases[] = {
        {temp.path("fifo"), "a pipe"},
        {"/dev/zero", "a device"},
        {temp.path("zero.ttf"), "a device"},
        {temp.path("folder"), "a folder"},
    };
    for (const auto& [font, what] : cases) {
        SCOPED_TRACE(font);
        const ProcessResult result = convert("\xD0\x9F\xD1\x80\xD0\xB8\n", {"--font-file", font});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "txt2pdf: The font file '" + font + "' is " + what + ", not a file.\n");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// The font is read whole at its opening: a file cut short meanwhile changes nothing of the conversion.
TEST_F(DefaultReading, AFontFileCutShortDuringTheConversionChangesNothing)
{
    const std::string font = temp.path("font.ttf");
    std::filesystem::copy_file(dejavuSans, font);
    std::string text;
    for (int i = 0; i < 40000; ++i)
        text += "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 " + std::to_string(i) + " \xCE\xB1\xCE\xB2\n";
    writeFile(in, text);
    // Into a FIFO: the program writes its first pages, and waits for them to be read, with the font open.
    mkfifo(out.c_str(), 0600);
    RunningProcess program({TXT2PDF, in, "-o", out, "--font-file", font});
    const int fifo = open(out.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fifo, 0);
    std::string pdf;
    char buffer[65536];
    ssize_t got = read(fifo, buffer, sizeof buffer);
    ASSERT_GT(got, 0);
    pdf.append(buffer, static_cast<std::size_t>(got));
    ASSERT_EQ(truncate(font.c_str(), 0), 0);
    while ((got = read(fifo, buffer, sizeof buffer)) > 0)
        pdf.append(buffer, static_cast<std::size_t>(got));
    close(fifo);
    EXPECT_EQ(program.wait(), 0) << program.err();
    writeFile(temp.path("got.pdf"), pdf);
    expectSoundPdf(temp.path("got.pdf"));
    EXPECT_NE(pdftotext(temp.path("got.pdf")).find("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 39999"),
              std::string::npos);
}

// A character that turns up only when the text is read again to be written (the file grew in between)
// has no font chosen for it: the conversion ends, saying why in words.
TEST_F(DefaultReading, AFileThatChangesBetweenItsReadingsIsSaidToHaveChanged)
{
    std::string text;
    for (int i = 0; i < 200000; ++i)  // 4 MB: far more than the writing reads ahead of a full FIFO
        text += "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 " + std::to_string(i) + "\n";
    writeFile(in, text);
    // Into a FIFO: the program opens it once its first reading is over, and its writing waits for a
    // reader long before it reaches the end of the text.
    mkfifo(out.c_str(), 0600);
    RunningProcess program({TXT2PDF, in, "-o", out});
    const int fifo = open(out.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fifo, 0);
    std::ofstream(in, std::ios::app) << "\xCE\xB1\n";
    char buffer[65536];
    while (read(fifo, buffer, sizeof buffer) > 0) {
    }
    close(fifo);
    EXPECT_EQ(program.wait(), 1);
    EXPECT_EQ(program.err(), "txt2pdf: " + in + ": the file changed while it was being converted\n");
}

TEST_F(DefaultReading, AFileOfLineEndsOnlyGivesEmptyLines)
{
    ASSERT_EQ(convert(std::string(130, '\n')).status, 0);
    expectSoundPdf(out);
    EXPECT_EQ(pdfinfo(out, "Pages"), "3");  // 60 lines a page at 10 points on letter paper
    ASSERT_EQ(convert("\xEF\xBB\xBF").status, 0);  // a byte-order mark alone: one page, no line
    expectSoundPdf(out);
    EXPECT_EQ(pdfinfo(out, "Pages"), "1");
}

TEST_F(DefaultReading, LinesWrapByTheWidthOfTheirGlyphsAndBetweenIdeographs)
{
    std::string ideographs;
    for (int i = 0; i < 150; ++i)
        ideographs += "中";
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += (i > 0 ? " word" : "word") + std::to_string(i);
    ASSERT_EQ(convert(ideographs + "\n" + words + " 末尾\n").status, 0);
    expectSoundPdf(out);

    // No glyph that shows reaches past the right margin, 50 points from the edge of the 612-point page.
    const std::string stext = runProcess({"mutool", "draw", "-q", "-F", "stext", out}).out;
    double right = 0;
    std::size_t glyphs = 0;
    for (std::size_t at = stext.find("<char quad=\""); at != std::string::npos; at = stext.find("<char quad=\"", at + 1)) {
        if (stext.compare(stext.find(" c=\"", at), 7, " c=\" \"/>") == 0)
            continue;  // a space may hang past the margin
        std::istringstream quad(stext.substr(at + 12, 80));
        double x0 = 0, y0 = 0, x1 = 0;
        quad >> x0 >> y0 >> x1;
        right = std::max(right, x1);
        ++glyphs;
    }
    EXPECT_GT(glyphs, 150U + 60U * 5);
    EXPECT_LE(right, 562.01);
    EXPECT_GT(right, 540.0);  // and the lines are full

    // The ideographs break between any two; the words only at spaces, each word whole.
    std::string joinedIdeographs;
    std::string joinedWords;
    int ideographLines = 0;
    for (const std::string& line : mutoolLines(out)) {
        if (line.rfind("中", 0) == 0) {
            joinedIdeographs += line;
            ++ideographLines;
        } else if (line.rfind("word", 0) == 0) {
            joinedWords += line;
        }
    }
    EXPECT_EQ(joinedIdeographs, ideographs);
    // Each ideograph takes two columns of the monospace grid: 2 x 6.02 points, 42 to a line of 512 points.
    EXPECT_EQ(ideographLines, 4);
    EXPECT_EQ(joinedWords, words + " 末尾");
}

TEST_F(DefaultReading, AFontWithCffOutlinesIsEmbeddedAsOpenTypeInPdf16)
{
    const std::string cff = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
    if (!std::filesystem::exists(cff))
        GTEST_SKIP() << "no font with CFF outlines installed here";
    const ProcessResult result = convert("Grüße, мир\n", {"--font-file", cff});
    ASSERT_EQ(result.status, 0) << result.err;
    expectSoundPdf(out);
    EXPECT_EQ(pdfHeader(out), "%PDF-1.6");
    const auto fonts = fontRows(out);
    ASSERT_EQ(fonts.size(), 1U);
    EXPECT_EQ(fonts[0][1], "CID Type 0C (OT)");
    EXPECT_EQ((std::vector<std::string>{fonts[0][3], fonts[0][4], fonts[0][5]}), (std::vector<std::string>{"yes", "yes", "yes"}));
    EXPECT_TRUE(contains(mutoolLines(out), "Grüße, мир"));
}

}  // namespace brevund::testing

namespace brevund::testing {

// Right-to-left letters are drawn in the order the bidirectional algorithm gives each line, and
// pdftotext gives the stored order back; text without them keeps its order.
TEST_F(DefaultReading, RightToLeftRunsAreDrawnInTheirVisualOrder)
{
    const std::string shalom = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", olam = "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";
    const std::string reversedShalom = "\xD7\x9D\xD7\x95\xD7\x9C\xD7\xA9", reversedOlam = "\xD7\x9D\xD7\x9C\xD7\x95\xD7\xA2";
    struct Case {
        const char* name;
        std::string line;
        std::string drawn;  // the glyphs' characters from left to right
        bool rightAligned;  // a right-to-left paragraph ends at the right margin
    };
    const Case cases[] = {
        {"a Hebrew run inside a Latin line", "abc " + shalom + " " + olam + " def",
         "abc " + reversedOlam + " " + reversedShalom + " def", false},
        {"a Hebrew line with Latin and digits inside", shalom + " abc 123 " + olam + ".",
         "." + reversedOlam + " abc 123 " + reversedShalom, true},
        // The right-to-left embedding takes the Latin words in it to the Hebrew after it: the two go
        // right to left as one, each word still left to right.
        {"an embedding that the controls ask for, the controls not drawn",
         "abc \xE2\x80\xAB" "def ghi\xE2\x80\xAC " + shalom, "abc " + reversedShalom + " def ghi", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult result = convert(c.line + "\n", {"--missing=error"});
        ASSERT_EQ(result.status, 0) << result.err;
        expectSoundPdf(out);
        std::string drawn;
        std::vector<double> x;
        std::istringstream trace(runProcess({"mutool", "trace", out}).out);
        for (std::string line; std::getline(trace, line);) {
            const auto at = line.find("<g unicode=\"");
            if (at == std::string::npos)
                continue;
            drawn += line.substr(at + 12, line.find('"', at + 12) - at - 12);
            x.push_back(std::stod(line.substr(line.find(" x=\"") + 4)));
        }
        EXPECT_EQ(drawn, c.drawn + "1");  // the page number last
        ASSERT_FALSE(x.empty());
        // A left-aligned line starts at the 50-point margin; a right-aligned one of 18 cells of 6 points
        // ends where the longest lines end, far to the right.
        if (c.rightAligned) {
            EXPECT_GT(x.front(), 400.0);
        } else {
            EXPECT_DOUBLE_EQ(x.front(), 50.0);
        }
        // pdftotext puts the runs back in stored order, within its own embedding marks.
        std::string text = pdftotext(out);
        for (const char* mark : {"\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC"})
            for (auto found = text.find(mark); found != std::string::npos; found = text.find(mark))
                text.erase(found, 3);
        EXPECT_NE(text.find(shalom), std::string::npos) << text;
    }
}

// In a right-to-left run a bracket is drawn as its mirror image, so that it still opens towards its
// text; the text layer keeps the bracket as typed. In a left-to-right run it is drawn as it is.
TEST_F(DefaultReading, BracketsInARightToLeftRunAreMirrored)
{
    const std::string shalom = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", olam = "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";
    ASSERT_EQ(convert(shalom + " (" + olam + ") abc (x)\n", {"--missing=error"}).status, 0);
    expectSoundPdf(out);
    std::vector<std::pair<std::string, std::string>> glyphs;  // character, glyph, left to right
    std::istringstream trace(runProcess({"mutool", "trace", out}).out);
    for (std::string line; std::getline(trace, line);) {
        const auto at = line.find("<g unicode=\"");
        if (at == std::string::npos)
            continue;
        const auto gid = line.find("glyph=\"") + 7;
        glyphs.emplace_back(line.substr(at + 12, line.find('"', at + 12) - at - 12), line.substr(gid, line.find('"', gid) - gid));
    }
    // Visually "abc (x) )olam( shalom": the Latin run first, as typed; then the Hebrew run's brackets.
    ASSERT_GE(glyphs.size(), 11U);
    const std::string open = glyphs[4].second, close = glyphs[6].second;
    ASSERT_EQ(glyphs[4].first, "(");
    ASSERT_EQ(glyphs[6].first, ")");
    EXPECT_NE(open, close);
    ASSERT_EQ(glyphs[8].first, ")");
    EXPECT_EQ(glyphs[8].second, open) << "the closing bracket of the Hebrew run, at its left, opens to the right";
    ASSERT_EQ(glyphs[13].first, "(");
    EXPECT_EQ(glyphs[13].second, close);
    std::string text = pdftotext(out);
    EXPECT_NE(text.find("(" + olam + ")"), std::string::npos) << text;
}

}  // namespace brevund::testing
