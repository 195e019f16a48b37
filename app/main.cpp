// brevund-txt2pdf: the desktop program. With the path of a text file as its argument it converts
// that file with the default settings and ends without showing its window.
#include <QApplication>
#include <QFile>
#include <QFontDatabase>

#include <cstdio>
#include <string>
#include <vector>

#include "app/commandline.h"
#include "app/mainwindow.h"
#include "platform/console/consolemessageboxes.h"
#include "platform/posix/pendingfiles.h"
#include "platform/posix/posixfilesystem.h"
#include "platform/qt/qtfiledialogs.h"
#include "platform/qt/qtmessageboxes.h"
#include "platform/qt/qtshell.h"
#include "platform/qt/windowplatforms.h"
#include "platform/systemclock.h"
#include "simd/isa.h"

namespace {

using namespace brevund;

// The command-line mode where no window can open: message boxes go to stderr.
int convertWithoutDisplay(const std::string& argumentText, const CodePage& codepage)
{
    ConsoleMessageBoxes messages;
    PosixFileSystem files;
    SystemClock clock;
    const Platform platform{messages, files, clock, codepage};
    DocState state;
    Converter converter(state, platform);
    const CommandLine line =
        parseCommandLine(argumentText, codepage, [&](const std::string& path) { return converter.FileExists(path); });
    if (!line.usable()) {
        std::fputs("brevund-txt2pdf: the window needs a display; txt2pdf converts from the command line.\n", stderr);
        return 2;
    }
    FormValues form = defaultFormValues();
    form.txtFilename = line.cmdfile;
    form.txtOutputFile = line.outputfile;
    NoShell shell;
    ConvertCommand command(converter, messages, shell);
    return command.run(form, line.cmdfile).complete ? 0 : 1;
}

// The window's font where the system has it; else the default sans. Its bold is drawn from the
// regular face, which shows more clearly at this size than the bold face that comes with it.
void registerTahoma()
{
    const char* const path = "/usr/share/wine/fonts/tahoma.ttf";
    if (QFile::exists(path))
        QFontDatabase::addApplicationFont(path);
}

}  // namespace

int main(int argc, char* argv[])
{
    removePendingFilesOnSignals();
    if (const std::string& refusal = programIsaChoice().refusal; !refusal.empty()) {
        std::fprintf(stderr, "brevund-txt2pdf: %s\n", refusal.c_str());
        return 2;
    }
    const std::string argumentText = commandLineText(std::vector<std::string>(argv + 1, argv + argc));
    const CodePage codepage = CodePage::fromEnvironment();
    std::string platforms = reachableWindowPlatforms();
    if (platforms.empty())
        return convertWithoutDisplay(argumentText, codepage);

    // The command line is the program's own: Qt is told only which platforms answered.
    std::string programName = argc > 0 ? argv[0] : "brevund-txt2pdf";
    std::string platformOption = "-platform";
    std::vector<char*> qtArguments = {programName.data(), platformOption.data(), platforms.data(), nullptr};
    int qtArgumentCount = 3;
    QApplication app(qtArgumentCount, qtArguments.data());
    registerTahoma();
    QtMessageBoxes messages(codepage);
    PosixFileSystem files;
    SystemClock clock;
    QtShell shell(codepage);
    QtFileDialogs dialogs(codepage);
    formConvertToPDF window({messages, files, clock, codepage, shell, dialogs});
    messages.setOwner(&window);
    window.load(argumentText);
    if (window.closedAtLoad())
        return window.exitStatus();

    QObject::connect(&window, &QDialog::finished, &app, [&] { app.exit(window.exitStatus()); });
    window.show();
    return app.exec();
}
