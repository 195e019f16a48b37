// The Qt side of the platform layer: the shell and the file dialogs, driven as a user would.
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <deque>
#include <functional>

#include "app/filedialogrequest.h"
#include "platform/qt/qtfiledialogs.h"
#include "platform/qt/qtshell.h"

using namespace brevund;

// Takes the addresses QDesktopServices would hand to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    // Every address passed to open, in the order the calls arrive.
    QList<QUrl> opened;

public slots:
    // Must be a slot, since QDesktopServices invokes it by the name "open" given to setUrlHandler.
    void open(const QUrl& url) { opened << url; }
};

// Steps acted out while a modal dialog runs: each waits until its condition holds. Whatever is
// left when the time is up is reported, and open dialogs are closed, so that no test hangs.
class Script : public QObject {
public:
    // "what" names the step for stuck(). "ready" is polled until it holds, and "act" then runs
    // once.
    struct Step {
        QString what;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    // The 10 ms poll and the 20 second deadline both start here. The script must therefore be
    // built just before the blocking dialog call.
    explicit Script(std::deque<Step> steps) : steps_(std::move(steps))
    {
        connect(&timer_, &QTimer::timeout, this, &Script::tick);
        timer_.start(10);
        deadline_.start();
    }

    // The step the script got stuck at, or empty when every step ran.
    QString stuck() const { return steps_.empty() ? QString() : steps_.front().what; }

private:
    void tick()
    {
        // Past the deadline, every tick closes whatever modal widget is active so the blocking
        // call returns. The unfinished step stays at the front for stuck() to report.
        if (deadline_.elapsed() > 20000) {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        // Steps run strictly in order, and a step does not start until its own condition holds.
        if (steps_.empty() || !steps_.front().ready())
            return;
        // The step is copied before pop_front, which would otherwise destroy the element the
        // reference points to.
        const Step step = steps_.front();
        steps_.pop_front();
        // Outside this timer's own event, which Qt does not deliver again while it runs: an act
        // that opens a modal box needs the next steps to run inside that box's event loop.
        QTimer::singleShot(0, this, step.act);
    }

    std::deque<Step> steps_;
    QTimer timer_;
    QElapsedTimer deadline_;
};

template <typename Widget>
Widget* modal()
{
    // Gives null when there is no modal widget or it is of another type, so ready conditions can
    // test the pointer directly.
    return qobject_cast<Widget*>(QApplication::activeModalWidget());
}

// The names the dialog lists in its folder.
QStringList listed(QFileDialog* dialog)
{
    // QFileSystemModel fills its rows asynchronously, which is why the ready conditions wait for
    // an expected count. The names are sorted so that results do not depend on load order.
    auto* model = dialog->findChild<QFileSystemModel*>();
    QStringList names;
    const QModelIndex folder = model->index(dialog->directory().absolutePath());
    for (int row = 0; row < model->rowCount(folder); ++row)
        names << model->index(row, 0, folder).data().toString();
    names.sort();
    return names;
}

class QtPlatformTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName() + " was left open"));
    }

    void theShellOpensAbsoluteFilesAndWebAddresses_data()
    {
        QTest::addColumn<QString>("target");
        // "@" is replaced by the temporary folder's absolute path once the folder exists.
        QTest::addColumn<QString>("opened");  // a file's path, "@" standing for the current folder, or an address
        QTest::newRow("relative") << "rel out.pdf" << "@/rel out.pdf";
        QTest::newRow("relative in a folder") << "sub/out.pdf" << "@/sub/out.pdf";
        QTest::newRow("absolute") << "/tmp/out.pdf" << "/tmp/out.pdf";
        QTest::newRow("web address") << "https://brevund.example/" << "https://brevund.example/";
    }

    void theShellOpensAbsoluteFilesAndWebAddresses()
    {
        QFETCH(QString, target);
        QFETCH(QString, opened);
        QTemporaryDir folder;
        const QString before = QDir::currentPath();
        // Relative targets resolve against the current folder, so it is moved into the temporary
        // folder. Both handlers and the folder are restored before any QCOMPARE, because a failing
        // comparison returns at once and would leave them changed.
        QDir::setCurrent(folder.path());
        UrlCatcher catcher;
        for (const char* scheme : {"file", "https"})
            QDesktopServices::setUrlHandler(scheme, &catcher, "open");
        QtShell(CodePage(CodePage::Kind::Utf8)).open(target.toStdString());
        for (const char* scheme : {"file", "https"})
            QDesktopServices::unsetUrlHandler(scheme);
        QDir::setCurrent(before);

        QCOMPARE(catcher.opened.size(), 1);
        const QUrl expected = opened.startsWith("https:")
                                  ? QUrl(opened)
                                  : QUrl::fromLocalFile(opened.replace("@", QDir(folder.path()).absolutePath()));
        QCOMPARE(catcher.opened[0], expected);
    }

    void allFilesListsNamesWithoutADot()
    {
        QTemporaryDir folder;
        for (const char* name : {"notes", "a.txt", "b.pdf"}) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QtFileDialogs dialogs{CodePage(CodePage::Kind::Utf8)};
        // The filter is passed with "|" separators. The dialog must show only the two descriptions
        // as its name filters.
        OPENFILENAMEA request = openRequest(nullptr, "Text files (*.txt)|*.txt|All files (*.*)|*.*",
                                            "Select a text file", folder.path().toStdString());
        QStringList names;
        QStringList textFiles;
        QStringList allFiles;
        Script script({
            {"the dialog", [] { return modal<QFileDialog>(); },
             [&] { names = modal<QFileDialog>()->nameFilters(); }},
            {"the text files", [] { return listed(modal<QFileDialog>()).size() == 1; },
             [&] {
                 textFiles = listed(modal<QFileDialog>());
                 // Down in the type list switches to all files, which must then also list "notes",
                 // a name with no dot.
                 QTest::keyClick(modal<QFileDialog>()->findChild<QComboBox*>("fileTypeCombo"), Qt::Key_Down);
             }},
            {"all files", [] { return listed(modal<QFileDialog>()).size() == 3; },
             [&] {
                 allFiles = listed(modal<QFileDialog>());
                 auto* name = modal<QFileDialog>()->findChild<QLineEdit*>("fileNameEdit");
                 name->setText("notes");
                 QTest::keyClick(name, Qt::Key_Return);
             }},
        });
        // The call blocks while the modal dialog runs, and the script acts inside that dialog's
        // event loop.
        const bool chosen = dialogs.GetOpenFileNameA(request);
        QCOMPARE(script.stuck(), QString());
        QCOMPARE(names, QStringList({"Text files (*.txt)", "All files (*.*)"}));
        QCOMPARE(textFiles, QStringList({"a.txt"}));
        QCOMPARE(allFiles, QStringList({"a.txt", "b.pdf", "notes"}));
        QVERIFY(chosen);
        QCOMPARE(QString::fromStdString(chosenPath(request)), folder.filePath("notes"));
    }

    void decliningToCreateKeepsTheSameDialogOpen()
    {
        QTemporaryDir folder;
        QtFileDialogs dialogs{CodePage(CodePage::Kind::Utf8)};
        OPENFILENAMEA request = saveRequest(nullptr, "Portable Document Format files (*.pdf)|*.pdf", "Save PDF As",
                                            folder.path().toStdString(), "");
        // QPointer becomes null if the dialog is deleted. The spy is created only once the dialog
        // exists, hence the unique_ptr.
        QPointer<QFileDialog> dialog;
        std::unique_ptr<QSignalSpy> finished;
        bool openWhileAsked = false;
        QString question;
        QString keptName;
        const auto typeAndSave = [&] { QTest::keyClick(dialog->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return); };
        Script script({
            {"the dialog", [] { return modal<QFileDialog>(); },
             [&] {
                 dialog = modal<QFileDialog>();
                 finished = std::make_unique<QSignalSpy>(dialog.data(), &QDialog::finished);
                 dialog->findChild<QLineEdit*>("fileNameEdit")->setText("new");
                 typeAndSave();
             }},
            {"the question", [] { return modal<QMessageBox>(); },
             [&] {
                 question = modal<QMessageBox>()->text();
                 // While the question is shown, the save dialog must still be visible and must not
                 // have finished.
                 openWhileAsked = dialog->isVisible() && finished->isEmpty();
                 // Answering No returns to the same dialog object with the typed name "new" kept.
                 modal<QMessageBox>()->button(QMessageBox::No)->click();
             }},
            {"the dialog again", [&] { return modal<QFileDialog>() == dialog; },
             [&] {
                 keptName = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
                 openWhileAsked = openWhileAsked && dialog->isVisible() && finished->isEmpty();
                 typeAndSave();
             }},
            {"the question again", [] { return modal<QMessageBox>(); },
             [&] { modal<QMessageBox>()->button(QMessageBox::Yes)->click(); }},
        });
        const bool chosen = dialogs.GetSaveFileNameA(request);
        QCOMPARE(script.stuck(), QString());
        // The typed name gains the filter's ".pdf" before the question is asked, and the chosen
        // path carries it too.
        QCOMPARE(question, QString("new.pdf does not exist.\nDo you want to create it?"));
        QVERIFY(openWhileAsked);
        QCOMPARE(keptName, QString("new"));
        QVERIFY(chosen);
        QCOMPARE(QString::fromStdString(chosenPath(request)), folder.filePath("new.pdf"));
    }
};

// The generated moc file is included because UrlCatcher and the test class are Q_OBJECT classes
// defined in this file.
QTEST_MAIN(QtPlatformTest)
#include "qtplatform_test.moc"
