// The default reading's input encodings, held against the real readers: byte-order marks, the refusal of
// bytes that are not valid (with the bytes and an encoding that decodes the file), and --invalid=replace.
#include <filesystem>
#include <sstream>

#include "readers.h"

namespace brevund::testing {

namespace {

// The bytes expected in pdftotext's output wherever --invalid=replace puts its replacement
// character in place of bytes that did not decode.
const std::string replacement = "\xEF\xBF\xBD";

// One row of the table-driven test: the input bytes, the extra options, and what the run must give
// back on stderr, in its exit status and in the PDF's text.
struct EncodingCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> options;
    // Expected exit status. Any nonzero value means no PDF may exist afterwards, and back is then
    // not checked.
    int status;
    std::string said;  // all of stderr; {IN} stands for the input
    std::string back;  // pdftotext's first line where a PDF is made
};

// "café € Ж" in UTF-16 or UTF-32, with its byte-order mark first.
std::string marked(const std::string& mark, int unit, bool bigEndian)
{
    // The mark goes first, then each character as one code unit of unit bytes. Every character
    // here fits in a single 16-bit unit, so UTF-16 needs no surrogate pairs.
    std::string bytes = mark;
    for (char32_t c : std::u32string(U"caf\u00E9 \u20AC \u0416\n")) {
        for (int i = 0; i < unit; ++i) {
            // The shift picks byte i of the unit: low byte first for little-endian, high byte
            // first for big-endian. For U+20AC with unit 2, big-endian gives shifts 8 then 0, so
            // 0x20 then 0xAC; little-endian gives 0xAC then 0x20.
            const int shift = 8 * (bigEndian ? unit - 1 - i : i);
            bytes += static_cast<char>((c >> shift) & 0xFF);
        }
    }
    return bytes;
}

}  // namespace

// Each test gets its own temporary folder. in and out are fixed paths inside it, and are rewritten
// or removed for every case.
class Encodings : public ::testing::Test {
protected:
    TempDir temp;
    const std::string in = temp.path("in.txt");
    const std::string out = temp.path("out.pdf");
    // Environment for every run. SOURCE_DATE_EPOCH fixes the timestamp written into the PDF, and
    // LC_ALL puts the child in a UTF-8 locale.
    const std::vector<std::string> utf8 = {"SOURCE_DATE_EPOCH=1767225600", "LC_ALL=C.UTF-8"};
};

