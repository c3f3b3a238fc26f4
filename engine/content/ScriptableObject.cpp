// Default behaviour of shared assets.
#include "engine/content/ScriptableObject.h"

namespace engine {

void ScriptableObject::Load(const Json&, ContentErrors&, const JsonPointer&) {}

}  // namespace engine
