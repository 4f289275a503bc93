/*
 * A rectangle kept as corner and size, with the far edges computed when asked for. Painter narrows
 * its clip with Intersect and skips quads with Overlaps.
 */
#pragma once

#include <algorithm>

#include "platform/core/Math.h"

namespace platform {

// A rectangle in screen pixels, (x, y) its lower-left corner (y grows upward).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // The order is not checked: a maximum below its minimum gives a negative size, which empty()
    // reports as empty.
    static Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    bool empty() const { return width <= 0.0f || height <= 0.0f; }
    bool Contains(const Vector2& p) const {
        // Left and lower edges are inside, right and upper ones are not, so a point on the border
        // of two adjoining rectangles belongs to one of them.
        return p.x >= x && p.y >= y && p.x < xMax() && p.y < yMax();
    }
    bool Overlaps(const Rect& o) const {
        // Touching is not overlapping: 0..10 and 10..20 share no area.
        return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
    }
    // The common part; empty (zero size) when they do not overlap.
    Rect Intersect(const Rect& o) const {
        const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        // Without this, a gap would give a negative size: 0..4 and 6..9 have x0 = 6 and x1 = 4.
        if (x1 <= x0 || y1 <= y0) return {x0, y0, 0.0f, 0.0f};
        return MinMax(x0, y0, x1, y1);
    }
    // Exact comparison of all four floats; Painter relies on it to merge commands.
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
