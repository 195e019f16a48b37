/*
 * Tests what turns the form and the command line into a conversion: the number read from a list
 * item's text, ConvertCommand running a Converter over the fake files, message boxes and shell,
 * the choice of input and output from a command-line argument, and the Win32-style file dialog
 * requests with their filter lists and path buffers. The fixture's command shares the fixture's
 * state, files and messages. Each test therefore reads the PDF, the shown messages and the opened
 * paths back from those fakes after running.
 */
#include <gtest/gtest.h>

#include "app/commandline.h"
#include "app/convertcommand.h"
#include "app/filedialogrequest.h"
#include "fakeplatform.h"
#include "platform/fake/recordingshell.h"

namespace brevund {

TEST(LeadingNumber, ReadsTheDecimalNumberAtTheStart)
{
    // Reading stops at the first character that cannot continue a decimal number, so 1.25.5 gives
    // 1.25; text without a leading digit, empty included, gives 0.
    const std::pair<const char*, double> cases[] = {
        {"8pt", 8},     {"10pt", 10},      {"20pt", 20},         {"270", 270},       {"8.5\" x 11\"", 8.5},
        {"11\"", 11},   {"14\" x 11\"", 14}, {"", 0},            {"pt", 0},          {"1.25.5", 1.25},
    };
    for (const auto& [text, number] : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(text), number) << text;
}

// Inherits the fake platform, so state, platform, files and messages are members that the
// converter and the command below are built on.
class ConvertCommandTest : public ::testing::Test, protected FakePlatform {
protected:
    // An empty cmdfile is the form's own path; a non-empty one is the command-line case, in which
    // the window closes without a prompt.
    ConvertOutcome run(FormValues form, const std::string& cmdfile = "")
    {
        return command.run(form, cmdfile);
    }

    // Starts from the form's defaults and replaces only the two paths, so each test changes just
    // the field it is about.
    FormValues form(const std::string& input = "in.txt", const std::string& output = "out.pdf")
    {
        FormValues values = defaultFormValues();
        values.txtFilename = input;
        values.txtOutputFile = output;
        return values;
    }

