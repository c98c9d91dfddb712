// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace vadozoz::ui {

// Gives every control of the table found in `form` its accessible name and
// makes each label the buddy of the field it names. A field that the design
// shows without a label of its own (day, month, year) gets a hidden one:
// screen readers on Linux name a combo box by the label that points at it,
// and Qt gives them the box's current text as its name.
void NameForScreenReaders(QWidget& form);

}  // namespace vadozoz::ui
