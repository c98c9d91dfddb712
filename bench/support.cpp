// SPDX-License-Identifier: GPL-3.0-or-later
#include "support.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace vadozoz::bench {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kOurs = "ours";
constexpr std::string_view kReference = "reference";

// The next part of a name up to '/', taken off the name.
std::string_view NextPart(std::string_view& name) {
    // With no '/', the whole rest is the part and `name` becomes empty. For example,
    // "save/ours/10000" gives "save" and leaves "ours/10000".
    const std::size_t slash = name.find('/');
    const std::string_view part = name.substr(0, slash);
    name = slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1);
    return part;
}

}  // namespace

// The Windows benchmark keeps no files: no scratch folder there.
#ifndef _WIN32
ScratchFolder::ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "vadozoz-bench-XXXXXX").string();
    // mkdtemp creates the folder and overwrites the XXXXXX in the string's own buffer, so
    // `pattern` then holds the real path.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a folder in " + pattern);
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing; a folder that cannot be removed
    // is left behind.
    fs::remove_all(path_, ignored);
}
#endif

// For example, operation "save", our side and size 10000 give "save/ours/10000".
std::string NameOf(const FigureName& figure) {
    std::string name = figure.operation;
    name += '/';
    name += figure.side == Side::Ours ? kOurs : kReference;
    name += '/';
    name += std::to_string(figure.size);
    return name;
}

std::optional<FigureName> ParseFigureName(std::string_view name) {
    FigureName figure;
    figure.operation = NextPart(name);
    const std::string_view side = NextPart(name);
    const std::string_view size = NextPart(name);
    // Only the first three parts are read; anything after the size, such as "save/ours/10/x", is
    // not looked at.
    if (figure.operation.empty() || (side != kOurs && side != kReference)) return std::nullopt;
    figure.side = side == kOurs ? Side::Ours : Side::Reference;
    const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), figure.size);
    // The size must be all digits to the end of its part. An empty or partly numeric size such as
    // "10k" gives nullopt.
    if (error != std::errc() || end != size.data() + size.size()) return std::nullopt;
    return figure;
}

}  // namespace vadozoz::bench
