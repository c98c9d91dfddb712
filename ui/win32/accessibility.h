// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string_view>

struct IAccPropServices;

namespace vadozoz::ui::win32 {

// Names and descriptions that screen readers read from the standard
// controls' own accessible objects (MSAA, and UI Automation through it), set
// through Windows' annotation service. Where the service is missing (Wine)
// the hidden labels that Form1 places before each field name it instead.
class AccessibleNames {
public:
    AccessibleNames();
    ~AccessibleNames();
    AccessibleNames(const AccessibleNames&) = delete;
    AccessibleNames& operator=(const AccessibleNames&) = delete;

    void Name(HWND control, std::string_view name);
    // Tells a screen reader of the change too.
    void Describe(HWND control, std::string_view description);

private:
    IAccPropServices* services_ = nullptr;
};

}  // namespace vadozoz::ui::win32
