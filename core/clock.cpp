// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock.h"

#include <ctime>

namespace vadozoz {
namespace {

// Keeps only the last two digits, zero-padded: 5 gives "05", 2014 gives "14".
void AppendTwoDigits(std::string& out, int value) {
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

}  // namespace

MonthAbbreviations LocaleMonthAbbreviations() {
    MonthAbbreviations names;
    for (int m = 0; m < 12; ++m) {
        std::tm t{};
        t.tm_mon = m;
        t.tm_mday = 1;
        // tm_year counts from 1900, so this is the year 2000, and strftime sees a full date for
        // each month.
        t.tm_year = 100;
        char buffer[64];
        const std::size_t n = std::strftime(buffer, sizeof buffer, "%b", &t);
        // n leaves out the terminating null; strftime returns 0 when the name does not fit, which
        // leaves that month's name empty.
        names[static_cast<std::size_t>(m)].assign(buffer, n);
    }
    return names;
}

std::string FormatDate(std::string_view pattern, const ClockReading& when, const MonthAbbreviations& abbreviations) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const auto rest = pattern.substr(i);
        if (rest.starts_with("yyyy")) {
            const std::string year = std::to_string(when.year);
            // Short years are padded to four digits: year 5 gives "0005"; longer years stay whole.
            if (year.size() < 4) out.append(4 - year.size(), '0');
            out += year;
            i += 4;
        } else if (rest.starts_with("mmm")) {
            // at() throws std::out_of_range when month lies outside 1..12.
            out += abbreviations.at(static_cast<std::size_t>(when.month - 1));
            i += 3;
        } else if (rest.starts_with("mm")) {
            AppendTwoDigits(out, when.month);
            i += 2;
        } else if (rest.starts_with("dd")) {
            AppendTwoDigits(out, when.day);
            i += 2;
        } else if (rest.starts_with("hh")) {
            AppendTwoDigits(out, when.hour);
            i += 2;
        } else if (rest.starts_with("nn")) {
            AppendTwoDigits(out, when.minute);
            i += 2;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

}  // namespace vadozoz
