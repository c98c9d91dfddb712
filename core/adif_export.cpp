// SPDX-License-Identifier: GPL-3.0-or-later
#include "adif_export.h"

#include "file_io.h"
#include "temp_log.h"

namespace vadozoz {
namespace {

namespace fs = std::filesystem;

// A day never sees anywhere near this many exports; it only bounds the search.
constexpr int kMaxExportsPerDay = 10000;

}  // namespace

std::string ExportName(const ClockReading& day, const MonthAbbreviations& months, int index) {
    std::string name = "log_";
    name += FormatDate("ddmmmyyyy", day, months);
    if (index > 1) name.append("_").append(std::to_string(index));
    return name.append(".adi");
}

int NextExportIndex(const fs::path& folder, const ClockReading& day,
                    const MonthAbbreviations& months) {
    for (int index = 3; index >= 1; --index) {
        if (fileio::IsOrdinaryFile(folder / ExportName(day, months, index))) return index + 1;
    }
    return 1;
}

ExportOutcome ExportAdif(const LogLocation& location, std::string_view logText,
                         const ClockReading& today, const MonthAbbreviations& months) {
    if (auto saved = SaveTempLog(location, logText); saved.status == SaveStatus::Failed) {
        return {ExportStatus::SaveFailed, std::move(saved.message), {}};
    }
    const fs::path tempLog = location.TempLog();
    if (!fileio::IsOrdinaryFile(tempLog)) {
        return {ExportStatus::NoTempLog, {MessageKind::Information, std::string(NoTempLogMessage)}, {}};
    }

    // log.ziz simply takes its new name, in one step. A link, or a file that
    // has a second name elsewhere, is copied instead: an export is always an
    // ordinary file of this folder alone.
    const bool moved = fileio::IsOrdinaryFileWithOneName(tempLog);
    // The rules' name can be taken (a fifth export of the day, or a folder of
    // that name): then the next free number is used, never an existing file.
    fs::path target;
    std::error_code error;
    for (int index = NextExportIndex(location.folder, today, months);; ++index) {
        target = location.folder / ExportName(today, months, index);
        error = moved ? fileio::RenameToNewName(tempLog, target) : fileio::CopyToNewFile(tempLog, target);
        if (error != std::errc::file_exists || index >= kMaxExportsPerDay) break;
    }
    const auto failed = [&](std::string text) {
        return ExportOutcome{ExportStatus::Failed,
                             {MessageKind::Warning, "Impossibile generare il log ADIF " + ShownPath(target) +
                                                        ": " + fileio::Reason(error) + text},
                             {}};
    };
    if (error) return failed("");  // nothing new exists

    if (!moved) {
        // The copy is made durable before log.ziz goes; until then taking the
        // copy back leaves everything as it was, so the records are never in
        // two files after a failure message.
        error = fileio::FlushFolder(location.folder);
        if (!error) error = fileio::RemoveName(tempLog);
        if (error) {
            if (const auto kept = fileio::RemoveName(target)) {
                return failed("\r\nIl file " + ShownPath(target) +
                              " contiene gli stessi record del log temporaneo e non è stato possibile eliminarlo: " +
                              fileio::Reason(kept));
            }
            fileio::FlushFolder(location.folder);
            return failed("");
        }
    }

    // The point of no return is behind: the export holds the log and log.ziz
    // is gone. A step that fails now is told, and never undone.
    std::string done = "Il log ADIF è stato generato in " + location.shownFolder + "\r\nil log temporaneo verrà azzerato";
    if (const auto late = fileio::FlushFolder(location.folder)) {
        return {ExportStatus::Exported,
                {MessageKind::Warning, done + "\r\nma la cartella non è stata scritta sul disco: " +
                                           fileio::Reason(late)},
                target};
    }
    return {ExportStatus::Exported, {MessageKind::Information, std::move(done)}, target};
}

}  // namespace vadozoz
