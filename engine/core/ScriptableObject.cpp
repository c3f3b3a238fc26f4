// Default behaviour of shared assets.
#include "engine/core/ScriptableObject.h"

namespace engine {

void ScriptableObject::Load(const Json&, ContentErrors&, const JsonPointer&) {}

}  // namespace engine
