/*
 * Builds the fixed-size main dialog and connects it to the Convert command. The constructor lays
 * out the widgets and watches for the window manager's frame size. load fills in the defaults and
 * may run a command-line conversion before the window is shown. showEvent and the frame watch
 * centre the window, frame included, at most twice. For each Convert click, the widget texts are
 * read back through the code page into FormValues. The browse buttons fill the two path boxes, and
 * an event filter selects a text box's contents on focus and opens the publisher's address on a
 * left click of the credits label.
 */
#include "app/mainwindow.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <limits>
#include <tuple>

#include "app/commandline.h"
#include "app/filedialogrequest.h"
#include "app/handcursor.h"
#include "platform/qt/frameextents.h"
#include "platform/skin.h"

namespace brevund {

namespace {

// Places and sizes come in twips, 15 to a pixel at 96 dots per inch.
QRect twips(int left, int top, int width, int height) { return {left / 15, top / 15, width / 15, height / 15}; }

// Each widget is created with parent as its Qt parent, which deletes it; name and geometry are set
// before the caller sees it.
template <typename Widget>
Widget* place(QWidget* parent, const char* name, QRect geometry)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const char* caption, QRect geometry, Qt::Alignment alignment)
{
    auto* widget = place<QLabel>(parent, name, geometry);
    widget->setText(QString::fromUtf8(caption));
    // Vertical centring is always added to the caller's horizontal alignment.
    widget->setAlignment(alignment | Qt::AlignVCenter);
    return widget;
}

QIcon drawnIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(5, 1, 21, 29);
    painter.setPen(QColor(200, 0, 0));
    painter.setFont(QFont("Tahoma", 6, QFont::Bold));
    painter.drawText(QRect(5, 10, 22, 12), Qt::AlignCenter, "PDF");
    return QIcon(pixmap);
}

// The font names as the window holds them: the fourth in code page 936, whatever the system's.
const std::pair<const char*, const char*> fontItems[] = {
    {"Courier", "Courier"},
    {"Times-Roman", "Times-Roman"},
    {"Arial", "Arial"},
    {"\xE5\xAE\x8B\xE4\xBD\x93", "\xCB\xCE\xCC\xE5"},
};

}  // namespace

// This takes integer halves of the spare room. A 400 by 300 frame in a 1920 by 1080 area at (0,0)
// stands at (760, 390).
QPoint centredPosition(const QRect& area, const QSize& frame)
{
    return area.topLeft() + QPoint((area.width() - frame.width()) / 2, (area.height() - frame.height()) / 2);
}

// Members are initialised in declaration order, so state_ and platform_ exist before converter_ is
// built from them, and converter_ before convertCommand_.
formConvertToPDF::formConvertToPDF(const WindowServices& services, QWidget* parent)
    : QDialog(parent),
      services_(services),
      platform_{services.messages, services.files, services.clock, services.codepage},
      converter_(state_, platform_),
      convertCommand_(converter_, services.messages, services.shell)
{
    setObjectName("formConvertToPDF");
    build();
    // Only the first non-empty report after showing recentres, and only when showEvent had no
    // frame to use.
    frameWatch_ = std::make_unique<FrameExtentsWatch>(*this, [this](QMargins frame) {
        if (shown_ && !centredWithFrame_ && !frame.isNull()) {
            centredWithFrame_ = true;
            centreOnScreen(frame);
        }
    });
}

formConvertToPDF::~formConvertToPDF() = default;

