// SPDX-License-Identifier: GPL-3.0-or-later
// window_texts TITLE: the class and text of every control of the visible
// top-level window titled TITLE, one "class<TAB>text" line each, in UTF-8,
// line ends within a text shown as "\n". What the end-to-end tests read the
// window's captions and message boxes with. Exit 1: no such window.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& wide) {
    std::string out(
        static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    out.pop_back();
    std::string shown;
    for (char c : out) {
        if (c == '\r') continue;
        shown += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return shown;
}

BOOL CALLBACK Print(HWND control, LPARAM) {
    wchar_t name[256];
    GetClassNameW(control, name, 256);
    std::wstring text(static_cast<std::size_t>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    std::printf("%s\t%s\n", Utf8(name).c_str(), Utf8(text).c_str());
    return TRUE;
}

struct Search {
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK Find(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    wchar_t title[256];
    GetWindowTextW(window, title, 256);
    if (IsWindowVisible(window) && wcscmp(title, search->title) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_texts TITLE\n");
        return 2;
    }
    Search search{argv[1], nullptr};
    EnumWindows(Find, reinterpret_cast<LPARAM>(&search));
    if (!search.found) {
        std::fprintf(stderr, "window_texts: no visible window titled %s\n", Utf8(argv[1]).c_str());
        return 1;
    }
    EnumChildWindows(search.found, Print, 0);
    return 0;
}
