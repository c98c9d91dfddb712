// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace vadozoz {
namespace {

const MonthAbbreviations kEnglish{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

TEST(FormatDate, PatternLetters) {
    const ClockReading when{2014, 12, 5, 9, 7};
    const std::pair<const char*, const char*> cases[] = {
        {"dd", "05"},         {"mm", "12"},       {"mmm", "Dec"},
        {"yyyy", "2014"},     {"hh", "09"},       {"nn", "07"},
        {"hh:nn", "09:07"},   {"ddmmmyyyy", "05Dec2014"},
        {"ddmmmyyyy_2", "05Dec2014_2"},           {"d-m/y", "d-m/y"},
        {"", ""},             {"mmmm", "Decm"},   {"yyy", "yyy"},
    };
    for (const auto& [pattern, expected] : cases) {
        EXPECT_EQ(FormatDate(pattern, when, kEnglish), expected) << pattern;
    }
}

TEST(FormatDate, FirstOfJanuaryAtMidnight) {
    EXPECT_EQ(FormatDate("dd.mm.yyyy hh:nn mmm", {2020, 1, 1, 0, 0}, kEnglish),
              "01.01.2020 00:00 Jan");
}

TEST(LocaleMonthAbbreviations, CLocale) {
    EXPECT_EQ(LocaleMonthAbbreviations(), kEnglish);
}

// The C library's time zone, by TZ; nullptr for the system's own.
void SetTimeZone(const char* zone) {
#ifdef _WIN32
    _putenv_s("TZ", zone ? zone : "");
    _tzset();
#else
    zone ? setenv("TZ", zone, 1) : unsetenv("TZ");
    tzset();
#endif
}

// Minutes from `from` to `to` on the clock face, the day aside.
int MinutesBetween(const ClockReading& from, const ClockReading& to) {
    return ((to.hour * 60 + to.minute - from.hour * 60 - from.minute) % 1440 + 1440) % 1440;
}

#ifdef _WIN32
// Windows' own time zone, never the C runtime's reading of TZ: a TZ in a
// form the runtime misreads (a Unix zone name reads as UTC there) or one
// that is merely left over changes nothing.
TEST(Clock, WindowsOwnTimeZoneNotTheVariable) {
    SYSTEMTIME before;
    ::GetLocalTime(&before);
    SetTimeZone("XYZ-02");
    const ClockReading local = LocalNow();
    SetTimeZone(nullptr);
    const ClockReading windows{before.wYear, before.wMonth, before.wDay, before.wHour, before.wMinute};
    // Allow the minute to turn between the two readings.
    EXPECT_LE(MinutesBetween(windows, local), 1);
}
#else
TEST(Clock, UtcIsNotTheLocalTime) {
    // A zone two hours east of UTC, with no summer time.
    SetTimeZone("XYZ-02");
    const ClockReading utc = UtcNow();
    const ClockReading local = LocalNow();
    SetTimeZone(nullptr);
    // Allow the minute to turn between the two readings.
    const int difference = MinutesBetween(utc, local);
    EXPECT_TRUE(difference == 120 || difference == 121) << difference;
}
#endif

}  // namespace
}  // namespace vadozoz
