// SPDX-License-Identifier: GPL-3.0-or-later
// The window moved to a monitor of another density (WM_DPICHANGED): every
// control, the font and the window follow, and coming back gives the first
// layout again, pixel for pixel.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <filesystem>
#include <vector>

#include "core/log_location.h"
#include "dpi.h"
#include "form1.h"
#include "ui/control_table.h"

using namespace vadozoz;
using namespace vadozoz::ui;
using namespace vadozoz::ui::win32;

namespace {

constexpr int kFirstId = 100;  // Form1's control ids: the table's row plus this

struct Layout {
    SIZE client;
    std::vector<RECT> controls;  // in the client area, in the table's order
    LONG fontHeight;             // of Text1

    bool operator==(const Layout& other) const {
        if (client.cx != other.client.cx || client.cy != other.client.cy || fontHeight != other.fontHeight)
            return false;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (!EqualRect(&controls[i], &other.controls[i])) return false;
        }
        return true;
    }
};

Layout LayoutOf(HWND window) {
    Layout layout{};
    RECT client;
    GetClientRect(window, &client);
    layout.client = {client.right, client.bottom};
    for (std::size_t row = 0; row < kControls.size(); ++row) {
        HWND control = GetDlgItem(window, kFirstId + static_cast<int>(row));
        RECT rect{};
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        layout.controls.push_back(rect);
        if (kControls[row].id == ControlId::Text1) {
            LOGFONTW font{};
            GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
            layout.fontHeight = font.lfHeight;
        }
    }
    return layout;
}

void MoveToDpi(HWND window, UINT dpi) {
    RECT suggested;
    GetWindowRect(window, &suggested);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

TEST(Form1, LaysItselfOutAgainWhenItsDpiChanges) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::filesystem::path folder = std::filesystem::path(temp) / L"vadozoz-form1-dpi-test";
    std::filesystem::remove_all(folder);
    {
        Form1 form(GetModuleHandleW(nullptr), LogLocation::At(folder));
        ASSERT_TRUE(form.Load());
        HWND window = FindWindowW(L"Vadozoz_10.Form1", nullptr);
        ASSERT_NE(window, nullptr);
        const UINT dpi = DpiOf(window);
        const Layout first = LayoutOf(window);

        MoveToDpi(window, 2 * dpi);
        const Layout doubled = LayoutOf(window);
        EXPECT_EQ(doubled.fontHeight, MessageFontAt(2 * dpi).lfHeight);
        // Twice as large, give or take the one factor that fits the texts:
        // here the controls' own frames and buttons keep the density of the
        // one screen there is, which a real second monitor would change too.
        EXPECT_NEAR(doubled.client.cx, 2.0 * first.client.cx, 0.1 * first.client.cx);
        EXPECT_NEAR(doubled.client.cy, 2.0 * first.client.cy, 0.1 * first.client.cy);
        for (std::size_t row = 0; row < kControls.size(); ++row) {
            const RECT& a = first.controls[row];
            const RECT& b = doubled.controls[row];
            EXPECT_NEAR(b.left, 2.0 * a.left, 0.1 * first.client.cx) << kControls[row].Name();
            EXPECT_NEAR(b.right - b.left, 2.0 * (a.right - a.left), 0.1 * (a.right - a.left) + 2)
                << kControls[row].Name();
        }

        MoveToDpi(window, dpi);
        EXPECT_TRUE(LayoutOf(window) == first) << "back at " << dpi << " dpi the layout differs from the first";
    }
    std::filesystem::remove_all(folder);
    CoUninitialize();
}

}  // namespace
