// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "dpi.h"
#include "handles.h"
#include "ui/layout_table.h"
#include "wide.h"

namespace vadozoz::ui::win32 {
namespace {

SIZE SizeOf(const RECT& rect) { return {rect.right - rect.left, rect.bottom - rect.top}; }

SIZE WindowSize(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return SizeOf(rect);
}

// The room each text needs in the control's font: its advance, and the
// font's line height.
PixelSize TextNeed(HWND control, const std::vector<std::string_view>& texts) {
    const WindowDc dc(control);
    const Selection font(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics;
    GetTextMetricsW(dc.get(), &metrics);
    PixelSize need{0, metrics.tmHeight};
    for (std::string_view text : texts) {
        const std::wstring wide = Wide(text);
        SIZE size{};
        GetTextExtentPoint32W(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &size);
        need.width = std::max(need.width, static_cast<int>(size.cx));
    }
    return need;
}

// How much of a single-line edit's size is not room for text: border,
// margins, and a pixel for the caret after the last character.
SIZE EditMargins(HWND edit) {
    RECT format, client;
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    GetClientRect(edit, &client);
    const SIZE window = WindowSize(edit);
    return {window.cx - SizeOf(format).cx + 1, window.cy - SizeOf(client).cy};
}

// What a control keeps for itself at any size: frames, margins, a combo
// box's button. Measured on the control as it is.
SIZE MarginsOf(HWND control, ControlKind kind, UINT dpi) {
    switch (kind) {
        case ControlKind::TextBox:
            return EditMargins(control);
        case ControlKind::ComboBox: {
            COMBOBOXINFO info{};
            info.cbSize = sizeof info;
            GetComboBoxInfo(control, &info);
            const SIZE combo = WindowSize(control);
            const SIZE field = WindowSize(info.hwndItem);
            const SIZE edit = EditMargins(info.hwndItem);
            const auto itemHeight =
                static_cast<int>(SendMessageW(control, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
            return {combo.cx - field.cx + edit.cx, combo.cy - itemHeight};
        }
        case ControlKind::Button: {
            RECT margin{};
            SendMessageW(control, BCM_GETTEXTMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
            const int edge = MetricAt(SM_CXEDGE, dpi);
            // The bevel, the caption's margins, and the focus rectangle's dots.
            return {2 * edge + margin.left + margin.right + 2, 2 * edge + margin.top + margin.bottom};
        }
        case ControlKind::Frame: {
            // The caption is set into the top line a little way in, and may
            // run to as far from the right edge.
            const int indent = MulDiv(9, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
            return {2 * indent, 0};
        }
        default:
            return {0, 0};
    }
}

}  // namespace

void PlaceControls(const Controls& controls, double pixelsPerTwip) {
    const PixelRect frame = ToPixels(ControlRow(ControlId::Frame1), pixelsPerTwip);
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        const ControlSpec& row = kControls[i];
        PixelRect place = ToPixels(row, pixelsPerTwip);
        if (row.inFrame) {
            place.left += frame.left;
            place.top += frame.top;
        }
        HWND control = controls[i];
        if (row.kind != ControlKind::ComboBox) {
            MoveWindow(control, place.left, place.top, place.width, place.height, TRUE);
            continue;
        }
        // A combo box's height is its field's and its dropped list's; the
        // field's own height follows from its item height.
        MoveWindow(control, place.left, place.top, place.width, place.height * 12, TRUE);
        const auto itemHeight = static_cast<int>(SendMessageW(control, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
        const int extra = static_cast<int>(WindowSize(control).cy) - itemHeight;
        SendMessageW(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), std::max(1, place.height - extra));
    }
}

double FitToFont(const Controls& controls, UINT dpi, double scale) {
    const double designPixelsPerTwip = dpi * scale / 1440.0;
    PlaceControls(controls, designPixelsPerTwip);
    std::vector<TextFit> fits;
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        const ControlSpec& row = kControls[i];
        const std::vector<std::string_view> texts = TextsShown(row);
        if (texts.empty()) continue;
        const SIZE margins = MarginsOf(controls[i], row.kind, dpi);
        fits.push_back({&row, TextNeed(controls[i], texts), [margins](PixelSize size) {
                            return PixelSize{size.width - margins.cx, size.height - margins.cy};
                        }});
    }
    const double pixelsPerTwip = designPixelsPerTwip * LayoutFactor(fits, dpi * scale);
    PlaceControls(controls, pixelsPerTwip);
    return pixelsPerTwip;
}

}  // namespace vadozoz::ui::win32
