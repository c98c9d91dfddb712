// SPDX-License-Identifier: GPL-3.0-or-later
#include "month_names.h"

namespace vadozoz {

// Index i holds month i+1, so "Marzo" at index 2 gives 3.
int MonthOfName(std::string_view name) {
    for (std::size_t i = 0; i < kMonthNames.size(); ++i) {
        if (kMonthNames[i].name == name) return static_cast<int>(i) + 1;
    }
    return 0;
}

// at throws std::out_of_range outside 1..12; month 0 wraps to a huge index.
std::string_view NameOfMonth(int month) { return kMonthNames.at(static_cast<std::size_t>(month - 1)).name; }

}  // namespace vadozoz
