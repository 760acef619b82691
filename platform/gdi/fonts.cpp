// Fonts from a LOGFONT: fontconfig picks the face, cairo-ft renders it. Each font keeps its
// Cairo scaled font and a glyph table, so drawing text needs no lookup by name.
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <strings.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <future>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/gdi/objects.h"

using platform::gdi::detail::CairoPtr;
using platform::gdi::detail::Font;
using platform::gdi::detail::fonts;
using platform::gdi::detail::Glyph;
using platform::gdi::detail::GlyphSet;

namespace {

// The one place where the classic dialog families become a face that is installed.
char const* fontconfig_family(char const* face) {
    static constexpr char const* kSansAliases[] = {"", "MS Sans Serif", "MS Shell Dlg",
                                                   "MS Shell Dlg 2"};
    for (char const* alias : kSansAliases) {
        if (strcasecmp(face, alias) == 0) {
            return "Liberation Sans";
        }
    }
    return face;
}

// 8 points at 96 dpi.
constexpr LONG kDefaultEmPixels = 11;

// The stock GUI font: 8-point "MS Sans Serif" at 96 dpi.
LOGFONT stock_gui_logfont() {
    LOGFONT logfont;
    logfont.lfHeight = -kDefaultEmPixels;
    std::strcpy(logfont.lfFaceName, "MS Sans Serif");
    return logfont;
}

// Rendering options fixed here rather than taken from the user's fontconfig setup, so that the
// same text gives the same pixels everywhere: fully hinted, not antialiased, as text looked on the
// classic platform; every pixel of a letter is exactly the text colour.
void fix_rendering(FcPattern* pattern) {
    for (char const* key :
         {FC_ANTIALIAS, FC_HINTING, FC_HINT_STYLE, FC_AUTOHINT, FC_RGBA, FC_EMBEDDED_BITMAP}) {
        FcPatternDel(pattern, key);
    }
    FcPatternAddBool(pattern, FC_ANTIALIAS, FcFalse);
    FcPatternAddBool(pattern, FC_HINTING, FcTrue);
    FcPatternAddInteger(pattern, FC_HINT_STYLE, FC_HINT_FULL);
    FcPatternAddBool(pattern, FC_AUTOHINT, FcFalse);
    FcPatternAddInteger(pattern, FC_RGBA, FC_RGBA_NONE);
    FcPatternAddBool(pattern, FC_EMBEDDED_BITMAP, FcFalse);
}

bool has_file(FcPattern const* pattern) {
    FcChar8* file = nullptr;
    return FcPatternGetString(pattern, FC_FILE, 0, &file) == FcResultMatch && file != nullptr;
}

// The first font of fontconfig's list, as a pattern ready for cairo; null when it lists none.
FcPattern* first_installed_font() {
    FcPattern* const all = FcPatternCreate();
    FcObjectSet* const objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, nullptr);
    FcFontSet* const set = FcFontList(nullptr, all, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    FcPattern* font = nullptr;
    for (int i = 0; set != nullptr && i < set->nfont && font == nullptr; ++i) {
        if (has_file(set->fonts[i])) {
            font = FcPatternDuplicate(set->fonts[i]);
        }
    }
    if (set != nullptr) {
        FcFontSetDestroy(set);
    }
    if (font != nullptr) {
        FcConfigSubstitute(nullptr, font, FcMatchPattern);
        FcDefaultSubstitute(font);
    }
    return font;
}

// What a font asks fontconfig for: the family (the classic ones already replaced), the weight
// and the slant.
struct FaceRequest {
    std::string family;
    int weight = 0;
    int slant = 0;

    bool operator==(FaceRequest const&) const = default;
};

FaceRequest face_request(LOGFONT const& logfont) {
    char family[LF_FACESIZE + 1] = {};
    std::memcpy(family, logfont.lfFaceName, LF_FACESIZE);
    return {fontconfig_family(family),
            FcWeightFromOpenType(logfont.lfWeight == 0 ? FW_NORMAL : logfont.lfWeight),
            logfont.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN};
}

// Fontconfig's set-up (reading its configuration and its caches), when begin_font_setup has
// begun it on a thread of its own.
std::future<void>& font_setup() {
    static std::future<void> setup;
    return setup;
}

// Fontconfig is asked for nothing until its set-up, if begun, has ended.
void wait_for_font_setup() {
    if (font_setup().valid()) {
        font_setup().get();
    }
}

// The face that fontconfig picks for the request; null when no font at all is installed.
CairoPtr<cairo_font_face_t> match_face(FaceRequest const& request) {
    wait_for_font_setup();
    FcPattern* wanted = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, request.family.c_str(),
                                       FC_WEIGHT, FcTypeInteger, request.weight, FC_SLANT,
                                       FcTypeInteger, request.slant, nullptr);
    if (wanted == nullptr) {
        return nullptr;
    }
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, wanted, &result);
    FcPatternDestroy(wanted);
    if (found == nullptr || !has_file(found)) {
        // No face fits (a configuration that names no usual family): any installed one will do.
        if (found != nullptr) {
            FcPatternDestroy(found);
        }
        found = first_installed_font();
    }
    if (found == nullptr) {
        return nullptr;
    }
    fix_rendering(found);
    CairoPtr<cairo_font_face_t> face(cairo_ft_font_face_create_for_pattern(found));
    FcPatternDestroy(found);
    if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    return face;
}

