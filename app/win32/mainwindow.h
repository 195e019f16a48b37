// The main window on Windows: the native controls, placed in twips at the display's real DPI.
#pragma once

#include <windows.h>

#include <string>

#include "app/convertcommand.h"
#include "app/windowservices.h"
#include "convert/converter.h"
#include "pdf/docstate.h"
#include "platform/platform.h"

namespace brevund {

// A place and size in twips, from the top left corner of the client area.
struct Twips {
    int left, top, width, height;
};

class formConvertToPDF {
public:
    formConvertToPDF(const WindowServices& services, HINSTANCE instance);
    ~formConvertToPDF();
    formConvertToPDF(const formConvertToPDF&) = delete;
    formConvertToPDF& operator=(const formConvertToPDF&) = delete;

    HWND handle() const { return form_; }

    // The load handler: the skin, the defaults, then the command-line mode, which may convert and
    // close the window before it is ever shown.
    void load(const std::string& argumentText);
    bool closedAtLoad() const { return closedAtLoad_; }
    // After a command-line conversion: 0 when the PDF is complete, 1 when it failed.
    int exitStatus() const { return exitStatus_; }

    // Centred on the screen, the focus in the first box of the tab order.
    void show();

    std::string OpenDialog(HWND Form1, const std::string& Filter, const std::string& Title, const std::string& InitDir);
    std::string SaveDialog(HWND Form1, const std::string& Filter, const std::string& Title, const std::string& InitDir,
                           const std::string& DefaultFilename);

    const std::string& cmdfile() const { return cmdfile_; }

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void build();
    HWND control(const char* className, const char* text, DWORD style, int id, Twips place);
    int pixels(int twips) const;
    void command(int id, int code, HWND from);
    // True where a point of the client area (as a mouse message gives it) lies on the credits label.
    bool overCredits(LPARAM point) const;
    void btnConvert_Click();
    void btnOpen_Click();
    void btnSave_Click();
    FormValues formValues() const;
    std::string text(HWND box) const;

    WindowServices services_;
    Platform platform_;
    DocState state_;
    Converter converter_;
    ConvertCommand convertCommand_;
    std::string cmdfile_;
    bool loading_ = false;
    bool closedAtLoad_ = false;
    int exitStatus_ = 0;

    HINSTANCE instance_;
    int dpi_ = 96;
    HFONT font_ = nullptr;
    HFONT creditsFont_ = nullptr;
    HCURSOR pointingHand_ = nullptr;
    HWND focusBeforeDeactivation_ = nullptr;
    bool creditsPressed_ = false;  // the left button went down on the credits label and is still down

    HWND form_ = nullptr;
    HWND txtAuthor = nullptr;
    HWND txtCreator = nullptr;
    HWND txtKeywords = nullptr;
    HWND txtSubject = nullptr;
    HWND txtTitle = nullptr;
    HWND txtFilename = nullptr;
    HWND btnOpen = nullptr;
    HWND txtOutputFile = nullptr;
    HWND btnSave = nullptr;
    HWND cmbFont = nullptr;
    HWND cmbFontSize = nullptr;
    HWND cmbRotation = nullptr;
    HWND btnConvert = nullptr;
    HWND btnClose = nullptr;
    HWND cmbPageSize = nullptr;
    HWND lblCredits = nullptr;
};

}  // namespace brevund
