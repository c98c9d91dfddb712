// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

namespace vadozoz::ui::win32 {

// The photograph of the program's resources as a bitmap for the screen,
// `scale` times its own size (1 at 96 dots per inch), decoded by Windows'
// own imaging component. Null when it cannot be decoded. The caller deletes it.
HBITMAP LoadPhotograph(HINSTANCE instance, int resource, double scale);

}  // namespace vadozoz::ui::win32
