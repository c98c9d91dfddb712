// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/log_buffer.h"
#include "ui/log_box_model.h"

namespace vadozoz::ui::win32 {

// The log box: Windows' multi-line edit control, showing the LogBoxModel's
// answers and telling it the user's edits.
//
// The edit is found without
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

    void Show(const LogBoxModel::Show& show);
    void TakeUserEdit();
    void ReplaceInBox(std::size_t from, std::size_t to, const std::u16string& text, bool undoable);

    HWND box_;
    WNDPROC control_ = nullptr;  // the edit control's own window procedure
    LogBoxModel model_;
    // The selection before a keystroke, paste, cut or deletion that the
    // control is handling now.
    struct Selection {
        std::size_t start, end;
    };
    Selection CurrentSelection() const;
    void KeepPairWhole(bool forward);
    std::optional<Selection> typing_;
    char16_t pendingHigh_ = 0;  // the first half of a character typed in two
    bool mirroring_ = false;    // the control is being set from the model
};

}  // namespace vadozoz::ui::win32
