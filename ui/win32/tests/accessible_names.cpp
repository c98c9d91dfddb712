// SPDX-License-Identifier: GPL-3.0-or-later
// accessible_names: reads the name of every control of the running program's
// window back as a screen reader does, through AccessibleObjectFromWindow and
// get_accName, and compares it with the control table; the log box's
// description must be the record count shown by Frame1. Prints each control;
// exit 1 on a mismatch or when the window is not there.
// accessible_names focus: the table name of the control that has the focus.
// accessible_names places: where the window and each control are on the
// screen; exit 1 unless the window is whole in the monitor's work area and
// every control whole and shown in the window's client area.
#include <windows.h>
#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "ui/control_table.h"

namespace {

constexpr int kFirstId = 100;  // Form1's control ids: the table's row plus this

std::string Utf8(const wchar_t* wide) {
    if (!wide) return "(none)";
    std::string out(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr)),
                    '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    out.pop_back();
    return out;
}

// The accessible object's name and description, as text.
std::pair<std::string, std::string> Read(HWND control) {
    IAccessible* object = nullptr;
    const HRESULT got = AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                   reinterpret_cast<void**>(&object));
    if (FAILED(got) || !object) {
        char text[64];
        std::snprintf(text, sizeof text, "(no accessible object: 0x%08lx)", static_cast<unsigned long>(got));
        return {text, ""};
    }
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr, description = nullptr;
    object->get_accName(self, &name);
    object->get_accDescription(self, &description);
    std::pair<std::string, std::string> read{Utf8(name), Utf8(description)};
    SysFreeString(name);
    SysFreeString(description);
    object->Release();
    return read;
}

}  // namespace

// The control of the table that has the focus (a combo box's field is the combo box's).
int PrintFocus(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus) {
        std::printf("(none)\n");
        return 1;
    }
    for (HWND control = info.hwndFocus; control && control != window; control = GetParent(control)) {
        const int row = GetDlgCtrlID(control) - kFirstId;
        if (GetParent(control) == window && row >= 0 && row < static_cast<int>(vadozoz::ui::kControls.size())) {
            std::printf("%s\n", std::string(vadozoz::ui::kControls[static_cast<std::size_t>(row)].Name()).c_str());
            return 0;
        }
    }
    std::printf("(other)\n");
    return 1;
}

bool Inside(const RECT& inner, const RECT& outer, int slackBelow) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom + slackBelow;
}

int PrintPlaces(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT frame;
    GetWindowRect(window, &frame);
    RECT client;
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    int failures = 0;
    const auto print = [&](const char* name, const RECT& rect, bool ok) {
        std::printf("%-8s %ld,%ld %ldx%ld%s\n", name, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, ok ? "" : "  NOT WHOLE ON THE SCREEN");
        failures += !ok;
    };
    print("screen", monitor.rcWork, true);
    print("window", frame, Inside(frame, monitor.rcWork, 0));
    for (std::size_t row = 0; row < vadozoz::ui::kControls.size(); ++row) {
        HWND control = GetDlgItem(window, kFirstId + static_cast<int>(row));
        RECT rect{};
        GetWindowRect(control, &rect);
        // The design's photograph runs one of its pixels past the bottom edge.
        const int designPixel = (client.bottom - client.top) / 256 + 1;
        print(std::string(vadozoz::ui::kControls[row].Name()).c_str(), rect,
              IsWindowVisible(control) && Inside(rect, client, designPixel));
    }
    return failures ? 1 : 0;
}

int main(int argc, char** argv) {
    CoInitialize(nullptr);
    HWND window = FindWindowW(L"Vadozoz_10.Form1", nullptr);
    if (!window) {
        std::fprintf(stderr, "accessible_names: the program's window is not there\n");
        return 1;
    }
    if (argc == 2 && std::string(argv[1]) == "focus") return PrintFocus(window);
    if (argc == 2 && std::string(argv[1]) == "places") return PrintPlaces(window);
    int failures = 0;
    std::string caption;
    for (std::size_t row = 0; row < vadozoz::ui::kControls.size(); ++row) {
        HWND control = GetDlgItem(window, kFirstId + static_cast<int>(row));
        const vadozoz::ui::ControlSpec& design = vadozoz::ui::kControls[row];
        if (design.id == vadozoz::ui::ControlId::Frame1) {
            wchar_t text[256];
            GetWindowTextW(control, text, 256);
            caption = Utf8(text);
        }
        if (design.accessibleName.empty()) continue;
        const auto [name, description] = Read(control);
        const bool ok = name == design.accessibleName;
        std::printf("%-8s name \"%s\"%s\n", std::string(design.Name()).c_str(), name.c_str(), ok ? "" : "  WRONG");
        failures += !ok;
    }
    HWND log = GetDlgItem(window, kFirstId + static_cast<int>(vadozoz::ui::RowOf(vadozoz::ui::ControlId::Text4)));
    const std::string description = Read(log).second;
    const bool ok = description == caption && !caption.empty();
    std::printf("Text4    description \"%s\"%s\n", description.c_str(),
                ok ? "" : ("  WRONG: Frame1 shows \"" + caption + "\"").c_str());
    failures += !ok;
    CoUninitialize();
    return failures ? 1 : 0;
}
