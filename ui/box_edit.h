// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vadozoz::ui {

// One edit of the box in its positions: [at, at + removed) of the old text
// became [at, at + inserted) of the new one.
struct BoxEdit {
    std::size_t at = 0;
    std::size_t removed = 0;
    std::size_t inserted = 0;

    bool operator==(const BoxEdit&) const = default;
};

// The edit that a keystroke, a paste, a cut or a deletion made, told by the
// selection before it, the text's length before and after and the caret
// after it: the selection, or what lay beside the caret, gave way to what
// was typed, and the caret stands after that. None when the figures fit no
// such edit.
std::optional<BoxEdit> TypedEdit(std::size_t selectionStart, std::size_t selectionEnd, std::size_t oldLength,
                                 std::size_t newLength, std::size_t caret);

// The edit a box reports as where it began and how much text now stands
// there, told by the text's length before and after it: what was there
// gave way to that text. A report that counts more than the text holds (Qt
// counts its document's last paragraph end in it) is cut to the text. None
// when the figures fit no such edit.
std::optional<BoxEdit> ReportedEdit(std::size_t at, std::size_t inserted, std::size_t oldLength, std::size_t newLength);

// The edit between two whole texts: what lies between their common start
// and their common end.
BoxEdit DifferenceOf(std::u16string_view before, std::u16string_view after);

}  // namespace vadozoz::ui
