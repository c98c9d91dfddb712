// SPDX-License-Identifier: GPL-3.0-or-later
#include "box_text_view.h"

namespace vadozoz::ui::win32 {

// Both messages go straight to the control's procedure, past any subclass. A locked handle gives
// the text in place for the reported length. Otherwise GetWindowTextW fills a buffer with room for
// the terminating null, then shrinks it to what was written.
BoxTextView::BoxTextView(HWND box, WNDPROC control) {
    const auto length = static_cast<std::size_t>(CallWindowProcW(control, box, WM_GETTEXTLENGTH, 0, 0));
    handle_ = reinterpret_cast<HLOCAL>(CallWindowProcW(control, box, EM_GETHANDLE, 0, 0));
    if (const void* text = handle_ ? LocalLock(handle_) : nullptr) {
        text_ = std::u16string_view(static_cast<const char16_t*>(text), length);
        return;
    }
    // Cleared so that the destructor never unlocks memory that was not locked.
    handle_ = nullptr;
    copy_.resize(length + 1);
    copy_.resize(static_cast<std::size_t>(
        GetWindowTextW(box, reinterpret_cast<wchar_t*>(copy_.data()), static_cast<int>(length + 1))));
    text_ = copy_;
}

// Unlocking lets the control move or grow its text buffer again.
BoxTextView::~BoxTextView() {
    if (handle_) LocalUnlock(handle_);
}

}  // namespace vadozoz::ui::win32
