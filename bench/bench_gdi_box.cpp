// The graphics part of repainting one board square: a device context on the backing store, the
// box's fill, its sunken border and its number in the 24-pixel Times face, centred.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <array>
#include <cstring>

#include "platform/gdi/gdi.h"

namespace {

void BM_SquareBoxRepaint(benchmark::State& state) {
    cairo_surface_t* store = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 360, 336);
    LOGFONT description;
    description.lfHeight = 24;
    description.lfQuality = PROOF_QUALITY;
    description.lfPitchAndFamily = FF_ROMAN | VARIABLE_PITCH;
    std::strcpy(description.lfFaceName, "Times New Roman");
    HFONT font = CreateFontIndirectA(&description);
    HBRUSH brush = CreateSolidBrush(RGB(0, 55, 0));
    std::array<char const*, 4> const numbers = {"1", "23", "45", "64"};
    std::size_t next = 0;
    for (auto _ : state) {
        HDC dc = platform::gdi::create_dc(store, {147, 100}, {147, 100, 180, 132});
        SelectObject(dc, font);
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkColor(dc, RGB(0, 55, 0));
        RECT box{0, 0, 33, 32};
        FillRect(dc, &box, brush);
        DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        DrawTextA(dc, numbers[next++ % numbers.size()], -1, &box,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        platform::gdi::destroy_dc(dc);
    }
    DeleteObject(brush);
    DeleteObject(font);
    cairo_surface_destroy(store);
}
BENCHMARK(BM_SquareBoxRepaint);

}  // namespace

BENCHMARK_MAIN();