TEST_F(Encodings, EachInputIsDecodedOrRefusedAsItShould)
{
    // The UTF-8 form of the text that marked() encodes, without its line end: pdftotext's first
    // line for each marked input.
    const std::string back = "caf\xC3\xA9 \xE2\x82\xAC \xD0\x96";
    // The last line of every refusal of invalid bytes, shared by the refusing cases.
    const std::string replace = "--invalid=replace converts it with U+FFFD in place of such bytes.\n";
    const EncodingCase cases[] = {
        {"UTF-16LE with its mark", marked("\xFF\xFE", 2, false), {}, 0, "", back},
        {"UTF-16BE with its mark", marked("\xFE\xFF", 2, true), {}, 0, "", back},
        {"UTF-32LE with its mark", marked(std::string("\xFF\xFE\0\0", 4), 4, false), {}, 0, "", back},
        {"UTF-32BE with its mark", marked(std::string("\0\0\xFE\xFF", 4), 4, true), {}, 0, "", back},
        {"UTF-16LE of Latin text only, for the standard fonts", std::string("\xFF\xFEo\0k\0\xE9\0\n\0", 10), {}, 0, "",
         "ok\xC3\xA9"},
        {"an --encoding given wins over the mark", std::string("\xFF\xFEo\0k\0\n\0", 8), {"--encoding", "ISO-8859-1"},
         0, "", "\xC3\xBF\xC3\xBEok"},
        {"Latin-1", "caf\xE9 cr\xE8me\n", {}, 1,
         "txt2pdf: {IN}:1:4: bytes that are not valid text in this encoding (UTF-8): \\xE9\n"
         "--encoding=ISO-8859-1 decodes the whole file.\n" + replace, ""},
        {"Windows-1252 quotes", "\x93quoted\x94 caf\xE9\n", {}, 1,
         "txt2pdf: {IN}:1:1: bytes that are not valid text in this encoding (UTF-8): \\x93\n"
         "--encoding=Windows-1252 decodes the whole file.\n" + replace, ""},
        {"GB18030 Chinese", "ok\n\xD6\xD0\xCE\xC4\xB2\xE2\xCA\xD4\n", {}, 1,
         "txt2pdf: {IN}:2:1: bytes that are not valid text in this encoding (UTF-8): \\xD6\\xD0\\xCE\\xC4\n"
         "--encoding=GB18030 or --encoding=Shift_JIS or --encoding=EUC-KR decode the whole file.\n" + replace, ""},
        // C3 A9 and E2 82 are characters in GBK; AC before the line end is not.
        {"UTF-8 read as GBK", "caf\xC3\xA9 \xE2\x82\xAC\n", {"--encoding", "GBK"}, 1,
         "txt2pdf: {IN}:1:7: bytes that are not valid text in this encoding (GBK): \\xAC\n"
         "--encoding=UTF-8 decodes the whole file.\n" + replace, ""},
        {"Latin-1 replaced", "caf\xE9 cr\xE8me\n", {"--invalid=replace"}, 0,
         "txt2pdf: {IN}: U+FFFD stands for bytes that are not valid text in this encoding (UTF-8) in 2 places, the "
         "first at {IN}:1:4.\n",
         "caf" + replacement + " cr" + replacement + "me"},
        {"a bad byte late in GBK replaced", "\xD6\xD0\n\xD6\xD0\xFFx\n", {"--encoding", "GBK", "--invalid", "replace"}, 0,
         "txt2pdf: {IN}: U+FFFD stands for bytes that are not valid text in this encoding (GBK) in 1 place, the first "
         "at {IN}:2:2.\n",
         "\xE4\xB8\xAD"},
        {"a lone surrogate in UTF-16 replaced, the rest still aligned", std::string("\xFF\xFE" "a\0b\0\0\xD8" "c\0\n\0", 12),
         {"--invalid=replace"}, 0,
         "txt2pdf: {IN}: U+FFFD stands for bytes that are not valid text in this encoding (UTF-16) in 1 place, the "
         "first at {IN}:1:3.\n",
         "ab" + replacement + "c"},
        {"valid text with --invalid=replace says nothing", "caf\xC3\xA9\n", {"--invalid=replace"}, 0, "",
         "caf\xC3\xA9"},
        {"--invalid takes error or replace only", "x\n", {"--invalid=ignore"}, 2,
         "txt2pdf: --invalid: 'ignore' is not error or replace\nTry 'txt2pdf --help' for more information.\n", ""},
    };
    // Each case runs twice, once naming the file and once from standard input, so both ways of
    // reading must decode and report alike.
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool standardInput : {false, true}) {
            SCOPED_TRACE(standardInput ? "from standard input" : "from a file");
            // Removed first, so a refusing case can prove that it wrote no output, rather than
            // finding a file from an earlier case.
            std::filesystem::remove(out);
            writeFile(in, c.bytes);
            // The expected message names the input as the program does: the path for a file, "-"
            // for standard input.
            std::string said = c.said;
            const std::string name = standardInput ? "-" : in;
            // The search resumes after the inserted name, so a name that itself held "{IN}" would
            // not be replaced again.
            for (auto at = said.find("{IN}"); at != std::string::npos; at = said.find("{IN}", at + name.size()))
                said.replace(at, 4, name);
            ProcessResult result;
            if (standardInput) {
                // The program reads "-" from a redirect in bash. The output and input come in as
                // $1 and $2 ("test" fills $0), so their paths are not parsed by the shell; each
                // option is wrapped in single quotes.
                std::string command = "'" TXT2PDF "' - -o \"$1\"";
                for (const std::string& option : c.options)
                    command += " '" + option + "'";
                result = runProcess({"bash", "-c", command + " < \"$2\"", "test", out, in}, utf8);
            } else {
                std::vector<std::string> args = {in, "-o", out};
                args.insert(args.end(), c.options.begin(), c.options.end());
                // The direct form: input path, -o, output, then the case's options in order.
                result = txt2pdf(args, utf8);
            }
            // On a wrong status, stderr is printed to show why.
            EXPECT_EQ(result.status, c.status) << result.err;
            EXPECT_EQ(result.err, said);
            // A refused run must leave no PDF behind, and there is no text to compare.
            if (c.status != 0) {
                EXPECT_FALSE(std::filesystem::exists(out));
                continue;
            }
            expectSoundPdf(out);
            const std::string text = pdftotext(out);
            // Only the first line is compared. When the text has no newline, find gives npos and
            // substr keeps the whole text.
            EXPECT_EQ(text.substr(0, text.find('\n')), c.back);
        }
    }
}

