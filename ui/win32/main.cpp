// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows program: Form1 of Windows' own controls.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "core/log_location.h"
#include "form1.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // The photograph's decoder and the screen readers' annotations are COM.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    int status = 1;
    {
        vadozoz::ui::win32::Form1 form(instance, vadozoz::DefaultLogLocation());
        if (form.Load()) status = form.Run();
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return status;
}
