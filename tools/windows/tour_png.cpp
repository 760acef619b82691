// The PNG picture on Windows: drawn by GDI into a DIB section at kScale times the picture's size,
// a band of rows at a time, each pixel the average of its kScale x kScale samples, and encoded by
// the Windows Imaging Component.
#include <windows.h>
// After <windows.h>, whose types they use.
#include <objbase.h>
#include <wincodec.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "tools/tour_picture.h"
#include "tools/windows/gdi_canvas.h"
#include "tools/windows/system_error.h"

namespace {

// Device pixels along each side of a picture pixel: 64 samples give Cairo's antialiasing to
// within a quarter of a shade step in 16.
constexpr int kScale = 8;
// The most device pixels a band holds (4 bytes each).
constexpr long kBandSamples = 8L * 1024 * 1024;
constexpr int kBytesPerSample = 4;  // blue, green, red, unused
constexpr int kBytesPerPixel = 3;   // blue, green, red

struct ComRelease {
    void operator()(IUnknown* pObject) const { pObject->Release(); }
};
template <typename T>
using ComPtr = std::unique_ptr<T, ComRelease>;

struct GdiDelete {
    void operator()(HDC dc) const { DeleteDC(dc); }
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};

std::string DrawingError(unsigned long nError) {
    return "cannot draw the picture: " + SystemErrorText(nError);
}

// COM for the scope of the encoding, in whatever mode the thread already has it.
class CComScope {
public:
    CComScope() : m_hResult(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    CComScope(const CComScope&) = delete;
    CComScope& operator=(const CComScope&) = delete;
    ~CComScope() {
        if (SUCCEEDED(m_hResult)) {
            CoUninitialize();
        }
    }

private:
    HRESULT m_hResult;
};

// A PNG encoder writing to a stream in memory, with its one frame.
struct PngEncoder {
    ComPtr<IStream> pStream;
    ComPtr<IWICBitmapEncoder> pEncoder;
    ComPtr<IWICBitmapFrameEncode> pFrame;
};

// The encoder for a 24-bit picture of side nSide, or the failing call's result.
HRESULT StartEncoder(int nSide, PngEncoder& png) {
    IWICImagingFactory* pFactory = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_PPV_ARGS(&pFactory));
    if (FAILED(hr)) {
        return hr;
    }
    const ComPtr<IWICImagingFactory> factory(pFactory);
    IStream* pStream = nullptr;
    if (FAILED(hr = CreateStreamOnHGlobal(nullptr, TRUE, &pStream))) {
        return hr;
    }
    png.pStream.reset(pStream);
    IWICBitmapEncoder* pEncoder = nullptr;
    if (FAILED(hr = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &pEncoder))) {
        return hr;
    }
    png.pEncoder.reset(pEncoder);
    if (FAILED(hr = pEncoder->Initialize(pStream, WICBitmapEncoderNoCache))) {
        return hr;
    }
    IWICBitmapFrameEncode* pFrame = nullptr;
    IPropertyBag2* pOptions = nullptr;
    if (FAILED(hr = pEncoder->CreateNewFrame(&pFrame, &pOptions))) {
        return hr;
    }
    png.pFrame.reset(pFrame);
    const ComPtr<IPropertyBag2> options(pOptions);
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (FAILED(hr = pFrame->Initialize(pOptions)) ||
        FAILED(hr = pFrame->SetSize(static_cast<UINT>(nSide), static_cast<UINT>(nSide))) ||
        FAILED(hr = pFrame->SetPixelFormat(&format))) {
        return hr;
    }
    return IsEqualGUID(format, GUID_WICPixelFormat24bppBGR) ? S_OK
                                                            : WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
}

