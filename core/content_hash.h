// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace vadozoz {

// Austin Appleby's MurmurHash64A: eight bytes a step, so that telling one
// version of a log from another costs little beside writing it. Not for
// secrets: it only tells apart files that differ by accident.
std::uint64_t ContentHash(std::string_view bytes);

}  // namespace vadozoz
