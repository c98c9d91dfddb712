// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock.h"

#include <ctime>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace vadozoz {
namespace {

void AppendTwoDigits(std::string& out, int value) {
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

}  // namespace

#ifdef _WIN32
// Windows' own clock and time zone, as set in its settings. The C runtime
// would read a TZ variable instead, in a form of its own: a Unix-style zone
// name there (set by a Unix shell or a tool) reads as UTC.
ClockReading LocalNow() {
    SYSTEMTIME t;
    ::GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute};
}

ClockReading UtcNow() {
    SYSTEMTIME t;
    ::GetSystemTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute};
}
#else
namespace {

ClockReading FromTm(const std::tm& t) {
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min};
}

}  // namespace

ClockReading LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return FromTm(t);
}

ClockReading UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    return FromTm(t);
}
#endif

MonthAbbreviations LocaleMonthAbbreviations() {
    MonthAbbreviations names;
    for (int m = 0; m < 12; ++m) {
        std::tm t{};
        t.tm_mon = m;
        t.tm_mday = 1;
        t.tm_year = 100;
        char buffer[64];
        const std::size_t n = std::strftime(buffer, sizeof buffer, "%b", &t);
        names[static_cast<std::size_t>(m)].assign(buffer, n);
    }
    return names;
}

std::string FormatDate(std::string_view pattern, const ClockReading& when,
                       const MonthAbbreviations& abbreviations) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const auto rest = pattern.substr(i);
        if (rest.starts_with("yyyy")) {
            const std::string year = std::to_string(when.year);
            if (year.size() < 4) out.append(4 - year.size(), '0');
            out += year;
            i += 4;
        } else if (rest.starts_with("mmm")) {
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
