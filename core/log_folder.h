// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "folder_lock.h"
#include "log_location.h"
#include "message.h"

namespace vadozoz {

enum class FolderStatus {
    Ours,           // held for this run: keep the lock until the program ends
    OpenElsewhere,  // another copy of the program has it: this one must end
    NotHeld,        // broken (a file in its place, no permission): the run goes
                    // on, and each save that fails says why
};

struct FolderOutcome {
    FolderStatus status;
    FolderLock lock;
    std::optional<Message> message;  // to show at start, when there is one
};

// The first step of a run: makes the log folder where it is missing (and
// nothing else), takes it for this run alone, and only then clears away what
// interrupted saves left in it. A copy turned away has created, changed and
// deleted nothing in the folder.
FolderOutcome OpenLogFolder(const LogLocation& location);

}  // namespace vadozoz
