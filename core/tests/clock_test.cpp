// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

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

TEST(Clock, UtcIsNotTheLocalTime) {
    // A zone two hours east of UTC, with no summer time.
#ifdef _WIN32
    // Windows' own zone, which a process cannot change for itself: the test
    // core_tests_east_of_utc runs this under Wine with TZ set for it.
    if (!std::getenv("VADOZOZ_EAST_OF_UTC")) GTEST_SKIP() << "run by core_tests_east_of_utc, two hours east of UTC";
    // The C runtime's TZ must play no part: one it would read as UTC.
    SetTimeZone("UTC");
#else
    SetTimeZone("XYZ-02");
#endif
    const ClockReading utc = UtcNow();
    const ClockReading local = LocalNow();
    SetTimeZone(nullptr);
    const int utcMinutes = utc.hour * 60 + utc.minute;
    const int localMinutes = local.hour * 60 + local.minute;
    // Allow the minute to turn between the two readings.
    const int difference = ((localMinutes - utcMinutes) % 1440 + 1440) % 1440;
    EXPECT_TRUE(difference == 120 || difference == 121) << difference;
}

}  // namespace
}  // namespace vadozoz
