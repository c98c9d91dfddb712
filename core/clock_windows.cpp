// SPDX-License-Identifier: GPL-3.0-or-later
// The clock as Windows keeps it. The C runtime's localtime reads a TZ
// variable of its own form, left behind by MSYS2, Cygwin and Wine's host,
// and takes any other form as UTC; the zone that counts is the one the
// operator set in Windows.
#include "clock.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace vadozoz {
namespace {

ClockReading FromSystemTime(const SYSTEMTIME& t) { return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute}; }

}  // namespace

ClockReading LocalNow() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return FromSystemTime(t);
}

ClockReading UtcNow() {
    SYSTEMTIME t{};
    GetSystemTime(&t);
    return FromSystemTime(t);
}

}  // namespace vadozoz
