// The main window: five document properties, the two paths, the four lists and the buttons.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

#include "app/convertcommand.h"
#include "app/windowservices.h"
#include "convert/converter.h"
#include "pdf/docstate.h"
#include "platform/filedialogs.h"
#include "platform/platform.h"
#include "platform/shell.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brevund {

class FrameExtentsWatch;

// Where a window whose frame (title bar and borders included) has the size frame stands centred in area.
QPoint centredPosition(const QRect& area, const QSize& frame);

// A dialog, so that Enter presses the default button and Esc the cancel button.
class formConvertToPDF : public QDialog {
    Q_OBJECT

public:
    explicit formConvertToPDF(const WindowServices& services, QWidget* parent = nullptr);
    ~formConvertToPDF() override;

    // The load handler: the look, the defaults, then the command-line mode, which may convert and
    // close the window before it is ever shown.
    void load(const std::string& argumentText);
    bool closedAtLoad() const { return closedAtLoad_; }
    // After a command-line conversion: 0 when the PDF is complete, 1 when it failed.
    int exitStatus() const { return exitStatus_; }

    std::string OpenDialog(QWidget* Form1, const std::string& Filter, const std::string& Title,
                           const std::string& InitDir);
    std::string SaveDialog(QWidget* Form1, const std::string& Filter, const std::string& Title,
                           const std::string& InitDir, const std::string& DefaultFilename);

    const std::string& cmdfile() const { return cmdfile_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void centreOnScreen(const QMargins& frame);
    void btnConvert_Click();
    void btnOpen_Click();
    void btnSave_Click();
    bool isCreditsClick(QEvent* event);
    FormValues formValues() const;
    QString toQt(const std::string& ansi) const;
    std::string toAnsi(const QString& text) const;

    WindowServices services_;
    Platform platform_;
    DocState state_;
    Converter converter_;
    ConvertCommand convertCommand_;
    std::string cmdfile_;
    bool loading_ = false;
    bool closedAtLoad_ = false;
    int exitStatus_ = 0;
    bool creditsPressed_ = false;
    bool shown_ = false;
    bool centredWithFrame_ = false;
    std::unique_ptr<FrameExtentsWatch> frameWatch_;

    QLineEdit* txtAuthor = nullptr;
    QLineEdit* txtCreator = nullptr;
    QLineEdit* txtKeywords = nullptr;
    QLineEdit* txtSubject = nullptr;
    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtFilename = nullptr;
    QLineEdit* txtOutputFile = nullptr;
    QComboBox* cmbFont = nullptr;
    QComboBox* cmbFontSize = nullptr;
    QComboBox* cmbRotation = nullptr;
    QComboBox* cmbPageSize = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnConvert = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* lblCredits = nullptr;
};

}  // namespace brevund
