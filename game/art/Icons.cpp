// Shapes are signed distances in a unit square (y up); a pixel's coverage comes from its
// distance to the edge, which gives smooth edges at any icon size without supersampling.
#include "game/art/Icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vector2.h"

namespace game::art {

namespace {

using engine::Vector2;

// Side of an icon in pixels; one pixel is 1/128 of the unit square the shapes are given in.
constexpr int kIconPixels = 128;

// Selects the distance formula, and with it what the points of a Shape mean.
enum class Kind { Circle, Ring, Stroke, Box, Triangle, Lens };

// One primitive of an icon. Circle, Ring and Box have their centre in a, and Box its half size in
// b; Stroke runs from a to b; Triangle has its corners in a, b and c; Lens has its two disc
// centres in a and b.
struct Shape {
    Kind kind;
    Vector2 a;
    Vector2 b{};
    Vector2 c{};
    float r = 0.0f;  // radius, or a box's corner rounding
    float w = 0.0f;  // stroke or ring width
    // A cut removes coverage painted before it; shapes later in the list can fill the hole again.
    bool cut = false;
};

// The builders from here to Lens fill Shape by position, so reordering its fields would change
// what they mean.
Shape Circle(Vector2 c, float r) { return {Kind::Circle, c, {}, {}, r}; }
// The radius runs along the middle of the band: r 0.43 with w 0.1 covers 0.38 to 0.48.
Shape Ring(Vector2 c, float r, float w) { return {Kind::Ring, c, {}, {}, r, w}; }
// The width is the full one, and the ends are round and reach half of it beyond a and b.
Shape Stroke(Vector2 a, Vector2 b, float w) { return {Kind::Stroke, a, b, {}, 0.0f, w}; }
/// Centre, half size, corner rounding.
Shape Box(Vector2 c, Vector2 half, float round) { return {Kind::Box, c, half, {}, round}; }
Shape Triangle(Vector2 a, Vector2 b, Vector2 c) { return {Kind::Triangle, a, b, c}; }
/// The overlap of two discs of radius r: an eye's outline.
Shape Lens(Vector2 c1, Vector2 c2, float r) { return {Kind::Lens, c1, c2, {}, r}; }
// Takes a copy, so a builder's result can be wrapped directly inside a shape list.
Shape Cut(Shape s) {
    s.cut = true;
    return s;
}

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// Projects p onto the segment and clamps the result to its ends, which is what gives strokes their
// round caps. From (0, 0) to (1, 0), the point (2, 0) projects to t = 2, is clamped to 1 and lies
// at distance 1. A segment of no length counts as the point a, which also avoids a division by
// zero.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = Dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Length(p - (a + ab * t));
}

// The largest of the signed distances to the edge lines: negative only when p is inside all of
// them. Beyond a corner this is less than the true distance, but the zero line is still the exact
// triangle.
float TriangleDistance(Vector2 p, const Shape& s) {
    const std::array<Vector2, 3> v{s.a, s.b, s.c};
    // Twice the signed area. Its sign gives the winding, so the corners may come in either order:
    // (0, 0), (1, 0), (0, 1) gives 1, and the first edge's normal is then (0, -1), pointing away
    // from the triangle.
    const float cross = (s.b.x - s.a.x) * (s.c.y - s.a.y) - (s.b.y - s.a.y) * (s.c.x - s.a.x);
    const float sign = cross >= 0.0f ? 1.0f : -1.0f;
    float d = -1e9f;
    for (std::size_t i = 0; i < 3; ++i) {
        const Vector2 e = v[(i + 1) % 3] - v[i];
        const float len = Length(e);
        // Two equal corners make an edge without a direction; skipping it avoids a division by
        // zero.
        if (len <= 0.0f) continue;
        // Outward normal for a counter-clockwise triangle.
        const Vector2 n{e.y * sign / len, -e.x * sign / len};
        d = std::max(d, Dot(p - v[i], n));
    }
    return d;
}

// Signed distance from p to the edge of the shape, in units of the square's side: negative inside,
// zero on the edge and positive outside. Paint relies on that sign.
float Distance(Vector2 p, const Shape& s) {
    switch (s.kind) {
        case Kind::Circle:
            return Length(p - s.a) - s.r;
        case Kind::Ring:
            // Folding the distance at the middle radius turns both rims into one edge: for r 0.43
            // and w 0.1, a point 0.46 from the centre gives 0.03 - 0.05 = -0.02, which is inside.
            return std::fabs(Length(p - s.a) - s.r) - s.w * 0.5f;
        case Kind::Stroke:
            return SegmentDistance(p, s.a, s.b) - s.w * 0.5f;
        case Kind::Box: {
            // Measures against the box shrunk by its rounding, then subtracts the rounding to grow
            // it back with round corners. For half size 0.2 by 0.16 and rounding 0.07, a point
            // 0.25 to the right of the centre has q.x = 0.12 and so lies 0.05 outside.
            const Vector2 q{std::fabs(p.x - s.a.x) - s.b.x + s.r,
                            std::fabs(p.y - s.a.y) - s.b.y + s.r};
            const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
            return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - s.r;
        }
        case Kind::Triangle:
            return TriangleDistance(p, s);
        case Kind::Lens:
            // The larger distance decides, so p has to be inside both discs.
            return std::max(Length(p - s.a) - s.r, Length(p - s.b) - s.r);
    }
    // A kind without a case counts as far outside and paints nothing.
    return 1.0f;
}

// Five points round a pentagon: a triangle per point and three for the middle.
std::vector<Shape> StarShapes() {
    constexpr float kStep = 1.2566371f;  // 72 degrees
    // A quarter turn, so the first point of the star stands upright.
    constexpr float kUp = 1.5707963f;
    const Vector2 c{0.5f, 0.48f};
    auto at = [&](float angle, float r) { return Vector2{c.x + r * std::cos(angle), c.y + r * std::sin(angle)}; };
    std::vector<Shape> s;
    for (int i = 0; i < 5; ++i) {
        const float a = kUp + kStep * static_cast<float>(i);
        // Each tip at radius 0.46 stands on the two inner corners half a step to either side: the
        // tip at 90 degrees uses those at 54 and 126.
        s.push_back(Triangle(at(a, 0.46f), at(a - kStep * 0.5f, 0.19f), at(a + kStep * 0.5f, 0.19f)));
    }
    const float inner = kUp + kStep * 0.5f;
    // Fans the inner pentagon from one corner: with its corners numbered 0 to 4, the triangles are
    // 0-1-2, 0-2-3 and 0-3-4.
    for (int i = 1; i < 4; ++i) {
        s.push_back(Triangle(at(inner, 0.19f), at(inner + kStep * static_cast<float>(i), 0.19f),
                             at(inner + kStep * static_cast<float>(i + 1), 0.19f)));
    }
    return s;
}

// The shapes of an icon in painting order, which matters because a cut affects only what stands
// before it. A new icon needs a case here and its name at the matching place in IconName.
std::vector<Shape> ShapesOf(Icon icon) {
    switch (icon) {
        // Disc and Ring are each a single centred round shape, which Paint recognises and PaintAll
        // keeps out of the atlas.
        case Icon::Disc:
            return {Circle({0.5f, 0.5f}, 0.48f)};
        case Icon::Ring:
            return {Ring({0.5f, 0.5f}, 0.43f, 0.1f)};
        case Icon::Jump:
            return {Stroke({0.5f, 0.3f}, {0.5f, 0.66f}, 0.13f),
                    Triangle({0.26f, 0.6f}, {0.74f, 0.6f}, {0.5f, 0.88f}),
                    Stroke({0.24f, 0.16f}, {0.76f, 0.16f}, 0.09f)};
        case Icon::Sprint:
            return {Stroke({0.2f, 0.76f}, {0.44f, 0.5f}, 0.12f),
                    Stroke({0.44f, 0.5f}, {0.2f, 0.24f}, 0.12f),
                    Stroke({0.5f, 0.76f}, {0.74f, 0.5f}, 0.12f),
                    Stroke({0.74f, 0.5f}, {0.5f, 0.24f}, 0.12f)};
        case Icon::Crouch:
            // A head sinking over a chevron onto the floor.
            return {Circle({0.5f, 0.84f}, 0.1f), Stroke({0.26f, 0.6f}, {0.5f, 0.38f}, 0.11f),
                    Stroke({0.5f, 0.38f}, {0.74f, 0.6f}, 0.11f),
                    Stroke({0.2f, 0.16f}, {0.8f, 0.16f}, 0.09f)};
        // The cut opens the ring around the finger but also takes part of the finger and the top
        // of the fist, so both are painted again after it.
        case Icon::Interact:
            // A finger tapping: fist, raised index finger, the tap's ring at its tip.
            return {Box({0.54f, 0.26f}, {0.2f, 0.16f}, 0.07f),
                    Stroke({0.42f, 0.36f}, {0.42f, 0.7f}, 0.11f),
                    Ring({0.42f, 0.76f}, 0.17f, 0.05f),
                    Cut(Box({0.42f, 0.54f}, {0.2f, 0.14f}, 0.0f)),
                    Stroke({0.42f, 0.36f}, {0.42f, 0.7f}, 0.11f),
                    Box({0.54f, 0.26f}, {0.2f, 0.16f}, 0.07f)};
        case Icon::Hand:
            // The fingers and the thumb start inside the palm, so their round ends leave no gap at
            // the joint.
            return {Box({0.52f, 0.36f}, {0.21f, 0.18f}, 0.08f),
                    Stroke({0.36f, 0.48f}, {0.36f, 0.78f}, 0.1f),
                    Stroke({0.48f, 0.5f}, {0.48f, 0.86f}, 0.1f),
                    Stroke({0.6f, 0.5f}, {0.6f, 0.83f}, 0.1f),
                    Stroke({0.71f, 0.46f}, {0.71f, 0.72f}, 0.1f),
                    Stroke({0.33f, 0.32f}, {0.17f, 0.54f}, 0.1f)};
        case Icon::Beam:
            // The box covers the joint where the two halves of the bolt meet.
            return {Triangle({0.6f, 0.94f}, {0.24f, 0.44f}, {0.54f, 0.46f}),
                    Triangle({0.46f, 0.54f}, {0.76f, 0.56f}, {0.4f, 0.06f}),
                    Box({0.5f, 0.5f}, {0.12f, 0.06f}, 0.0f)};
        case Icon::Fire:
            return {Ring({0.5f, 0.5f}, 0.3f, 0.08f), Circle({0.5f, 0.5f}, 0.08f),
                    Stroke({0.5f, 0.04f}, {0.5f, 0.3f}, 0.08f),
                    Stroke({0.5f, 0.7f}, {0.5f, 0.96f}, 0.08f),
                    Stroke({0.04f, 0.5f}, {0.3f, 0.5f}, 0.08f),
                    Stroke({0.7f, 0.5f}, {0.96f, 0.5f}, 0.08f)};
        case Icon::BagClosed:
            // The body hides the lower part of the ring, so what remains visible is a handle.
            return {Ring({0.5f, 0.68f}, 0.15f, 0.08f), Box({0.5f, 0.38f}, {0.32f, 0.28f}, 0.1f),
                    Cut(Stroke({0.26f, 0.5f}, {0.74f, 0.5f}, 0.05f)),
                    Cut(Box({0.5f, 0.42f}, {0.06f, 0.07f}, 0.02f))};
        case Icon::BagOpen:
            return {Ring({0.5f, 0.62f}, 0.2f, 0.08f), Box({0.5f, 0.34f}, {0.36f, 0.26f}, 0.08f),
                    Cut(Box({0.5f, 0.58f}, {0.28f, 0.06f}, 0.03f)), Circle({0.4f, 0.8f}, 0.1f),
                    Circle({0.62f, 0.86f}, 0.08f)};
        case Icon::Deposit:
            return {Stroke({0.5f, 0.92f}, {0.5f, 0.52f}, 0.13f),
                    Triangle({0.26f, 0.58f}, {0.74f, 0.58f}, {0.5f, 0.3f}),
                    Stroke({0.14f, 0.34f}, {0.14f, 0.12f}, 0.09f),
                    Stroke({0.14f, 0.12f}, {0.86f, 0.12f}, 0.09f),
                    Stroke({0.86f, 0.12f}, {0.86f, 0.34f}, 0.09f)};
        case Icon::Pause:
            return {Box({0.35f, 0.5f}, {0.09f, 0.3f}, 0.03f), Box({0.65f, 0.5f}, {0.09f, 0.3f}, 0.03f)};
        case Icon::Look:
            // Discs of radius 0.58 with centres 0.8 apart overlap in an eye 0.84 wide and 0.36
            // high. The cut leaves a clear band from 0.1 to 0.17 around the pupil.
            return {Lens({0.5f, 0.9f}, {0.5f, 0.1f}, 0.58f), Cut(Circle({0.5f, 0.5f}, 0.17f)),
                    Circle({0.5f, 0.5f}, 0.1f)};
        case Icon::Player:
            // The notch reaches below the base of the triangle, so it opens the lower edge and
            // leaves an arrowhead.
            return {Triangle({0.5f, 0.95f}, {0.18f, 0.08f}, {0.82f, 0.08f}),
                    Cut(Triangle({0.5f, 0.36f}, {0.2f, -0.02f}, {0.8f, -0.02f}))};
        case Icon::Coin: {
            // A disc with its rim and a blocky dollar sign cut out.
            std::vector<Shape> s{Circle({0.5f, 0.5f}, 0.44f), Cut(Ring({0.5f, 0.5f}, 0.35f, 0.04f))};
            const float w = 0.07f;
            // Three level bars, then the upper left and lower right uprights that join them into
            // an S, and last the vertical bar through the middle.
            for (const auto& [a, b] : {std::pair<Vector2, Vector2>{{0.39f, 0.62f}, {0.61f, 0.62f}},
                                       {{0.39f, 0.5f}, {0.61f, 0.5f}},
                                       {{0.39f, 0.38f}, {0.61f, 0.38f}},
                                       {{0.39f, 0.62f}, {0.39f, 0.5f}},
                                       {{0.61f, 0.5f}, {0.61f, 0.38f}},
                                       {{0.5f, 0.28f}, {0.5f, 0.72f}}}) {
                s.push_back(Cut(Stroke(a, b, w)));
            }
            return s;
        }
        case Icon::Cash:
            // A banknote: its medallion and two corner marks cut out.
            return {Box({0.5f, 0.5f}, {0.43f, 0.27f}, 0.04f), Cut(Circle({0.5f, 0.5f}, 0.15f)),
                    Circle({0.5f, 0.5f}, 0.08f), Cut(Circle({0.17f, 0.31f}, 0.045f)),
                    Cut(Circle({0.83f, 0.69f}, 0.045f))};
        case Icon::Question:
            // The cut takes the ring's lower left quarter and leaves the hook. It overlaps the
            // stem's place as well, so the stem has to come after it.
            return {Ring({0.5f, 0.66f}, 0.2f, 0.13f), Cut(Box({0.25f, 0.5f}, {0.25f, 0.16f}, 0.0f)),
                    Stroke({0.5f, 0.47f}, {0.5f, 0.34f}, 0.13f), Circle({0.5f, 0.14f}, 0.085f)};
        case Icon::Exclamation:
            return {Stroke({0.5f, 0.84f}, {0.5f, 0.38f}, 0.17f), Circle({0.5f, 0.14f}, 0.095f)};
        case Icon::Star:
            return StarShapes();
        case Icon::Heart:
            return {Circle({0.34f, 0.62f}, 0.19f), Circle({0.66f, 0.62f}, 0.19f),
                    Triangle({0.17f, 0.56f}, {0.83f, 0.56f}, {0.5f, 0.12f})};
        case Icon::Footsteps: {
            // Two soles, one a step ahead of the other, each with its toes.
            std::vector<Shape> s;
            for (const auto& [x, y] : {std::pair<float, float>{0.3f, 0.3f}, {0.7f, 0.56f}}) {
                // Centres 0.08 to either side with radius 0.19 leave an upright sole 0.22 wide and
                // about 0.34 high.
                s.push_back(Lens({x - 0.08f, y}, {x + 0.08f, y}, 0.19f));
                for (int toe = 0; toe < 3; ++toe) {
                    s.push_back(Circle({x - 0.075f + 0.075f * static_cast<float>(toe), y + 0.26f}, 0.045f));
                }
            }
            return s;
        }
        case Icon::Bullets: {
            std::vector<Shape> s;
            for (const float x : {0.26f, 0.5f, 0.74f}) {
                s.push_back(Stroke({x, 0.2f}, {x, 0.68f}, 0.16f));
                // Fills in the corners of the stroke's round lower end to give the bullet a
                // flatter base.
                s.push_back(Box({x, 0.22f}, {0.08f, 0.08f}, 0.01f));
                s.push_back(Cut(Stroke({x - 0.1f, 0.44f}, {x + 0.1f, 0.44f}, 0.025f)));
            }
            return s;
        }
        case Icon::Play:
            return {Triangle({0.3f, 0.18f}, {0.3f, 0.82f}, {0.82f, 0.5f})};
        case Icon::Retry:
            // The cut opens the ring's upper right quarter. The arrowhead lies inside that area,
            // so it has to be painted afterwards.
            return {Ring({0.5f, 0.48f}, 0.3f, 0.11f), Cut(Box({0.75f, 0.75f}, {0.25f, 0.27f}, 0.0f)),
                    Triangle({0.5f, 0.96f}, {0.5f, 0.6f}, {0.72f, 0.78f})};
        case Icon::Home:
            return {Triangle({0.1f, 0.52f}, {0.9f, 0.52f}, {0.5f, 0.9f}),
                    Box({0.5f, 0.33f}, {0.28f, 0.21f}, 0.02f),
                    Cut(Box({0.5f, 0.24f}, {0.08f, 0.12f}, 0.02f))};
        case Icon::Settings: {
            std::vector<Shape> s{Circle({0.5f, 0.5f}, 0.3f)};
            // Eight spokes, 45 degrees apart, run out from the centre; only the parts beyond the
            // disc's radius of 0.3 show, as teeth.
            for (int i = 0; i < 8; ++i) {
                const float a = static_cast<float>(i) * 0.7853982f;
                s.push_back(Stroke({0.5f, 0.5f}, {0.5f + 0.38f * std::cos(a), 0.5f + 0.38f * std::sin(a)},
                                   0.14f));
            }
            // The hole is cut last, since the spokes pass through the centre and would fill it.
            s.push_back(Cut(Circle({0.5f, 0.5f}, 0.13f)));
            return s;
        }
        case Icon::Close:
            return {Stroke({0.22f, 0.22f}, {0.78f, 0.78f}, 0.14f),
                    Stroke({0.22f, 0.78f}, {0.78f, 0.22f}, 0.14f)};
        case Icon::Video:
            return {Box({0.4f, 0.5f}, {0.3f, 0.23f}, 0.06f),
                    Triangle({0.66f, 0.5f}, {0.92f, 0.74f}, {0.92f, 0.26f}),
                    Cut(Triangle({0.32f, 0.36f}, {0.32f, 0.64f}, {0.52f, 0.5f}))};
        case Icon::Trophy:
            return {Box({0.5f, 0.7f}, {0.24f, 0.16f}, 0.02f), Circle({0.5f, 0.56f}, 0.24f),
                    Ring({0.24f, 0.66f}, 0.11f, 0.055f), Ring({0.76f, 0.66f}, 0.11f, 0.055f),
                    Stroke({0.5f, 0.34f}, {0.5f, 0.18f}, 0.09f),
                    Box({0.5f, 0.12f}, {0.19f, 0.05f}, 0.02f)};
        case Icon::Skull:
            return {Circle({0.5f, 0.58f}, 0.32f), Box({0.5f, 0.27f}, {0.18f, 0.12f}, 0.04f),
                    Cut(Circle({0.38f, 0.57f}, 0.09f)), Cut(Circle({0.62f, 0.57f}, 0.09f)),
                    Cut(Triangle({0.5f, 0.46f}, {0.45f, 0.37f}, {0.55f, 0.37f})),
                    Cut(Stroke({0.45f, 0.16f}, {0.45f, 0.27f}, 0.03f)),
                    Cut(Stroke({0.55f, 0.16f}, {0.55f, 0.27f}, 0.03f))};
        case Icon::Lock:
            return {Ring({0.5f, 0.62f}, 0.18f, 0.08f), Box({0.5f, 0.35f}, {0.28f, 0.21f}, 0.04f),
                    Cut(Circle({0.5f, 0.39f}, 0.055f)), Cut(Stroke({0.5f, 0.39f}, {0.5f, 0.24f}, 0.05f))};
    }
    // An icon without a case gets no shapes and is painted fully clear.
    return {};
}

// Rasterises one icon by applying its shapes in order at the centre of each pixel. The picture
// lies in the alpha channel alone; the colour is the same everywhere.
std::shared_ptr<engine::Sprite> Paint(Icon icon) {
    const std::vector<Shape> shapes = ShapesOf(icon);
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = IconName(icon);
    sprite->width = sprite->height = kIconPixels;
    sprite->pivot = {kIconPixels * 0.5f, kIconPixels * 0.5f};
    // Fills all four channels with 255, which leaves the colour white; the loop below then
    // overwrites each alpha byte.
    sprite->rgba.assign(static_cast<std::size_t>(kIconPixels) * kIconPixels * 4, 255);
    // A lone centred circle or ring is also described by its radii as fractions of the side: Disc
    // gets 0.48 and 0, Ring 0.48 and 0.38. A roundOuter above zero is how PaintAll tells these
    // icons apart. The exact comparison works because 0.5 has an exact float value.
    if (shapes.size() == 1 && (shapes[0].kind == Kind::Circle || shapes[0].kind == Kind::Ring) &&
        shapes[0].a.x == 0.5f && shapes[0].a.y == 0.5f) {
        const Shape& s = shapes[0];
        sprite->roundOuter = s.kind == Kind::Circle ? s.r : s.r + s.w * 0.5f;
        sprite->roundInner = s.kind == Kind::Circle ? 0.0f : s.r - s.w * 0.5f;
    }
    constexpr float kPixel = 1.0f / kIconPixels;
    for (int row = 0; row < kIconPixels; ++row) {
        for (int col = 0; col < kIconPixels; ++col) {
            // Rows run top first; shapes are drawn with y up.
            const Vector2 p{(static_cast<float>(col) + 0.5f) * kPixel,
                            1.0f - (static_cast<float>(row) + 0.5f) * kPixel};
            float coverage = 0.0f;
            for (const Shape& s : shapes) {
                // Turns the distance into a ramp one pixel wide: 0.5 on the edge, 1 from half a
                // pixel inside and 0 from half a pixel outside.
                const float c = std::clamp(0.5f - Distance(p, s) / kPixel, 0.0f, 1.0f);
                // Overlapping shapes take the larger coverage instead of adding up. A cut puts a
                // ceiling on what is there: full coverage under a cut of 0.75 leaves 0.25.
                coverage = s.cut ? std::min(coverage, 1.0f - c) : std::max(coverage, c);
            }
            // The fourth byte of the pixel is alpha; a coverage of 0.5 is 127.5 and rounds to 128.
            sprite->rgba[(static_cast<std::size_t>(row) * kIconPixels + col) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    }
    return sprite;
}

// Every icon, and every one that is not a round shape copied into one atlas as well, a clear
// gutter round each (a linear filter at an icon's edge reads no neighbour) and each on the
// texture's 8-texel coverage cells, so the UI draws all of them from one texture.
std::array<std::shared_ptr<const engine::Sprite>, kIconCount> PaintAll() {
    // Cells are 128 + 8 = 136 texels apart. With the offset of 4 used below, each icon has 4 clear
    // texels on every side and 8 to its neighbour.
    constexpr int kPitch = kIconPixels + 8;
    constexpr int kColumns = 8;
    // Rounded up, so 9 icons would get 2 rows. The round icons are counted although they take no
    // cell, so there is room for the rest.
    constexpr int kRows = (kIconCount + kColumns - 1) / kColumns;
    auto atlas = std::make_shared<engine::Sprite>();
    atlas->name = "IconAtlas";
    atlas->width = kColumns * kPitch;
    atlas->height = kRows * kPitch;
    atlas->pivot = {atlas->width * 0.5f, atlas->height * 0.5f};
    // Clear white, as the icons' own clear texels are.
    atlas->rgba.resize(static_cast<std::size_t>(atlas->width) * atlas->height * 4);
    // White with zero alpha: filtering across an icon's edge then fades the alpha without
    // darkening the colour.
    for (std::size_t i = 0; i < atlas->rgba.size(); ++i) atlas->rgba[i] = (i % 4 == 3) ? 0 : 255;

    std::array<std::shared_ptr<engine::Sprite>, kIconCount> icons;
    // The array position equals the enum value, which GetIcon relies on for its lookup.
    for (int i = 0; i < kIconCount; ++i) {
        icons[static_cast<std::size_t>(i)] = Paint(static_cast<Icon>(i));
    }
    int placed = 0;
    for (auto& icon : icons) {
        // Round icons are skipped without advancing placed, so the copied icons fill the cells
        // with no gaps between them.
        if (icon->roundOuter > 0.0f) continue;
        // The tenth icon copied has placed 9 and goes to column 1, row 1, so both coordinates are
        // 136 + 4 = 140.
        icon->atlasX = (placed % kColumns) * kPitch + 4;
        icon->atlasY = (placed / kColumns) * kPitch + 4;
        ++placed;
        const std::size_t row = static_cast<std::size_t>(kIconPixels) * 4;
        for (int y = 0; y < kIconPixels; ++y) {
            // Copies one row of 128 * 4 = 512 bytes at a time, because the rows of the atlas are
            // longer than those of the icon.
            std::copy_n(icon->rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                        atlas->rgba.begin() + static_cast<std::ptrdiff_t>(
                                                  (static_cast<std::size_t>(icon->atlasY + y) * atlas->width +
                                                   static_cast<std::size_t>(icon->atlasX)) * 4));
        }
    }
    std::array<std::shared_ptr<const engine::Sprite>, kIconCount> painted;
    for (std::size_t i = 0; i < painted.size(); ++i) {
        // Uses the same test as the copying loop, so an icon refers to the atlas exactly when its
        // pixels were placed there.
        if (icons[i]->roundOuter <= 0.0f) icons[i]->atlas = atlas;
        painted[i] = icons[i];
    }
    return painted;
}

}  // namespace

// The first call paints the whole set and so takes the longest; later calls return the same shared
// sprites. Initialisation of a local static runs once even when several threads arrive together.
// The index is not checked, so the value has to be a real icon below kIconCount.
std::shared_ptr<const engine::Sprite> GetIcon(Icon icon) {
    static const std::array<std::shared_ptr<const engine::Sprite>, kIconCount> painted = PaintAll();
    return painted[static_cast<std::size_t>(icon)];
}

const char* IconName(Icon icon) {
    // Indexed by enum value, so the order has to follow Icon. If Icon grows without a name added
    // here, the array ends in a null pointer, which the lookup by name must not compare.
    static constexpr std::array<const char*, kIconCount> kNames{
        "Disc",  "Ring",      "Jump",    "Sprint",  "Crouch", "Interact", "Hand",  "Beam",
        "Fire",  "BagClosed", "BagOpen", "Deposit", "Pause",  "Look",     "Player",
        "Coin",  "Cash",      "Question", "Exclamation", "Star", "Heart",  "Footsteps", "Bullets",
        "Play",  "Retry",     "Home",    "Settings", "Close",  "Video",    "Trophy", "Skull",
        "Lock"};
    return kNames[static_cast<std::size_t>(icon)];
}

// Searches the names one by one for an exact match, including case. An unknown name gives null,
// which the caller has to expect.
std::shared_ptr<const engine::Sprite> GetIcon(std::string_view name) {
    for (int i = 0; i < kIconCount; ++i) {
        if (name == IconName(static_cast<Icon>(i))) return GetIcon(static_cast<Icon>(i));
    }
    return nullptr;
}

}  // namespace game::art
