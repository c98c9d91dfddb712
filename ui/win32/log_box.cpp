// SPDX-License-Identifier: GPL-3.0-or-later
// A plain multi-line EDIT control that mirrors the whole log on every change.
#include "log_box.h"

#include <commctrl.h>

#include "wide.h"

namespace vadozoz::ui::win32 {
namespace {

// Tab leaves the box, as in a dialog; Enter stays in it.
LRESULT CALLBACK TabLeaves(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    LRESULT result = DefSubclassProc(box, message, wParam, lParam);
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    if (message == WM_GETDLGCODE && key && key->message == WM_KEYDOWN && key->wParam == VK_TAB) {
        result &= ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
    }
    return result;
}

}  // namespace

LogBox::LogBox(HWND parent, int id, LogBuffer& buffer, std::function<void()> onChange)
    : box_(CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, 0, 0, 0, 0,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr)),
      buffer_(buffer),
      onChange_(std::move(onChange)) {
    SendMessageW(box_, EM_SETLIMITTEXT, 0, 0);
    SetWindowSubclass(box_, TabLeaves, 1, 0);
    buffer_.SetListener([this](const LogChange&) {
        if (!mirroring_) {
            mirroring_ = true;
            SetWindowTextW(box_, Wide(buffer_.GetText()).c_str());
            mirroring_ = false;
        }
        onChange_();
    });
}

bool LogBox::OnCommand(WPARAM wParam, LPARAM) {
    if (HIWORD(wParam) != EN_CHANGE) return false;
    if (mirroring_) return true;
    mirroring_ = true;
    buffer_.SetText(Utf8(WindowText(box_)));
    mirroring_ = false;
    return true;
}

bool LogBox::OnNotify(LPARAM) { return false; }

void LogBox::CaretToEnd() {
    const int length = GetWindowTextLengthW(box_);
    SendMessageW(box_, EM_SETSEL, length, length);
    SendMessageW(box_, EM_SCROLLCARET, 0, 0);
}

}  // namespace vadozoz::ui::win32
