// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_encoding.h"

#include <climits>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace vadozoz {
namespace {

constexpr unsigned kWindows1252 = 1252;

// Nothing when the bytes are not valid in the code page (with
// MB_ERR_INVALID_CHARS) or the conversion fails: never an empty text.
std::optional<std::wstring> Widen(unsigned codePage, std::string_view s, DWORD flags) {
    if (s.empty()) return std::wstring{};
    if (s.size() > INT_MAX) return std::nullopt;
    const int size = static_cast<int>(s.size());
    const int n = ::MultiByteToWideChar(codePage, flags, s.data(), size, nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    if (::MultiByteToWideChar(codePage, flags, s.data(), size, w.data(), n) != n) return std::nullopt;
    return w;
}

// Nothing when a character has no byte of its own in the code page: Windows
// would write "?" or a look-alike in its place.
std::optional<std::string> Narrow(unsigned codePage, std::wstring_view w) {
    if (w.empty()) return std::string{};
    if (w.size() > INT_MAX) return std::nullopt;
    const int size = static_cast<int>(w.size());
    // UTF-8 holds everything and takes neither flag nor default character.
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL lossy = FALSE;
    BOOL* const lossyOut = utf8 ? nullptr : &lossy;
    const int n = ::WideCharToMultiByte(codePage, flags, w.data(), size, nullptr, 0, nullptr, lossyOut);
    if (n <= 0 || lossy) return std::nullopt;
    std::string out(static_cast<std::size_t>(n), '\0');
    if (::WideCharToMultiByte(codePage, flags, w.data(), size, out.data(), n, nullptr, lossyOut) != n || lossy) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

std::optional<std::string> EncodeForCodePage(std::string utf8, unsigned codePage) {
    // With the UTF-8 code page (Windows' "Beta: Unicode UTF-8" option) the
    // text is written as it is; WideCharToMultiByte refuses the flags that
    // guard every other code page.
    if (codePage == CP_UTF8) {
        if (!IsValidUtf8(utf8)) return std::nullopt;
        return utf8;
    }
    const auto wide = Widen(CP_UTF8, utf8, MB_ERR_INVALID_CHARS);
    if (!wide) return std::nullopt;
    return Narrow(codePage, *wide);
}

std::string DecodeCodePage(std::string bytes, unsigned codePage) {
    // A byte that is not UTF-8 under the UTF-8 code page came from before the
    // switch to it: read as Linux reads it, as Windows-1252.
    if (codePage == CP_UTF8) return DecodeUtf8OrWindows1252(std::move(bytes));
    auto wide = Widen(codePage, bytes, 0);
    if (!wide) wide = Widen(kWindows1252, bytes, 0);  // an unknown code page
    if (!wide) return bytes;
    auto utf8 = Narrow(CP_UTF8, *wide);
    return utf8 ? std::move(*utf8) : bytes;
}

std::string DecodeLogBytes(std::string bytes) { return DecodeCodePage(std::move(bytes), ::GetACP()); }

std::optional<std::string> EncodeForSystem(std::string utf8) { return EncodeForCodePage(std::move(utf8), ::GetACP()); }

}  // namespace vadozoz
