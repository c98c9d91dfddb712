// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "file_io.h"
#include "log_location.h"
#include "message.h"

namespace vadozoz {

// The largest temporary log that is loaded: 256 MiB, some 2.5 million
// records, 25 times the 100,000 of the longest real logs. A larger file is
// refused with a message, and never read in or overwritten.
inline constexpr std::size_t kMaxLogBytes = std::size_t{256} << 20;

// Creates the log folder when it is missing, durably; why it cannot, else
// nothing. OpenLogFolder runs it first at start.
std::error_code EnsureLogFolder(const LogLocation& location);

// The temporary log as this run last loaded or saved it, to tell another
// program's version of it from this run's own.
struct StoredLog {
    bool exists = false;  // false: there was no ordinary file
    fileio::FileVersion version;
    std::uint64_t hash = 0;  // of its bytes (content_hash.h)
    // The version a save swapped out, its own, left for the next save to
    // delete (fileio::Replacement::retired), tagged with its hash.
    std::optional<fileio::Where> retired;
    std::uint64_t retiredHash = 0;
};

// Deletes the version `stored` left retired, or keeps it where another
// program wrote to it since; the notice says where. Every save does it.
std::string SettleRetired(const LogPlace& place, StoredLog& stored);

enum class SaveStatus { NothingToSave, Written, Failed };

struct SaveOutcome {
    SaveStatus status;
    Message message;     // Written: the confirmation shown on leaving; Failed: why
    std::string notice;  // to tell in the box of this save: where another
                         // program's version now is; empty for none
};

// The message of a save that failed, for `reason`.
Message SaveFailed(const LogLocation& location, std::string_view reason);

// Stores the log text and one CR LF as the temporary log, atomically. An
// empty text writes nothing and leaves an earlier file as it is. A text the
// load would not read back as a log is refused.
//
// With `stored`, the log as this run last loaded or saved it (updated by a
// save whose new file took the name, even where a later step failed): the
// version a save replaces, when its bytes are not that log's, keeps a name
// of its own beside it ("log.ziz.altra-versione-1", ...), never
// overwritten, and the notice says where (fileio::ReplaceKeepingOld);
// where it cannot be kept, the save fails and replaces nothing. A save
// whose new file took the name but whose folder could not be flushed fails
// saying so.
SaveOutcome SaveTempLog(const LogPlace& place, std::string_view text, StoredLog* stored = nullptr);

enum class LoadStatus { NoTempLog, Loaded, Failed };

struct LoadOutcome {
    LoadStatus status;
    std::string text;  // Loaded: the log text
    Message message;   // Failed: why; NoTempLog: what to tell at start where
                       // log.ziz is a link to nothing, else empty
    StoredLog stored;  // what was read, for the saves that follow
};

// Reads the temporary log back in one pass; the file is left as it is. UTF-16
// with its byte-order mark is read as such (and saved in the program's
// encoding); a file past kMaxLogBytes, one that is plainly not text, or one
// that does not fit in memory fails the load, with the reason.
LoadOutcome LoadTempLog(const LogPlace& place);

}  // namespace vadozoz
