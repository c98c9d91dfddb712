// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"

#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

#include "core/file_io.h"
#include "capital_of.h"
#include "dpi.h"
#include "ui/layout_table.h"
#include "ui/screen_fit.h"
#include "message_box.h"
#include "picture.h"
#include "resource_ids.h"
#include "ui/texts.h"
#include "wide.h"

namespace vadozoz::ui::win32 {
namespace {

constexpr wchar_t kClassName[] = L"Vadozoz_10.Form1";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
constexpr UINT_PTR kQuietSaveTimer = 1;
// Control ids: the row of the table plus this, clear of IDOK and IDCANCEL,
// which the dialog keys send and nothing here answers.
constexpr int kFirstId = 100;

bool IsField(ControlKind kind) {
    return kind == ControlKind::TextBox || kind == ControlKind::ComboBox || kind == ControlKind::LogBox;
}

HWND Create(const wchar_t* windowClass, std::string_view text, DWORD style, DWORD exStyle, HWND parent, int id) {
    return CreateWindowExW(exStyle, windowClass, Wide(text).c_str(), WS_CHILD | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

HWND CreateControl(const ControlSpec& row, HWND parent, int id) {
    switch (row.kind) {
        case ControlKind::Picture:
            // Owner-drawn: the photograph at its own size from the inner
            // corner, cut at the edges. Its text is its name for screen readers.
            return Create(L"STATIC", row.accessibleName, WS_VISIBLE | WS_TABSTOP | SS_OWNERDRAW, WS_EX_CLIENTEDGE,
                          parent, id);
        case ControlKind::Frame:
            return Create(L"BUTTON", row.text, WS_VISIBLE | BS_GROUPBOX, 0, parent, id);
        case ControlKind::Label:
            return Create(L"STATIC", row.text, WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, parent, id);
        case ControlKind::TextBox:
            return Create(L"EDIT", row.text, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, parent, id);
        case ControlKind::ComboBox: {
            HWND combo = Create(L"COMBOBOX", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                                0, parent, id);
            SetWindowTextW(combo, Wide(row.text).c_str());  // a combo box takes no text at its creation
            return combo;
        }
        case ControlKind::Button:
            return Create(L"BUTTON", row.text, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, parent, id);
        case ControlKind::LogBox:
            break;
    }
    return nullptr;
}

// The free area of the monitor the window is on: the screen less the taskbar.
PixelSize WorkArea(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return {monitor.rcWork.right - monitor.rcWork.left, monitor.rcWork.bottom - monitor.rcWork.top};
}

}  // namespace

Form1::Form1(HINSTANCE instance, LogLocation location, FormClock clock)
    : instance_(instance), handlers_(*this, std::move(location), std::move(clock)) {}

// The font, the photograph and the icons go after the window that shows them.
Form1::~Form1() {
    logBox_.reset();
    if (window_) DestroyWindow(window_);
}

HWND Form1::Control(ControlId id) const { return controls_[RowOf(id)]; }

bool Form1::Load() {
    if (!RegisterWindowClass()) return StartFailed(GetLastError());
    window_ = CreateWindowExW(kExStyle, kClassName, Wide(kWindowTitle).c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance_, this);
    if (!window_) return StartFailed(GetLastError());
    names_.emplace();
    BuildControls();
    LayOut(DpiOf(window_));
    return handlers_.Load();
}

bool Form1::RegisterWindowClass() const {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance_;
    windowClass.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(IDI_VADOZOZ));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    // A second Form1 in one process finds the class already there.
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool Form1::StartFailed(DWORD error) const {
    // Nobody may be there to see a box (a program started by another): the
    // reason goes to standard error as well.
    std::string text(kWindowNotCreated);
    if (error != ERROR_SUCCESS) {
        text += ": " + fileio::Reason(std::error_code(static_cast<int>(error), std::system_category()));
    }
    text += ".";
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    win32::ShowMessage(nullptr, {MessageKind::Warning, text});
    return false;
}

void Form1::BuildControls() {
    // Created in tab order, which is the order IsDialogMessage's Tab follows.
    // Each field comes right after its label, or after a hidden label that
    // bears its name, where a screen reader looks for one; the frame comes
    // last, below the row it frames.
    std::vector<std::size_t> byTab(kControls.size());
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        byTab[static_cast<std::size_t>(kControls[i].tabPosition)] = i;
    }
    const auto create = [this](std::size_t row) {
        controls_[row] = CreateControl(kControls[row], window_, kFirstId + static_cast<int>(row));
    };
    for (std::size_t row : byTab) {
        const ControlSpec& control = kControls[row];
        if (control.kind == ControlKind::Frame || (control.kind == ControlKind::Label && control.buddy)) continue;
        if (IsField(control.kind)) {
            if (const ControlSpec* label = LabelOf(control.id)) {
                create(RowOf(label->id));
            } else {
                Create(L"STATIC", control.accessibleName, SS_NOPREFIX, 0, window_, -1);
            }
        }
        if (control.kind == ControlKind::LogBox) {
            logBox_ = std::make_unique<LogBox>(window_, kFirstId + static_cast<int>(row), handlers_.Log(),
                                               [this] { handlers_.LogChanged(); });
            controls_[row] = logBox_->Handle();
        } else {
            create(row);
        }
    }
    create(RowOf(ControlId::Frame1));
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        if (!kControls[i].accessibleName.empty()) names_->Name(controls_[i], kControls[i].accessibleName);
    }
}

void Form1::LayOut(UINT dpi) {
    const LOGFONTW message = MessageFontAt(dpi);
    double pixelsPerTwip = 0;
    const auto layOut = [&](double scale) {
        LOGFONTW scaled = message;
        if (scale < 1) scaled.lfHeight = std::lround(message.lfHeight * scale);
        OwnedFont font(CreateFontIndirectW(&scaled));
        for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
        }
        font_ = std::move(font);  // the old one goes once no control uses it
        pixelsPerTwip = FitToFont(controls_, dpi, scale);
        const PixelSize client = ClientSize(pixelsPerTwip);
        const SIZE size = WindowSizeFor({client.width, client.height}, kStyle, kExStyle, dpi);
        return PixelSize{size.cx, size.cy};
    };
    const double points = std::abs(message.lfHeight) * 72.0 / dpi;
    ScreenScale(layOut, WorkArea(window_), SmallestScale(points));
    // The photograph keeps its part of the window: at 96 dots per inch and
    // the design's font, its own size.
    photograph_ = LoadPhotograph(instance_, IDR_PICTURE1, pixelsPerTwip * kTwipsPerPixel);
    const auto icon = [&](int width, int height) {
        return OwnedIcon(static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_VADOZOZ), IMAGE_ICON,
                                                       MetricAt(width, dpi), MetricAt(height, dpi), LR_DEFAULTCOLOR)));
    };
    OwnedIcon big = icon(SM_CXICON, SM_CYICON);
    OwnedIcon small = icon(SM_CXSMICON, SM_CYSMICON);
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    // The old icons go once the window shows the new ones.
    bigIcon_ = std::move(big);
    smallIcon_ = std::move(small);
    const PixelSize client = ClientSize(pixelsPerTwip);
    const SIZE size = WindowSizeFor({client.width, client.height}, kStyle, kExStyle, dpi);
    SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
}

