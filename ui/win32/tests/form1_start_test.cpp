// SPDX-License-Identifier: GPL-3.0-or-later
// A window that Windows will not make: Form1 says so in a box and on
// standard error, with Windows' reason where it gives one, and Load is
// false, the program's status 1.
#include <gtest/gtest.h>
#include <windows.h>
#include <io.h>
#include <objbase.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "core/log_location.h"
#include "form1.h"
#include "ui/texts.h"
#include "wide.h"

using namespace vadozoz;
using namespace vadozoz::ui;
using namespace vadozoz::ui::win32;

namespace {

LRESULT CALLBACK RefuseEveryWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) return FALSE;
    return DefWindowProcW(window, message, wParam, lParam);
}

// The box's message: the text of its static controls, not its buttons'.
BOOL CALLBACK CollectText(HWND control, LPARAM texts) {
    wchar_t kind[16]{};
    GetClassNameW(control, kind, 16);
    if (lstrcmpiW(kind, L"Static") == 0) *reinterpret_cast<std::wstring*>(texts) += WindowText(control);
    return TRUE;
}

// Waits for the program's message box, keeps its texts and presses OK.
std::wstring AnswerTheBox(const std::atomic<bool>& loading) {
    while (loading) {
        if (HWND box = FindWindowW(L"#32770", Wide(kAppTitle).c_str())) {
            std::wstring texts;
            EnumChildWindows(box, CollectText, reinterpret_cast<LPARAM>(&texts));
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return texts;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

TEST(Form1, ShowsWhyTheWindowCouldNotBeMade) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The form's class is already there, of another procedure that refuses
    // every window: the class is taken, and the window is not made.
    WNDCLASSEXW refusing{};
    refusing.cbSize = sizeof refusing;
    refusing.lpfnWndProc = RefuseEveryWindow;
    refusing.hInstance = GetModuleHandleW(nullptr);
    refusing.lpszClassName = L"Vadozoz_10.Form1";
    ASSERT_NE(RegisterClassExW(&refusing), 0);

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::filesystem::path folder = std::filesystem::path(temp) / L"vadozoz-form1-start-test";
    const std::filesystem::path errors = folder.parent_path() / L"vadozoz-form1-start-test.stderr";
    std::filesystem::remove_all(folder);

    // Standard error into a file while the form loads.
    std::fflush(stderr);
    const int savedStderr = _dup(2);
    FILE* file = _wfopen(errors.c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    _dup2(_fileno(file), 2);
    std::atomic<bool> loading = true;
    std::wstring boxText;
    std::thread answer([&] { boxText = AnswerTheBox(loading); });
    bool loaded = true;
    {
        Form1 form(GetModuleHandleW(nullptr), LogLocation::At(folder));
        loaded = form.Load();
    }
    loading = false;
    answer.join();
    std::fflush(stderr);
    _dup2(savedStderr, 2);
    _close(savedStderr);
    std::fclose(file);

    EXPECT_FALSE(loaded);
    const std::string shown = Utf8(boxText);
    EXPECT_EQ(shown.rfind(std::string(kWindowNotCreated), 0), 0u) << "the box said: " << shown;
    std::stringstream written;
    written << std::ifstream(errors, std::ios::binary).rdbuf();
    EXPECT_EQ(written.str(), shown + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder / L"log.ziz")) << "no window, no log";

    UnregisterClassW(L"Vadozoz_10.Form1", GetModuleHandleW(nullptr));
    std::filesystem::remove(errors);
    std::filesystem::remove_all(folder);
    CoUninitialize();
}

}  // namespace
