// Leaves out what stands wholly behind a wall. Indoors most of a level lies in other rooms: the
// depth test would reject their fragments, but their triangles still cost vertex work, setup and
// binning, and whatever is drawn before the wall is shaded and then covered. Each big upright box
// in view lends the face it turns to the eye; a bounding sphere beyond that face and inside the
// pyramid from the eye through its edges cannot show.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

class WallOcclusion {
public:
    /// Walls kept a frame, nearest first: the nearest hide the most, and each sphere is tested
    /// against every one of them.
    static constexpr std::size_t kMaxWalls = 24;

    /// Starts a view from `eye`.
    void Begin(const Vector3& eye);
    /// Offers the unit cube under `model` (an opaque box that is drawn) as a wall. A box seen
    /// edge-on, or with the eye between its two big faces, hides nothing and is not kept.
    void AddBox(const Matrix4x4& model);
    /// Keeps the kMaxWalls nearest walls offered; call once after the last AddBox.
    void Finish();
    /// True when the sphere lies wholly behind one wall, as seen from the eye.
    bool Hides(const Vector3& centre, float radius) const;
    /// True when the unit cube under `model` lies wholly behind one wall: all its corners are in
    /// the wall's shadow (which is convex). Far tighter than a sphere for long thin boxes, such
    /// as the walls and floors of the rooms beyond.
    bool HidesBox(const Matrix4x4& model) const;

    std::size_t wallCount() const { return walls_.size(); }

private:
    struct Wall {
        /// The face plane (pointing away from the eye) and the four planes through the eye and
        /// the face's edges (pointing inwards): (a, b, c, d), unit normals.
        float planes[5][4];
        float distance;
        bool Contains(const Vector3& p, float radius) const;
    };
    Vector3 eye_;
    std::vector<Wall> walls_;
};

}  // namespace engine
