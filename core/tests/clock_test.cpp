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

const MonthAbbreviations kEnglish{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

TEST(FormatDate, PatternLetters) {
    const ClockReading when{2014, 12, 5, 9, 7};
    const std::pair<const char*, const char*> cases[] = {
        {"dd", "05"},
        {"mm", "12"},
        {"mmm", "Dec"},
        {"yyyy", "2014"},
        {"hh", "09"},
        {"nn", "07"},
        {"hh:nn", "09:07"},
        {"ddmmmyyyy", "05Dec2014"},
        {"ddmmmyyyy_2", "05Dec2014_2"},
        {"d-m/y", "d-m/y"},
        {"", ""},
        {"mmmm", "Decm"},
        {"yyy", "yyy"},
    };
    for (const auto& [pattern, expected] : cases) {
        EXPECT_EQ(FormatDate(pattern, when, kEnglish), expected) << pattern;
    }
}

TEST(FormatDate, FirstOfJanuaryAtMidnight) {
    EXPECT_EQ(FormatDate("dd.mm.yyyy hh:nn mmm", {2020, 1, 1, 0, 0}, kEnglish), "01.01.2020 00:00 Jan");
}

TEST(LocaleMonthAbbreviations, CLocale) { EXPECT_EQ(LocaleMonthAbbreviations(), kEnglish); }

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

// Minutes from the UTC reading to the local one, read around it; the
// minute may turn between the readings.
bool LocalIsUtcPlus(int minutes) {
    const ClockReading utc = UtcNow();
    const ClockReading local = LocalNow();
    const int difference = ((local.hour * 60 + local.minute - utc.hour * 60 - utc.minute) % 1440 + 1440) % 1440;
    const int expected = (minutes % 1440 + 1440) % 1440;
    return difference == expected || difference == (expected + 1) % 1440;
}

#ifndef _WIN32
TEST(Clock, LocalFollowsTheZone) {
    // A zone two hours east of UTC, with no summer time.
    SetTimeZone("XYZ-02");
    const bool twoHoursEast = LocalIsUtcPlus(120);
    SetTimeZone(nullptr);
    EXPECT_TRUE(twoHoursEast);
}
#else
// Windows' own zone, in minutes east of UTC.
int WindowsZoneMinutes() {
    TIME_ZONE_INFORMATION zone{};
    const DWORD which = GetTimeZoneInformation(&zone);
    const LONG extra = which == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias
                       : which == TIME_ZONE_ID_STANDARD ? zone.StandardBias
                                                        : 0;
    return -static_cast<int>(zone.Bias + extra);
}

TEST(Clock, LocalIsWindowsZoneWhateverTzSays) {
    // A TZ left behind by another tool, naming a zone other than Windows' own.
    const int windows = WindowsZoneMinutes();
    SetTimeZone(windows == 120 ? "XYZ+05" : "XYZ-02");
    const bool windowsZone = LocalIsUtcPlus(windows);
    SetTimeZone(nullptr);
    EXPECT_TRUE(windowsZone) << "Windows' zone is UTC" << (windows < 0 ? "" : "+") << windows / 60.0;
}
#endif

}  // namespace
}  // namespace vadozoz
