/*
 * Converts between a window's client coordinates and those of its top-level surface. A child's
 * rectangle is relative to its parent, so origins add up along the parent chain until a window
 * with its own top data. Hit testing goes down the same tree, subtracting offsets.
 */
#include "platform/user/geometry.h"

#include "platform/user/rect_ops.h"

namespace platform::user::detail {

RECT client_rect(Window const& wnd) {
    if (wnd.top && wnd.top->iconic) {
        return {0, 0, kIconicClientSize, kIconicClientSize};
    }
    return {0, 0, width(wnd.rect), height(wnd.rect)};
}

POINT surface_origin(Window& wnd) {
    POINT origin{};
    // A child at (10, 20) in a panel at (5, 5) yields (15, 25); the top-level rect is not added.
    for (Window* w = &wnd; w != nullptr && !w->top; w = find(w->parent)) {
        origin.x += w->rect.left;
        origin.y += w->rect.top;
    }
    return origin;
}

RECT surface_clip(Window& wnd) {
    if (!is_visible(wnd)) {
        return {};
    }
    POINT const origin = surface_origin(wnd);
    RECT clip = offset(client_rect(wnd), origin.x, origin.y);
    POINT parent_origin = origin;
    for (Window* w = &wnd; w != nullptr && !w->top; w = find(w->parent)) {
        // Taking off the window's own offset leaves its parent's origin.
        parent_origin.x -= w->rect.left;
        parent_origin.y -= w->rect.top;
        Window* parent = find(w->parent);
        if (parent == nullptr) {
            break;
        }
        clip = intersect(clip, offset(client_rect(*parent), parent_origin.x, parent_origin.y));
    }
    return clip;
}

Window& hit_test(Window& parent, POINT point) {
    // The first matching child wins and later siblings are not tried, so list order decides
    // overlaps.
    for (Child const& child : parent.children) {
        Window* c = find(child.handle);
        if (c == nullptr || c->kind == WindowKind::static_text || !is_enabled(*c) ||
            (c->style & WS_VISIBLE) == 0 || !contains(c->rect, point.x, point.y)) {
            continue;
        }
        return hit_test(*c, {point.x - c->rect.left, point.y - c->rect.top});
    }
    return parent;
}

}  // namespace platform::user::detail
