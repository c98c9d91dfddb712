// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace vadozoz::ui {

inline constexpr std::string_view kWindowTitle = "Vadozoz v1.0 by Vuradar";
inline constexpr std::string_view kLeaveAnywayQuestion = "Chiudere comunque? I contatti non salvati andranno persi.";
inline constexpr std::string_view kLeaveAnyway = "Chiudi comunque";
inline constexpr std::string_view kStay = "Annulla";
inline constexpr std::string_view kInitialCaption = "0 record presenti";

}  // namespace vadozoz::ui
