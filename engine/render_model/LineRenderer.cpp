// Point storage with checked indices.
#include "engine/render_model/LineRenderer.h"

#include <algorithm>

#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"

namespace engine {

// Stores a polyline's points and guards access by index. SetPositionCount must make room before
// SetPosition can write, since writing never grows the list; a negative count empties it.
void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<std::size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("LineRenderer.SetPosition: index {} out of 0..{} on {}", index,
                     positionCount() - 1, gameObject().ScenePath());
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

// An index out of range gives the origin without a warning, unlike SetPosition, so it looks the
// same as a point stored there.
Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero;
    return positions_[static_cast<std::size_t>(index)];
}

}  // namespace engine
