// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace vadozoz::ui::win32 {

// The text of a multi-line edit control as it holds it, read in place
// (EM_GETHANDLE) so that a span costs its own length, not the whole text's.
// Lives while nothing changes the control. Where the control gives no
// handle, the whole text is copied once instead.
class BoxTextView {
public:
    // `control` is the control's own window procedure.
    BoxTextView(HWND box, WNDPROC control);
    ~BoxTextView();
    BoxTextView(const BoxTextView&) = delete;
    BoxTextView& operator=(const BoxTextView&) = delete;

    std::u16string_view Text() const { return text_; }

private:
    HLOCAL handle_ = nullptr;
    std::u16string copy_;
    std::u16string_view text_;
};

}  // namespace vadozoz::ui::win32
