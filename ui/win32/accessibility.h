// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>

namespace vadozoz::ui::win32 {

// The names and descriptions that screen readers read from the controls:
// each named control answers WM_GETOBJECT with its accessible object (its
// own, or else Windows' standard one; MSAA, which UI Automation reads too),
// but for the name and description given here. Windows would name a combo box by its text, and
// nothing would carry the record count to the log box.
class AccessibleNames {
public:
    AccessibleNames() = default;
    ~AccessibleNames();
    AccessibleNames(const AccessibleNames&) = delete;
    AccessibleNames& operator=(const AccessibleNames&) = delete;

    void Name(HWND control, std::string_view name);
    // Tells a screen reader of the change too.
    void Describe(HWND control, std::string_view description);

    struct Texts {
        std::wstring name, description;
    };

private:
    Texts& Of(HWND control);

    std::map<HWND, Texts> controls_;
};

}  // namespace vadozoz::ui::win32
