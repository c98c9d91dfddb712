// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/clock.h"

namespace vadozoz::testing {

// The day the export tests run on, a minute before midnight, under English
// month abbreviations: its first export is "log_05Dec2014.adi".
inline const MonthAbbreviations kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
inline const ClockReading kDay{2014, 12, 5, 23, 59};

}  // namespace vadozoz::testing
