// brevund-txt2pdf: the desktop program. With the path of a text file as its argument it converts
// that file with the default settings and ends without showing its window.
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

#include "app/commandline.h"
#include "app/mainwindow.h"
#include "platform/console/consolemessageboxes.h"
#include "platform/posix/posixfilesystem.h"
#include "platform/qt/qtfiledialogs.h"
#include "platform/qt/qtmessageboxes.h"
#include "platform/qt/qtshell.h"
#include "platform/systemclock.h"

namespace {

using namespace brevund;

bool haveDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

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
    const std::string argumentText = commandLineText(std::vector<std::string>(argv + 1, argv + argc));
    const CodePage codepage = CodePage::fromEnvironment();
    if (!haveDisplay())
        return convertWithoutDisplay(argumentText, codepage);

    QApplication app(argc, argv);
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
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.show();
    return app.exec();
}
