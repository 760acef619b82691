// A small backing store for drawing tests, with a device context on it and pixel queries.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>

#include "platform/device_scale.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/fault_injection.h"
#include "platform/testing/inspection.h"

namespace platform::gdi {
inline void PrintTo(ObjectCounts const& counts, std::ostream* out) {
    *out << "{dcs " << counts.dcs << ", brushes " << counts.brushes << ", fonts " << counts.fonts
         << ", icons " << counts.icons << "}";
}
}  // namespace platform::gdi

namespace gdi_test {

inline constexpr COLORREF kPaper = RGB(10, 20, 30);

// At a device scale, `width` x `height` logical pixels hold that many times more device pixels;
// pixel queries read device pixels.
class Canvas {
public:
    explicit Canvas(int width, int height, COLORREF paper = kPaper, double scale = 1)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                              platform::device_length(width, scale),
                                              platform::device_length(height, scale))) {
        cairo_t* cr = cairo_create(surface_);
        cairo_set_source_rgb(cr, GetRValue(paper) / 255.0, GetGValue(paper) / 255.0,
                             GetBValue(paper) / 255.0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_set_device_scale(surface_, scale, scale);
    }
    Canvas(Canvas const&) = delete;
    Canvas& operator=(Canvas const&) = delete;
    ~Canvas() { cairo_surface_destroy(surface_); }

    cairo_surface_t* surface() const { return surface_; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }

    std::uint32_t argb(int x, int y) const {
        cairo_surface_flush(surface_);
        auto const* row = cairo_image_surface_get_data(surface_) +
                          std::ptrdiff_t(y) * cairo_image_surface_get_stride(surface_);
        return reinterpret_cast<std::uint32_t const*>(row)[x];
    }
    COLORREF at(int x, int y) const {
        std::uint32_t const p = argb(x, y);
        return RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p));
    }
    // The smallest rectangle holding every pixel that is not `colour`, if any.
    std::optional<RECT> box_not(COLORREF colour) const {
        std::optional<RECT> box;
        for (int y = 0; y < height(); ++y) {
            for (int x = 0; x < width(); ++x) {
                if (at(x, y) == colour) {
                    continue;
                }
                if (!box) {
                    box = RECT{x, y, x + 1, y + 1};
                }
                box->left = std::min<LONG>(box->left, x);
                box->top = std::min<LONG>(box->top, y);
                box->right = std::max<LONG>(box->right, x + 1);
                box->bottom = std::max<LONG>(box->bottom, y + 1);
            }
        }
        return box;
    }
    // Number of pixels in `area` that are exactly `colour`.
    int count(COLORREF colour, RECT area) const {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                n += at(x, y) == colour ? 1 : 0;
            }
        }
        return n;
    }

private:
    cairo_surface_t* surface_;
};

// A device context over a canvas for the span of a scope.
class ScopedDc {
public:
    explicit ScopedDc(Canvas const& canvas, POINT origin = {}, std::optional<RECT> clip = {})
        : dc_(platform::gdi::create_dc(
              canvas.surface(), origin,
              clip.value_or(RECT{0, 0, canvas.width(), canvas.height()}))) {}
    ScopedDc(ScopedDc const&) = delete;
    ScopedDc& operator=(ScopedDc const&) = delete;
    ~ScopedDc() { platform::gdi::destroy_dc(dc_); }
    operator HDC() const { return dc_; }

private:
    HDC dc_;
};

// Every test starts and ends with no graphics object alive (stock objects are not counted).
class GdiTest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::testing::fail_creations(platform::testing::ObjectKind::brush, false);
        platform::testing::fail_creations(platform::testing::ObjectKind::font, false);
        EXPECT_EQ(platform::gdi::live_objects(), platform::gdi::ObjectCounts{});
    }
};

inline LOGFONT logfont(char const* face, LONG height, LONG weight = 0) {
    LOGFONT font;
    font.lfHeight = height;
    font.lfWeight = weight;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", face);
    return font;
}

// A font that is deleted with the scope.
class ScopedFont {
public:
    explicit ScopedFont(LOGFONT const& font) : font_(CreateFontIndirectA(&font)) {}
    ScopedFont(ScopedFont const&) = delete;
    ScopedFont& operator=(ScopedFont const&) = delete;
    ~ScopedFont() { DeleteObject(font_); }
    operator HFONT() const { return font_; }

private:
    HFONT font_;
};

}  // namespace gdi_test
