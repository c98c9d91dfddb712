// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <array>

#include "ui/control_table.h"

namespace vadozoz::ui::win32 {

// The window's controls, in the order of the control table.
using Controls = std::array<HWND, kControls.size()>;

// The twips of the table at `dpi` times `scale` (below 1 where the window
// shrinks to a small screen, its font with it), times the smallest factor at
// which every text the controls show fits in their font, measured with
// Windows' own metrics of each control. Gives the pixels per twip it chose.
double FitToFont(const Controls& controls, UINT dpi, double scale = 1.0);

// Puts each control at its place, the entry row at Frame1's place plus its
// own, and gives each combo box's field the row's height.
void PlaceControls(const Controls& controls, double pixelsPerTwip);

}  // namespace vadozoz::ui::win32
