// SPDX-License-Identifier: GPL-3.0-or-later
// The ICO container is written by hand so the file holds exactly the entries
// we want: per size an 8-bit palettised image (for old shells and low colour
// depths) and a 32-bit one with alpha, each with its AND mask.

#include "art.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Packs a list of square ARGB images into the bytes of an ICO file. makeIco converts each image to
// ARGB32 and encodes it twice: first every size as an 8-bit palettised DIB, then every size again
// as 32-bit BGRA, so the directory lists all 8-bit entries before the 32-bit ones. For the 8-bit
// entries a palette is built by median cut over the opaque pixels, and each pixel is mapped to its
// nearest palette entry using the same green-heavy weights. Both encoders share the info header
// writer and the AND mask writer, which tests alpha against kAlphaCutoff, and both write rows
// bottom-up as DIBs are stored.
constexpr int kAlphaCutoff = 128;  // below this a pixel counts as transparent in the mask

// Channels run from 0 to 255 but are held as int, so the differences and weighted squares in
// nearest are computed in int.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Writes the low byte first, because ICO and DIB fields are little-endian; only the low 16 bits of
// v are kept.
void put16(QByteArray& out, int v) {
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

// Writes four bytes, low byte first; taking qint64 lets byte counts and offsets pass without
// casts, and bits above 32 are dropped.
void put32(QByteArray& out, qint64 v) {
    for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xff));
}

// ---- median-cut quantiser -------------------------------------------------

struct Entry {
    Rgb c;
    // The number of pixels with this colour; it weighs both the choice of split and the average
    // that becomes the palette entry.
    qint64 count;
};

// A slice [begin, end) of the colour list; boxes stay disjoint and together cover the list,
// because a split only reorders colours inside the box being split.
struct Box {
    int begin, end;  // range in the colour list
    qint64 weight;
    // Ties keep the earlier channel in red, green, blue order, and a box with zero spread keeps 0.
    // Example: red 10..60 scores 50*3 = 150 and green 20..50 scores 30*4 = 120, so red is longest.
    int longest;  // channel with the widest spread
    int spread;
};

// Channel 0 is red, 1 is green, and any other value gives blue.
int channel(const Rgb& c, int ch) { return ch == 0 ? c.r : ch == 1 ? c.g : c.b; }

// lo and hi start at opposite extremes so the first colour sets both; a box holding one colour
// ends with spread 0.
Box makeBox(const std::vector<Entry>& colours, int begin, int end) {
    Box box{begin, end, 0, 0, 0};
    std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
    for (int i = begin; i < end; ++i) {
        box.weight += colours[i].count;
        for (int ch = 0; ch < 3; ++ch) {
            lo[ch] = std::min(lo[ch], channel(colours[i].c, ch));
            hi[ch] = std::max(hi[ch], channel(colours[i].c, ch));
        }
    }
    // Green matters most to the eye, blue least.
    static constexpr std::array<int, 3> kEyeWeight{3, 4, 2};
    for (int ch = 0; ch < 3; ++ch) {
        const int s = (hi[ch] - lo[ch]) * kEyeWeight[ch];
        if (s > box.spread) {
            box.spread = s;
            box.longest = ch;
        }
    }
    return box;
}

