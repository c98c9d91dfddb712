// SPDX-License-Identifier: GPL-3.0-or-later
// The clock as the C library reads it, with the system's zone (or TZ).
#include "clock.h"

#include <ctime>

namespace vadozoz {
namespace {

ClockReading FromTm(const std::tm& t) { return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min}; }

}  // namespace

ClockReading LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return FromTm(t);
}

ClockReading UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    return FromTm(t);
}

}  // namespace vadozoz
