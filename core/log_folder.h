// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "adif_export.h"
#include "clock.h"
#include "folder_lock.h"
#include "log_location.h"
#include "message.h"
#include "temp_log.h"

namespace vadozoz {

enum class FolderStatus {
    Ours,           // held for this run: keep the LogFolder until the program ends
    OpenElsewhere,  // another copy of the program has it: this one must end
    NotHeld,        // no folder to work in (a file in its place, no permission
                    // to make or use it): the run goes on, and each save that
                    // fails says why
    NotLocked,      // a folder a save could write in, but it cannot be locked
                    // (no locks on that file system, no read permission): the
                    // message says why; the run ends before anything is typed,
                    // unless the user chooses to go on without the lock
                    // (LogFolder::GoOnWithoutLock)
};

class LogFolder;
struct FolderOutcome;
FolderOutcome OpenLogFolder(const LogLocation& location);

// Whether a save tells its news in a box of its own now, or keeps it for the
// next save that does (the quiet save after typing pauses).
enum class Telling { Now, Later };

// The log folder as one run works in it: the folder held for the run alone,
// and what this run last loaded or saved as log.ziz. Every load, save and
// export of the window goes through it.
// - Its files are reached through the held folder itself: when the folder is
//   moved or renamed while the program runs, the log is still saved in it,
//   wherever it is, and the first save after says once where that is. A
//   deleted folder fails each save, saying so; nothing is ever written into
//   another folder that has since taken its name.
// - Before a save replaces log.ziz, a version of it that another program
//   wrote meanwhile is kept under a name of its own, and that save's notice
//   says where (SaveTempLog).
// - Not held (a folder that could not be used at start), every save tries to
//   take the folder first, and fails with the reason while it cannot: no
//   file of it is ever written without the lock.
class LogFolder {
public:
    explicit LogFolder(LogLocation location);  // not held yet
    // The version the last save retired is settled on the way out.
    LogFolder(LogFolder&& other) noexcept;
    LogFolder& operator=(LogFolder&& other) noexcept;
    ~LogFolder();

    const LogLocation& location() const { return location_; }
    bool held() const { return lock_.status() == LockStatus::Held; }

    // After NotLocked, where the user chose to go on: saves and exports go
    // to the folder by its path, with no lock. Another copy on the same
    // folder could then save too; each save still keeps another writer's
    // version aside, so nothing is lost, but the log may be split.
    void GoOnWithoutLock();

    LoadOutcome Load();
    SaveOutcome Save(std::string_view text, Telling telling = Telling::Now);
    ExportOutcome Export(std::string_view text, const ClockReading& today, const MonthAbbreviations& months);

private:
    friend FolderOutcome OpenLogFolder(const LogLocation& location);

    struct Taken {
        FolderStatus status;
        std::string reason;  // not Ours: why, to follow "...: " in a message
        std::string notice;  // Ours: the versions kept beside log.ziz, to name
    };
    Taken Take();
    // On the way out: SettleRetired, its notice for the next start to tell.
    void SettleQuietly() noexcept;
    // Held: the reason a save cannot go on (a deleted folder), else empty;
    // a move is told in `notice`.
    std::string FollowTheFolder(std::string& notice);
    struct Readied {
        bool ready;
        std::string reason;  // not ready: why, to follow "...: " in a message
        std::string notice;  // what taking or following the folder has to tell
    };
    // Before each save and export: takes the folder where it is not held
    // yet (and the user has not chosen to go on without it), then follows it.
    Readied Ready();
    // Where this run's files are reached: through the folder it holds, from
    // the lock, else by path. For one call: the lock may go with a move.
    LogPlace Place() const;
    // The notices of this save, with those kept for it, or kept for later.
    std::string Tell(std::string notice, Telling telling);

    LogLocation location_;
    FolderLock lock_;
    StoredLog stored_;
    std::string untold_;         // notices of quiet saves, for the next save with a box
    bool movedUnknown_ = false;  // moved to a place the system does not tell, and said so
    bool unlocked_ = false;      // going on without the lock, as the user chose
};

struct FolderOutcome {
    FolderStatus status;
    LogFolder folder;
    std::optional<Message> message;  // to show at start, when there is one
};

// The first step of a run: makes the log folder where it is missing (and
// nothing else), takes it for this run alone, and only then finishes an
// export that a crash cut short and clears away what interrupted saves left,
// in the folder and beside the file a linked log.ziz points to. A copy turned
// away has created, changed and deleted nothing in the folder.
FolderOutcome OpenLogFolder(const LogLocation& location);

}  // namespace vadozoz
