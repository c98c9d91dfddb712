// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_box.h"

#include <commctrl.h>

#include <string>

#include "ui/box_look.h"
#include "wide.h"

namespace vadozoz::ui::win32 {
namespace {

HWND Over(HWND owner) { return owner && IsWindowVisible(owner) ? owner : nullptr; }

enum : int { kGoOnButton = 100, kStopButton = 101 };

// Escape answers as the stop button does, also where the task dialog would
// not take it for a cancellation (Wine's).
LRESULT CALLBACK EscapeStays(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && lParam == 0) {
        PostMessageW(dialog, TDM_CLICK_BUTTON, kStopButton, 0);
        return 0;
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(dialog, EscapeStays, id);
    return DefSubclassProc(dialog, message, wParam, lParam);
}

HRESULT CALLBACK OnDialogEvent(HWND dialog, UINT event, WPARAM, LPARAM, LONG_PTR) {
    if (event == TDN_CREATED) SetWindowSubclass(dialog, EscapeStays, 1, 0);
    return S_OK;
}

}  // namespace

void ShowMessage(HWND owner, const Message& message) {
    const BoxLook look = LookOf(message);
    const UINT icon = look.icon == BoxIcon::Information ? MB_ICONINFORMATION
                      : look.icon == BoxIcon::Warning   ? MB_ICONWARNING
                                                        : 0u;
    // Without an owner window the box would not stop the user from working
    // the window behind it; at start there is none to work yet.
    MessageBoxW(Over(owner), Wide(look.text).c_str(), Wide(look.title).c_str(),
                MB_OK | icon | (Over(owner) ? 0u : MB_TASKMODAL));
}

bool Ask(HWND owner, const Question& question) {
    const BoxLook look = LookOf(question);
    const std::wstring goOn = Wide(ButtonLabel(question.goOn));
    const std::wstring stop = Wide(ButtonLabel(question.stop));
    const TASKDIALOG_BUTTON both[] = {{kGoOnButton, goOn.c_str()}, {kStopButton, stop.c_str()}};
    const bool offersGoingOn = !question.goOn.empty();
    const std::wstring title = Wide(look.title);
    const std::wstring text = Wide(look.text);
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = Over(owner);
    // Escape and the close button answer as `stop` does.
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = look.icon == BoxIcon::Information ? TD_INFORMATION_ICON : TD_WARNING_ICON;
    config.pszContent = text.c_str();
    config.cButtons = offersGoingOn ? 2u : 1u;
    config.pButtons = offersGoingOn ? both : both + 1;
    config.nDefaultButton = kStopButton;
    config.pfCallback = OnDialogEvent;
    int pressed = 0;
    if (SUCCEEDED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr)))
        return offersGoingOn && pressed == kGoOnButton;
    // No task dialog: still never keep the user in, nor go on unasked.
    const UINT buttons = offersGoingOn ? MB_OKCANCEL | MB_DEFBUTTON2 : MB_OK;
    return MessageBoxW(config.hwndParent, text.c_str(), title.c_str(),
                       buttons | MB_ICONWARNING | (config.hwndParent ? 0u : MB_TASKMODAL)) == IDOK &&
           offersGoingOn;
}

}  // namespace vadozoz::ui::win32
