// Names under which the game's asset classes appear in content/assets/**.json files.
#pragma once

namespace game {

/// Registers the shared-variable classes ("Int", "Float", "Bool", "String", "Vector2Shared",
/// "ArrayInt", "RuntimeDictionaryIntInt", "DBInt", "DBFloat", "DBBool", "DBString") with
/// engine::Assets. Call before Assets::LoadContent; calling again does nothing.
void RegisterGameAssetTypes();

}  // namespace game
