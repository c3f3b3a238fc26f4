// The overlay's switch and drawers are process-wide: one front end, one overlay.
#include "engine/render_model/DebugOverlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Holds the overlay's on/off switch and its list of drawer functions, and offers line-built shapes
// for drawers to use. Draw passes the caller's sink to each drawer in the order they were added,
// and Circle and Box reduce their shapes to Line calls on that sink.
struct State {
    bool on = false;
    std::vector<DebugOverlay::Drawer> drawers;
};

State& TheState() {
    // Built on first use, so a drawer can be registered even during static initialisation.
    static State state;
    return state;
}

}  // namespace

bool DebugOverlay::enabled() { return TheState().on; }

void DebugOverlay::SetEnabled(bool on) { TheState().on = on; }

void DebugOverlay::AddDrawer(Drawer drawer) {
    auto& drawers = TheState().drawers;
    if (drawer != nullptr && std::find(drawers.begin(), drawers.end(), drawer) == drawers.end()) {
        drawers.push_back(drawer);
    }
}

void DebugOverlay::Draw(Sink& sink) {
    if (!enabled()) return;
    for (Drawer drawer : TheState().drawers) drawer(sink);
}

void DebugOverlay::Circle(Sink& sink, const Vector3& centre, float radius, const Color& color,
                          int segments) {
    constexpr float kTwoPi = 6.28318530718f;
    Vector3 previous = centre + Vector3(radius, 0, 0);
    // With 4 segments the ends fall at 90, 180, 270 and 360 degrees, closing the ring. Zero or
    // fewer segments draw nothing.
    for (int i = 1; i <= segments; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 next = centre + Vector3(std::cos(a) * radius, 0, std::sin(a) * radius);
        sink.Line(previous, next, color);
        previous = next;
    }
}

void DebugOverlay::Box(Sink& sink, const Vector3 (&c)[8], const Color& color) {
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Joins corners whose indices differ in one bit, starting from the one where it is
            // clear, so no edge is drawn twice: corner 1 links to 3 and 5.
            if ((i & bit) == 0) sink.Line(c[i], c[i | bit], color);
        }
    }
}

}  // namespace engine
