// Plane extraction and the sphere and box tests.
#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

// Turns a combined view-projection matrix into six inward-facing planes and tests bounding shapes
// against them. The tests stop at the first plane that has the whole shape behind it, so a shape
// near a corner of the volume may pass while lying outside.
Frustum Frustum::FromViewProjection(const Matrix4x4& m) {
    Frustum f;
    for (int i = 0; i < 3; ++i) {
        for (int side = 0; side < 2; ++side) {
            float* plane = f.planes[i * 2 + side];
            const float sign = side == 0 ? 1.0f : -1.0f;
            // Clip space keeps -w <= x <= w, so side 0 stores w + x >= 0 and side 1 stores w - x
            // >= 0; y and z follow alike.
            for (int c = 0; c < 4; ++c) plane[c] = m(3, c) + sign * m(i, c);
            const float len =
                std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
            // A zero normal is left undivided, which avoids NaN planes.
            if (len > 0) {
                for (int c = 0; c < 4; ++c) plane[c] /= len;
            }
        }
    }
    return f;
}

bool Frustum::SphereVisible(const Vector3& c, float r) const {
    for (const auto& p : planes) {
        // Comparing with -r works only because the planes have unit normals, making the sum a true
        // distance.
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
    }
    return true;
}

bool Frustum::BoxVisible(const Vector3& lo, const Vector3& hi) const {
    for (const auto& p : planes) {
        // The box's corner farthest along the plane's normal.
        const float x = p[0] >= 0 ? hi.x : lo.x;
        const float y = p[1] >= 0 ? hi.y : lo.y;
        const float z = p[2] >= 0 ? hi.z : lo.z;
        // If even the farthest corner is behind the plane, the other seven are too.
        if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0) return false;
    }
    return true;
}

}  // namespace engine
