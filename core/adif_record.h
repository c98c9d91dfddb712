// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "qso_entry.h"

namespace vadozoz {

inline constexpr std::string_view kCallSignRefusal = "Inserire un nominativo valido";
inline constexpr std::string_view kTimeRefusal = "Inserire l'UTC nel formato hh:mm";
inline constexpr std::string_view kDateRefusal = "Inserire una data valida";
inline constexpr std::string_view kAsciiRefusal = "Inserire banda, modo e RST con soli caratteri ASCII, senza < e >";

// Either a record line (ending in CR LF) or the text of the refusal.
struct RecordOutcome {
    std::string line;
    std::string_view refusal;

    bool accepted() const { return refusal.empty(); }
};

// Turns one contact into an ADIF record line, or refuses it. The checks run
// in a fixed order (call sign, time, date, band/mode/RST) and the first
// refusal wins. No side effects.
RecordOutcome BuildAdifRecord(const QsoEntry& entry);

}  // namespace vadozoz