void formConvertToPDF::build()
{
    setWindowTitle(QString::fromUtf8(applicationTitle));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // 6675 by 6135 twips makes 445 by 409 pixels.
    setFixedSize(6675 / 15, 6135 / 15);
    setFont(QFont("Tahoma", 9));
    setWindowIcon(drawnIcon());

    const auto right = Qt::AlignRight;
    // The five property rows: a caption, and its text box 45 twips higher.
    const std::tuple<const char*, const char*, const char*, int, QLineEdit**> properties[] = {
        {"lblAuthor", "Author Name:", "txtAuthor", 165, &txtAuthor},
        {"lblCreator", "Creator:", "txtCreator", 615, &txtCreator},
        {"lblKeyword", "Keywords:", "txtKeywords", 1080, &txtKeywords},
        {"lblSubject", "Subject:", "txtSubject", 1545, &txtSubject},
        {"lblTitle", "Title", "txtTitle", 2025, &txtTitle},
    };
    // Each caption stands 45 twips below its box's top: Author's box is at 165 and its caption at
    // 210.
    for (const auto& [labelName, caption, boxName, top, box] : properties) {
        label(this, labelName, caption, twips(150, top + 45, 1230, 255), right);
        *box = place<QLineEdit>(this, boxName, twips(1470, top, 5100, 360));
    }

    label(this, "Label1", "Font", twips(150, 2610, 1230, 255), right);
    cmbFont = place<QComboBox>(this, "cmbFont", twips(1500, 2550, 2055, 330));
    // Each item shows the UTF-8 name and carries the code-page bytes as its data, which formValues
    // hands on unchanged.
    for (const auto& [shown, ansi] : fontItems)
        cmbFont->addItem(QString::fromUtf8(shown), QByteArray(ansi));
    label(this, "Label2", "Font Size", twips(3630, 2610, 1080, 255), right);
    cmbFontSize = place<QComboBox>(this, "cmbFontSize", twips(4800, 2550, 1770, 330));
    cmbFontSize->addItems({"8pt", "10pt", "12pt", "14pt", "16pt", "18pt", "20pt"});
    label(this, "Label3", "Rotate", twips(150, 3120, 1230, 255), right);
    cmbRotation = place<QComboBox>(this, "cmbRotation", twips(1500, 3060, 2040, 330));
    cmbRotation->addItems({"0", "90", "180", "270"});
    label(this, "Label4", "Page Size", twips(3660, 3120, 1050, 255), right);
    cmbPageSize = place<QComboBox>(this, "cmbPageSize", twips(4800, 3030, 1755, 330));
    cmbPageSize->addItems({"8.5\" x 11\"", "8.5\" x 14\"", "14\" x 11\""});

    label(this, "lblFilename", "Input File(*.txt):", twips(135, 3525, 2895, 240), Qt::AlignLeft);
    txtFilename = place<QLineEdit>(this, "txtFilename", twips(120, 3780, 6420, 345));
    btnOpen = place<QPushButton>(this, "btnOpen", twips(4980, 4140, 1560, 330));
    btnOpen->setText("&Browse..");
    label(this, "lblOutputFile", "Output File(*.pdf):", twips(120, 4425, 2895, 225), Qt::AlignLeft);
    txtOutputFile = place<QLineEdit>(this, "txtOutputFile", twips(120, 4650, 6420, 345));
    btnSave = place<QPushButton>(this, "btnSave", twips(4980, 5010, 1560, 330));
    btnSave->setText("Br&owse..");

    place<QGroupBox>(this, "frmSep", twips(-60, 5385, 6765, 120));

    lblCredits = label(this, "lblCredits", "", twips(120, 5700, 2985, 240), Qt::AlignLeft);
    lblCredits->setText(QString("More Freeware at ") + publisherSite);
    QFont creditsFont("Tahoma");
    creditsFont.setPointSizeF(9.75);
    creditsFont.setBold(true);
    creditsFont.setUnderline(true);
    lblCredits->setFont(creditsFont);
    lblCredits->setStyleSheet("color: #FF0000");
    lblCredits->setCursor(pointingHandCursor());
    // Sized to its text, so the area isCreditsClick accepts is the text and not the 2985-twip box.
    lblCredits->adjustSize();
    lblCredits->installEventFilter(this);

    btnConvert = place<QPushButton>(this, "btnConvert", twips(3750, 5580, 1350, 420));
    btnConvert->setText("Convert Now!");
    btnConvert->setDefault(true);
    btnClose = place<QPushButton>(this, "btnClose", twips(5190, 5580, 1350, 420));
    btnClose->setText("Exit");

    const QList<QWidget*> tabOrder = {txtAuthor, txtCreator, txtKeywords, txtSubject, txtTitle,
                                      txtFilename, btnOpen, txtOutputFile, btnSave, cmbFont,
                                      cmbFontSize, cmbRotation, btnConvert, btnClose, cmbPageSize};
    // StrongFocus lets both Tab and a click reach every listed widget; the page-size list comes
    // last in the chain.
    for (QWidget* widget : tabOrder)
        widget->setFocusPolicy(Qt::StrongFocus);
    // Neighbouring pairs are chained in list order, txtAuthor to txtCreator and so on.
    for (int i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);
    for (QLineEdit* box : {txtAuthor, txtCreator, txtKeywords, txtSubject, txtTitle, txtFilename, txtOutputFile}) {
        box->setMaxLength(std::numeric_limits<int>::max());  // no limit: a pasted long text stays whole
        // The filter selects a box's whole text whenever it gains focus.
        box->installEventFilter(this);
    }

    connect(btnConvert, &QPushButton::clicked, this, &formConvertToPDF::btnConvert_Click);
    connect(btnOpen, &QPushButton::clicked, this, &formConvertToPDF::btnOpen_Click);
    connect(btnSave, &QPushButton::clicked, this, &formConvertToPDF::btnSave_Click);
    // Exit, Esc and the close box all end the program without a question.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void formConvertToPDF::load(const std::string& argumentText)
{
    SkinH_Attach();
    txtCreator->setText(QString::fromUtf8(applicationTitle));
    // Index 1 gives Times-Roman and 10pt, the same defaults as defaultFormValues.
    cmbFont->setCurrentIndex(1);
    cmbFontSize->setCurrentIndex(1);
    cmbRotation->setCurrentIndex(0);
    cmbPageSize->setCurrentIndex(0);

    const CommandLine line = parseCommandLine(
        argumentText, services_.codepage, [this](const std::string& path) { return converter_.FileExists(path); });
    // Kept whatever the argument was: every later Convert click tests it, and an existing file
    // there closes the window after the conversion.
    cmdfile_ = line.cmdfile;
    if (line.usable()) {
        txtFilename->setText(toQt(line.cmdfile));
        txtOutputFile->setText(toQt(line.outputfile));
        // While loading_ is set, a closing conversion only sets closedAtLoad_, which main checks
        // before showing the window, instead of calling done.
        loading_ = true;
        btnConvert_Click();
        loading_ = false;
    }
    txtAuthor->setFocus();
}

// Centred means the whole window, title bar and frame included. A window manager tells the frame's
// size only after it has taken the window, so the window is centred again when it does, once.
void formConvertToPDF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show centres; later ones leave the position alone.
    if (shown_)
        return;
    shown_ = true;
    const QMargins frame = windowHandle()->frameMargins();
    // If the frame is already known, the watch's later report is ignored. If not, the window is
    // centred by its own size now and again once the frame arrives.
    centredWithFrame_ = !frame.isNull();
    centreOnScreen(frame);
}

