#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <class T>
class TypeBuilder;

// The glass over a playfield: a `size.x` by `size.y` rectangle in its object's x-z plane,
// centred on it, facing +y. It shows a faint reflection of two strip lights of the room,
// `lightHeight` above it and `lightSpacing` apart across it, running `lightLength` along its
// z; the reflections move as the eye does, as on real glass. Drawn from the "Good" quality
// level up, added to the picture in `color`.
class GlassPane : public Component {
public:
    static constexpr std::string_view kTypeName = "GlassPane";
    static void Reflect(TypeBuilder<GlassPane>& t);

    GlassPane();
    ~GlassPane() override;

    Vector2 size{10.0f, 20.0f};
    float lightHeight = 30.0f;
    float lightSpacing = 8.0f;
    float lightLength = 30.0f;
    // Width of a strip light's tube.
    float lightWidth = 1.2f;
    Color color{0.07f, 0.07f, 0.08f, 1.0f};

    // One light's reflection: where its centre line crosses the glass, and half its width
    // there (across the line, in the glass).
    struct Streak {
        Vector3 from;
        Vector3 to;
        Vector3 halfWidth;
    };
    // The reflections seen from `eye` (world space), in world space; none from below the glass.
    // Fills `out` (cleared first).
    void Streaks(const Vector3& eye, std::vector<Streak>& out) const;

    static const std::vector<GlassPane*>& instances();

private:
    std::size_t registryIndex_ = 0;
};

}  // namespace platform
