// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <functional>

#include "core/log_buffer.h"

namespace vadozoz::ui::win32 {

// The log box: a multi-line control kept in step with the LogBuffer.
class LogBox {
public:
    // Creates the control as a child of `parent` with control id `id`;
    // `onChange` runs after every change of the log, the program's or the
    // user's, once, synchronously.
    LogBox(HWND parent, int id, LogBuffer& buffer, std::function<void()> onChange);
    LogBox(const LogBox&) = delete;
    LogBox& operator=(const LogBox&) = delete;

    HWND Handle() const { return box_; }
    // The parent forwards its WM_COMMAND (and WM_NOTIFY) for this control;
    // true when handled.
    bool OnCommand(WPARAM wParam, LPARAM lParam);
    bool OnNotify(LPARAM lParam);
    void CaretToEnd();

private:
    HWND box_;
    LogBuffer& buffer_;
    std::function<void()> onChange_;
    bool mirroring_ = false;
};

}  // namespace vadozoz::ui::win32
