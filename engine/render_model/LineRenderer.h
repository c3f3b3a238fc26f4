// A polyline through points with a width and colour that vary from start to end.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/objects/Component.h"
#include "engine/math/Vector3.h"
#include "engine/render_model/Material.h"

namespace engine {

class LineRenderer : public Component {
public:
    /// Points are world positions (true) or in the object's local space (false).
    bool useWorldSpace = true;
    /// Joins the last point back to the first.
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white;
    Color endColor = Color::white;
    Material material;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Grows with points at the origin or drops the last points.
    void SetPositionCount(int count);
    /// Out-of-range indices log a warning and change nothing.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }
    const std::vector<Vector3>& positions() const { return positions_; }

    /// Both ends' colour (tween shortcuts use these); reads the start colour.
    Color color() const { return startColor; }
    void SetColor(const Color& c) { startColor = endColor = c; }
    void SetWidth(float width) { startWidth = endWidth = width; }

    std::string TypeName() const override { return "LineRenderer"; }

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