// Returns at most maxColours colours for the opaque pixels of the image.
std::vector<Rgb> buildPalette(const QImage& img, int maxColours) {
    // Sorting the packed pixels puts equal colours next to each other. Alpha is forced to 0xff, so
    // pixels that differ only in an alpha above the cutoff count as the same colour.
    std::vector<Entry> colours;
    {
        std::vector<QRgb> seen;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                if (qAlpha(p) >= kAlphaCutoff) seen.push_back(p | 0xff000000u);
            }
        std::sort(seen.begin(), seen.end());
        // Counts each run of equal values: seen = A, A, B gives (A, 2) and (B, 1).
        for (size_t i = 0; i < seen.size();) {
            size_t j = i;
            while (j < seen.size() && seen[j] == seen[i]) ++j;
            colours.push_back({{qRed(seen[i]), qGreen(seen[i]), qBlue(seen[i])}, qint64(j - i)});
            i = j;
        }
    }
    // With no opaque pixel the palette is empty; dib8 then leaves every index at 0.
    if (colours.empty()) return {};

    std::vector<Box> boxes{makeBox(colours, 0, int(colours.size()))};
    while (int(boxes.size()) < maxColours) {
        // Split where it buys most: wide boxes that also cover many pixels.
        int pick = -1;
        double best = 0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            const Box& b = boxes[i];
            // A box with a single colour cannot be split.
            if (b.end - b.begin < 2) continue;
            // The square root damps the pixel count: spread 300 with weight 100 scores 3000 and
            // beats spread 600 with weight 16, which scores 2400.
            const double score = double(b.spread) * std::sqrt(double(b.weight));
            if (score > best) {
                best = score;
                pick = i;
            }
        }
        // No box holds two colours any more, so fewer than maxColours entries come out.
        if (pick < 0) break;
        // A copy, because the push_back below can reallocate boxes.
        const Box b = boxes[pick];
        const int ch = b.longest;
        // The sort is stable, so colours with equal channel values keep their order and the same
        // image always gives the same palette.
        std::stable_sort(colours.begin() + b.begin, colours.begin() + b.end,
                         [ch](const Entry& l, const Entry& r) { return channel(l.c, ch) < channel(r.c, ch); });
        // Cuts at the first point where the running count reaches half the weight, but never later
        // than end - 1, so both halves are non-empty. Counts 5, 1, 1, 1 (weight 8) reach 5 at
        // once, since 10 >= 8, and split as {5} | {1, 1, 1}.
        qint64 acc = 0;
        int cut = b.begin + 1;
        for (int i = b.begin; i < b.end - 1; ++i) {
            acc += colours[i].count;
            cut = i + 1;
            if (acc * 2 >= b.weight) break;
        }
        boxes[pick] = makeBox(colours, b.begin, cut);
        boxes.push_back(makeBox(colours, cut, b.end));
    }

    std::vector<Rgb> palette;
    for (const Box& b : boxes) {
        qint64 r = 0, g = 0, bl = 0;
        for (int i = b.begin; i < b.end; ++i) {
            r += qint64(colours[i].c.r) * colours[i].count;
            g += qint64(colours[i].c.g) * colours[i].count;
            bl += qint64(colours[i].c.b) * colours[i].count;
        }
        const qint64 w = b.weight;
        // A weighted mean rounded half up by adding w / 2 before dividing: reds of 10 and 11, one
        // pixel each, give (21 + 1) / 2 = 11. w is never 0, since every box holds a colour with a
        // count of at least 1.
        palette.push_back({int((r + w / 2) / w), int((g + w / 2) / w), int((bl + w / 2) / w)});
    }
    return palette;
}

// Uses the same 3, 4, 2 weights as the box spread; ties keep the lower index, and an empty palette
// returns 0. The largest distance, 9 * 255 * 255, fits in an int.
int nearest(const std::vector<Rgb>& palette, int r, int g, int b) {
    int best = 0;
    int bestDist = INT_MAX;
    for (int i = 0; i < int(palette.size()); ++i) {
        const int dr = palette[i].r - r, dg = palette[i].g - g, db = palette[i].b - b;
        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

// ---- DIB encoding ---------------------------------------------------------

void putInfoHeader(QByteArray& out, int size, int bitCount, qint64 imageBytes) {
    // A 40-byte BITMAPINFOHEADER. imageBytes as passed by both callers counts the AND mask as well
    // as the pixels.
    put32(out, 40);        // biSize
    put32(out, size);      // biWidth
    // The height is doubled because an ICO DIB counts the colour image and the AND mask as one
    // bitmap.
    put32(out, size * 2);  // biHeight: XOR image plus AND mask
    put16(out, 1);         // biPlanes
    put16(out, bitCount);
    put32(out, 0);  // BI_RGB
    put32(out, imageBytes);
    put32(out, 0);
    put32(out, 0);
    // dib8 always writes all 256 palette slots, so the header declares every one of them.
    put32(out, bitCount == 8 ? 256 : 0);  // biClrUsed
    put32(out, 0);
}

void putAndMask(QByteArray& out, const QImage& img) {
    // One bit per pixel, leftmost pixel in the high bit, each row padded to 4 bytes: width 16
    // gives (16 + 31) / 32 * 4 = 4 bytes, of which two are used. A set bit marks a transparent
    // pixel.
    const int stride = (img.width() + 31) / 32 * 4;
    for (int y = img.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) < kAlphaCutoff) row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
        out.append(row);
    }
}

