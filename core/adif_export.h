// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "clock.h"
#include "log_location.h"
#include "message.h"
#include "temp_log.h"

namespace vadozoz {

inline constexpr std::string_view kNoTempLogMessage = "Nessun log temporaneo da elaborate";

// The name of a day's export number `index` (1 = the first):
// "log_05Dec2014.adi", then "log_05Dec2014_2.adi" and so on.
std::string ExportName(const ClockReading& day, const MonthAbbreviations& months, int index);

// Which of the day's names the next export takes: one past the highest of
// the first three that exists as an ordinary file, else the first.
int NextExportIndex(const LogPlace& place, const ClockReading& day, const MonthAbbreviations& months);

enum class ExportStatus { SaveFailed, NoTempLog, Exported, Failed };

struct ExportOutcome {
    ExportStatus status;
    Message message;
    std::filesystem::path file;  // Exported: the new file
    std::string notice;          // from the save at its start (SaveOutcome)
};

// The record an export of a copied log.ziz keeps in the folder from before
// the copy until log.ziz is gone: the export's name and its bytes' hash.
inline constexpr std::string_view kExportRecordName = ".vadozoz-export";

// Saves the log text and moves the temporary log to the day's next free
// name (copies it, where log.ziz is a link or has a second name, and deletes
// the name log.ziz). Never overwrites a file. When it ends, one of two holds:
// - Exported: the records are in `file` alone and log.ziz is gone. The caller
//   shows the message and empties the log, also when the message is a
//   warning (a step after the point of no return failed: the export stands).
// - any other status: nothing new exists and log.ziz is as the save left it;
//   but for a copy that could be taken back no more than log.ziz could be
//   deleted, which the message names.
// A crash midway leaves either of the two as well, once the next start has
// run FinishInterruptedExport. `stored` is the save's (SaveTempLog); after
// an export there is no log.ziz.
ExportOutcome ExportAdif(const LogPlace& place, std::string_view logText, const ClockReading& today,
                         const MonthAbbreviations& months, StoredLog* stored = nullptr);

// At start, with the folder held: finishes an export of a copied log.ziz
// that a crash cut short. Where the record's export holds the recorded
// bytes and log.ziz still holds the same, log.ziz is deleted, as the export
// would have; otherwise both stay. The record goes in either case.
void FinishInterruptedExport(const LogPlace& place);

}  // namespace vadozoz
