// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vadozoz::ui {

enum class ControlKind { Picture, Frame, Label, TextBox, LogBox, ComboBox, Button };

// The controls of the main window, by their designer names, in the table's
// order: a control is addressed by its id, so that a mistyped one does not
// compile and no row is looked up by a string. Each name is written once,
// here, and makes both the id and the name the windows and tests know.
// clang-format off
#define VADOZOZ_CONTROLS(X)                                                                                  \
    X(Picture1) X(Frame1) X(Label1) X(Text1) X(Combo1) X(Combo2) X(Label2) X(Combo3) X(Text2) X(Label3)     \
    X(Combo4) X(Label5) X(Combo5) X(Label6) X(Text3) X(Label4) X(Text4) X(Command1) X(Command2) X(Command4)
// clang-format on

enum class ControlId : std::uint8_t {
#define VADOZOZ_CONTROL_ID(name) name,
    VADOZOZ_CONTROLS(VADOZOZ_CONTROL_ID)
#undef VADOZOZ_CONTROL_ID
};

inline constexpr std::array kControlNames{
#define VADOZOZ_CONTROL_NAME(name) std::string_view(#name),
    VADOZOZ_CONTROLS(VADOZOZ_CONTROL_NAME)
#undef VADOZOZ_CONTROL_NAME
};

// The control's row in kControls.
constexpr std::size_t RowOf(ControlId id) { return static_cast<std::size_t>(id); }

// The designer's name: the window's object name, as the tests know it.
constexpr std::string_view NameOf(ControlId id) { return kControlNames[RowOf(id)]; }

// One control of the main window, placed in twips relative to its parent
// (the window, or Frame1 for the entry row).
struct ControlSpec {
    ControlId id;
    ControlKind kind;
    bool inFrame;
    int left, top, width, height;  // twips
    int tabPosition;
    std::string_view text;  // caption or design-time text
    // What the control shows in place of its design text, which start-up or
    // the record count replaces, in its widest form; empty where the design
    // text stays. The window is made large enough for it and for the items
    // of the control's list.
    std::string_view shows;
    std::string_view accessibleName;  // what a screen reader calls the control
    std::optional<ControlId> buddy;   // for a label: the field it names

    constexpr std::string_view Name() const { return NameOf(id); }
};

inline constexpr int kTwipsPerPixel = 15;  // at 96 dots per inch
inline constexpr int kClientWidth = 12975;
inline constexpr int kClientHeight = 3840;

// One row a line, as a table reads.
// clang-format off
inline constexpr std::array<ControlSpec, kControlNames.size()> kControls{{
    // id, kind, in Frame1, left, top, width, height, tab, text, shows, accessible name, buddy
    {ControlId::Picture1, ControlKind::Picture, false, 0, 0, 3495, 3855, 19, "", "", "Scala di sintonia", {}},
    {ControlId::Frame1, ControlKind::Frame, false, 3600, 120, 9255, 1335, 0, "Frame1", "1000000 record presenti", "", {}},
    {ControlId::Label1, ControlKind::Label, true, 240, 360, 855, 255, 2, "Nominativo", "", "", ControlId::Text1},
    {ControlId::Text1, ControlKind::TextBox, true, 120, 720, 1215, 315, 1, "", "", "Nominativo", {}},
    {ControlId::Combo1, ControlKind::ComboBox, true, 1560, 720, 855, 315, 3, "Combo1", "31", "Giorno", {}},
    {ControlId::Combo2, ControlKind::ComboBox, true, 2520, 720, 1215, 315, 4, "Combo2", "Settembre", "Mese", {}},
    {ControlId::Label2, ControlKind::Label, true, 2760, 360, 975, 255, 6, "Data", "", "", {}},
    {ControlId::Combo3, ControlKind::ComboBox, true, 3840, 720, 975, 315, 5, "Combo3", "2020", "Anno", {}},
    {ControlId::Text2, ControlKind::TextBox, true, 4920, 720, 855, 315, 7, "text2", "00:00", "UTC", {}},
    {ControlId::Label3, ControlKind::Label, true, 5040, 360, 615, 255, 8, "UTC", "", "", ControlId::Text2},
    {ControlId::Combo4, ControlKind::ComboBox, true, 5880, 720, 975, 315, 11, "10m", "", "Banda", {}},
    {ControlId::Label5, ControlKind::Label, true, 6000, 360, 735, 255, 13, "Banda", "", "", ControlId::Combo4},
    {ControlId::Combo5, ControlKind::ComboBox, true, 6960, 720, 975, 315, 12, "SSB", "", "Mode", {}},
    {ControlId::Label6, ControlKind::Label, true, 7080, 360, 735, 255, 14, "Mode", "", "", ControlId::Combo5},
    {ControlId::Text3, ControlKind::TextBox, true, 8040, 720, 855, 315, 9, "59", "", "RST", {}},
    {ControlId::Label4, ControlKind::Label, true, 8160, 360, 615, 255, 10, "RST", "", "", ControlId::Text3},
    {ControlId::Text4, ControlKind::LogBox, false, 3600, 1560, 9255, 855, 17, "", "", "Log", {}},
    {ControlId::Command1, ControlKind::Button, false, 6360, 2760, 1095, 375, 15, "Salva", "", "Salva", {}},
    {ControlId::Command2, ControlKind::Button, false, 7680, 2760, 1095, 375, 16, "Esci", "", "Esci", {}},
    {ControlId::Command4, ControlKind::Button, false, 11160, 2760, 1215, 375, 18, "Genera Log", "", "Genera Log", {}},
}};
// clang-format on

// Each row sits at its id's place, so that an id always finds its own row.
static_assert([] {
    for (std::size_t row = 0; row < kControls.size(); ++row) {
        if (RowOf(kControls[row].id) != row) return false;
    }
    return true;
}());

constexpr const ControlSpec& ControlRow(ControlId id) { return kControls[RowOf(id)]; }

// The label that names a field, or none.
const ControlSpec* LabelOf(ControlId field);

// The entry lists, filled at every start in this order.
struct ListSpec {
    ControlId combo;
    std::span<const std::string_view> items;
};

std::span<const ListSpec> EntryLists();

}  // namespace vadozoz::ui
