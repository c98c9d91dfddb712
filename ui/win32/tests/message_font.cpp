// SPDX-License-Identifier: GPL-3.0-or-later
// message_font PIXELS: makes the desktop's message font PIXELS high, as a
// user's larger text setting does, and tells the running programs.
// message_font: prints its height.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return 1;
    if (argc != 2) {
        std::printf("%ld\n", -metrics.lfMessageFont.lfHeight);
        return 0;
    }
    metrics.lfMessageFont.lfHeight = -std::atoi(argv[1]);
    metrics.lfMessageFont.lfWidth = 0;
    return SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof metrics, &metrics,
                                 SPIF_UPDATEINIFILE | SPIF_SENDCHANGE)
               ? 0
               : 1;
}
