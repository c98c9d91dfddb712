// SPDX-License-Identifier: GPL-3.0-or-later
#include "box_edit.h"

#include <algorithm>

namespace vadozoz::ui {

// Example: selection [2, 5), old length 10, new length 8, caret 4. Then inserted = 2 and removed =
// 10 + 2 - 8 = 4; the checks 2 + 4 >= 5 and 2 + 4 <= 10 hold, so the result is {2, 4, 2}.
std::optional<BoxEdit> TypedEdit(std::size_t selectionStart, std::size_t selectionEnd, std::size_t oldLength,
                                 std::size_t newLength, std::size_t caret) {
    if (selectionStart > selectionEnd || selectionEnd > oldLength || caret > newLength) return std::nullopt;
    // A caret before the selection is allowed only for an empty selection whose length loss
    // matches: caret 4, selection at 5, length 10 becoming 9 gives {4, 1, 0}.
    if (caret < selectionStart) {
        // Backspace: what lay between the caret and the selection's start is gone.
        if (selectionStart != selectionEnd || oldLength - newLength != selectionStart - caret) return std::nullopt;
        return BoxEdit{caret, selectionStart - caret, 0};
    }
    const std::size_t inserted = caret - selectionStart;
    if (oldLength + inserted < newLength) return std::nullopt;
    const std::size_t removed = oldLength + inserted - newLength;
    if (selectionStart + removed < selectionEnd || selectionStart + removed > oldLength) return std::nullopt;
    return BoxEdit{selectionStart, removed, inserted};
}

std::optional<BoxEdit> ReportedEdit(std::size_t at, std::size_t inserted, std::size_t oldLength,
                                    std::size_t newLength) {
    // The length after at is clipped: at 3, inserted 5, old length 10 and new length 12 gives
    // min(5, 9) = 5 and removed 3, so the result is {3, 3, 5}.
    if (at > oldLength || at > newLength) return std::nullopt;
    inserted = std::min(inserted, newLength - at);
    if (oldLength + inserted < newLength || oldLength + inserted - newLength > oldLength - at) return std::nullopt;
    return BoxEdit{at, oldLength + inserted - newLength, inserted};
}

BoxEdit DifferenceOf(std::u16string_view before, std::u16string_view after) {
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t head = 0;
    while (head < shorter && before[head] == after[head]) ++head;
    std::size_t tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
    return {head, before.size() - head - tail, after.size() - head - tail};
}

}  // namespace vadozoz::ui
