// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace vadozoz::ui {

// Keeps a key pressed with Alt from typing in the window's text boxes,
// combo boxes and log box: on Linux Qt inserts the letter, so Alt+S in the
// call-sign box logged "DL1XYZS". Keys with AltGr (the third level: "@",
// "€") still type. Shortcuts and keys that type nothing are left alone.
void KeepAltFromTyping(QWidget* window);

}  // namespace vadozoz::ui