int Form1::Run() {
    RECT frame;
    GetWindowRect(window_, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    const PixelRect place = CentredOnScreen({frame.right - frame.left, frame.bottom - frame.top},
                                            {work.left, work.top, work.right - work.left, work.bottom - work.top});
    SetWindowPos(window_, nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(window_, SW_SHOWNORMAL);
    SetFocus(Control(ControlId::Text1));
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        if (PreTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return got < 0 ? 1 : static_cast<int>(message.wParam);
}

bool Form1::PreTranslate(MSG& message) {
    if (!window_ || !IsWindow(window_)) return false;
    // Enter presses the button that has the focus; no button is the
    // default, so elsewhere Enter presses none.
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        HWND focus = GetFocus();
        for (const ControlId button : {ControlId::Command1, ControlId::Command2, ControlId::Command4}) {
            if (focus == Control(button)) {
                // As the dialog manager presses a focused push button: no
                // mouse press faked, which a key held at that moment can undo.
                SendMessageW(window_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                             reinterpret_cast<LPARAM>(focus));
                return true;
            }
        }
    }
    return IsDialogMessageW(window_, &message) != FALSE;
}

LRESULT CALLBACK Form1::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Form1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
        form->window_ = window;
    }
    auto* form = reinterpret_cast<Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form && message == WM_NCDESTROY) {
        // The window's last message: the form no longer has a window.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->window_ = nullptr;
        form = nullptr;
    }
    return form ? form->OnMessage(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Form1::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    static constexpr std::pair<UINT, Answer (Form1::*)(WPARAM, LPARAM)> kHandlers[] = {
        {WM_COMMAND, &Form1::OnCommand},
        {WM_NOTIFY, &Form1::OnNotify},
        {WM_DRAWITEM, &Form1::OnDrawItem},
        {WM_TIMER, &Form1::OnTimer},
        {WM_ACTIVATE, &Form1::OnActivate},
        {WM_CLOSE, &Form1::OnClose},
        {WM_DESTROY, &Form1::OnDestroy},
        {WM_QUERYENDSESSION, &Form1::OnQueryEndSession},
        {WM_ENDSESSION, &Form1::OnEndSession},
        {WM_DPICHANGED, &Form1::OnDpiChanged},
        {WM_SETTINGCHANGE, &Form1::OnSettingChange},
    };
    for (const auto& [handled, handler] : kHandlers) {
        if (handled != message) continue;
        if (const Answer answer = (this->*handler)(wParam, lParam)) return *answer;
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

Form1::Answer Form1::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (logBox_ && reinterpret_cast<HWND>(lParam) == logBox_->Handle()) {
        logBox_->OnCommand(wParam, lParam);
        return 0;
    }
    const HWND control = reinterpret_cast<HWND>(lParam);
    if (!control) return 0;  // Enter and Escape: no default or cancel button
    const WORD code = HIWORD(wParam);
    if (control == Control(ControlId::Text1) && code == EN_CHANGE) handlers_.Text1_Change();
    if (code != BN_CLICKED) return 0;
    if (control == Control(ControlId::Command1)) handlers_.Command1_Click();
    if (control == Control(ControlId::Command2)) handlers_.Command2_Click();
    if (control == Control(ControlId::Command4)) handlers_.Command4_Click();
    return 0;
}

Form1::Answer Form1::OnNotify(WPARAM, LPARAM lParam) {
    if (logBox_ && reinterpret_cast<NMHDR*>(lParam)->hwndFrom == logBox_->Handle() && logBox_->OnNotify(lParam)) {
        return 0;
    }
    return std::nullopt;
}

Form1::Answer Form1::OnDrawItem(WPARAM, LPARAM lParam) {
    const auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (item->hwndItem != Control(ControlId::Picture1)) return std::nullopt;
    DrawPhotograph(*item, photograph_.get());
    return TRUE;
}

Form1::Answer Form1::OnTimer(WPARAM wParam, LPARAM) {
    if (wParam != kQuietSaveTimer) return std::nullopt;
    handlers_.QuietSaveDue();
    return 0;
}

Form1::Answer Form1::OnActivate(WPARAM wParam, LPARAM) {
    // Back from a message box or another program, the focus returns to the
    // control that had it, as in a dialog.
    if (LOWORD(wParam) == WA_INACTIVE) {
        if (HWND focus = GetFocus(); focus && IsChild(window_, focus)) focused_ = focus;
    } else {
        SetFocus(focused_ && IsWindow(focused_) ? focused_ : Control(ControlId::Text1));
    }
    return 0;
}

Form1::Answer Form1::OnClose(WPARAM, LPARAM) {
    if (handlers_.CloseRequested()) DestroyWindow(window_);
    return 0;
}

Form1::Answer Form1::OnDestroy(WPARAM, LPARAM) {
    logBox_.reset();
    PostQuitMessage(0);
    return 0;
}

Form1::Answer Form1::OnQueryEndSession(WPARAM, LPARAM) {
    handlers_.SessionEnding();
    return TRUE;
}

Form1::Answer Form1::OnEndSession(WPARAM wParam, LPARAM) {
    if (wParam) ExitProcess(static_cast<UINT>(handlers_.SessionEnding()));
    return 0;
}

Form1::Answer Form1::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
    LayOut(HIWORD(wParam));
    const auto* suggested = reinterpret_cast<const RECT*>(lParam);
    SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

Form1::Answer Form1::OnSettingChange(WPARAM wParam, LPARAM) {
    // A new message font or text size: the window follows it, and Windows
    // still sees the message.
    if (wParam == SPI_SETNONCLIENTMETRICS) LayOut(DpiOf(window_));
    return std::nullopt;
}

std::string Form1::FieldText(ControlId control) const { return Utf8(WindowText(Control(control))); }

void Form1::SetFieldText(ControlId control, std::string_view utf8) {
    HWND field = Control(control);
    const std::wstring text = Wide(utf8);
    if (ControlRow(control).kind != ControlKind::ComboBox) {
        SetWindowTextW(field, text.c_str());
        return;
    }
    // The list points at the item when it holds it (CB_FINDSTRINGEXACT
    // ignores case, so the match is made here).
    const auto count = SendMessageW(field, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring item(static_cast<std::size_t>(SendMessageW(field, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
        item.resize(
            static_cast<std::size_t>(SendMessageW(field, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
        if (item == text) {
            SendMessageW(field, CB_SETCURSEL, i, 0);
            break;
        }
    }
    SetWindowTextW(field, text.c_str());
    SendMessageW(field, CB_SETEDITSEL, 0, 0);
}

std::u16string Form1::FieldUnits(ControlId textBox) const {
    const std::wstring text = WindowText(Control(textBox));
    return {text.begin(), text.end()};
}

void Form1::ReplaceFieldUnits(ControlId textBox, std::u16string_view sameLength) {
    HWND edit = Control(textBox);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    SetWindowTextW(edit, std::wstring(sameLength.begin(), sameLength.end()).c_str());
    SendMessageW(edit, EM_SETSEL, start, static_cast<LPARAM>(end));
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

char32_t Form1::CapitalOf(char32_t character) const { return win32::CapitalOf(character); }

void Form1::FillList(ControlId combo, std::span<const std::string_view> items) {
    HWND field = Control(combo);
    for (std::string_view item : items) {
        SendMessageW(field, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    }
}

void Form1::ShowCaption(std::string_view caption) {
    SetWindowTextW(Control(ControlId::Frame1), Wide(caption).c_str());
    // A screen reader finds the count on the log box too, which takes the focus.
    names_->Describe(Control(ControlId::Text4), caption);
}

void Form1::CaretToEndOfLog() {
    if (logBox_) logBox_->CaretToEnd();
}

void Form1::ShowMessage(const Message& message) {
    ++modals_;
    win32::ShowMessage(window_, message);
    --modals_;
}

bool Form1::Ask(const Question& question) {
    ++modals_;
    const bool goOn = win32::Ask(window_, question);
    --modals_;
    return goOn;
}

void Form1::StartQuietSaveTimer(std::chrono::milliseconds delay) {
    SetTimer(window_, kQuietSaveTimer, static_cast<UINT>(delay.count()), nullptr);
}

void Form1::StopQuietSaveTimer() {
    if (window_) KillTimer(window_, kQuietSaveTimer);
}

void Form1::CloseWindow() { DestroyWindow(window_); }

}  // namespace vadozoz::ui::win32
