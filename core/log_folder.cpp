// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_folder.h"

#include "file_io.h"
#include "kept_versions.h"

namespace vadozoz {
namespace {

namespace fs = std::filesystem;

// `b`'s lines after `a`, but for those `a` already holds: a notice that is
// waiting is never added again.
std::string Joined(std::string a, const std::string& b) {
    for (std::size_t at = 0; at < b.size();) {
        std::size_t end = b.find("\r\n", at);
        if (end == std::string::npos) end = b.size();
        const std::string line = b.substr(at, end - at);
        at = end + 2;
        if (line.empty() || ("\r\n" + a + "\r\n").find("\r\n" + line + "\r\n") != std::string::npos) continue;
        if (!a.empty()) a.append("\r\n");
        a.append(line);
    }
    return a;
}

// The first few lines of a box's notices, and how many more: a box taller
// than the screen would hide its own OK.
std::string Capped(const std::string& notice) {
    constexpr std::size_t kShown = 5;
    std::size_t at = 0;
    for (std::size_t line = 0; line < kShown && at != std::string::npos; ++line) {
        at = notice.find("\r\n", at == 0 ? 0 : at + 2);
    }
    if (at == std::string::npos) return notice;
    std::size_t more = 1;
    for (std::size_t next = notice.find("\r\n", at + 2); next != std::string::npos;
         next = notice.find("\r\n", next + 2)) {
        ++more;
    }
    return notice.substr(0, at) + "\r\nE altri " + std::to_string(more) + (more == 1 ? " avviso." : " avvisi.");
}

// Why the folder cannot be locked, in the user's words, then the system's.
std::string WhyNotLocked(const std::error_code& error) {
    std::string why = "il sistema non concede il blocco della cartella";
    // Network file systems emulate the lock with one that wants a file open
    // for writing, and refuse it on a folder with EBADF.
    if (error == std::errc::no_lock_available || error == std::errc::not_supported ||
        error == std::errc::operation_not_supported || error == std::errc::function_not_supported ||
        error == std::errc::invalid_argument || error == std::errc::bad_file_descriptor) {
        why =
            "il file system della cartella non permette di bloccarla (succede con alcune cartelle di rete e "
            "con alcuni file system in FUSE)";
    } else if (error == std::errc::permission_denied || error == std::errc::is_a_directory) {
        why = "la cartella non si può aprire in lettura, e senza aprirla non si può bloccare";
    }
    return why + " (" + fileio::Reason(error) + ")";
}

std::string AlreadyOpen(const LogLocation& location) {
    return "Il log " + location.shownFolder + " è già aperto in un'altra finestra di Vadozoz";
}

}  // namespace

LogFolder::LogFolder(LogLocation location) : location_(std::move(location)) {}

LogFolder::LogFolder(LogFolder&& other) noexcept
    : location_(std::move(other.location_)),
      lock_(std::move(other.lock_)),
      stored_(std::exchange(other.stored_, {})),
      untold_(std::move(other.untold_)),
      movedUnknown_(other.movedUnknown_),
      unlocked_(other.unlocked_) {}

LogFolder& LogFolder::operator=(LogFolder&& other) noexcept {
    if (this == &other) return *this;
    SettleQuietly();
    location_ = std::move(other.location_);
    lock_ = std::move(other.lock_);
    stored_ = std::exchange(other.stored_, {});
    untold_ = std::move(other.untold_);
    movedUnknown_ = other.movedUnknown_;
    unlocked_ = other.unlocked_;
    return *this;
}

LogFolder::~LogFolder() { SettleQuietly(); }

void LogFolder::SettleQuietly() noexcept {
    // A version kept now is named by the next start.
    try {
        SettleRetired(Place(), stored_);
    } catch (...) {
    }
}

LogFolder::Taken LogFolder::Take() {
    if (const std::error_code error = EnsureLogFolder(location_)) {
        return {FolderStatus::NotHeld, fileio::Reason(error), {}};
    }
    FolderLock lock = FolderLock::Take(location_.folder);
    switch (lock.status()) {
        case LockStatus::HeldElsewhere:
            return {FolderStatus::OpenElsewhere, "è già aperto in un'altra finestra di Vadozoz", {}};
        case LockStatus::Unavailable:
            // Where a save could succeed, going on without the lock could let
            // a second copy write the same log.
            if (!fileio::MayWriteIn(location_.folder)) return {FolderStatus::NotHeld, fileio::Reason(lock.error()), {}};
            return {FolderStatus::NotLocked, WhyNotLocked(lock.error()), {}};
        case LockStatus::Held:
            break;
    }
    lock_ = std::move(lock);
    const LogPlace place = Place();
    // No other copy can be midway through an export or a save now: what a
    // record or a temporary tells of is a run that ended.
    FinishInterruptedExport(place);
    const fileio::Where tempLog = place.TempLogInFolder();
    fileio::RemoveStaleTemporaries(tempLog);
    fileio::RemoveStaleTemporaries(place.InFolder(std::string(kExportRecordName)));
    // A linked log.ziz is saved beside the file it points to: that folder
    // is not held, so a temporary there goes only once its maker has ended.
    const fileio::Where file = fileio::FollowLinks(tempLog);
    const bool linked = file.path != tempLog.path;
    if (linked) fileio::RemoveStaleTemporaries(file, true);
    return {FolderStatus::Ours, {}, KeptVersionsNotice(file, SettleKeptVersions(file, linked))};
}

std::string LogFolder::FollowTheFolder(std::string& notice) {
    fs::path now;
    switch (lock_.PlaceOf(location_.folder, now)) {
        case FolderPlace::AtItsPath:
            return {};
        case FolderPlace::Deleted:
            return "la cartella " + location_.shownFolder +
                   " è stata eliminata mentre Vadozoz era aperto, e il log non ha più dove essere salvato. "
                   "Copiare il log dalla finestra prima di chiudere";
        case FolderPlace::Moved:
            break;
    }
    // Where the system does not tell the new place, or tells the old one
    // (another folder mounted over it), the path says nothing new.
    if (now.empty() || now == location_.folder) {
        if (!movedUnknown_) {
            notice = Joined(std::move(notice),
                            "La cartella " + location_.shownFolder +
                                (now.empty() ? " è stata spostata o rinominata"
                                             : " è stata coperta da un'altra cartella montata al suo posto") +
                                ": Vadozoz continua a salvare il log in essa, dove si trova ora");
        }
        movedUnknown_ = true;
        return {};
    }
    LogLocation moved = LogLocation::At(now);
    notice =
        Joined(std::move(notice), "La cartella " + location_.shownFolder + " è stata spostata in " + moved.shownFolder +
                                      ": Vadozoz continua a salvare il log lì, in " + moved.shownTempLog);
    location_ = std::move(moved);
    movedUnknown_ = false;
    return {};
}

LogFolder::Readied LogFolder::Ready() {
    std::string notice;
    if (!held() && !unlocked_) {
        Taken taken = Take();
        if (taken.status != FolderStatus::Ours) return {false, std::move(taken.reason), {}};
        notice = std::move(taken.notice);
    }
    std::string reason = FollowTheFolder(notice);
    return {reason.empty(), std::move(reason), std::move(notice)};
}

LogPlace LogFolder::Place() const { return {location_, held() ? lock_.FolderDescriptor() : -1}; }

std::string LogFolder::Tell(std::string notice, Telling telling) {
    if (telling == Telling::Later) {
        untold_ = Joined(std::move(untold_), notice);
        return {};
    }
    return Capped(Joined(std::exchange(untold_, {}), notice));
}

void LogFolder::GoOnWithoutLock() {
    unlocked_ = true;
    // Another copy may be at work in the folder: only what runs that have
    // ended left behind goes.
    const fileio::Where tempLog = Place().TempLogInFolder();
    const fileio::Where file = fileio::FollowLinks(tempLog);
    fileio::RemoveStaleTemporaries(tempLog, true);
    if (file.path != tempLog.path) fileio::RemoveStaleTemporaries(file, true);
    SettleKeptVersions(file, true);
}

LoadOutcome LogFolder::Load() {
    LoadOutcome loaded = LoadTempLog(Place());
    stored_ = loaded.stored;
    return loaded;
}

SaveOutcome LogFolder::Save(std::string_view text, Telling telling) {
    const auto failed = [&](const std::string& reason, std::string notice) {
        return SaveOutcome{SaveStatus::Failed, SaveFailed(location_, reason), Tell(std::move(notice), telling)};
    };
    if (text.empty()) return {SaveStatus::NothingToSave, {}, Tell({}, telling)};
    Readied folder = Ready();
    if (!folder.ready) return failed(folder.reason, std::move(folder.notice));
    SaveOutcome saved = SaveTempLog(Place(), text, &stored_);
    saved.notice = Tell(Joined(std::move(folder.notice), saved.notice), telling);
    return saved;
}

ExportOutcome LogFolder::Export(std::string_view text, const ClockReading& today, const MonthAbbreviations& months) {
    const auto saveFailed = [&](const std::string& reason, std::string notice) {
        return ExportOutcome{
            ExportStatus::SaveFailed, SaveFailed(location_, reason), {}, Tell(std::move(notice), Telling::Now)};
    };
    Readied folder = Ready();
    if (!folder.ready) return saveFailed(folder.reason, std::move(folder.notice));
    ExportOutcome exported = ExportAdif(Place(), text, today, months, &stored_);
    exported.notice = Tell(Joined(std::move(folder.notice), exported.notice), Telling::Now);
    return exported;
}

FolderOutcome OpenLogFolder(const LogLocation& location) {
    FolderOutcome outcome{FolderStatus::Ours, LogFolder(location), std::nullopt};
    const LogFolder::Taken taken = outcome.folder.Take();
    outcome.status = taken.status;
    switch (taken.status) {
        case FolderStatus::Ours:
            if (!taken.notice.empty()) outcome.message = Message{MessageKind::Warning, taken.notice};
            break;
        case FolderStatus::OpenElsewhere:
            outcome.message = Message{MessageKind::Warning, AlreadyOpen(location)};
            break;
        case FolderStatus::NotHeld:
            // Told now only where the folder itself is missing; a folder
            // that is there tells its reason at the first save.
            if (!fs::is_directory(location.folder)) {
                outcome.message = Message{MessageKind::Warning, "Impossibile creare la cartella " +
                                                                    location.shownFolder + ": " + taken.reason};
            }
            break;
        case FolderStatus::NotLocked:
            outcome.message =
                Message{MessageKind::Warning, "Impossibile riservare la cartella " + location.shownFolder +
                                                  " a questa finestra di Vadozoz: " + taken.reason};
            break;
    }
    return outcome;
}

}  // namespace vadozoz
