// Developer drawings over the scene, in world space: game code registers drawers that add lines
// and labels (the AI overlay draws each enemy's senses), and the front end asks for them only
// while the overlay is on. Nothing is drawn, and no drawer runs, while it is off.
#pragma once

#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class DebugOverlay {
public:
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void Line(const Vector3& from, const Vector3& to, const Color& color) = 0;
        /// A camera-facing label centred on `at`, `size` units tall.
        virtual void Label(const Vector3& at, std::string_view text, const Color& color,
                           float size) = 0;
    };
    using Drawer = void (*)(Sink& sink);

    static bool enabled();
    static void SetEnabled(bool on);
    static void Toggle() { SetEnabled(!enabled()); }

    /// Adds `drawer` once (a second add of the same drawer changes nothing).
    static void AddDrawer(Drawer drawer);
    /// Runs every drawer into `sink` when the overlay is on; does nothing when it is off.
    static void Draw(Sink& sink);

    /// A horizontal circle (hearing radii) as `segments` lines.
    static void Circle(Sink& sink, const Vector3& centre, float radius, const Color& color,
                       int segments = 32);
    /// The twelve edges of a box given by its eight corners (index bit 0: +x, 1: +y, 2: +z).
    static void Box(Sink& sink, const Vector3 (&corners)[8], const Color& color);
};

}  // namespace engine
