// SPDX-License-Identifier: GPL-3.0-or-later
#include "temp_log.h"

#include <filesystem>
#include <new>

#include "content_hash.h"
#include "line_ends.h"
#include "log_bytes.h"
#include "text_encoding.h"

namespace vadozoz {
namespace {

namespace fs = std::filesystem;
using fileio::Where;

Message Warning(std::string text) { return {MessageKind::Warning, std::move(text)}; }

std::string KeptNotice(const Where& file, const Where& kept) {
    return "Un altro programma aveva scritto " + ShownPath(file.path) + ": quella versione è conservata in " +
           ShownPath(kept.path);
}

// Where log.ziz is a link to nothing (a USB stick not plugged in, a relative
// link broken by a move), what the window says at start; else nothing.
Message DanglingLinkNotice(const Where& tempLog) {
    const Where file = fileio::FollowLinks(tempLog);
    if (file.path == tempLog.path || fileio::NameTaken(file)) return {};
    std::error_code ignored;
    const bool folderThere = fs::is_directory(file.path.parent_path(), ignored);
    return Warning("Il log temporaneo " + ShownPath(tempLog.path) + " è un collegamento a " + ShownPath(file.path) +
                   ", che non esiste. " +
                   (folderThere ? "Vadozoz salverà il log lì, attraverso il collegamento, che resta com'è."
                                : "Finché la cartella " + ShownPath(file.path.parent_path()) +
                                      " non c'è (una chiavetta USB da inserire?), il log non si può salvare; "
                                      "il collegamento resta com'è."));
}

}  // namespace

std::string SettleRetired(const LogPlace& place, StoredLog& stored) {
    if (!stored.retired) return {};
    std::optional<Where> kept;
    fileio::SettleRetired(*stored.retired, fileio::FollowLinks(place.TempLogInFolder()), stored.retiredHash, kept);
    stored.retired.reset();
    return kept ? KeptNotice(fileio::FollowLinks(place.TempLogInFolder()), *kept) : std::string();
}

Message SaveFailed(const LogLocation& location, std::string_view reason) {
    return Warning("Impossibile salvare il log temporaneo " + ShownPath(location.TempLog()) + ": " +
                   std::string(reason));
}

std::error_code EnsureLogFolder(const LogLocation& location) {
    // An exported log or a temporary log can only be there when the folder
    // is, so "is it a folder" answers all of the start-up tests at once.
    std::error_code error;
    const auto status = fs::status(location.folder, error);
    if (fs::is_directory(status)) return {};
    if (fs::exists(status)) {
        error = std::make_error_code(std::errc::not_a_directory);
    } else if (fs::create_directory(location.folder, error); !error) {
        // The new folder is durable only once its parent is flushed; should
        // that fail, the folder is there all the same and the system writes
        // it in its own time.
        fileio::FlushFolder(location.folder.parent_path());
        return {};
    }
    return error;
}

SaveOutcome SaveTempLog(const LogPlace& place, std::string_view text, StoredLog* stored) {
    if (text.empty()) return {SaveStatus::NothingToSave, {}, {}};

    std::string notice;
    const auto fail = [&](const std::string& reason) {
        return SaveOutcome{SaveStatus::Failed, SaveFailed(place.location(), reason), notice};
    };
    std::string content;
    content.reserve(text.size() + 2);
    content.append(text).append("\r\n");
    const auto encoded = EncodeForSystem(std::move(content));
    if (!encoded) {
        return fail("il testo contiene caratteri che la codifica del sistema non può rappresentare");
    }
    // Never write what the next start would refuse to read.
    if (encoded->size() > kMaxLogBytes) {
        return fail("il log supera i " + std::to_string(kMaxLogBytes >> 20) + " MB che Vadozoz può rileggere");
    }
    if (const LogBytesKind kind = KindOfLogBytes(*encoded); kind.encoding != LogEncoding::SystemText) {
        return fail(kind.encoding == LogEncoding::NotText
                        ? "il testo non si potrebbe rileggere come log: " + kind.why
                        : "il testo non si potrebbe rileggere come log: inizia come testo UTF-16");
    }

    const Where tempLog = place.TempLogInFolder();
    // Without what this run last had, nothing is taken for another version.
    const std::uint64_t ownHash = stored && stored->exists ? stored->hash : 0;
    const fileio::IsOwnVersion isOwn = [&](std::string_view old) {
        return !stored || old.empty() ||
               (stored->exists && old.size() == stored->version.size && ContentHash(old) == stored->hash) ||
               old == *encoded;
    };
    fileio::Replacement replaced;
    const std::uint64_t newHash = ContentHash(*encoded);
    const auto error = fileio::ReplaceKeepingOld(tempLog, *encoded, newHash, ownHash, isOwn, replaced);
    const Where file = fileio::FollowLinks(tempLog);
    // Nobody is left to settle it later, and all of it was taken for own.
    if (!stored && replaced.retired) fileio::RemoveName(*replaced.retired);
    // The earlier save's retired version had until now to take late writes.
    if (stored && stored->retired && (!replaced.retired || replaced.retired->path != stored->retired->path)) {
        notice = SettleRetired(place, *stored);
    }
    // What is on disk now is this run's own, whatever failed after it got there.
    if (stored && replaced.inPlace) {
        StoredLog now{true, replaced.written, newHash, stored->retired, stored->retiredHash};
        if (replaced.retired) {
            now.retired = replaced.retired;
            now.retiredHash = ownHash;
        }
        *stored = std::move(now);
    }
    for (const Where& kept : replaced.kept) {
        if (!notice.empty()) notice += "\r\n";
        notice += KeptNotice(file, kept);
    }
    if (error && !replaced.inPlace && error == std::errc::no_such_file_or_directory && file.path != tempLog.path) {
        return fail("è un collegamento a " + ShownPath(file.path) + ", e la cartella " +
                    ShownPath(file.path.parent_path()) + " non esiste");
    }
    if (error && !replaced.inPlace) {
        return fail(replaced.keepFailed ? "un altro programma lo aveva cambiato, e non è stato possibile "
                                          "conservarne la versione: " +
                                              fileio::Reason(error)
                                        : fileio::Reason(error));
    }
    if (error) {
        return fail("è stato sostituito, ma il sistema non ha confermato di averlo scritto sul disco: " +
                    fileio::Reason(error));
    }
    return {SaveStatus::Written,
            {MessageKind::Information, "Il log temporaneo è stato aggiornato in " + place.location().shownTempLog},
            std::move(notice)};
}

LoadOutcome LoadTempLog(const LogPlace& place) {
    const Where tempLog = place.TempLogInFolder();
    const auto fail = [&](const std::string& reason) {
        return LoadOutcome{
            LoadStatus::Failed,
            {},
            Warning("Impossibile leggere il log temporaneo " + ShownPath(place.location().TempLog()) + ": " + reason),
            {}};
    };
    if (!fileio::IsOrdinaryFile(tempLog)) {
        // A folder that cannot be read may hold the log all the same.
        if (const auto error = fileio::LookUpError(tempLog)) return fail(fileio::Reason(error));
        return {LoadStatus::NoTempLog, {}, DanglingLinkNotice(tempLog), {}};
    }
    std::string bytes;
    StoredLog stored{true, {}, 0, std::nullopt, 0};
    if (const auto error = fileio::ReadFile(tempLog, bytes, kMaxLogBytes, &stored.version)) {
        if (error != fileio::TooLarge()) return fail(fileio::Reason(error));
        const auto version = fileio::VersionOf(tempLog);
        const std::uint64_t megabytes = version ? (version->size + (1 << 20) - 1) >> 20 : 0;
        return fail("il file è di " + std::to_string(megabytes) + " MB, più dei " + std::to_string(kMaxLogBytes >> 20) +
                    " MB che Vadozoz può aprire");
    }
    stored.hash = ContentHash(bytes);
    try {
        const LogBytesKind kind = KindOfLogBytes(bytes);
        std::string text;
        switch (kind.encoding) {
            case LogEncoding::NotText:
                return fail("non è un log di testo: " + kind.why);
            case LogEncoding::Utf16Le:
            case LogEncoding::Utf16Be: {
                auto utf8 =
                    DecodeUtf16(std::string_view(bytes).substr(kind.markBytes), kind.encoding == LogEncoding::Utf16Be);
                if (!utf8) return fail("non è un log di testo: inizia come testo UTF-16 ma non lo è");
                if (std::string why = NulRun(*utf8); !why.empty()) return fail("non è un log di testo: " + why);
                text = std::move(*utf8);
                break;
            }
            case LogEncoding::SystemText:
                text = DecodeLogBytes(std::move(bytes));
                break;
        }
        return {LoadStatus::Loaded, NormaliseLoadedText(text), {}, stored};
    } catch (const std::bad_alloc&) {
        return fail(fileio::Reason(std::make_error_code(std::errc::not_enough_memory)));
    }
}

}  // namespace vadozoz
