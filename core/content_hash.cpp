// SPDX-License-Identifier: GPL-3.0-or-later
#include "content_hash.h"

#include <cstring>

namespace vadozoz {

std::uint64_t ContentHash(std::string_view bytes) {
    constexpr std::uint64_t m = 0xc6a4a7935bd1e995ULL;
    constexpr int r = 47;
    const std::size_t len = bytes.size();
    std::uint64_t h = 0x5661646f7a6f7aULL ^ (len * m);
    const char* p = bytes.data();
    for (const char* end = p + len / 8 * 8; p != end; p += 8) {
        std::uint64_t k;
        std::memcpy(&k, p, 8);  // in the machine's byte order: a hash is only compared where it was made
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }
    if (const std::size_t tail = len & 7) {
        for (std::size_t i = tail; i-- > 0;) h ^= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
        h *= m;
    }
    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}

}  // namespace vadozoz
