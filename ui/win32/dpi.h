// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

namespace vadozoz::ui::win32 {

// Per-monitor DPI where Windows has it (10 and later), the system's DPI on
// Windows 7 and 8: the functions are looked up, not imported, so that the
// program starts on each.
UINT DpiOf(HWND window);
int MetricAt(int index, UINT dpi);
// The system's message font at `dpi`, as the desktop's settings give it.
LOGFONTW MessageFontAt(UINT dpi);
// The window rectangle for a client area of `client`.
SIZE WindowSizeFor(SIZE client, DWORD style, DWORD exStyle, UINT dpi);

}  // namespace vadozoz::ui::win32