    RecordingShell shell;
    Converter converter{state, platform};
    // command is built from converter and shell, so both are declared before it and are therefore
    // constructed first.
    ConvertCommand command{converter, messages, shell};
};

TEST_F(ConvertCommandTest, AnEmptyPathShowsOnlyTheNotice)
{
    // Either path left empty stops the run before any conversion: the notice is the only message,
    // and no file is ever written.
    for (const auto& [input, output] : {std::pair{"", "out.pdf"}, std::pair{"in.txt", ""}}) {
        messages.shown.clear();
        EXPECT_FALSE(run(form(input, output)).converted);
        EXPECT_EQ(messages.texts(), std::vector<std::string>{"Please specify file names."});
    }
    EXPECT_TRUE(files.writeouts.empty());
}

TEST_F(ConvertCommandTest, TurnsEveryListItemIntoItsNumbers)
{
    files.files["in.txt"] = "x";
    // Each item of a list, with the other lists at their defaults, and what the PDF then holds.
    struct Item {
        std::string FormValues::*list;
        const char* text;
        const char* written;
    };
    // The leading in TL is 1.2 times the size (8pt gives 9.6, 20pt gives 24); page sizes are
    // inches times 72, so 8.5 gives 612 and 14 gives 1008; font names, including bytes in a local
    // code page, are written unchanged.
    const Item items[] = {
        {&FormValues::cmbFont, "Courier", "/BaseFont /Courier\r"},
        {&FormValues::cmbFont, "Times-Roman", "/BaseFont /Times-Roman\r"},
        {&FormValues::cmbFont, "Arial", "/BaseFont /Arial\r"},
        {&FormValues::cmbFont, "\xCB\xCE\xCC\xE5", "/BaseFont /\xCB\xCE\xCC\xE5\r"},
        {&FormValues::cmbFontSize, "8pt", "/F1 8 Tf\r1 0 0 1 50 752 Tm\r9.6 TL\r"},
        {&FormValues::cmbFontSize, "10pt", "/F1 10 Tf\r1 0 0 1 50 752 Tm\r12 TL\r"},
        {&FormValues::cmbFontSize, "12pt", "/F1 12 Tf\r1 0 0 1 50 752 Tm\r14.4 TL\r"},
        {&FormValues::cmbFontSize, "14pt", "/F1 14 Tf\r1 0 0 1 50 752 Tm\r16.8 TL\r"},
        {&FormValues::cmbFontSize, "16pt", "/F1 16 Tf\r1 0 0 1 50 752 Tm\r19.2 TL\r"},
        {&FormValues::cmbFontSize, "18pt", "/F1 18 Tf\r1 0 0 1 50 752 Tm\r21.6 TL\r"},
        {&FormValues::cmbFontSize, "20pt", "/F1 20 Tf\r1 0 0 1 50 752 Tm\r24 TL\r"},
        {&FormValues::cmbRotation, "0", "/Rotate 0\r"},
        {&FormValues::cmbRotation, "90", "/Rotate 90\r"},
        {&FormValues::cmbRotation, "180", "/Rotate 180\r"},
        {&FormValues::cmbRotation, "270", "/Rotate 270\r"},
        {&FormValues::cmbPageSize, "8.5\" x 11\"", "/MediaBox [ 0 0 612 792 ]\r"},
        {&FormValues::cmbPageSize, "8.5\" x 14\"", "/MediaBox [ 0 0 612 1008 ]\r"},
        {&FormValues::cmbPageSize, "14\" x 11\"", "/MediaBox [ 0 0 1008 792 ]\r"},
    };
    for (const auto& item : items) {
        FormValues values = form();
        // Sets the list this item names through its member pointer, leaving every other list at
        // its default.
        values.*item.list = item.text;
        ASSERT_TRUE(run(values).complete) << item.text;
        EXPECT_NE(files.files["out.pdf"].find(item.written), std::string::npos) << item.text;
    }
}

TEST_F(ConvertCommandTest, OffersToOpenOnlyACompletePdf)
{
    files.files["in.txt"] = "x";
    shell.opened.clear();
    // The answer the fake gives to the next prompt; Yes must hand the finished PDF to the shell to
    // open.
    messages.nextAnswer = MessageAnswer::Yes;
    EXPECT_TRUE(run(form()).complete);
    ASSERT_EQ(messages.shown.size(), 1U);
    const ShownMessage& prompt = messages.shown[0];
    EXPECT_EQ(prompt.text, "PDF file is done.\r\rDo you want to open the generated PDF file?");
    EXPECT_EQ(prompt.buttons, MessageButtons::YesNo);
    EXPECT_EQ(prompt.icon, MessageIcon::Question);
    // The second button, No, is the default, so simply confirming the prompt opens nothing.
    EXPECT_EQ(prompt.defaultButton, DefaultButton::Second);
    EXPECT_EQ(shell.opened, std::vector<std::string>{"out.pdf"});

    messages.shown.clear();
    messages.nextAnswer = MessageAnswer::No;
    // Answering No leaves the shell's list at the one path opened before.
    run(form());
    EXPECT_EQ(shell.opened.size(), 1U);

    // A failed conversion shows its own message and nothing more.
    messages.shown.clear();
    EXPECT_FALSE(run(form("missing.txt")).complete);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"File 'missing.txt' does not exist."});
}

TEST_F(ConvertCommandTest, ACommandLineConversionClosesTheWindowWithoutAPrompt)
{
    files.files["in.txt"] = "x";
    // Passing the input path as cmdfile marks a command-line run: the PDF is finished and no
    // message is shown at all.
    const ConvertOutcome outcome = run(form(), "in.txt");
    EXPECT_TRUE(outcome.closeWindow);
    EXPECT_TRUE(outcome.complete);
    EXPECT_TRUE(messages.shown.empty());
    // cmdfile naming a file that exists only after a conversion closes the window too.
    EXPECT_TRUE(run(form("in.txt", "later.pdf"), "later.pdf").closeWindow);
}

