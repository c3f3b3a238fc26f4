// Asset type registration for the game's content files.
#include "game/GameAssetTypes.h"

#include "engine/content/Assets.h"
#include "game/ai/EnemyBehaviours.h"
#include "game/persistence/ItemData.h"
#include "game/persistence/MetaData.h"
#include "game/persistence/variables/Array.h"
#include "game/persistence/variables/Bool.h"
#include "game/persistence/variables/DBBool.h"
#include "game/persistence/variables/DBFloat.h"
#include "game/persistence/variables/DBInt.h"
#include "game/persistence/variables/DBString.h"
#include "game/persistence/variables/Float.h"
#include "game/persistence/variables/Int.h"
#include "game/persistence/variables/RuntimeDictionary.h"
#include "game/persistence/variables/String.h"
#include "game/persistence/variables/Vector2Shared.h"
#include "game/sound/SoundSettings.h"

namespace game {

// Ties each asset class to the name that content files use for it, so it has to run before
// Assets::LoadContent, as RegisterGame does.
void RegisterGameAssetTypes() {
    using namespace BaseArchitecture::Variables;
    // The string is the spelling content files rely on, so changing one means changing the assets
    // that name it, while the C++ class can be renamed freely.
    engine::Assets::RegisterType<Int>("Int");
    engine::Assets::RegisterType<Float>("Float");
    engine::Assets::RegisterType<Bool>("Bool");
    engine::Assets::RegisterType<String>("String");
    engine::Assets::RegisterType<Vector2Shared>("Vector2Shared");
    engine::Assets::RegisterType<ArrayInt>("ArrayInt");
    engine::Assets::RegisterType<RuntimeDictionaryIntInt>("RuntimeDictionaryIntInt");
    engine::Assets::RegisterType<DBInt>("DBInt");
    engine::Assets::RegisterType<DBFloat>("DBFloat");
    engine::Assets::RegisterType<DBBool>("DBBool");
    engine::Assets::RegisterType<DBString>("DBString");
    // From here on the classes hold game data rather than single shared variables, but they follow
    // the same name rule.
    engine::Assets::RegisterType<MetaData>("MetaData");
    engine::Assets::RegisterType<CollectableInventoryData>("CollectableInventoryData");
    engine::Assets::RegisterType<SoundSettings>("SoundSettings");
    // Enemy asset types are registered by the ai code itself, and this call puts them under the
    // same before-loading rule.
    ai::RegisterEnemyAssetTypes();
}

}  // namespace game
