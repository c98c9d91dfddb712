// SPDX-License-Identifier: GPL-3.0-or-later
#include "control_table.h"

#include <algorithm>
#include <string>

#include "core/month_names.h"

namespace vadozoz::ui {
namespace {

// The entry at index i is day i + 1, so "31" is the last of the 31.
constexpr std::array<std::string_view, 31> kDays{"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11",
                                                 "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22",
                                                 "23", "24", "25", "26", "27", "28", "29", "30", "31"};

// Built at compile time from the names of kMonthNames' first twelve entries, in order, so the
// month list and the month table cannot differ.
constexpr auto kMonths = [] {
    std::array<std::string_view, 12> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kMonthNames[i].name;
    return names;
}();

constexpr std::array<std::string_view, 7> kYears{"2014", "2015", "2016", "2017", "2018", "2019", "2020"};

constexpr std::array<std::string_view, 14> kBands{"23cm", "70cm", "2m",  "4m",  "6m",  "10m", "12m",
                                                  "15m",  "17m",  "20m", "30m", "40m", "80m", "160m"};

constexpr std::array<std::string_view, 5> kModes{"SSB", "RTTY", "FM", "AM", "CW"};

// Each span views a constexpr array of static storage, so EntryLists can hand the spans out
// freely.
constexpr std::array<ListSpec, 5> kLists{{
    {ControlId::Combo1, kDays},
    {ControlId::Combo2, kMonths},
    {ControlId::Combo3, kYears},
    {ControlId::Combo4, kBands},
    {ControlId::Combo5, kModes},
}};

}  // namespace

std::span<const ListSpec> EntryLists() { return kLists; }

// A linear scan for the row whose buddy is the field. Only Text1, Text2, Combo4, Combo5 and Text3
// are named by a label, so LabelOf(ControlId::Combo1) gives nullptr.
const ControlSpec* LabelOf(ControlId field) {
    const auto label =
        std::find_if(kControls.begin(), kControls.end(), [&](const ControlSpec& row) { return row.buddy == field; });
    // The pointer is into the static table, so it stays valid for the whole run.
    return label == kControls.end() ? nullptr : &*label;
}

}  // namespace vadozoz::ui
