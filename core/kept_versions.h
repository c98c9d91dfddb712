// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "file_io.h"

// The versions of log.ziz kept beside it ("log.ziz.altra-versione-<n>"), and
// what a save cut short while it swapped the old file out left there.
namespace vadozoz {

// At start, under the lock, beside `file` (log.ziz, or the file a link
// there points to): the old file of a save cut short after its swap is
// deleted where it is that run's own version, or the save never swapped,
// else kept under a name of its own; a kept version with exactly the bytes
// of `file` is one more copy of them, and goes. With `onlyOfEndedRuns`, a
// leftover is settled only once the process that made it has ended.
// Returns the kept versions that differ from `file`, to name at start.
std::vector<fileio::Where> SettleKeptVersions(const fileio::Where& file, bool onlyOfEndedRuns = false);

// The box that names them at start; empty for none.
std::string KeptVersionsNotice(const fileio::Where& file, const std::vector<fileio::Where>& kept);

// "a, b, c e altri 4": at most `shown` items, so that no box grows past the
// screen, each said once.
std::string ListedOnce(std::vector<std::string> items, std::size_t shown = 5);

}  // namespace vadozoz