void formConvertToPDF::centreOnScreen(const QMargins& frame)
{
    const QPoint corner = centredPosition(screen()->availableGeometry(), size().grownBy(frame));
    // centredPosition gives the frame's corner; the window's own geometry lies inside it by the
    // left and top margins.
    setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), size()));
}

bool formConvertToPDF::eventFilter(QObject* watched, QEvent* event)
{
    // The filter does not return true here, so the label still gets its event and the focus
    // handling below runs for every watched object.
    if (watched == lblCredits && isCreditsClick(event))
        services_.shell.open(publisherAddress);
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            box->selectAll();
            // A mouse click places the cursor after the focus arrives; select again once it has.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A click is a left press and a left release over the label; any other button does nothing.
bool formConvertToPDF::isCreditsClick(QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        creditsPressed_ = true;
        return false;
    }
    // A press over the label followed by a release outside it is no click; either release clears
    // the press mark.
    const bool click = creditsPressed_ && lblCredits->rect().contains(mouse->position().toPoint());
    creditsPressed_ = false;
    return click;
}

QString formConvertToPDF::toQt(const std::string& ansi) const
{
    // Qt holds UTF-8 while FormValues and the converter take code-page bytes; these two functions
    // convert at that boundary.
    return QString::fromUtf8(services_.codepage.toUtf8(ansi));
}