TEST(CommandLineMode, DecidesWhichFileToConvert)
{
    // The files that exist for these cases; any other path counts as missing.
    const auto exists = [](const std::string& path) {
        return path == "C:\\Docs\\Read Me.TXT" || path == "/data/notes" || path == "/data/report.PDF"
               || path == "/a/b" || path == "/d/r\xC3\xA9sum\xC3\xA9";
    };
    struct Case {
        std::string argument;
        std::string cmdfile;
        std::string output;  // empty: nothing converted
    };
    // The output is the argument without its last four characters plus .pdf, so /data/notes gives
    // /data/n.pdf; surrounding quotes are dropped, and a missing input keeps its cmdfile but gets
    // no output.
    const Case cases[] = {
        {"\"C:\\Docs\\Read Me.TXT\"", "C:\\Docs\\Read Me.TXT", "C:\\Docs\\Read Me.pdf"},
        {"C:\\Docs\\Read Me.TXT", "C:\\Docs\\Read Me.TXT", "C:\\Docs\\Read Me.pdf"},
        {"/data/notes", "/data/notes", "/data/n.pdf"},
        {"/data/report.PDF", "", ""},  // the output would be the input
        {"/data/new.pdf", "", ""},     // the same where that file does not exist yet
        {"/a/b", "", ""},              // no name left after the last four characters
        {"/missing.txt", "/missing.txt", ""},
        {"\"", "\"", ""},
        {"", "", ""},
        {"/d/r\xC3\xA9sum\xC3\xA9", "/d/r\xC3\xA9sum\xC3\xA9", "/d/r\xC3\xA9.pdf"},  // the last four characters are five bytes
    };
    for (const auto& c : cases) {
        // Character counting follows the given code page, which is why é counts as a single
        // character in UTF-8.
        const CommandLine line = parseCommandLine(c.argument, CodePage(CodePage::Kind::Utf8), exists, false);
        EXPECT_EQ(line.cmdfile, c.cmdfile) << c.argument;
        EXPECT_EQ(line.outputfile, c.output) << c.argument;
    }
    // Where file names ignore case, the argument is lower-cased as a whole.
    const CommandLine windows = parseCommandLine("\"C:\\Docs\\Read Me.TXT\"", CodePage(),
                                                 [](const std::string& p) { return p == "c:\\docs\\read me.txt"; }, true);
    EXPECT_EQ(windows.outputfile, "c:\\docs\\read me.pdf");
    // The arguments are joined with single spaces into one path.
    EXPECT_EQ(commandLineText({"/tmp/Read", "Me.txt"}), "/tmp/Read Me.txt");
}

TEST(FileDialogRequest, FilterListsEndEachStringWithANul)
{
    using namespace std::string_literals;
    // Each bar becomes a NUL and one more NUL ends the list; a trailing bar adds no further
    // string, and an empty text yields just the two NULs.
    EXPECT_EQ(filterList("Text files (*.txt)|*.txt|All files (*.*)|*.*"),
              "Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0\0"s);
    EXPECT_EQ(filterList("Portable Document Format files (*.pdf)|*.pdf|"),
              "Portable Document Format files (*.pdf)\0*.pdf\0\0"s);
    EXPECT_EQ(filterList(""), "\0\0"s);
}

TEST(FileDialogRequest, RequestsCarryTheClassicSizeFlagsAndBuffers)
{
    const int owner = 0;
    const OPENFILENAMEA open = openRequest(&owner, "A|*.a", "Select a text file", "");
    EXPECT_EQ(open.lStructSize, 76U);
    EXPECT_EQ(open.hwndOwner, &owner);
    EXPECT_EQ(open.Flags, 4100U);
    // The buffers hold 254 characters, with nMaxFile counting one more for the closing NUL.
    EXPECT_EQ(open.lpstrFile, std::string(254, '\0')) << "an empty name, so that nothing typed is padded";
    EXPECT_EQ(open.nMaxFile, 255U);
    EXPECT_EQ(open.lpstrFileTitle, std::string(254, '\0'));
    EXPECT_EQ(open.nMaxFileTitle, 255U);
    EXPECT_EQ(open.lpstrTitle, "Select a text file");
    EXPECT_EQ(open.lpstrDefExt, "");

    const OPENFILENAMEA save = saveRequest(&owner, "P|*.pdf", "Save PDF As", "/tmp", "name.pdf");
    EXPECT_EQ(save.Flags, 8198U);
    EXPECT_EQ(save.lpstrDefExt, "pdf");
    EXPECT_EQ(save.lpstrInitialDir, "/tmp");
    // A starting name fills the front of the buffer and NULs pad the rest to 254; a longer name is
    // cut at 254 characters.
    EXPECT_EQ(save.lpstrFile, "name.pdf" + std::string(246, '\0'));
    EXPECT_EQ(saveRequest(&owner, "", "", "", std::string(300, 'n')).lpstrFile, std::string(254, 'n'));
}

TEST(FileDialogRequest, TheChosenPathEndsAtTheFirstNulWithoutBlanks)
{
    OPENFILENAMEA request = openRequest(nullptr, "", "", "");
    // The stored path is read back up to the first NUL with surrounding blanks trimmed; a request
    // never filled gives an empty path.
    EXPECT_TRUE(storeChosenPath(request, "/docs/report.txt"));
    EXPECT_EQ(chosenPath(request), "/docs/report.txt");
    EXPECT_TRUE(storeChosenPath(request, "  /docs/report.txt "));
    EXPECT_EQ(chosenPath(request), "/docs/report.txt");
    EXPECT_EQ(chosenPath(openRequest(nullptr, "", "", "")), "");
    EXPECT_FALSE(storeChosenPath(request, std::string(255, 'x')));  // no room for its NUL
}

}  // namespace brevund