// The bytes that the encoder wrote, once both it and its frame are committed.
HRESULT FinishEncoder(PngEncoder& png, std::string& sBytes) {
    HRESULT hr = S_OK;
    if (FAILED(hr = png.pFrame->Commit()) || FAILED(hr = png.pEncoder->Commit())) {
        return hr;
    }
    STATSTG status{};
    HGLOBAL hMemory = nullptr;
    if (FAILED(hr = png.pStream->Stat(&status, STATFLAG_NONAME)) ||
        FAILED(hr = GetHGlobalFromStream(png.pStream.get(), &hMemory))) {
        return hr;
    }
    const void* pData = GlobalLock(hMemory);
    sBytes.assign(static_cast<const char*>(pData),
                  static_cast<std::size_t>(status.cbSize.QuadPart));
    GlobalUnlock(hMemory);
    return S_OK;
}

// Averages the band's samples (nRows picture rows) into 24-bit pixels.
std::vector<BYTE> Averaged(const BYTE* pSamples, int nSide, int nRows, UINT nStride) {
    const std::size_t nSampleStride = std::size_t(nSide) * kScale * kBytesPerSample;
    std::vector<BYTE> pixels(std::size_t(nStride) * nRows);
    std::vector<std::uint32_t> sums(std::size_t(nSide) * kBytesPerPixel);
    for (int y = 0; y < nRows; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int nSubRow = 0; nSubRow < kScale; ++nSubRow) {
            const BYTE* pRow = pSamples + nSampleStride * (std::size_t(y) * kScale + nSubRow);
            for (std::size_t nSample = 0; nSample < std::size_t(nSide) * kScale; ++nSample) {
                for (int c = 0; c < kBytesPerPixel; ++c) {
                    sums[nSample / kScale * kBytesPerPixel + c] +=
                        pRow[nSample * kBytesPerSample + c];
                }
            }
        }
        constexpr std::uint32_t nCount = kScale * kScale;
        for (std::size_t i = 0; i < sums.size(); ++i) {
            pixels[std::size_t(nStride) * y + i] =
                static_cast<BYTE>((sums[i] + nCount / 2) / nCount);
        }
    }
    return pixels;
}

// Draws the picture band by band into the encoder's frame.
HRESULT DrawBands(const TourPath& path, int nSide, IWICBitmapFrameEncode& frame) {
    const int nBandRows =
        static_cast<int>(std::max(1L, kBandSamples / (long(nSide) * kScale * kScale)));
    const std::unique_ptr<std::remove_pointer_t<HDC>, GdiDelete> dc(CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = nSide * kScale;
    info.bmiHeader.biHeight = -nBandRows * kScale;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 8 * kBytesPerSample;
    info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    const std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiDelete> bitmap(
        dc ? CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &pBits, nullptr, 0) : nullptr);
    if (!bitmap) {
        return E_OUTOFMEMORY;
    }
    const HGDIOBJ old = SelectObject(dc.get(), bitmap.get());
    const PictureGeometry geometry = PictureGeometryOfSide(nSide);
    const std::wstring sFace = PictureFontFace(dc.get());
    const UINT nStride = (UINT(nSide) * kBytesPerPixel + 3) & ~3u;
    HRESULT hr = S_OK;
    for (int nTop = 0; nTop < nSide && SUCCEEDED(hr); nTop += nBandRows) {
        const int nRows = std::min(nBandRows, nSide - nTop);
        CGdiCanvas canvas(dc.get(), kScale, nTop * kScale, sFace);
        DrawTour(canvas, geometry, path);
        GdiFlush();
        std::vector<BYTE> pixels = Averaged(static_cast<const BYTE*>(pBits), nSide, nRows, nStride);
        hr = frame.WritePixels(UINT(nRows), nStride, UINT(pixels.size()), pixels.data());
    }
    SelectObject(dc.get(), old);
    return hr;
}

}  // namespace

PictureFile TourPng(const TourPath& path, int nSide) {
    const CComScope com;
    PngEncoder png;
    PictureFile file;
    HRESULT hr = StartEncoder(nSide, png);
    if (SUCCEEDED(hr)) {
        hr = DrawBands(path, nSide, *png.pFrame);
    }
    if (SUCCEEDED(hr)) {
        hr = FinishEncoder(png, file.sBytes);
    }
    if (FAILED(hr)) {
        return {{}, DrawingError(static_cast<unsigned long>(hr))};
    }
    return file;
}