std::string formConvertToPDF::toAnsi(const QString& text) const
{
    return services_.codepage.fromUtf8(text.toUtf8().toStdString());
}

FormValues formConvertToPDF::formValues() const
{
    FormValues form;
    form.txtAuthor = toAnsi(txtAuthor->text());
    form.txtCreator = toAnsi(txtCreator->text());
    form.txtKeywords = toAnsi(txtKeywords->text());
    form.txtSubject = toAnsi(txtSubject->text());
    form.txtTitle = toAnsi(txtTitle->text());
    form.txtFilename = toAnsi(txtFilename->text());
    form.txtOutputFile = toAnsi(txtOutputFile->text());
    // The font comes from the item's data, the code-page bytes, not its shown text.
    form.cmbFont = cmbFont->currentData().toByteArray().toStdString();
    form.cmbFontSize = toAnsi(cmbFontSize->currentText());
    form.cmbRotation = toAnsi(cmbRotation->currentText());
    form.cmbPageSize = toAnsi(cmbPageSize->currentText());
    return form;
}

void formConvertToPDF::btnConvert_Click()
{
    const ConvertOutcome outcome = convertCommand_.run(formValues(), cmdfile_);
    if (outcome.closeWindow) {
        // Only a closing run sets the status, 0 for a complete PDF and 1 otherwise; done passes
        // Accepted or Rejected, and main's finished handler exits with exitStatus.
        exitStatus_ = outcome.complete ? 0 : 1;
        if (loading_)
            closedAtLoad_ = true;
        else
            done(exitStatus_ == 0 ? QDialog::Accepted : QDialog::Rejected);
    }
}

std::string formConvertToPDF::OpenDialog(QWidget* Form1, const std::string& Filter, const std::string& Title,
                                         const std::string& InitDir)
{
    return showOpenDialog(services_.dialogs, Form1, Filter, Title, InitDir);
}

std::string formConvertToPDF::SaveDialog(QWidget* Form1, const std::string& Filter, const std::string& Title,
                                         const std::string& InitDir, const std::string& DefaultFilename)
{
    return showSaveDialog(services_.dialogs, Form1, Filter, Title, InitDir, DefaultFilename);
}

void formConvertToPDF::btnOpen_Click()
{
    const std::string path = OpenDialog(this, textFilesFilter, textFilesTitle, "");
    if (path.empty())
        return;
    txtFilename->setText(toQt(path));
    // The last three characters go, whatever they are, and "pdf" takes their place.
    const QString input = txtFilename->text();
    // Names shorter than three characters leave the output box unchanged. "notes.txt" gives
    // "notes.pdf", and "README" gives "REApdf".
    if (input.size() >= 3)
        txtOutputFile->setText(input.left(input.size() - 3) + "pdf");
}

void formConvertToPDF::btnSave_Click()
{
    // An empty answer from the dialog keeps the current output path.
    const std::string path = SaveDialog(this, pdfFilesFilter, pdfFilesTitle, "", "");
    if (!path.empty())
        txtOutputFile->setText(toQt(path));
}

}  // namespace brevund
