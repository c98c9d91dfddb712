// SPDX-License-Identifier: GPL-3.0-or-later
#include "box_host.h"

namespace vadozoz::ui::win32 {
namespace {

constexpr wchar_t kClass[] = L"VadozozLogBoxHost";
constexpr int kBoxId = 100;

}  // namespace

OwnedFont MessageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return OwnedFont(CreateFontIndirectW(&metrics.lfMessageFont));
}

// The class is registered with this procedure; a second host's RegisterClassW fails because the
// name is taken, and the window still gets the registration the first host made.
BoxHost::BoxHost(LogBuffer& buffer) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW type{};
    type.lpfnWndProc = Procedure;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // System-colour brushes are given as the colour index plus one, so index 0 does not read as a
    // null brush.
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    type.lpszClassName = kClass;
    RegisterClassW(&type);  // fails harmlessly for the second host

    // WS_EX_CONTROLPARENT lets IsDialogMessageW tab into the children, and `this` reaches
    // Procedure at WM_NCCREATE.
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kClass, L"Log box", WS_OVERLAPPEDWINDOW, 40, 40, 900, 300, nullptr,
                              nullptr, instance, this);
    font_ = MessageFont();
    // The children are made in tab order: this field, then the box, then the button, and the focus
    // walks them in that order.
    before_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 240, 56, 81, 21,
                              window_, nullptr, instance, nullptr);
    // The callback uses box_, which is assigned only when make_unique returns.
    box_ = std::make_unique<LogBox>(window_, kBoxId, buffer, [this] {
        ++changes_;
        box_->CaretToEnd();
    });
    // The design's place of the log box: 617 x 57 pixels at 96 dpi.
    MoveWindow(box_->Handle(), 240, 104, 617, 57, FALSE);
    after_ = CreateWindowExW(0, L"BUTTON", L"After", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 744, 184, 81,
                             25, window_, nullptr, instance, nullptr);
    for (HWND control : {before_, box_->Handle(), after_}) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    }
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    // The window manager maps and activates the window in its own time.
    for (int attempt = 0; attempt < 100 && GetForegroundWindow() != window_; ++attempt) {
        SetForegroundWindow(window_);
        Settle(std::chrono::milliseconds(50));
    }
    SetFocus(box_->Handle());
    Settle();
}

// Destroying the window first also destroys its child controls; only then is the LogBox object
// released.
BoxHost::~BoxHost() {
    DestroyWindow(window_);
    box_.reset();
}

// Each pass drains the queue. Only after a pass that found nothing does it wait up to `quiet` for
// new input, so with the default it returns after 60 ms with no message.
void BoxHost::Settle(std::chrono::milliseconds quiet) {
    const auto wait = static_cast<DWORD>(quiet.count());
    for (;;) {
        MSG message;
        bool handled = false;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            handled = true;
            // Tab, arrows and Enter that IsDialogMessageW takes for the window are consumed here
            // and never reach TranslateMessage.
            if (IsDialogMessageW(window_, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (!handled && MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT) == WAIT_TIMEOUT) return;
    }
}

std::u16string BoxHost::BoxText() const {
    // One more unit for the terminating null that GetWindowTextW writes. The resize to its
    // returned count drops that null; char16_t and wchar_t are both 16 bits on Windows.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(Box())) + 1, u'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(Box(), reinterpret_cast<wchar_t*>(text.data()), static_cast<int>(text.size()))));
    return text;
}

LRESULT CALLBACK BoxHost::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is the first message that carries the CREATESTRUCT. Until it is handled,
    // GWLP_USERDATA is 0 and host stays null.
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* host = reinterpret_cast<BoxHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Only WM_COMMAND from the box's own handle goes to the box, and only once box_ is set. A
    // false from OnCommand falls through to DefWindowProcW.
    if (message == WM_COMMAND && host && host->box_ && reinterpret_cast<HWND>(lParam) == host->box_->Handle() &&
        host->box_->OnCommand(wParam, lParam)) {
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace vadozoz::ui::win32
