// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"

#include <wincodec.h>

#include <algorithm>
#include <cmath>

namespace vadozoz::ui::win32 {
namespace {

// Releases a COM interface when it goes.
template <class T>
class Com {
public:
    // Holds one interface reference and releases it on destruction. operator& hands the slot to a
    // creating call, and each Com here is filled once.
    Com() = default;
    ~Com() {
        if (p_) p_->Release();
    }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    T** operator&() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }

private:
    T* p_ = nullptr;
};

}  // namespace

// Reads an RCDATA resource and decodes its first frame with WIC, scaled by `scale` (Fant) and
// converted to 32bpp BGR. The pixels are copied into a top-down DIB section. Any failure returns
// nullptr, and the Com wrappers release whatever was created.
OwnedBitmap LoadPhotograph(HINSTANCE instance, int resource, double scale) {
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(resource), RT_RCDATA);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return nullptr;
    Com<IWICImagingFactory> factory;
    Com<IWICStream> stream;
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    Com<IWICBitmapScaler> scaler;
    Com<IWICFormatConverter> converter;
    UINT width = 0, height = 0;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))) ||
        FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(bytes)),
                                            SizeofResource(instance, found))) ||
        FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) || FAILED(frame->GetSize(&width, &height))) {
        return nullptr;
    }
    // For example, 400 by 300 at 1.25 gives 500 by 375. A side rounding to zero returns nullptr.
    const UINT scaledWidth = static_cast<UINT>(std::lround(width * scale));
    const UINT scaledHeight = static_cast<UINT>(std::lround(height * scale));
    if (scaledWidth == 0 || scaledHeight == 0 || FAILED(factory->CreateBitmapScaler(&scaler)) ||
        FAILED(scaler->Initialize(frame.get(), scaledWidth, scaledHeight, WICBitmapInterpolationModeFant)) ||
        FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(scaler.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0,
                                     WICBitmapPaletteTypeCustom))) {
        return nullptr;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(scaledWidth);
    info.bmiHeader.biHeight = -static_cast<LONG>(scaledHeight);  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    OwnedBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!bitmap) return nullptr;
    // At four bytes a pixel, rows need no padding, so 500 pixels give a stride of 2000 bytes.
    const UINT stride = scaledWidth * 4;
    if (FAILED(converter->CopyPixels(nullptr, stride, stride * scaledHeight, static_cast<BYTE*>(pixels)))) {
        return nullptr;
    }
    return bitmap;
}

// Always paints the button-face background first, so a null photograph leaves a plain rectangle.
void DrawPhotograph(const DRAWITEMSTRUCT& item, HBITMAP photograph) {
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    if (!photograph) return;
    const MemoryDc memory(item.hDC);
    const Selection selected(memory.get(), photograph);
    BITMAP bitmap;
    GetObjectW(photograph, sizeof bitmap, &bitmap);
    // The copy is clipped to the smaller of bitmap and item, so a small item shows the
    // photograph's top-left part.
    BitBlt(item.hDC, item.rcItem.left, item.rcItem.top,
           std::min<LONG>(bitmap.bmWidth, item.rcItem.right - item.rcItem.left),
           std::min<LONG>(bitmap.bmHeight, item.rcItem.bottom - item.rcItem.top), memory.get(), 0, 0, SRCCOPY);
}

}  // namespace vadozoz::ui::win32
