// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the file layer that are the same on every system.
#include "file_io.h"

#include <algorithm>
#include <string>

#include "temporary_name.h"

namespace vadozoz::fileio {
namespace {

namespace fs = std::filesystem;

class FileKindCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "vadozoz-file-kind"; }
    std::string message(int) const override { return "non è un file ordinario"; }
};

std::string Utf8(const fs::path& path) {
    const auto text = path.u8string();
    return {text.begin(), text.end()};
}

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

fs::path TemporaryPath(const fs::path& target, unsigned long process, int attempt) {
    fs::path name = ".";
    name += target.filename();
    name += '.';
    name += std::to_string(process);
    name += '.';
    name += std::to_string(attempt);
    return target.parent_path() / name;
}

bool IsTemporaryName(const fs::path& candidate, const fs::path& name) {
    const std::string text = Utf8(candidate.filename());
    std::string prefix(1, '.');
    prefix.append(Utf8(name)).append(1, '.');
    if (!text.starts_with(prefix)) return false;
    const std::string_view rest = std::string_view(text).substr(prefix.size());
    const auto dot = rest.find('.');
    return dot != std::string_view::npos && AllDigits(rest.substr(0, dot)) && AllDigits(rest.substr(dot + 1));
}

bool IsOrdinaryFile(const fs::path& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

void RemoveStaleTemporaries(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (IsTemporaryName(it->path(), "log.ziz") && it->is_regular_file(ignored) &&
            !it->is_symlink(ignored)) {
            fs::remove(it->path(), ignored);
        }
    }
}

std::error_code NotOrdinaryFile() {
    static const FileKindCategory category;
    return {1, category};
}

#ifndef _WIN32  // Windows asks the system for UTF-8 text: file_io_windows.cpp
std::string Reason(const std::error_code& error) { return error.message(); }
#endif

}  // namespace vadozoz::fileio