TEST_F(Encodings, EachInputOfACombinedDocumentIsReadInItsOwnEncoding)
{
    const std::string back = "caf\xC3\xA9 \xE2\x82\xAC \xD0\x96";
    struct Input {
        const char* name;
        std::string bytes;
        std::string back;  // pdftotext's line for it, with --invalid=replace
    };
    // The order matters: the PDF's lines are compared in this order, one per input. The Latin-1
    // file is the only one that fails under the default UTF-8.
    const Input inputs[] = {
        {"utf16le.txt", marked("\xFF\xFE", 2, false), back},
        {"plain.txt", "plain UTF-8 \xE2\x86\x92\n", "plain UTF-8 \xE2\x86\x92"},
        {"utf32be.txt", marked(std::string("\0\0\xFE\xFF", 4), 4, true), back},
        {"latin1.txt", "caf\xE9\n", "caf" + replacement},
    };
    std::vector<std::string> args;
    for (const Input& input : inputs) {
        writeFile(temp.path(input.name), input.bytes);
        args.push_back(temp.path(input.name));
    }
    // The output option goes after all inputs, so the four files make one combined document.
    args.insert(args.end(), {"-o", out});

    // The Latin-1 input fails the whole document, named, with the hint it would have alone.
    ProcessResult result = txt2pdf(args, utf8);
    // The whole run fails on one bad input. The message repeats that file's lone hint, then says
    // twice that the output was not written, first with the input's name and then without it.
    EXPECT_EQ(result.status, 1);
    const std::string latin = temp.path("latin1.txt");
    EXPECT_EQ(result.err, "txt2pdf: " + latin + ":1:4: bytes that are not valid text in this encoding (UTF-8): \\xE9\n"
                          "--encoding=ISO-8859-1 decodes the whole file.\n"
                          "--invalid=replace converts it with U+FFFD in place of such bytes.\n"
                          "txt2pdf: " + latin + ": the combined document '" + out + "' was not written\n"
                          "txt2pdf: '" + out + "' was not written\n");
    EXPECT_FALSE(std::filesystem::exists(out));

    // The same inputs with replacement now succeed, and stderr holds only the one summary for the
    // Latin-1 file.
    args.push_back("--invalid=replace");
    result = txt2pdf(args, utf8);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "txt2pdf: " + latin + ": U+FFFD stands for bytes that are not valid text in this encoding "
                          "(UTF-8) in 1 place, the first at " + latin + ":1:4.\n");
    expectSoundPdf(out);
    std::vector<std::string> lines;
    std::istringstream text(pdftotext(out));
    // Each file's line, without the page numbers and the form feeds between pages.
    for (std::string line; std::getline(text, line);) {
        // A page after the first starts with form feeds; they are stripped before the line is
        // judged.
        line.erase(0, line.find_first_not_of('\f'));
        // Empty lines and lines of digits only (the page numbers) are dropped. A text line of
        // digits alone would be dropped too.
        if (!line.empty() && line.find_first_not_of("0123456789") != std::string::npos)
            lines.push_back(line);
    }
    std::vector<std::string> expected;
    for (const Input& input : inputs)
        expected.push_back(input.back);
    EXPECT_EQ(lines, expected);
}

}  // namespace brevund::testing
