/*
 * Lets tests make brush and font creation fail and make strings and icon groups seem missing. The
 * switches below only record what is to fail; the wrappers, which the linker puts in place of the
 * real functions, consult that state on each call and either return nullptr or pass the call on.
 * The state is global and lasts until it is switched back, or until the resource is added again.
 */
#include "platform/testing/fault_injection.h"

#include <array>
#include <set>
#include <string>
#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/resources.h"
#include "platform/testing/wrapped_functions.h"

namespace platform::testing {
namespace {

// Indexed by the numeric value of ObjectKind, so its enumerators must stay within 0 and 1 or the
// array must grow.
std::array<bool, 2> failing{};
std::set<int> removed_strings;
std::set<int> removed_icon_groups;

bool fails(ObjectKind kind) {
    return failing[static_cast<std::size_t>(kind)];
}

}  // namespace

void fail_creations(ObjectKind kind, bool fail) {
    failing[static_cast<std::size_t>(kind)] = fail;
}

// Only the id is noted; the registry keeps its string, which the wrapped lookup hides.
void remove_string(int id) {
    removed_strings.insert(id);
}

void remove_icon_group(int id) {
    removed_icon_groups.insert(id);
}

// The linker's names: with --wrap=F, calls of F reach __wrap_F and __real_F is the original F.
// Members take their object as the first argument, as the C++ ABI passes it. The mangled names
// come from wrapped_functions.list; a name that no longer matches leaves __real_F undefined and
// the test programs fail to link.
#define PLATFORM_WRAPPED(mangled) __asm__("__wrap_" mangled)
#define PLATFORM_REAL(mangled) __asm__("__real_" mangled)

// The asm label gives the declaration its linker symbol, so the C++ name is free to choose, but
// parameters and return type must match the real function exactly.
HBRUSH real_create_solid_brush(COLORREF colour) PLATFORM_REAL(PLATFORM_MANGLED_CREATE_SOLID_BRUSH);
HBRUSH wrapped_create_solid_brush(COLORREF colour)
    PLATFORM_WRAPPED(PLATFORM_MANGLED_CREATE_SOLID_BRUSH);
HBRUSH wrapped_create_solid_brush(COLORREF colour) {
    // A simulated failure never reaches the real function, so no object is created that would need
    // deleting.
    return fails(ObjectKind::brush) ? nullptr : real_create_solid_brush(colour);
}

HFONT real_create_font(LOGFONT const* font) PLATFORM_REAL(PLATFORM_MANGLED_CREATE_FONT);
HFONT wrapped_create_font(LOGFONT const* font) PLATFORM_WRAPPED(PLATFORM_MANGLED_CREATE_FONT);
HFONT wrapped_create_font(LOGFONT const* font) {
    return fails(ObjectKind::font) ? nullptr : real_create_font(font);
}

std::string const* real_string(Resources const* self, int id)
    PLATFORM_REAL(PLATFORM_MANGLED_STRING);
std::string const* wrapped_string(Resources const* self, int id)
    PLATFORM_WRAPPED(PLATFORM_MANGLED_STRING);
std::string const* wrapped_string(Resources const* self, int id) {
    return removed_strings.contains(id) ? nullptr : real_string(self, id);
}

void real_add_string(Resources* self, int id, std::string text, LANGID language)
    PLATFORM_REAL(PLATFORM_MANGLED_ADD_STRING);
void wrapped_add_string(Resources* self, int id, std::string text, LANGID language)
    PLATFORM_WRAPPED(PLATFORM_MANGLED_ADD_STRING);
void wrapped_add_string(Resources* self, int id, std::string text, LANGID language) {
    // Adding a string again ends its removal; without this the new text would stay hidden from
    // wrapped_string().
    removed_strings.erase(id);
    real_add_string(self, id, std::move(text), language);
}

IconGroup const* real_icon_group(Resources const* self, int id)
    PLATFORM_REAL(PLATFORM_MANGLED_ICON_GROUP);
IconGroup const* wrapped_icon_group(Resources const* self, int id)
    PLATFORM_WRAPPED(PLATFORM_MANGLED_ICON_GROUP);
IconGroup const* wrapped_icon_group(Resources const* self, int id) {
    return removed_icon_groups.contains(id) ? nullptr : real_icon_group(self, id);
}

void real_add_icon_group(Resources* self, int id, IconGroup group)
    PLATFORM_REAL(PLATFORM_MANGLED_ADD_ICON_GROUP);
void wrapped_add_icon_group(Resources* self, int id, IconGroup group)
    PLATFORM_WRAPPED(PLATFORM_MANGLED_ADD_ICON_GROUP);
void wrapped_add_icon_group(Resources* self, int id, IconGroup group) {
    // As for strings, a group that is added again becomes visible again.
    removed_icon_groups.erase(id);
    real_add_icon_group(self, id, std::move(group));
}

}  // namespace platform::testing