// A face that fontconfig has matched, kept for the program's life.
struct Matched {
    FaceRequest request;
    CairoPtr<cairo_font_face_t> face;
};

std::vector<Matched>& matched_faces() {
    static std::vector<Matched> matched;
    return matched;
}

// Fonts that ask for the same face share it: fontconfig matches each request once, as a match
// costs more than everything else that making a font does.
CairoPtr<cairo_font_face_t> shared_face(LOGFONT const& logfont) {
    std::vector<Matched>& matched = matched_faces();
    FaceRequest request = face_request(logfont);
    auto known = std::ranges::find(matched, request, &Matched::request);
    if (known == matched.end()) {
        CairoPtr<cairo_font_face_t> face = match_face(request);
        if (face == nullptr) {
            return nullptr;
        }
        known = matched.insert(matched.end(), {std::move(request), std::move(face)});
    }
    return CairoPtr<cairo_font_face_t>(cairo_font_face_reference(known->face.get()));
}

CairoPtr<cairo_scaled_font_t> scale(cairo_font_face_t* face, double em) {
    cairo_matrix_t size;
    cairo_matrix_t device;
    cairo_matrix_init_scale(&size, em, em);
    cairo_matrix_init_identity(&device);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    CairoPtr<cairo_scaled_font_t> scaled(cairo_scaled_font_create(face, &size, &device, options));
    cairo_font_options_destroy(options);
    if (cairo_scaled_font_status(scaled.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    return scaled;
}

// Ascent and descent of the face per em, from the metrics that the classic platform uses for the
// cell (the OS/2 table's Windows values), or the face's own when it has none.
struct CellRatios {
    double ascent = 0;
    double descent = 0;
};

CellRatios cell_ratios(cairo_scaled_font_t* scaled) {
    FT_Face face = cairo_ft_scaled_font_lock_face(scaled);
    if (face == nullptr) {
        return {};
    }
    double const units = face->units_per_EM;
    CellRatios ratios{face->ascender / units, -face->descender / units};
    auto const* os2 = static_cast<TT_OS2 const*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
        ratios = {os2->usWinAscent / units, os2->usWinDescent / units};
    }
    cairo_ft_scaled_font_unlock_face(scaled);
    return ratios;
}

// The glyph's advance and its image, rendered once with a margin of one pixel all round.
Glyph make_glyph(cairo_scaled_font_t* scaled, unsigned long index) {
    cairo_glyph_t place{index, 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(scaled, &place, 1, &extents);
    Glyph glyph;
    glyph.index = index;
    glyph.advance = static_cast<int>(std::lround(extents.x_advance));
    if (extents.width <= 0 || extents.height <= 0) {
        return glyph;
    }
    glyph.left = static_cast<int>(std::floor(extents.x_bearing)) - 1;
    glyph.top = static_cast<int>(std::floor(extents.y_bearing)) - 1;
    glyph.width = static_cast<int>(std::ceil(extents.x_bearing + extents.width)) + 1 - glyph.left;
    glyph.height = static_cast<int>(std::ceil(extents.y_bearing + extents.height)) + 1 - glyph.top;
    CairoPtr<cairo_surface_t> image(
        cairo_image_surface_create(CAIRO_FORMAT_A8, glyph.width, glyph.height));
    CairoPtr<cairo_t> cr(cairo_create(image.get()));
    cairo_set_scaled_font(cr.get(), scaled);
    place.x = -glyph.left;
    place.y = -glyph.top;
    cairo_show_glyphs(cr.get(), &place, 1);
    cairo_surface_flush(image.get());
    unsigned char const* data = cairo_image_surface_get_data(image.get());
    int const stride = cairo_image_surface_get_stride(image.get());
    glyph.coverage.resize(std::size_t(glyph.width) * std::size_t(glyph.height));
    for (int y = 0; y < glyph.height; ++y) {
        std::memcpy(glyph.coverage.data() + std::size_t(y) * std::size_t(glyph.width),
                    data + std::ptrdiff_t(y) * stride, std::size_t(glyph.width));
    }
    return glyph;
}

unsigned long glyph_index(cairo_scaled_font_t* scaled, char32_t code) {
    unsigned long index = 0;
    if (FT_Face face = cairo_ft_scaled_font_lock_face(scaled)) {
        index = FT_Get_Char_Index(face, code);
        cairo_ft_scaled_font_unlock_face(scaled);
    }
    return index;
}

// The advance alone, without rendering the glyph.
int advance_of(cairo_scaled_font_t* scaled, char32_t code) {
    cairo_glyph_t place{glyph_index(scaled, code), 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(scaled, &place, 1, &extents);
    return static_cast<int>(std::lround(extents.x_advance));
}

// Cell: a positive height is the cell itself, the ascent taking its share rounded up; otherwise
// both parts are rounded up from the em size. The average width is that of the 52 letters.
TEXTMETRIC measure(Font const& font, CellRatios ratios, double em, LONG cell) {
    TEXTMETRIC metrics;
    metrics.tmAscent = static_cast<LONG>(std::ceil(ratios.ascent * em - 1e-6));
    metrics.tmDescent = cell > 0 ? cell - metrics.tmAscent
                                 : static_cast<LONG>(std::ceil(ratios.descent * em - 1e-6));
    metrics.tmHeight = metrics.tmAscent + metrics.tmDescent;
    int sum = 0;
    for (char32_t letter = 'a'; letter <= 'z'; ++letter) {
        sum += advance_of(font.base.scaled.get(), letter) +
               advance_of(font.base.scaled.get(), letter - 'a' + 'A');
    }
    metrics.tmAveCharWidth = (sum + 26) / 52;
    return metrics;
}

std::unique_ptr<Font> make_font(LOGFONT const& logfont, bool stock) {
    auto font = std::make_unique<Font>();
    font->logfont = logfont;
    font->stock = stock;
    return font;
}

// The face, at the size the LOGFONT asks for (a positive height is the cell's), and measured.
bool make_ready(Font& font) {
    LOGFONT const& logfont = font.logfont;
    font.face = shared_face(logfont);
    if (font.face == nullptr) {
        return false;
    }
    double em = logfont.lfHeight < 0 ? -double(logfont.lfHeight) : double(kDefaultEmPixels);
    font.base.scaled = scale(font.face.get(), em);
    if (font.base.scaled == nullptr) {
        return false;
    }
    CellRatios const ratios = cell_ratios(font.base.scaled.get());
    if (logfont.lfHeight > 0) {
        if (ratios.ascent + ratios.descent <= 0) {
            return false;
        }
        em = logfont.lfHeight / (ratios.ascent + ratios.descent);
        font.base.scaled = scale(font.face.get(), em);
        if (font.base.scaled == nullptr) {
            return false;
        }
    }
    font.em = em;
    font.metrics = measure(font, ratios, em, logfont.lfHeight > 0 ? logfont.lfHeight : 0);
    return true;
}

}  // namespace

namespace platform::gdi {

namespace detail {

Glyph const& GlyphSet::glyph(char32_t code) {
    if (code < ascii.size()) {
        if (!made[code]) {
            // Control characters keep an empty glyph: no image, no advance.
            if (code >= ' ' && code < 127) {
                ascii[code] = make_glyph(scaled.get(), glyph_index(scaled.get(), code));
            }
            made.set(code);
        }
        return ascii[code];
    }
    auto const found = others.find(code);
    if (found != others.end()) {
        return found->second;
    }
    return others.emplace(code, make_glyph(scaled.get(), glyph_index(scaled.get(), code)))
        .first->second;
}

GlyphSet* Font::at_scale(double device_scale) {
    if (device_scale == base.scale) {
        return &base;
    }
    for (auto const& set : scaled_sets) {
        if (set->scale == device_scale) {
            return set.get();
        }
    }
    auto set = std::make_unique<GlyphSet>();
    set->scale = device_scale;
    set->scaled = scale(face.get(), em * device_scale);
    if (set->scaled == nullptr) {
        return nullptr;
    }
    scaled_sets.push_back(std::move(set));
    return scaled_sets.back().get();
}

HFONT stock_gui_font_handle() {
    static HFONT const handle = fonts().add(make_font(stock_gui_logfont(), true));
    return handle;
}

bool ready(Font& font) {
    if (font.face == nullptr && !font.unusable) {
        font.unusable = !make_ready(font);
    }
    return !font.unusable;
}

Font* stock_gui_font() {
    HFONT const handle = stock_gui_font_handle();
    return handle == nullptr ? nullptr : fonts().find(handle);
}

}  // namespace detail

TEXTMETRIC font_metrics(HFONT handle) {
    Font* font = handle == nullptr ? detail::stock_gui_font() : fonts().find(handle);
    return font == nullptr || !detail::ready(*font) ? TEXTMETRIC{} : font->metrics;
}

}  // namespace platform::gdi

HFONT CreateFontIndirectA(LOGFONT const* logfont) {
    if (logfont == nullptr) {
        return nullptr;
    }
    return fonts().add(make_font(*logfont, false));
}

void platform::gdi::begin_font_setup() {
    static bool begun = false;
    if (std::exchange(begun, true)) {
        return;
    }
    try {
        font_setup() = std::async(std::launch::async, [] { FcInit(); });
    } catch (std::system_error const&) {
        // No thread to be had: the first match sets fontconfig up itself, as without this call.
    }
}

// Decided by the match of the stock GUI font's face, which the dialogs' text uses anyway: it
// finds no file only when fontconfig has none at all.
bool platform::gdi::any_font_installed() {
    return shared_face(stock_gui_logfont()) != nullptr;
}

std::size_t platform::gdi::faces_matched() {
    return matched_faces().size();
}
