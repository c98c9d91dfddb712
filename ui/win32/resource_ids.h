// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Resource identifiers shared by the resource script and the code.
#define IDI_VADOZOZ 1
#define IDR_PICTURE1 2
