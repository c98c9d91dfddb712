// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include "handles.h"

namespace vadozoz::ui::win32 {

// The photograph of the program's resources as a bitmap for the screen,
// `scale` times its own size (1 at 96 dots per inch), decoded by Windows'
// own imaging component. Null when it cannot be decoded.
OwnedBitmap LoadPhotograph(HINSTANCE instance, int resource, double scale);

// Draws the owner-drawn picture control: the photograph at its own size
// from the inner corner, cut at the edges, on the dialog's face.
void DrawPhotograph(const DRAWITEMSTRUCT& item, HBITMAP photograph);

}  // namespace vadozoz::ui::win32
