// SPDX-License-Identifier: GPL-3.0-or-later
#include "adif_export.h"

#include <cstdio>
#include <sstream>

#include "content_hash.h"
#include "file_io.h"

namespace vadozoz {
namespace {

namespace fs = std::filesystem;
using fileio::Where;

// A day never sees anywhere near this many exports; it only bounds the search.
constexpr int kMaxExportsPerDay = 10000;

constexpr std::string_view kRecordHeading = "vadozoz export 1";

std::string RecordText(const fs::path& exportName, std::string_view bytes) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(ContentHash(bytes)));
    return std::string(kRecordHeading) + "\n" + exportName.filename().string() + "\n" + std::to_string(bytes.size()) +
           "\n" + hash + "\n";
}

// Only a name the export gives, in the folder itself, is ever acted on.
bool IsExportName(const std::string& name) {
    return name.size() < 100 && name.starts_with("log_") && name.ends_with(".adi") &&
           name.find_first_of("/\\:") == std::string::npos;
}

}  // namespace

std::string ExportName(const ClockReading& day, const MonthAbbreviations& months, int index) {
    std::string name = "log_";
    name += FormatDate("ddmmmyyyy", day, months);
    if (index > 1) name.append("_").append(std::to_string(index));
    return name.append(".adi");
}

int NextExportIndex(const LogPlace& place, const ClockReading& day, const MonthAbbreviations& months) {
    for (int index = 3; index >= 1; --index) {
        if (fileio::IsOrdinaryFile(place.InFolder(ExportName(day, months, index)))) return index + 1;
    }
    return 1;
}

ExportOutcome ExportAdif(const LogPlace& place, std::string_view logText, const ClockReading& today,
                         const MonthAbbreviations& months, StoredLog* stored) {
    SaveOutcome saved = SaveTempLog(place, logText, stored);
    if (saved.status == SaveStatus::Failed) {
        return {ExportStatus::SaveFailed, std::move(saved.message), {}, std::move(saved.notice)};
    }
    const Where tempLog = place.TempLogInFolder();
    if (!fileio::IsOrdinaryFile(tempLog)) {
        return {ExportStatus::NoTempLog,
                {MessageKind::Information, std::string(kNoTempLogMessage)},
                {},
                std::move(saved.notice)};
    }

    // log.ziz simply takes its new name, in one step. A link, or a file that
    // has a second name elsewhere, is copied instead: an export is always an
    // ordinary file of this folder alone.
    const bool moved = fileio::IsOrdinaryFileWithOneName(tempLog);
    const Where record = place.InFolder(std::string(kExportRecordName));
    // The rules' name can be taken (a fifth export of the day, or a folder of
    // that name): then the next free number is used, never an existing file.
    const int first = NextExportIndex(place, today, months);
    Where target = place.InFolder(ExportName(today, months, first));
    std::error_code error;
    std::string bytes;
    if (!moved) error = fileio::ReadFile(tempLog, bytes, kMaxLogBytes);
    for (int index = first; !error; ++index) {
        target = place.InFolder(ExportName(today, months, index));
        if (moved) {
            error = fileio::RenameToNewName(tempLog, target);
        } else if (!fileio::NameTaken(target)) {
            // From before the copy until log.ziz is gone, a record names the
            // copy, so that a start after a crash between the two finishes
            // the export instead of leaving the records in both.
            error = fileio::WriteFileAtomically(record, RecordText(target.name, bytes));
            if (!error) error = fileio::WriteNewFile(target, bytes, tempLog);
        } else {
            error = std::make_error_code(std::errc::file_exists);
        }
        if (error != std::errc::file_exists || index >= kMaxExportsPerDay) break;
        error.clear();
    }
    // Without the copy the record has nothing to finish; with a copy that
    // cannot be taken back, it lets the next start finish the export.
    const auto failed = [&](std::string text, bool copyStays = false) {
        if (!moved && !copyStays) fileio::RemoveName(record);
        return ExportOutcome{ExportStatus::Failed,
                             {MessageKind::Warning, "Impossibile generare il log ADIF " + ShownPath(target.path) +
                                                        ": " + fileio::Reason(error) + text},
                             {},
                             std::move(saved.notice)};
    };
    if (error) return failed("");  // nothing new exists

    if (!moved) {
        // The copy is made durable before log.ziz goes; until then taking the
        // copy back leaves everything as it was, so the records are never in
        // two files after a failure message.
        error = fileio::FlushFolder(place.Folder());
        if (!error) error = fileio::RemoveName(tempLog);
        if (error) {
            if (const auto kept = fileio::RemoveName(target)) {
                return failed(
                    "\r\nIl file " + ShownPath(target.path) +
                        " contiene gli stessi record del log temporaneo e non è stato possibile eliminarlo: " +
                        fileio::Reason(kept),
                    true);
            }
            fileio::FlushFolder(place.Folder());
            return failed("");
        }
    }
    // No log.ziz now; what the save retired still waits for the next save.
    if (stored) *stored = {false, {}, 0, stored->retired, stored->retiredHash};

    // The point of no return is behind: the export holds the log and log.ziz
    // is gone. A step that fails now is told, and never undone.
    std::string done =
        "Il log ADIF è stato generato in " + place.location().shownFolder + "\r\nil log temporaneo verrà azzerato";
    const auto late = fileio::FlushFolder(place.Folder());
    // The record goes once log.ziz is gone for good. Where that is not sure,
    // or the record cannot be deleted, it stays, harmless: with log.ziz gone,
    // the next start only drops it.
    if (!moved && !late && !fileio::RemoveName(record)) fileio::FlushFolder(place.Folder());
    if (late) {
        return {
            ExportStatus::Exported,
            {MessageKind::Warning, done + "\r\nma la cartella non è stata scritta sul disco: " + fileio::Reason(late)},
            target.path,
            std::move(saved.notice)};
    }
    return {ExportStatus::Exported, {MessageKind::Information, std::move(done)}, target.path, std::move(saved.notice)};
}

void FinishInterruptedExport(const LogPlace& place) {
    const Where record = place.InFolder(std::string(kExportRecordName));
    if (!fileio::IsOrdinaryFile(record)) return;
    std::string text;
    std::string heading, name, size, hash;
    if (!fileio::ReadFile(record, text, 4096)) {
        std::istringstream in(text);
        std::getline(in, heading) && std::getline(in, name) && std::getline(in, size) && std::getline(in, hash);
    }
    if (heading == kRecordHeading && IsExportName(name)) {
        const Where exported = place.InFolder(name);
        const Where tempLog = place.TempLogInFolder();
        std::string exportBytes, logBytes;
        const bool same = !fileio::ReadFile(exported, exportBytes, kMaxLogBytes) &&
                          !fileio::ReadFile(tempLog, logBytes, kMaxLogBytes) && exportBytes == logBytes &&
                          RecordText(name, exportBytes) == text;
        if (same && !fileio::RemoveName(tempLog)) fileio::FlushFolder(place.Folder());
    }
    if (!fileio::RemoveName(record)) fileio::FlushFolder(place.Folder());
}

}  // namespace vadozoz
