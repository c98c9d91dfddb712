// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/adif_record.h"

#include <gtest/gtest.h>

#include "core/month_names.h"

namespace vadozoz {
namespace {

// The base entry, fields in order call sign, day, month name, year, time, band, mode and RST sent;
// the refusal cases below change one or a few fields of it.
QsoEntry Worked() { return {"QX1ABC", "5", "Marzo", "2015", "9:05", "20m", "SSB", "59"}; }

// Traced: day "5" becomes "05" and Marzo gives month 03, so the date is 20150305; time "9:05"
// becomes "0905"; each tag carries its value's length in bytes, and the record ends in
// "<EOR>\r\n".
TEST(BuildAdifRecord, WorkedExample) {
    const auto outcome = BuildAdifRecord(Worked());
    ASSERT_TRUE(outcome.accepted()) << outcome.refusal;
    EXPECT_EQ(outcome.line,
              "<CALL:6>QX1ABC<QSO_DATE:8:D>20150305<TIME_ON:4>0905<BAND:3>20m<MODE:3>SSB"
              "<RST_SENT:2>59<EOR>\r\n");
}

// The what field only labels a case for the reader; test names come from the index, as "case0".
struct Accepted {
    const char* what;
    QsoEntry entry;
    const char* expected;
};

class BuildAccepted : public ::testing::TestWithParam<Accepted> {};

// Expected records are listed without the final "\r\n", which the test appends.
TEST_P(BuildAccepted, WritesTheRecord) {
    const auto outcome = BuildAdifRecord(GetParam().entry);
    ASSERT_TRUE(outcome.accepted()) << outcome.refusal;
    EXPECT_EQ(outcome.line, std::string(GetParam().expected) + "\r\n");
}

// These cases fix some edges: empty band, mode and RST give zero-length fields, the space inside
// "5 9" is kept and counted, values such as "[x]" pass because only printable ASCII is required,
// and the years 1930 and 2400 are accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildAccepted,
    ::testing::Values(
        Accepted{"two-digit day, four-digit time",
                 {"K1A", "05", "Dicembre", "2024", "12:34", "70cm", "RTTY", "599"},
                 "<CALL:3>K1A<QSO_DATE:8:D>20241205<TIME_ON:4>1234<BAND:4>70cm<MODE:4>RTTY<RST_SENT:3>599<EOR>"},
        Accepted{"empty band, mode and RST",
                 {"IK2/QX1AB", "31", "Gennaio", "1930", "0:00", "", "", ""},
                 "<CALL:9>IK2/QX1AB<QSO_DATE:8:D>19300131<TIME_ON:4>0000<BAND:0><MODE:0><RST_SENT:0><EOR>"},
        Accepted{"leap day, last minute",
                 {"QX1ABC", "29", "Febbraio", "2024", "23:59", "2m", "FM", "5 9"},
                 "<CALL:6>QX1ABC<QSO_DATE:8:D>20240229<TIME_ON:4>2359<BAND:2>2m<MODE:2>FM<RST_SENT:3>5 9<EOR>"},
        Accepted{"values outside the lists, printable ASCII",
                 {"9A1AA", "1", "Luglio", "2400", "07:30", "[x]", "FT8", "-12"},
                 "<CALL:5>9A1AA<QSO_DATE:8:D>24000701<TIME_ON:4>0730<BAND:3>[x]<MODE:3>FT8<RST_SENT:3>-12<EOR>"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// An entry paired with the single refusal message it must produce.
struct Refused {
    QsoEntry entry;
    std::string_view message;
};

class BuildRefused : public ::testing::TestWithParam<Refused> {};

// A refused entry yields an empty line and only the message of the first rule it breaks, checked
// in the order call sign, time, date, then the characters of band, mode and RST.
TEST_P(BuildRefused, GivesTheFirstFailingRulesMessage) {
    const auto outcome = BuildAdifRecord(GetParam().entry);
    EXPECT_FALSE(outcome.accepted());
    EXPECT_EQ(outcome.refusal, GetParam().message);
    EXPECT_TRUE(outcome.line.empty());
}

// Copies the worked entry and replaces the field the member pointer names, so each case differs
// from a valid entry in just that field.
QsoEntry With(std::string QsoEntry::*field, std::string value) {
    QsoEntry e = Worked();
    e.*field = std::move(value);
    return e;
}

QsoEntry Call(std::string v) { return With(&QsoEntry::callSign, std::move(v)); }
QsoEntry Time(std::string v) { return With(&QsoEntry::time, std::move(v)); }
QsoEntry Day(std::string v) { return With(&QsoEntry::day, std::move(v)); }
QsoEntry Month(std::string v) { return With(&QsoEntry::monthName, std::move(v)); }
QsoEntry Year(std::string v) { return With(&QsoEntry::year, std::move(v)); }

// Sets day, month and year together, for dates whose fault lies only in the combination, such as
// 29 Febbraio 2023.
QsoEntry Date(std::string d, std::string m, std::string y) {
    QsoEntry e = Worked();
    e.day = std::move(d);
    e.monthName = std::move(m);
    e.year = std::move(y);
    return e;
}

// Refused here: empty, a single letter, a trailing space, tag characters, lower case, a non-ASCII
// letter and a hyphen.
INSTANTIATE_TEST_SUITE_P(CallSign, BuildRefused,
                         ::testing::Values(Refused{Call(""), kCallSignRefusal}, Refused{Call("Q"), kCallSignRefusal},
                                           Refused{Call("QX1ABC "), kCallSignRefusal},
                                           Refused{Call("QX<EOR>"), kCallSignRefusal},
                                           Refused{Call("qx1abc"), kCallSignRefusal},
                                           Refused{Call("QX1ÄB"), kCallSignRefusal},
                                           Refused{Call("QX-1"), kCallSignRefusal},
                                           // The call sign is checked first, whatever else is wrong.
                                           Refused{{"Q", "", "", "", "1234", "é", "", ""}, kCallSignRefusal}));

// A call sign: at least one letter and one digit, no empty part beside a slash.
TEST(BuildAdifRecord, CallSignRule) {
    // The cases also show that a digit may lead, as in 4U1UN, that a part without a digit is
    // allowed beside one with it, as in DL1ABC/MM, and that ABC/DEF and 123/4 are refused for
    // lacking a digit or a letter.
    const struct {
        const char* call;
        bool accepted;
    } cases[] = {
        {"EA/DL1ABC/P", true}, {"4U1UN", true},  {"K1A", true},       {"QX1ABC", true},   {"IK2/QX1AB", true},
        {"9A1AA", true},       {"2E0ABC", true}, {"DL1ABC/MM", true}, {"//", false},      {"Q/", false},
        {"/A1", false},        {"A1/", false},   {"DL1//P", false},   {"QX", false},      {"12", false},
        {"/", false},          {"Q", false},     {"1", false},        {"DL1ABC/", false}, {"ABC/DEF", false},
        {"123/4", false},
    };
    // Accepted cases check only accepted(); refused ones must also carry the call sign message.
    for (const auto& c : cases) {
        const auto outcome = BuildAdifRecord(Call(c.call));
        EXPECT_EQ(outcome.accepted(), c.accepted) << c.call;
        if (!c.accepted) {
            EXPECT_EQ(outcome.refusal, kCallSignRefusal) << c.call;
        }
    }
}

// The cases bound the time: one or two hour digits, exactly two minute digits, hours up to 23,
// minutes up to 59, one colon and nothing else, so "9:5", "24:00", "12:60", "1234" and " 9:05" are
// all refused.
INSTANTIATE_TEST_SUITE_P(Time, BuildRefused,
                         ::testing::Values(Refused{Time("12:34:56"), kTimeRefusal}, Refused{Time("9:5"), kTimeRefusal},
                                           Refused{Time("12:3"), kTimeRefusal}, Refused{Time("1::5"), kTimeRefusal},
                                           Refused{Time("ab:cd"), kTimeRefusal}, Refused{Time("24:00"), kTimeRefusal},
                                           Refused{Time("12:60"), kTimeRefusal}, Refused{Time("1234"), kTimeRefusal},
                                           Refused{Time(""), kTimeRefusal}, Refused{Time(":"), kTimeRefusal},
                                           Refused{Time("12.34"), kTimeRefusal}, Refused{Time(" 9:05"), kTimeRefusal},
                                           Refused{Time("123:45"), kTimeRefusal},
                                           // Time before date: a bad date does not hide a bad time.
                                           Refused{{"QX1ABC", "", "", "", "25:00", "", "", ""}, kTimeRefusal}));

// The cases bound the date: leap years follow the century rule, so 29 Febbraio 1900 fails while
// 2024 passes; 31 Dicembre 1929 fails, so 1930 is the earliest accepted year; the day takes one or
// two digits but not 0 or 00; the month must match a full name in exact case; the year needs
// exactly four digits.
INSTANTIATE_TEST_SUITE_P(
    Date, BuildRefused,
    ::testing::Values(
        Refused{Date("29", "Febbraio", "2023"), kDateRefusal}, Refused{Date("31", "Aprile", "2024"), kDateRefusal},
        Refused{Date("29", "Febbraio", "1900"), kDateRefusal}, Refused{Date("31", "Dicembre", "1929"), kDateRefusal},
        Refused{Day(""), kDateRefusal}, Refused{Day("0"), kDateRefusal}, Refused{Day("00"), kDateRefusal},
        Refused{Day("123"), kDateRefusal}, Refused{Day("5 "), kDateRefusal}, Refused{Day("x"), kDateRefusal},
        Refused{Month("marzo"), kDateRefusal}, Refused{Month("MARZO"), kDateRefusal},
        Refused{Month("Mar"), kDateRefusal}, Refused{Month("Marzo "), kDateRefusal}, Refused{Year("15"), kDateRefusal},
        Refused{Year("20150"), kDateRefusal}, Refused{Year("20a5"), kDateRefusal},
        // The date before band, mode and RST.
        Refused{{"QX1ABC", "32", "Marzo", "2015", "9:05", "é", "", ""}, kDateRefusal}));

// Band, mode and RST must be printable ASCII without angle brackets: tab, CR and LF, DEL, a degree
// sign and NUL are refused; the NUL case builds its string with an explicit length of 3, since a
// plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(Ascii, BuildRefused,
                         ::testing::Values(Refused{With(&QsoEntry::band, "20m\t"), kAsciiRefusal},
                                           Refused{With(&QsoEntry::mode, "SSB\r\n"), kAsciiRefusal},
                                           Refused{With(&QsoEntry::rstSent, "5\x7f"), kAsciiRefusal},
                                           Refused{With(&QsoEntry::rstSent, "59°"), kAsciiRefusal},
                                           Refused{With(&QsoEntry::band, std::string("2\0m", 3)), kAsciiRefusal},
                                           // A tag inside a value would read as a second record.
                                           Refused{With(&QsoEntry::band, "20m<EOR><CALL:4>FAKE"), kAsciiRefusal},
                                           Refused{With(&QsoEntry::mode, "<"), kAsciiRefusal},
                                           Refused{With(&QsoEntry::rstSent, "59>"), kAsciiRefusal}));

// Tries every day from 1 to 31 in every month, expecting acceptance exactly up to the month's
// length, with February gaining a day in 2024; kMonthNames must list the months from January for
// the index to match the lengths.
TEST(BuildAdifRecord, DatesAcceptedAcrossTheCalendar) {
    // Every day of a leap and a common year, against the month lengths.
    const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (const auto& [year, leap] : {std::pair{"2024", true}, std::pair{"2023", false}}) {
        for (int m = 0; m < 12; ++m) {
            const int last = days[m] + (leap && m == 1 ? 1 : 0);
            for (int d = 1; d <= 31; ++d) {
                QsoEntry e = Date(std::to_string(d), std::string(kMonthNames[static_cast<std::size_t>(m)].name), year);
                EXPECT_EQ(BuildAdifRecord(e).accepted(), d <= last) << year << " " << m + 1 << " " << d;
            }
        }
    }
}

}  // namespace
}  // namespace vadozoz
