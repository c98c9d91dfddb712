// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace vadozoz::ui::win32 {

// UTF-8, the core's text, and UTF-16, Windows' own. Nothing is lost either
// way: a lone surrogate or a stray byte becomes U+FFFD.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// A window's whole text.
std::wstring WindowText(HWND window);

}  // namespace vadozoz::ui::win32
