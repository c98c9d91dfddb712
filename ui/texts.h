// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "ui/version.h"

// The window's own texts, the same in every toolkit. The messages of the
// log's operations come with their outcomes from the core.
namespace vadozoz::ui {

inline constexpr std::string_view kWindowTitle = "Vadozoz v" VADOZOZ_VERSION_SHORT " by Vuradar";
inline constexpr std::string_view kNoRecordsCaption = "0 record presenti";

// When the system will not make the window at start; Windows' reason follows.
inline constexpr std::string_view kWindowNotCreated = "Vadozoz non può aprire la sua finestra";

// Below the reason a temporary log could not be loaded at start.
inline constexpr std::string_view kLogLeftAsItIs =
    "Vadozoz si chiude e lascia il file com'è: per ripartire con un log nuovo, spostarlo o rinominarlo.";

// Asked when the log could not be saved on leaving, below the reason.
inline constexpr std::string_view kLeaveAnywayQuestion = "Chiudere comunque? I contatti non salvati andranno persi.";
inline constexpr std::string_view kLeaveAnyway = "Chiudi comunque";
inline constexpr std::string_view kStay = "Annulla";

// "Genera Log" with a log that a reader would misread; nothing written yet.
inline constexpr std::string_view kMisreadIntro =
    "Il log non è stato generato: un programma ADIF leggerebbe queste righe diversamente da come appaiono:";
inline constexpr std::string_view kCorrectLengthsQuestion = "Correggere le lunghezze nel log e generare il log ADIF?";
inline constexpr std::string_view kCorrectAndExport = "Correggi e genera";
inline constexpr std::string_view kCancelExport = "Annulla";

// Asked at start when the log folder cannot be locked, below the reason.
inline constexpr std::string_view kNoLockRisk =
    "Senza il blocco, un'altra finestra di Vadozoz aperta sulla stessa cartella potrebbe salvare lo stesso log: "
    "nessun contatto va perso, perché ogni versione scritta da altri viene conservata accanto al log, ma il log "
    "può finire diviso in più file. Continuare senza blocco?";
inline constexpr std::string_view kGoOnWithoutLock = "Continua senza blocco";
inline constexpr std::string_view kEndNow = "Esci";

}  // namespace vadozoz::ui