// The same row stride as putAndMask, times one row per pixel of height.
qint64 andMaskBytes(int size) { return qint64((size + 31) / 32 * 4) * size; }

QByteArray dib8(const QImage& img) {
    // The image is taken as square, so the width also serves as the height.
    const int size = img.width();
    // Index 0 is kept for the transparent pixels.
    std::vector<Rgb> palette = buildPalette(img, 255);
    // At most 255 opaque colours plus this black slot 0 fit in the 256 entries.
    palette.insert(palette.begin(), Rgb{0, 0, 0});

    // Rows are padded to a multiple of 4 bytes: size 24 stays 24 and size 17 becomes 20.
    const int stride = (size + 3) / 4 * 4;
    QByteArray out;
    putInfoHeader(out, size, 8, qint64(stride) * size + andMaskBytes(size));
    for (int i = 0; i < 256; ++i) {
        // Unused slots are written as black.
        const Rgb c = i < int(palette.size()) ? palette[i] : Rgb{};
        out.append(char(c.b));
        out.append(char(c.g));
        out.append(char(c.r));
        out.append('\0');
    }
    // Slot 0 is left out, so nearest never picks the transparent slot; its result is shifted up by
    // one.
    const std::vector<Rgb> opaque(palette.begin() + 1, palette.end());
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < size; ++x) {
            const QRgb p = img.pixel(x, y);
            // Transparent pixels keep index 0; the AND mask hides them.
            if (qAlpha(p) >= kAlphaCutoff && !opaque.empty())
                row[x] = char(1 + nearest(opaque, qRed(p), qGreen(p), qBlue(p)));
        }
        out.append(row);
    }
    putAndMask(out, img);
    return out;
}

// Every pixel is 4 bytes, so rows need no padding. makeIco passes ARGB32, so the alpha written is
// straight, not premultiplied.
QByteArray dib32(const QImage& img) {
    const int size = img.width();
    QByteArray out;
    putInfoHeader(out, size, 32, qint64(size) * 4 * size + andMaskBytes(size));
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            QRgb p = img.pixel(x, y);
            // A fully transparent pixel is written as all zeros, whatever colour it held.
            if (qAlpha(p) == 0) p = 0;
            out.append(char(qBlue(p)));
            out.append(char(qGreen(p)));
            out.append(char(qRed(p)));
            out.append(char(qAlpha(p)));
        }
    putAndMask(out, img);
    return out;
}

}  // namespace

// Each entry pairs an image's width, its bit depth and its encoded DIB, in the order the directory
// lists them.
QByteArray makeIco(const QList<QImage>& images) {
    struct Item {
        int size;
        int bits;
        QByteArray data;
    };
    std::vector<Item> items;
    for (int bits : {8, 32})
        for (const QImage& source : images) {
            const QImage img = source.convertToFormat(QImage::Format_ARGB32);
            items.push_back({img.width(), bits, bits == 8 ? dib8(img) : dib32(img)});
        }

    QByteArray out;
    put16(out, 0);  // reserved
    put16(out, 1);  // icon, not cursor
    put16(out, int(items.size()));
    // The 6-byte ICONDIR and one 16-byte entry per image come first: four sizes make eight
    // entries, so the first image starts at 6 + 128 = 134.
    qint64 offset = 6 + 16 * qint64(items.size());
    for (const Item& it : items) {
        // These fields are one byte wide; 256 is written as 0, as is any larger size. The width is
        // used for the height too, since entries are taken as square.
        out.append(char(it.size >= 256 ? 0 : it.size));  // width
        out.append(char(it.size >= 256 ? 0 : it.size));  // height
        out.append('\0');                                // colour count: 0 also means 256
        out.append('\0');
        put16(out, 1);  // planes
        put16(out, it.bits);
        put32(out, it.data.size());
        put32(out, offset);
        offset += it.data.size();
    }
    for (const Item& it : items) out.append(it.data);
    return out;
}
