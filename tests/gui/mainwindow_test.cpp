// The main window driven as a user would, on Qt's offscreen platform.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "app/mainwindow.h"
#include "platform/fake/fixedclock.h"
#include "platform/fake/memoryfilesystem.h"
#include "platform/fake/recordingmessageboxes.h"
#include "platform/fake/recordingshell.h"
#include "platform/fake/scriptedfiledialogs.h"

using namespace brevund;

// A window on recording fakes, loaded and shown with the focus where a user finds it.
struct Harness {
    RecordingMessageBoxes messages;
    MemoryFileSystem files;
    FixedClock clock;
    RecordingShell shell;
    ScriptedFileDialogs dialogs;
    // The fakes are declared before the window, so they are constructed first and destroyed after
    // it. The window is built from them with a UTF-8 code page, so paths and texts pass between
    // the tests and the window as UTF-8.
    formConvertToPDF window{{messages, files, clock, CodePage(CodePage::Kind::Utf8), shell, dialogs}};

    // With an empty argument the window loads as if started with no command line. When loading
    // already finished the work, the window is never shown, so tests can check that it stayed
    // hidden.
    void start(const std::string& argumentText = "")
    {
        window.load(argumentText);
        if (window.closedAtLoad())
            return;
        window.show();
        // Making the window active and waiting for it means that focus checks and key clicks land
        // on the window. A failing QVERIFY here returns only from start, but the failure is still
        // recorded for the test.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // Looks up a child by object name. It gives null when no child has that name or the child is
    // not of the requested type.
    template <typename Widget = QWidget>
    Widget* find(const char* name) { return window.findChild<Widget*>(name); }
    QLineEdit* box(const char* name) { return find<QLineEdit>(name); }
    // Gives an empty name when nothing has focus, so a focus comparison fails instead of
    // dereferencing null.
    QString focusName() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
};

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function, once its Harness is gone. Any top-level widget that still
    // exists, such as a dialog or message box, must be hidden by then.
    void cleanup()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName() + " was left open"));
    }

    void startsWithTheDefaults()
    {
        Harness h;
        h.start();
        QCOMPARE(h.window.windowTitle(), QString("Brevund Text To PDF Converter"));
        QCOMPARE(h.box("txtCreator")->text(), QString("Brevund Text To PDF Converter"));
        for (const char* name : {"txtAuthor", "txtKeywords", "txtSubject", "txtTitle", "txtFilename", "txtOutputFile"})
            QVERIFY2(h.box(name)->text().isEmpty(), name);
        QCOMPARE(h.find<QComboBox>("cmbFont")->currentText(), QString("Times-Roman"));
        QCOMPARE(h.find<QComboBox>("cmbFontSize")->currentText(), QString("10pt"));
        QCOMPARE(h.find<QComboBox>("cmbRotation")->currentText(), QString("0"));
        QCOMPARE(h.find<QComboBox>("cmbPageSize")->currentText(), QString("8.5\" x 11\""));
        // Focus starts in the author box, which is also where the tab cycle below begins and ends.
        QCOMPARE(h.focusName(), QString("txtAuthor"));
        // Equal minimum and maximum sizes fix the window at 445 by 409 pixels, and it has no
        // minimize or maximize buttons.
        QCOMPARE(h.window.size(), QSize(445, 409));
        QCOMPARE(h.window.minimumSize(), h.window.maximumSize());
        QVERIFY(!(h.window.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(h.window.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(h.find<QPushButton>("btnConvert")->isDefault());
    }

    void listsOfferTheirItemsOnly()
    {
        Harness h;
        h.start();
        // The fourth font is given as UTF-8 bytes and must appear exactly, in this order, after
        // the three Latin names.
        const std::pair<const char*, QStringList> lists[] = {
            {"cmbFont", {"Courier", "Times-Roman", "Arial", QString::fromUtf8("\xE5\xAE\x8B\xE4\xBD\x93")}},
            {"cmbFontSize", {"8pt", "10pt", "12pt", "14pt", "16pt", "18pt", "20pt"}},
            {"cmbRotation", {"0", "90", "180", "270"}},
            {"cmbPageSize", {"8.5\" x 11\"", "8.5\" x 14\"", "14\" x 11\""}},
        };
        for (const auto& [name, items] : lists) {
            auto* list = h.find<QComboBox>(name);
            // A non-editable list lets the user pick only the listed items, never type another
            // value.
            QVERIFY(!list->isEditable());
            QStringList shown;
            for (int i = 0; i < list->count(); ++i)
                shown << list->itemText(i);
            QCOMPARE(shown, items);
        }
    }

    // Each rectangle is x, y, width and height in twips. The twips column is converted by the test
    // below.
    void controlsStandAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        const std::pair<const char*, QRect> controls[] = {
            {"lblAuthor", {150, 210, 1230, 255}},      {"txtAuthor", {1470, 165, 5100, 360}},
            {"lblCreator", {150, 660, 1230, 255}},     {"txtCreator", {1470, 615, 5100, 360}},
            {"lblKeyword", {150, 1125, 1230, 255}},    {"txtKeywords", {1470, 1080, 5100, 360}},
            {"lblSubject", {150, 1590, 1230, 255}},    {"txtSubject", {1470, 1545, 5100, 360}},
            {"lblTitle", {150, 2070, 1230, 255}},      {"txtTitle", {1470, 2025, 5100, 360}},
            {"Label1", {150, 2610, 1230, 255}},        {"cmbFont", {1500, 2550, 2055, 330}},
            {"Label2", {3630, 2610, 1080, 255}},       {"cmbFontSize", {4800, 2550, 1770, 330}},
            {"Label3", {150, 3120, 1230, 255}},        {"cmbRotation", {1500, 3060, 2040, 330}},
            {"Label4", {3660, 3120, 1050, 255}},       {"cmbPageSize", {4800, 3030, 1755, 330}},
            {"lblFilename", {135, 3525, 2895, 240}},   {"txtFilename", {120, 3780, 6420, 345}},
            {"btnOpen", {4980, 4140, 1560, 330}},      {"lblOutputFile", {120, 4425, 2895, 225}},
            {"txtOutputFile", {120, 4650, 6420, 345}}, {"btnSave", {4980, 5010, 1560, 330}},
            {"frmSep", {-60, 5385, 6765, 120}},        {"btnConvert", {3750, 5580, 1350, 420}},
            {"btnClose", {5190, 5580, 1350, 420}},
        };
        for (const auto& [name, twips] : controls)
            QTest::newRow(name) << QString(name) << twips;
    }

    void controlsStandAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        Harness h;
        h.start();
        QWidget* control = h.window.findChild<QWidget*>(name);
        QVERIFY(control);
        // Each twips value is divided by 15 with integer division, as at 96 dots per inch. For
        // example, txtAuthor {1470, 165, 5100, 360} becomes (98, 11, 340, 24), and frmSep {-60,
        // 5385, 6765, 120} becomes (-4, 359, 451, 8).
        QCOMPARE(control->geometry(),
                 QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
    }

    void captionsReadAsDesigned()
    {
        Harness h;
        h.start();
        const std::pair<const char*, const char*> captions[] = {
            {"lblAuthor", "Author Name:"}, {"lblCreator", "Creator:"}, {"lblKeyword", "Keywords:"},
            {"lblSubject", "Subject:"}, {"lblTitle", "Title"}, {"Label1", "Font"}, {"Label2", "Font Size"},
            {"Label3", "Rotate"}, {"Label4", "Page Size"}, {"lblFilename", "Input File(*.txt):"},
            {"lblOutputFile", "Output File(*.pdf):"}, {"lblCredits", "More Freeware at brevund.example"},
        };
        for (const auto& [name, caption] : captions)
            QCOMPARE(h.find<QLabel>(name)->text(), QString(caption));
        const std::pair<const char*, const char*> buttons[] = {
            {"btnOpen", "&Browse.."}, {"btnSave", "Br&owse.."}, {"btnConvert", "Convert Now!"}, {"btnClose", "Exit"}};
        for (const auto& [name, caption] : buttons)
            QCOMPARE(h.find<QPushButton>(name)->text(), QString(caption));
        auto* credits = h.find<QLabel>("lblCredits");
        QVERIFY(credits->font().bold() && credits->font().underline());
        // The credits label uses a custom bitmap cursor, checked pixel by pixel in
        // theCreditsCursorIsOurPointingHand, and red bold underlined text.
        QCOMPARE(credits->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(credits->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    }

    void tabVisitsFifteenStopsAndReturns()
    {
        Harness h;
        h.start();
        // Fifteen Tab presses starting from txtAuthor visit every stop once and come back to
        // txtAuthor. The page size list comes after Exit, not after the other lists.
        const QStringList order = {"txtCreator", "txtKeywords", "txtSubject", "txtTitle", "txtFilename",
                                   "btnOpen", "txtOutputFile", "btnSave", "cmbFont", "cmbFontSize",
                                   "cmbRotation", "btnConvert", "btnClose", "cmbPageSize", "txtAuthor"};
        for (const QString& next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(h.focusName(), next);
        }
        // Backtab from the first stop wraps to the last one, so the cycle runs both ways.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(h.focusName(), QString("cmbPageSize"));
    }

    void focusSelectsTheWholeText()
    {
        Harness h;
        h.start();
        // Tabbing into a box selects all of its text. QTRY_COMPARE polls because the selection can
        // arrive after the focus event has been handled.
        QTest::keyClick(h.box("txtAuthor"), Qt::Key_Tab);
        QTRY_COMPARE(h.box("txtCreator")->selectedText(), QString("Brevund Text To PDF Converter"));
        // Typed text replaces the selection, so the old creator text is gone rather than extended.
        QTest::keyClicks(h.box("txtCreator"), "Mine");
        QCOMPARE(h.box("txtCreator")->text(), QString("Mine"));

        h.box("txtTitle")->setText("A title");
        // A mouse click into a box selects its whole text as well, not only Tab.
        QTest::mouseClick(h.box("txtTitle"), Qt::LeftButton, {}, QPoint(20, 10));
        QTRY_COMPARE(h.box("txtTitle")->selectedText(), QString("A title"));
    }

    void enterConvertsAndEscapeCloses()
    {
        Harness h;
        h.start();
        // Return in a text box presses the default button. With both file names empty, the
        // conversion refuses with one message.
        QTest::keyClick(h.box("txtTitle"), Qt::Key_Return);
        QCOMPARE(h.messages.texts(), std::vector<std::string>{"Please specify file names."});
        h.find<QComboBox>("cmbRotation")->setFocus();
        // Enter on a list also reaches the Convert button, which adds a second message.
        QTest::keyClick(h.find<QComboBox>("cmbRotation"), Qt::Key_Enter);
        QCOMPARE(h.messages.shown.size(), std::size_t{2});

        QSignalSpy finished(&h.window, &QDialog::finished);
        // Escape finishes the dialog exactly once and asks nothing, so the message count stays at
        // two.
        QTest::keyClick(h.box("txtAuthor"), Qt::Key_Escape);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!h.window.isVisible());
        QCOMPARE(h.messages.shown.size(), std::size_t{2});
    }

    void exitClosesWithoutAQuestion()
    {
        Harness h;
        h.start();
        // Exit hides the window without any message box.
        QTest::mouseClick(h.find<QPushButton>("btnClose"), Qt::LeftButton);
        QVERIFY(!h.window.isVisible());
        QVERIFY(h.messages.shown.empty());
    }

    void accessKeysPressTheBrowseButtons()
    {
        Harness h;
        h.start();
        // The ampersand in a caption gives its button an Alt shortcut: "&Browse.." gives Alt+B and
        // "Br&owse.." gives Alt+O.
        QCOMPARE(h.find<QPushButton>("btnOpen")->shortcut(), QKeySequence("Alt+B"));
        // An access key clicks its button after a short press animation.
        QTest::keyClick(h.window.windowHandle(), Qt::Key_B, Qt::AltModifier);
        // QTRY_COMPARE waits for the animated click to reach the dialogs.
        QTRY_COMPARE(h.dialogs.requests.size(), std::size_t{1});
        QTest::keyClick(h.window.windowHandle(), Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(h.dialogs.requests.size(), std::size_t{2});
        QCOMPARE(h.dialogs.requests[0].lpstrTitle, std::string("Select a text file"));
        QCOMPARE(h.dialogs.requests[1].lpstrTitle, std::string("Save PDF As"));
        using namespace std::string_literals;
        // The filters are compared as std::string literals so that the embedded NUL separators and
        // the closing double NUL take part in the comparison.
        QCOMPARE(h.dialogs.requests[0].lpstrFilter, "Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0\0"s);
        QCOMPARE(h.dialogs.requests[0].Flags, 4100U);
        QCOMPARE(h.dialogs.requests[1].lpstrFilter, "Portable Document Format files (*.pdf)\0*.pdf\0\0"s);
        QCOMPARE(h.dialogs.requests[1].lpstrFile, std::string(254, '\0'));
        // The save request names the window itself as its owner.
        QCOMPARE(h.dialogs.requests[1].hwndOwner, static_cast<const void*>(&h.window));
    }

    // Each row shows that the chosen path's last three characters are replaced by "pdf", whatever
    // the extension is. "report.txt" becomes "report.pdf", "a.md" loses ".md" and becomes "apdf",
    // and "README" loses "DME" and becomes "REApdf".
    void browsingForTheInputProposesTheOutput_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("output");
        QTest::newRow("txt") << "C:\\Docs\\report.txt" << "C:\\Docs\\report.pdf";
        QTest::newRow("upper case") << "C:\\Docs\\REPORT.TXT" << "C:\\Docs\\REPORT.pdf";
        QTest::newRow("four-letter extension") << "C:\\Docs\\notes.text" << "C:\\Docs\\notes.tpdf";
        QTest::newRow("two-letter extension") << "C:\\Docs\\a.md" << "C:\\Docs\\apdf";
        QTest::newRow("no extension") << "C:\\Docs\\README" << "C:\\Docs\\REApdf";
        QTest::newRow("linux path") << "/home/ann/notes.txt" << "/home/ann/notes.pdf";
    }

    void browsingForTheInputProposesTheOutput()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, output);
        Harness h;
        h.start();
        // Text typed by hand into the output box is overwritten by the proposal.
        h.box("txtOutputFile")->setText("typed by hand.pdf");
        h.dialogs.nextPath = chosen.toStdString();
        QTest::mouseClick(h.find<QPushButton>("btnOpen"), Qt::LeftButton);
        QCOMPARE(h.box("txtFilename")->text(), chosen);
        QCOMPARE(h.box("txtOutputFile")->text(), output);
    }

    void cancellingADialogChangesNothing()
    {
        Harness h;
        h.start();
        h.box("txtFilename")->setText("in.txt");
        // With no nextPath scripted, both dialogs are cancelled and neither box changes.
        QTest::mouseClick(h.find<QPushButton>("btnOpen"), Qt::LeftButton);
        QTest::mouseClick(h.find<QPushButton>("btnSave"), Qt::LeftButton);
        QCOMPARE(h.box("txtFilename")->text(), QString("in.txt"));
        QCOMPARE(h.box("txtOutputFile")->text(), QString());

        h.dialogs.nextPath = "/out/chosen.pdf";
        // Choosing a save path fills only the output box, never the input box.
        QTest::mouseClick(h.find<QPushButton>("btnSave"), Qt::LeftButton);
        QCOMPARE(h.box("txtOutputFile")->text(), QString("/out/chosen.pdf"));
        QCOMPARE(h.box("txtFilename")->text(), QString("in.txt"));
    }

    void convertHandsOverTheWindowsValues()
    {
        Harness h;
        h.start();
        h.files.files["in.txt"] = "Hello";
        h.box("txtAuthor")->setText(" Ann ");
        h.box("txtFilename")->setText("in.txt");
        h.box("txtOutputFile")->setText("out.pdf");
        // Index 3 picks the fourth font, 6 picks 20pt, 2 picks 180 degrees, and 2 picks 14 by 11
        // inches. That page is 1008 by 792 points, at 72 points per inch.
        h.find<QComboBox>("cmbFont")->setCurrentIndex(3);
        h.find<QComboBox>("cmbFontSize")->setCurrentIndex(6);
        h.find<QComboBox>("cmbRotation")->setCurrentIndex(2);
        h.find<QComboBox>("cmbPageSize")->setCurrentIndex(2);
        // The single message box shown is answered Yes, which leads to the shell opening out.pdf
        // while the window stays open.
        h.messages.nextAnswer = MessageAnswer::Yes;
        QTest::mouseClick(h.find<QPushButton>("btnConvert"), Qt::LeftButton);

        const std::string& pdf = h.files.files["out.pdf"];
        // Surrounding spaces in the author reach the PDF untouched, and each entry sought ends in
        // a carriage return.
        QVERIFY(pdf.find("/Author ( Ann )\r") != std::string::npos);
        QVERIFY(pdf.find("/BaseFont /\xCB\xCE\xCC\xE5\r") != std::string::npos);
        QVERIFY(pdf.find("/F1 20 Tf\r") != std::string::npos);
        QVERIFY(pdf.find("/Rotate 180\r") != std::string::npos);
        QVERIFY(pdf.find("/MediaBox [ 0 0 1008 792 ]\r") != std::string::npos);
        QCOMPARE(h.messages.shown.size(), std::size_t{1});
        QCOMPARE(h.shell.opened, std::vector<std::string>{"out.pdf"});
        QVERIFY(h.window.isVisible());
    }

    void theCreditsCursorIsOurPointingHand()
    {
        Harness h;
        h.start();
        const QCursor cursor = h.find<QLabel>("lblCredits")->cursor();
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
        QCOMPARE(cursor.hotSpot(), QPoint(6, 0));
        // Bitmap and mask are 1-bit 32 by 32 images. A black mask pixel is opaque, and the hotspot
        // (6, 0) sits on the fingertip.
        const QImage bits = cursor.bitmap().toImage();
        const QImage mask = cursor.mask().toImage();
        QCOMPARE(bits.size(), QSize(32, 32));
        QCOMPARE(mask.size(), QSize(32, 32));
        QVERIFY(bits.depth() == 1 && mask.depth() == 1);
        // The fingertip is black and opaque; the rest of the top row around it shows what lies beneath.
        const auto opaque = [&](int x, int y) { return mask.pixelColor(x, y) == Qt::black; };
        const auto black = [&](int x, int y) { return bits.pixelColor(x, y) == Qt::black; };
        QVERIFY(opaque(6, 0) && black(6, 0));
        QVERIFY(!opaque(0, 0) && !opaque(3, 0) && !opaque(10, 0) && !opaque(31, 31));
        // A white finger under its black tip.
        QVERIFY(opaque(6, 3) && !black(6, 3));
    }

    void theCreditsLinkOpensOnlyOnAClick_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("releasedOver");
        QTest::addColumn<bool>("opens");
        // Only a left press released over the label counts as a click that opens the link.
        QTest::newRow("left click") << Qt::LeftButton << true << true;
        QTest::newRow("left press released outside") << Qt::LeftButton << false << false;
        QTest::newRow("right click") << Qt::RightButton << true << false;
        QTest::newRow("middle click") << Qt::MiddleButton << true << false;
    }

    void theCreditsLinkOpensOnlyOnAClick()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, releasedOver);
        QFETCH(bool, opens);
        Harness h;
        h.start();
        auto* credits = h.find<QLabel>("lblCredits");
        QTest::mousePress(credits, button, {}, QPoint(5, 5));
        // Releasing 20 pixels below the label's bottom edge ends the press outside it.
        QTest::mouseRelease(credits, button, {}, releasedOver ? QPoint(6, 6) : QPoint(5, credits->height() + 20));
        QCOMPARE(h.shell.opened.size(), std::size_t{opens ? 1U : 0U});
        // A lone release, its press elsewhere, is no click either.
        QTest::mouseRelease(credits, Qt::LeftButton, {}, QPoint(6, 6));
        QCOMPARE(h.shell.opened.size(), std::size_t{opens ? 1U : 0U});
    }

    void theCreditsLinkOpensThePublishersPage()
    {
        Harness h;
        h.start();
        // The link goes to the shell as an address and shows no message.
        QTest::mouseClick(h.find<QLabel>("lblCredits"), Qt::LeftButton);
        QCOMPARE(h.shell.opened, std::vector<std::string>{"https://brevund.example/"});
        QVERIFY(h.messages.shown.empty());
    }

    void aCommandLineArgumentConvertsWithoutShowingTheWindow()
    {
        Harness h;
        // The fake file system needs the folder registered, as well as the file, for the
        // conversion to find it.
        h.files.files["/docs/Read Me.txt"] = "Hello";
        h.files.folders.insert("/docs");
        // The quoted argument lets a path with a space arrive whole. The PDF is written beside the
        // input with the same base name and the default creator, and the window never appears.
        h.start("\"/docs/Read Me.txt\"");
        QVERIFY(h.window.closedAtLoad());
        QCOMPARE(h.window.exitStatus(), 0);
        QVERIFY(!h.window.isVisible());
        QVERIFY(h.messages.shown.empty());
        QVERIFY(h.files.files.count("/docs/Read Me.pdf") == 1);
        QVERIFY(h.files.files["/docs/Read Me.pdf"].find("/Creator (Brevund Text To PDF Converter)") != std::string::npos);
    }

    void anUnusableArgumentOpensTheWindow_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("existing PDF") << true;
        QTest::newRow("missing PDF") << false;
    }

    void anUnusableArgumentOpensTheWindow()
    {
        QFETCH(bool, exists);
        Harness h;
        // A PDF given as the argument is not taken as input. The window opens with empty boxes, no
        // command file is kept, and an existing PDF is left as it was.
        h.files.folders.insert("/docs");
        if (exists)
            h.files.files["/docs/old.pdf"] = "%PDF";
        h.start("/docs/old.pdf");
        QVERIFY(!h.window.closedAtLoad());
        QVERIFY(h.window.isVisible());
        QCOMPARE(h.box("txtFilename")->text(), QString());
        QCOMPARE(h.window.cmdfile(), std::string());
        if (exists)
            QCOMPARE(h.files.files["/docs/old.pdf"], std::string("%PDF"));

        // Converting into that very PDF later keeps the window open and offers the file.
        h.files.files["/docs/in.txt"] = "Hello";
        h.box("txtFilename")->setText("/docs/in.txt");
        h.box("txtOutputFile")->setText("/docs/old.pdf");
        // Converting into that PDF replaces its content, so it starts with "%PDF-1.2". Exactly one
        // message is shown, and the window stays open until it is closed here so that cleanup
        // finds nothing visible.
        QTest::mouseClick(h.find<QPushButton>("btnConvert"), Qt::LeftButton);
        QVERIFY(h.window.isVisible());
        QCOMPARE(h.messages.shown.size(), std::size_t{1});
        QVERIFY(h.files.files["/docs/old.pdf"].rfind("%PDF-1.2", 0) == 0);
        h.window.close();
    }

    void textBoxesHaveNoLengthLimit()
    {
        Harness h;
        h.start();
        // QLineEdit's default maxLength of 32767 would cut a 100000-character paste short. Each
        // box must therefore take the whole paste through the clipboard.
        const QString longText(100000, QChar('x'));
        for (const char* name : {"txtAuthor", "txtCreator", "txtKeywords", "txtSubject", "txtTitle", "txtFilename",
                                 "txtOutputFile"}) {
            h.box(name)->clear();
            QApplication::clipboard()->setText(longText);
            h.box(name)->setFocus();
            QTest::keyClick(h.box(name), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(h.box(name)->text().size(), longText.size());
        }
        // A pasted long author reaches the file whole.
        h.files.files["in.txt"] = "Hello";
        h.box("txtFilename")->setText("in.txt");
        h.box("txtOutputFile")->setText("out.pdf");
        QTest::mouseClick(h.find<QPushButton>("btnConvert"), Qt::LeftButton);
        // The whole long author must appear in the PDF between the parentheses of /Author.
        QVERIFY(h.files.files["out.pdf"].find("/Author (" + longText.toStdString() + ")\r") != std::string::npos);
    }

    void theWholeWindowIsCentredOnTheScreen()
    {
        Harness h;
        h.start();
        const QRect frame = h.window.frameGeometry();
        // Centring is only tested meaningfully when the frame is larger than the client area.
        QVERIFY2(frame.size() != h.window.size(), "the platform gives the window a frame");
        // The frame's top-left corner, not the client area's, is placed at the centred point of
        // the screen's available area.
        QCOMPARE(frame.topLeft(), centredPosition(h.window.screen()->availableGeometry(), frame.size()));
        h.window.close();
    }

    void centredPositionsTakeTheFrameIntoAccount_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QPoint>("position");
        // Each position is the area's corner plus half of the spare space, rounded down. For 1024
        // by 768 and 451 by 435, that is 286.5 and 166.5, giving (286, 166). With a panel above, y
        // is 24 + 282.5, giving 306. On the second screen, x is 1920 + 175, giving 2095.
        QTest::newRow("title bar and borders") << QRect(0, 0, 1024, 768) << QSize(451, 435) << QPoint(286, 166);
        QTest::newRow("no frame") << QRect(0, 0, 1024, 768) << QSize(445, 409) << QPoint(289, 179);
        QTest::newRow("panel above") << QRect(0, 24, 1280, 1000) << QSize(451, 435) << QPoint(414, 306);
        QTest::newRow("second screen") << QRect(1920, 0, 800, 600) << QSize(450, 434) << QPoint(2095, 83);
    }

    void centredPositionsTakeTheFrameIntoAccount()
    {
        QFETCH(QRect, area);
        QFETCH(QSize, frame);
        QFETCH(QPoint, position);
        QCOMPARE(centredPosition(area, frame), position);
    }
};

// QTEST_MAIN supplies the QApplication and main. Including the generated moc file is needed
// because the Q_OBJECT test class is defined in this source file.
QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
