// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// The few file operations the log needs, each safe against a crash midway.
// An empty error_code means success. Nothing here opens what is not an
// ordinary file: a FIFO or a device at a log's name can neither hang the
// program nor be read or written.
namespace vadozoz::fileio {

// Where a file or a folder is: by its path, or by a name in a folder held
// through a descriptor of the folder itself (POSIX), which reaches the same
// folder wherever it has been moved meanwhile.
struct Where {
    Where(std::filesystem::path byPath);  // NOLINT: a path is a place
    Where(int folder, const std::filesystem::path& folderPath, std::filesystem::path nameInIt);

    int folder = -1;             // the held folder's descriptor; -1: by path
    std::filesystem::path name;  // relative to `folder`; by path, the path itself
    std::filesystem::path path;  // the path, for messages and where there is no descriptor

    bool held() const { return folder >= 0; }
    // Another name in the same folder.
    Where Sibling(const std::filesystem::path& filename) const;
    // The folder this name is in.
    Where Parent() const;
};

// What tells one version of a file from another without reading it.
struct FileVersion {
    std::uint64_t device = 0;
    std::uint64_t file = 0;  // the inode, or Windows' file index
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // in nanoseconds (Windows: 100 ns steps)

    bool operator==(const FileVersion&) const = default;
};

// True for an ordinary file (not a folder, FIFO, socket or device),
// following symbolic links.
bool IsOrdinaryFile(const Where& file);

// Why the name `file` cannot be looked up (no permission on its folder, a
// loop of links); none where it can, or where nothing has it.
std::error_code LookUpError(const Where& file);

// True when anything at all, even a link to nothing, has this name.
bool NameTaken(const Where& file);

// True for an ordinary file that is neither a symbolic link nor one of
// several hard links: giving it another name takes nothing else with it.
bool IsOrdinaryFileWithOneName(const Where& file);

// The place of the file that `file` names, its symbolic links followed to
// the end; `file` itself when it is no link. A link to a link to nothing
// gives the name that is missing.
Where FollowLinks(const Where& file);

// The version of the ordinary file at `file` (through links), or nothing
// where there is none.
std::optional<FileVersion> VersionOf(const Where& file);

// Reads the whole file into `out`, with the version of what was read where
// `version` is given. Fails with NotOrdinaryFile() for anything but an
// ordinary file, without opening it, and with TooLarge() for a file of more
// than `limit` bytes, which is never read in; a failed allocation is a
// failure (not_enough_memory), never an end of the program.
std::error_code ReadFile(const Where& file, std::string& out, std::size_t limit = SIZE_MAX,
                         FileVersion* version = nullptr);

// Replaces `target` by a file holding `bytes`: written to a new file in the
// same folder, flushed to disk, renamed over the target, then the folder
// flushed. Before the rename a failure leaves the target untouched and the
// new file removed; after it, only a failed flush of the folder is a failure.
// - A symbolic link to an ordinary file: the file it points to is replaced,
//   with the new file in that file's folder, and the link stays a link.
// - The new file keeps the permission bits of the one it replaces and,
//   where the process may, its owner and group.
// - An ordinary file without its owner's write bit is never replaced:
//   permission_denied, whoever the process runs as.
// - A FIFO, socket or device (or a link to one, or a link to nothing) is
//   replaced by the file without ever being opened; a folder fails.
// A target that already holds exactly these bytes is only flushed. Where
// `written` is given, it gets the version of the file that holds the bytes.
std::error_code WriteFileAtomically(const Where& target, std::string_view bytes, FileVersion* written = nullptr);

// Tells from the bytes of a file that a save replaced whether they are the
// program's own last version (or nothing worth keeping): true lets them go.
using IsOwnVersion = std::function<bool(std::string_view bytes)>;

// What a save that keeps the replaced file did.
struct Replacement {
    bool inPlace = false;          // the target holds the new bytes now, even
                                   // where a later step (the folder's flush) failed
    FileVersion written;           // their version, where inPlace
    std::vector<Where> kept;       // where another program's versions now are
    std::error_code keepFailed;    // the old file could not get its kept name:
                                   // it stays under its temporary one, in `kept`
    std::optional<Where> retired;  // the program's own old file, left under
                                   // its tagged name for SettleRetired
};

// Replaces `target` as WriteFileAtomically does (links, permissions, owner,
// an unchanged file only flushed: looked for only where `bytesHash`, the
// hash of `bytes`, is `ownHash`, the program's own last version, or that
// is 0, none known), but the
// file it replaces, with every write that reached it, is never lost:
// - Where the system swaps two names in one step, the new file and the old
//   one are swapped, so that the target always exists and the old file stays
//   beside it under the temporary's name (SwapPath, tagged with `ownHash`);
//   then it is kept under the first free KeptName unless `isOwn` says it
//   was the program's own. Its own is left where it is, `retired`, for the
//   next save to settle: a writer that opened it before the swap has until
//   then to write, and what it writes is kept (POSIX; on Windows nobody may
//   write to it while it is read and deleted).
// - Where it cannot (FAT, exFAT, some network shares), another version is
//   first copied to a kept name, the new file then renamed over the old one,
//   and what reached the old file until the rename is read through a handle
//   held open on it, and kept too where it differs.
// Before the new file takes the name, a failure leaves the target and the
// kept names as they were. A link to nothing is saved through: the file it
// names is made, where its folder exists.
std::error_code ReplaceKeepingOld(const Where& target, std::string_view bytes, std::uint64_t bytesHash,
                                  std::uint64_t ownHash, const IsOwnVersion& isOwn, Replacement& out);

// A `retired` old file of an earlier save, tagged with `ownHash`: deleted
// where it still holds that version (or nothing), else kept under the
// first free KeptName of `file`, given in `kept`.
void SettleRetired(const Where& retired, const Where& file, std::uint64_t ownHash, std::optional<Where>& kept);

// Gives `from` the first free KeptName of `file` beside it, past the highest
// number there (no limit on how many), in one step that replaces nothing.
std::error_code KeepUnderFreeName(const Where& from, const Where& file, Where& kept);

// Writes `bytes` as a new file under the first free KeptName of `file`.
std::error_code WriteUnderFreeName(const Where& file, std::string_view bytes, Where& kept);

// Gives `from` the name `to` in one step: fails with file_exists when
// anything stands at `to`, and the two names never exist at once.
std::error_code RenameToNewName(const Where& from, const Where& to);

// Writes `bytes` as the new ordinary file `to`, with the permission bits of
// the file at `permissionsOf` where there is one, flushed to disk. Fails
// with file_exists when anything stands at `to`; a failed write leaves
// nothing behind. The folder is not flushed: see FlushFolder.
std::error_code WriteNewFile(const Where& to, std::string_view bytes, const Where& permissionsOf);

// Deletes the name `file`: a symbolic link itself, never what it points to.
std::error_code RemoveName(const Where& file);

// Makes the names in `folder` durable. A folder that cannot be opened (no
// read permission) is no failure: nothing can flush it, and the system
// writes it in its own time.
std::error_code FlushFolder(const Where& folder);

// The names in `folder`, "." and ".." left out; none where it cannot be read.
std::vector<std::filesystem::path> NamesIn(const Where& folder);

// Deletes what an interrupted save or copy of `file` left in its folder:
// the program's own temporaries for that name, matched by their exact name,
// ordinary files only. With `onlyOfEndedRuns`, a temporary is kept while
// the process that made it still runs: that folder is not held by this run.
void RemoveStaleTemporaries(const Where& file, bool onlyOfEndedRuns = false);

// True where this process may make and delete files in `folder`.
bool MayWriteIn(const std::filesystem::path& folder);

// True while a process of this id runs (as far as this process can tell).
bool ProcessRuns(unsigned long id);

// The error for a path that holds something other than an ordinary file.
std::error_code NotOrdinaryFile();

// The error for a file larger than a reader's limit.
std::error_code TooLarge();

// The system's text for an error, for messages.
std::string Reason(const std::error_code& error);

}  // namespace vadozoz::fileio
