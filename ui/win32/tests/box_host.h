// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/log_buffer.h"
#include "ui/win32/handles.h"
#include "ui/win32/log_box.h"

namespace vadozoz::ui::win32 {

// A small shown window with the log box at its design size between two
// other tab stops, in the system's message font, as the program's window
// holds it: the parent forwards the box's notifications, the keyboard goes
// through IsDialogMessage, and every change of the log moves the caret to
// the end. For the tests and benchmarks of the box.
class BoxHost {
public:
    explicit BoxHost(LogBuffer& buffer);
    ~BoxHost();
    BoxHost(const BoxHost&) = delete;
    BoxHost& operator=(const BoxHost&) = delete;

    HWND Window() const { return window_; }
    HWND Box() const { return box_->Handle(); }
    HWND Before() const { return before_; }
    HWND After() const { return after_; }
    int Changes() const { return changes_; }

    // Handles every message waiting, input included, until none has come
    // for `quiet`.
    void Settle(std::chrono::milliseconds quiet = std::chrono::milliseconds(60));

    // The control's whole text.
    std::u16string BoxText() const;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    HWND before_ = nullptr;
    HWND after_ = nullptr;
    OwnedFont font_;  // goes after the box and the window that use it
    std::unique_ptr<LogBox> box_;
    int changes_ = 0;
};

// The system's message font, as the program's window uses it.
OwnedFont MessageFont();

}  // namespace vadozoz::ui::win32
