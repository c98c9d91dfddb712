// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_folder.h"

#include "file_io.h"
#include "temp_log.h"

namespace vadozoz {

FolderOutcome OpenLogFolder(const LogLocation& location) {
    std::optional<Message> notMade = EnsureLogFolder(location);
    FolderLock lock = FolderLock::Take(location.folder);
    switch (lock.status()) {
        case LockStatus::HeldElsewhere:
            return {FolderStatus::OpenElsewhere, std::move(lock),
                    Message{MessageKind::Warning, "Il log " + location.shownFolder +
                                                      " è già aperto in un'altra finestra di Vadozoz"}};
        case LockStatus::Unavailable:
            return {FolderStatus::NotHeld, std::move(lock), std::move(notMade)};
        case LockStatus::Held:
            break;
    }
    // No other copy can be midway through a save now: every temporary is a
    // leftover of a run that ended.
    fileio::RemoveStaleTemporaries(location.folder);
    return {FolderStatus::Ours, std::move(lock), std::move(notMade)};
}

}  // namespace vadozoz
