/*
 * Builds the converter's main window from plain Win32 controls, each placed in twips and scaled by
 * the screen's vertical DPI. The constructor registers the class and creates the window, passing
 * this object so that windowProc can route every later message to handleMessage. build then makes
 * the controls in tab order. load must run before show: it sets the defaults and may run a
 * command-line conversion that marks the window closed before it is ever shown. Button clicks go
 * from handleMessage to command and on to the click handlers. btnConvert_Click hands formValues to
 * the convert command and decides whether the window closes, and with which exit status.
 */
#include "app/win32/mainwindow.h"

#include <string_view>
#include <tuple>
#include <vector>

#include "app/commandline.h"
#include "app/filedialogrequest.h"
#include "app/win32/resource.h"
#include "platform/skin.h"

namespace brevund {

namespace {

// The name registered in the constructor and then passed to CreateWindowExA, so both calls must
// use this same string.
const char* const windowClass = "formConvertToPDF";

// The dialog manager presses IDOK on Enter and IDCANCEL on Esc.
enum ControlId : int {
    idConvert = IDOK,
    idClose = IDCANCEL,
    // idOpen, idSave and idCredits follow as 100, 101 and 102.
    idOpen = 100,
    idSave,
    idCredits,
    // The boxes take ids 200 to 206 in creation order. command tests exactly that range, so adding
    // a box means changing its bound of 7.
    idFirstBox = 200,  // the seven text boxes, in tab order
};

// The font names as the window holds them: the fourth in code page 936, whatever the system's.
const std::pair<const wchar_t*, const char*> fontItems[] = {
    {L"Courier", "Courier"},
    {L"Times-Roman", "Times-Roman"},
    {L"Arial", "Arial"},
    {L"\u5B8B\u4F53", "\xCB\xCE\xCC\xE5"},
};

// Makes a Tahoma font. A negative height asks GDI for the character height rather than the cell
// height, in pixels.
HFONT tahoma(int height, int weight, bool underline)
{
    return CreateFontA(height, 0, 0, 0, weight, FALSE, underline ? TRUE : FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Tahoma");
}

}  // namespace

// Members are built in declaration order, so state_ and platform_ exist before converter_ takes
// references to them, and converter_ exists before convertCommand_.
formConvertToPDF::formConvertToPDF(const WindowServices& services, HINSTANCE instance)
    : services_(services),
      platform_{services.messages, services.files, services.clock, services.codepage},
      converter_(state_, platform_),
      convertCommand_(converter_, services.messages, services.shell),
      instance_(instance)
{
    // The screen's logical pixels per inch, read once. pixels() and both font heights depend on
    // it.
    const HDC screen = GetDC(nullptr);
    dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // At 96 dpi, a 9-point font is 9 * 96 / 72 = 12 pixels high.
    font_ = tahoma(-MulDiv(9, dpi_, 72), FW_NORMAL, false);
    // 975 / 7200 inch is 9.75 points; at 96 dpi that is 975 * 96 / 7200 = 13 pixels.
    creditsFont_ = tahoma(-MulDiv(975, dpi_, 7200), FW_BOLD, true);
    // This may be null, and WM_SETCURSOR then keeps the ordinary arrow.
    pointingHand_ = LoadCursorA(instance_, MAKEINTRESOURCEA(IDC_POINTINGHAND));

    WNDCLASSEXA windowClassInfo{};
    windowClassInfo.cbSize = sizeof windowClassInfo;
    windowClassInfo.lpfnWndProc = windowProc;
    windowClassInfo.hInstance = instance_;
    windowClassInfo.hIcon = LoadIconA(instance_, MAKEINTRESOURCEA(IDI_APPICON));
    windowClassInfo.hIconSm = static_cast<HICON>(
        LoadImageA(instance_, MAKEINTRESOURCEA(IDI_APPICON), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                   GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    windowClassInfo.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClassInfo.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClassInfo.lpszClassName = windowClass;
    RegisterClassExA(&windowClassInfo);

    // A fixed single border: the system menu and the close box, no sizing, no minimize or maximize.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    // The client area is 6675 by 6135 twips: at 96 dpi that is 445 by 409 pixels.
    // AdjustWindowRectEx then widens it to the outer frame for this style.
    RECT frame{0, 0, pixels(6675), pixels(6135)};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    // form_ is set inside this call, at WM_NCCREATE, so build can parent the controls to it.
    CreateWindowExA(0, windowClass, applicationTitle, style, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                    frame.bottom - frame.top, nullptr, nullptr, instance_, this);
    build();
}

// The window and its children are destroyed before the fonts are deleted, since the controls were
// given those fonts with WM_SETFONT.
formConvertToPDF::~formConvertToPDF()
{
    if (form_ != nullptr)
        DestroyWindow(form_);
    DeleteObject(font_);
    DeleteObject(creditsFont_);
}

// There are 1440 twips in an inch: at 144 dpi, 1560 twips become 1560 * 144 / 1440 = 156 pixels.
int formConvertToPDF::pixels(int twips) const { return MulDiv(twips, dpi_, 1440); }

// Creates a visible child of form_ at place, converted to pixels, with id as its control id and
// the window's normal font.
HWND formConvertToPDF::control(const char* className, const char* text, DWORD style, int id, Twips place)
{
    // Text boxes have the sunken edge.
    const DWORD exStyle = std::string_view(className) == "EDIT" ? WS_EX_CLIENTEDGE : 0;
    const HWND window = CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, pixels(place.left),
                                        pixels(place.top), pixels(place.width), pixels(place.height), form_,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    // FALSE means no redraw, since nothing is shown yet.
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    // A text box takes any length: the control's own limit is 30,000 characters.
    if (std::string_view(className) == "EDIT")
        SendMessageA(window, EM_SETLIMITTEXT, 0, 0);
    return window;
}

void formConvertToPDF::build()
{
    // Controls that take the focus are made in tab order: the dialog manager tabs in that order.
    const DWORD stop = WS_TABSTOP | WS_GROUP;
    const DWORD box = stop | ES_AUTOHSCROLL;
    const DWORD list = stop | WS_VSCROLL | CBS_DROPDOWNLIST;
    const DWORD button = stop | BS_PUSHBUTTON;
    // A list's height includes its drop-down part.
    const auto listRect = [](int left, int top, int width) { return Twips{left, top, width, 330 * 8}; };

    // The five property rows: a caption, and its text box 45 twips higher.
    const std::tuple<const char*, int, HWND*> properties[] = {
        {"Author Name:", 165, &txtAuthor}, {"Creator:", 615, &txtCreator}, {"Keywords:", 1080, &txtKeywords},
        {"Subject:", 1545, &txtSubject},   {"Title", 2025, &txtTitle},
    };
    // The five property boxes take ids 200 to 204, txtFilename takes 205 and txtOutputFile takes
    // 206.
    int boxId = idFirstBox;
    for (const auto& [caption, top, boxHandle] : properties)
        *boxHandle = control("EDIT", "", box, boxId++, {1470, top, 5100, 360});
    txtFilename = control("EDIT", "", box, boxId++, {120, 3780, 6420, 345});
    btnOpen = control("BUTTON", "&Browse..", button, idOpen, {4980, 4140, 1560, 330});
    txtOutputFile = control("EDIT", "", box, boxId++, {120, 4650, 6420, 345});
    btnSave = control("BUTTON", "Br&owse..", button, idSave, {4980, 5010, 1560, 330});

    // The font list shows the Chinese name whatever the system's code page: its items are Unicode.
    const Twips font = listRect(1500, 2550, 2055);
    // It has no id (0), like the other lists: command ignores its notifications, and its choice is
    // read only in formValues.
    cmbFont = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | list, pixels(font.left), pixels(font.top),
                              pixels(font.width), pixels(font.height), form_, nullptr, instance_, nullptr);
    SendMessageW(cmbFont, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    // Only the Unicode names are added. formValues reads the matching ANSI name back by index, so
    // the order of fontItems is the order of the list.
    for (const auto& [shown, ansi] : fontItems)
        SendMessageW(cmbFont, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown));
    const auto fill = [](HWND combo, std::initializer_list<const char*> items) {
        for (const char* item : items)
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    };
    // Each list is filled in the order given, and load selects its entries by index.
    cmbFontSize = control("COMBOBOX", "", list, 0, listRect(4800, 2550, 1770));
    fill(cmbFontSize, {"8pt", "10pt", "12pt", "14pt", "16pt", "18pt", "20pt"});
    cmbRotation = control("COMBOBOX", "", list, 0, listRect(1500, 3060, 2040));
    fill(cmbRotation, {"0", "90", "180", "270"});
    btnConvert = control("BUTTON", "Convert Now!", stop | BS_DEFPUSHBUTTON, idConvert, {3750, 5580, 1350, 420});
    btnClose = control("BUTTON", "Exit", button, idClose, {5190, 5580, 1350, 420});
    cmbPageSize = control("COMBOBOX", "", list, 0, listRect(4800, 3030, 1755));
    fill(cmbPageSize, {"8.5\" x 11\"", "8.5\" x 14\"", "14\" x 11\""});

    for (const auto& [caption, top, boxHandle] : properties)
        control("STATIC", caption, SS_RIGHT, 0, {150, top + 45, 1230, 255});
    control("STATIC", "Font", SS_RIGHT, 0, {150, 2610, 1230, 255});
    control("STATIC", "Font Size", SS_RIGHT, 0, {3630, 2610, 1080, 255});
    control("STATIC", "Rotate", SS_RIGHT, 0, {150, 3120, 1230, 255});
    control("STATIC", "Page Size", SS_RIGHT, 0, {3660, 3120, 1050, 255});
    control("STATIC", "Input File(*.txt):", SS_LEFT, 0, {135, 3525, 2895, 240});
    control("STATIC", "Output File(*.pdf):", SS_LEFT, 0, {120, 4425, 2895, 225});
    // The separator across the whole window, a little wider than it. An empty frame this low draws
    // no line at all: an etched line does, where the frame's edge would be.
    control("STATIC", "", SS_ETCHEDHORZ, 0, {-60, 5385 + 45, 6765, 30});

    // The credits label sizes itself to its caption in its own font, but never reaches "Convert Now!":
    // a caption too wide for the room ends in an ellipsis. It takes no notifications, so that its
    // presses and releases reach the window, which opens the page on a click (handleMessage).
    const std::string credits = std::string("More Freeware at ") + publisherSite;
    // SS_NOPREFIX shows any ampersand in the caption as it is, instead of taking it as an access
    // key.
    lblCredits = control("STATIC", credits.c_str(), SS_LEFT | SS_ENDELLIPSIS | SS_NOPREFIX, idCredits,
                         {120, 5700, 2985, 240});
    // This replaces the normal font that control set on the label.
    SendMessageA(lblCredits, WM_SETFONT, reinterpret_cast<WPARAM>(creditsFont_), FALSE);
    // The caption is measured in the credits font, in pixels. The old font is selected back before
    // the device context is released.
    const HDC dc = GetDC(lblCredits);
    const HGDIOBJ before = SelectObject(dc, creditsFont_);
    SIZE extent{};
    GetTextExtentPoint32A(dc, credits.c_str(), static_cast<int>(credits.size()), &extent);
    SelectObject(dc, before);
    ReleaseDC(lblCredits, dc);
    // The room runs from the label's left edge to the "Convert Now!" button, less a 60-twip gap.
    // At 96 dpi that is 250 - 8 - 4 = 238 pixels.
    const int room = pixels(3750) - pixels(120) - pixels(60);
    SetWindowPos(lblCredits, nullptr, 0, 0, extent.cx < room ? extent.cx : room, extent.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The label's screen rectangle is mapped into client coordinates, treating the RECT as two POINTs.
bool formConvertToPDF::overCredits(LPARAM point) const
{
    RECT label{};
    GetWindowRect(lblCredits, &label);
    MapWindowPoints(HWND_DESKTOP, form_, reinterpret_cast<POINT*>(&label), 2);
    // The cast through short keeps points left of or above the client area negative. While the
    // mouse is captured, such points would otherwise read as large positive numbers.
    const POINT at{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    return PtInRect(&label, at) != 0;
}

// Messages that arrive before WM_NCCREATE find no pointer yet and go to DefWindowProcA.
// WM_NCDESTROY, the last message, unlinks the object and clears form_, so the destructor does not
// destroy the window a second time.
LRESULT CALLBACK formConvertToPDF::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<formConvertToPDF*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->form_ = window;
    }
    auto* self = reinterpret_cast<formConvertToPDF*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY && self != nullptr) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        self->form_ = nullptr;
    }
    return self != nullptr ? self->handleMessage(message, wParam, lParam)
                           : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT formConvertToPDF::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // LOWORD holds the control id, HIWORD the notification code, and lParam the control's
        // handle.
        command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    // IsDialogMessageA sends DM_GETDEFID to learn which button Enter should press.
    case DM_GETDEFID: {
        // Enter presses the push button that has the focus, and "Convert Now!" otherwise.
        const HWND focus = GetFocus();
        const bool button = focus == btnOpen || focus == btnSave || focus == btnClose;
        // With the focus on btnSave, Enter presses idSave ("Br&owse.."). With the focus in a text
        // box or a list, it presses idConvert.
        return MAKELRESULT(button ? GetDlgCtrlID(focus) : idConvert, DC_HASDEFID);
    }
    case WM_CTLCOLORSTATIC:
        // The credits text is drawn red on a transparent background, over the button-face brush
        // returned here.
        if (reinterpret_cast<HWND>(lParam) == lblCredits) {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, RGB(255, 0, 0));
            SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    case WM_SETCURSOR:
        // A static control without SS_NOTIFY is transparent to hit testing, so with the pointer
        // over the label this message names the form itself.
        if (reinterpret_cast<HWND>(wParam) == form_ && LOWORD(lParam) == HTCLIENT && pointingHand_ != nullptr) {
            POINT at{};
            GetCursorPos(&at);
            ScreenToClient(form_, &at);
            // lParam here holds a hit-test code, not a point, so the cursor position is fetched
            // and made client-relative. Returning TRUE keeps the default handling from setting the
            // arrow.
            if (overCredits(MAKELPARAM(at.x, at.y))) {
                SetCursor(pointingHand_);
                return TRUE;
            }
        }
        break;
    // A click on the credits label is a left press and a left release over it, as a link's: a press
    // held, or released elsewhere, opens nothing.
    case WM_LBUTTONDOWN:
        if (overCredits(lParam)) {
            creditsPressed_ = true;
            // The capture makes sure the release reaches the form even when the pointer has left
            // the label or the window.
            SetCapture(form_);
        }
        return 0;
    case WM_LBUTTONUP:
        // A release with no press on the label before it does nothing.
        if (creditsPressed_) {
            creditsPressed_ = false;
            ReleaseCapture();
            if (overCredits(lParam))
                services_.shell.open(publisherAddress);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // When another window takes the capture, for instance on a switch of application, the
        // pending click is dropped.
        creditsPressed_ = false;
        break;
    case WM_ACTIVATE:
        // A plain window gives the focus to itself when it comes back; give it back to its control.
        if (LOWORD(wParam) == WA_INACTIVE) {
            // The focused control is remembered as the window deactivates.
            focusBeforeDeactivation_ = GetFocus();
        } else if (focusBeforeDeactivation_ != nullptr && IsChild(form_, focusBeforeDeactivation_)) {
            SetFocus(focusBeforeDeactivation_);
            return 0;
        }
        break;
    case WM_CLOSE:
        // The close box and Alt+F4 destroy the window at once, with no question.
        DestroyWindow(form_);
        return 0;
    case WM_DESTROY:
        // exitStatus_ becomes the quit message's wParam, which WinMain returns.
        PostQuitMessage(exitStatus_);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(form_, message, wParam, lParam);
}

void formConvertToPDF::command(int id, int code, HWND from)
{
    if (id >= idFirstBox && id < idFirstBox + 7) {
        // The sent selection covers focus from the keyboard. The posted one runs after a mouse
        // click has placed its caret.
        if (code == EN_SETFOCUS) {
            // A mouse click places the caret after the focus arrives: select again once it has.
            SendMessageA(from, EM_SETSEL, 0, -1);
            PostMessageA(from, EM_SETSEL, 0, -1);
        }
        return;
    }
    // Only button clicks get past this point; every other notification is ignored.
    if (code != BN_CLICKED)
        return;
    switch (id) {
    case idConvert: btnConvert_Click(); break;
    case idClose: DestroyWindow(form_); break;  // Exit and Esc: no question, nothing stored
    case idOpen: btnOpen_Click(); break;
    case idSave: btnSave_Click(); break;
    default: break;
    }
}

void formConvertToPDF::load(const std::string& argumentText)
{
    SkinH_Attach();
    // The Creator box starts with the application's title.
    SetWindowTextA(txtCreator, applicationTitle);
    // Index 1 picks Times-Roman and 10pt. Rotation "0" and the first page size are picked by index
    // 0.
    SendMessageA(cmbFont, CB_SETCURSEL, 1, 0);
    SendMessageA(cmbFontSize, CB_SETCURSEL, 1, 0);
    SendMessageA(cmbRotation, CB_SETCURSEL, 0, 0);
    SendMessageA(cmbPageSize, CB_SETCURSEL, 0, 0);

    // The lambda lets the parser ask the converter whether a path exists.
    const CommandLine line = parseCommandLine(
        argumentText, services_.codepage, [this](const std::string& path) { return converter_.FileExists(path); });
    // cmdfile_ is kept even when the line is not usable, because btnConvert_Click passes it to
    // every conversion.
    cmdfile_ = line.cmdfile;
    if (line.usable()) {
        SetWindowTextA(txtFilename, line.cmdfile.c_str());
        SetWindowTextA(txtOutputFile, line.outputfile.c_str());
        // While loading_ is set, a conversion that asks to close only sets closedAtLoad_. WinMain
        // then returns exitStatus without showing the window or running the message loop.
        loading_ = true;
        btnConvert_Click();
        loading_ = false;
    }
}

void formConvertToPDF::show()
{
    RECT frame{};
    GetWindowRect(form_, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // The window is centred on the primary screen, keeping the size it was created with.
    SetWindowPos(form_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(form_, SW_SHOWNORMAL);
    UpdateWindow(form_);
    // Focusing txtAuthor raises EN_SETFOCUS, which selects all of its text.
    SetFocus(txtAuthor);
}

std::string formConvertToPDF::text(HWND window) const
{
    // The +1 leaves room for the terminating null. The string is then cut to the count
    // GetWindowTextA really copied, so an empty box gives "".
    std::string value(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    value.resize(static_cast<std::size_t>(GetWindowTextA(window, value.data(), static_cast<int>(value.size()))));
    return value;
}

FormValues formConvertToPDF::formValues() const
{
    const auto selected = [](HWND combo) {
        // With nothing selected, CB_GETCURSEL gives CB_ERR (-1). The length then also comes back
        // as -1, which wraps to 0 after +1, and the result is "".
        const auto index = static_cast<WPARAM>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
        std::string item(static_cast<std::size_t>(SendMessageA(combo, CB_GETLBTEXTLEN, index, 0)) + 1, '\0');
        const LRESULT length = SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(item.data()));
        item.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
        return item;
    };
    FormValues form;
    form.txtAuthor = text(txtAuthor);
    form.txtCreator = text(txtCreator);
    form.txtKeywords = text(txtKeywords);
    form.txtSubject = text(txtSubject);
    form.txtTitle = text(txtTitle);
    form.txtFilename = text(txtFilename);
    form.txtOutputFile = text(txtOutputFile);
    // The font is read by index rather than as text, because its list holds Unicode names.
    // fontItems gives the ANSI name, and the bound 4 is fontItems' count, so no selection gives
    // "".
    const LRESULT font = SendMessageA(cmbFont, CB_GETCURSEL, 0, 0);
    form.cmbFont = font >= 0 && font < 4 ? fontItems[static_cast<std::size_t>(font)].second : "";
    form.cmbFontSize = selected(cmbFontSize);
    form.cmbRotation = selected(cmbRotation);
    form.cmbPageSize = selected(cmbPageSize);
    return form;
}

void formConvertToPDF::btnConvert_Click()
{
    const ConvertOutcome outcome = convertCommand_.run(formValues(), cmdfile_);
    if (outcome.closeWindow) {
        // The exit status is 0 for a complete PDF and 1 for anything else.
        exitStatus_ = outcome.complete ? 0 : 1;
        // During load the window is not destroyed; WinMain checks closedAtLoad() instead.
        if (loading_)
            closedAtLoad_ = true;
        else
            DestroyWindow(form_);
    }
}

std::string formConvertToPDF::OpenDialog(HWND Form1, const std::string& Filter, const std::string& Title,
                                         const std::string& InitDir)
{
    // The path chosen, or empty when no file was chosen, which btnOpen_Click treats as nothing to
    // do.
    return showOpenDialog(services_.dialogs, Form1, Filter, Title, InitDir);
}

std::string formConvertToPDF::SaveDialog(HWND Form1, const std::string& Filter, const std::string& Title,
                                         const std::string& InitDir, const std::string& DefaultFilename)
{
    return showSaveDialog(services_.dialogs, Form1, Filter, Title, InitDir, DefaultFilename);
}

void formConvertToPDF::btnOpen_Click()
{
    const std::string path = OpenDialog(form_, textFilesFilter, textFilesTitle, "");
    if (path.empty())
        return;
    SetWindowTextA(txtFilename, path.c_str());
    // The last three characters go, whatever they are, and "pdf" takes their place.
    const std::string input = text(txtFilename);
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < input.size(); at += services_.codepage.charLength(std::string_view(input).substr(at)))
        starts.push_back(at);
    // A path of fewer than three characters leaves the output box as it was.
    if (starts.size() >= 3)
        SetWindowTextA(txtOutputFile, (input.substr(0, starts[starts.size() - 3]) + "pdf").c_str());
}

void formConvertToPDF::btnSave_Click()
{
    const std::string path = SaveDialog(form_, pdfFilesFilter, pdfFilesTitle, "", "");
    // An empty result leaves the output box as it was.
    if (!path.empty())
        SetWindowTextA(txtOutputFile, path.c_str());
}

}  // namespace brevund
