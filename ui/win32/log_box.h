// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "box_edit.h"
#include "core/log_buffer.h"
#include "ui/log_lines.h"

namespace vadozoz::ui::win32 {

// The log box: Windows' multi-line edit control kept one text with the
// LogBuffer. The buffer is the model: a program change (SetText, Append,
// Clear) is mirrored into the control, an append inserted at its end; what
// the user types is fed into the buffer as an edit of the same bytes.
// Either way `onChange` then runs once, synchronously, and not at all when
// the text stayed the same.
//
// The control is never read back where it was not edited, so what it shows
// by a stand-in (box_text.h) stays in the log. The edit is found without
// reading the whole text: the selection before a keystroke, paste, cut or
// deletion, and the length and caret after it, tell which span changed; an
// edit made any other way (undo, an input method, another program) is found
// by comparing the whole text, which is rare and still exact.
class LogBox {
public:
    // Creates the control as a child of `parent` with control id `id`;
    // `onChange` runs after every change of the log, the program's or the
    // user's, once, synchronously.
    LogBox(HWND parent, int id, LogBuffer& buffer, std::function<void()> onChange);
    ~LogBox();
    LogBox(const LogBox&) = delete;
    LogBox& operator=(const LogBox&) = delete;

    HWND Handle() const { return box_; }
    // The parent forwards its WM_COMMAND (and WM_NOTIFY) for this control;
    // true when handled.
    bool OnCommand(WPARAM wParam, LPARAM lParam);
    bool OnNotify(LPARAM lParam);
    void CaretToEnd();

private:
    static LRESULT CALLBACK Procedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
    // The control's own handling of a message, past our filter: for what
    // we ask of it, and for what we let through.
    LRESULT Control(UINT message, WPARAM wParam, LPARAM lParam) const;
    std::size_t Length() const;
    LRESULT Filter(UINT message, WPARAM wParam, LPARAM lParam);
    // Runs `handle` with the selection before it kept as typing_.
    LRESULT Typed(const std::function<LRESULT()>& handle);

    void MirrorIntoBox(const LogChange& change);
    void TakeUserEdit();
    void Take(BoxEdit edit);
    // Widens the edit to whole characters of the old text: neither half of a
    // paragraph end nor of a surrogate pair.
    BoxEdit Widened(BoxEdit edit) const;
    // The log offset of a box position that starts a character.
    std::size_t LogOffsetOf(std::size_t position) const;
    void ReplaceInBox(std::size_t from, std::size_t to, const std::u16string& text);

    HWND box_;
    WNDPROC control_ = nullptr;  // the edit control's own window procedure
    LogBuffer& buffer_;
    std::function<void()> onChange_;
    LogLines lines_;
    // The selection before a keystroke, paste, cut or deletion that the
    // control is handling now.
    struct Selection {
        std::size_t start, end;
    };
    Selection CurrentSelection() const;
    void KeepPairWhole(bool forward);
    std::optional<Selection> typing_;
    char16_t pendingHigh_ = 0;  // the first half of a character typed in two
    bool mirroring_ = false;  // the control is being set from the buffer
    bool editing_ = false;    // the buffer is being set from the control
};

}  // namespace vadozoz::ui::win32
