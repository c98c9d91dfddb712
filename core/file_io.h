// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// The few file operations the log needs, each safe against a crash midway.
// An empty error_code means success. Nothing here opens what is not an
// ordinary file: a FIFO or a device at a log's name can neither hang the
// program nor be read or written.
namespace vadozoz::fileio {

// True for an ordinary file (not a folder, FIFO, socket or device),
// following symbolic links.
bool IsOrdinaryFile(const std::filesystem::path& path);

// True for an ordinary file that is neither a symbolic link nor one of
// several hard links: giving it another name takes nothing else with it.
bool IsOrdinaryFileWithOneName(const std::filesystem::path& path);

// Reads the whole file into `out`. Fails with NotOrdinaryFile() for
// anything but an ordinary file, without opening it.
std::error_code ReadFile(const std::filesystem::path& path, std::string& out);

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
// A target that already holds exactly these bytes is only flushed.
std::error_code WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Gives `from` the name `to` in one step: fails with file_exists when
// anything stands at `to`, and the two names never exist at once.
std::error_code RenameToNewName(const std::filesystem::path& from, const std::filesystem::path& to);

// Copies the ordinary file `from` (through a link) to the new ordinary file
// `to`, with its permission bits, flushed to disk. Fails with file_exists
// when anything stands at `to`; a failed copy leaves nothing behind. The
// folder is not flushed: see FlushFolder.
std::error_code CopyToNewFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Deletes the name `path`: a symbolic link itself, never what it points to.
std::error_code RemoveName(const std::filesystem::path& path);

// Makes the names in `folder` durable. A folder that cannot be opened (no
// read permission) is no failure: nothing can flush it, and the system
// writes it in its own time.
std::error_code FlushFolder(const std::filesystem::path& folder);

// Deletes what an interrupted save or copy left in `folder`: the program's
// own temporaries, matched by their exact name, and nothing else.
void RemoveStaleTemporaries(const std::filesystem::path& folder);

// The error for a path that holds something other than an ordinary file.
std::error_code NotOrdinaryFile();

// The system's text for an error, for messages.
std::string Reason(const std::error_code& error);

}  // namespace vadozoz::fileio
