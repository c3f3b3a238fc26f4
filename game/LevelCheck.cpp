// Level content check.
#include "game/LevelCheck.h"

#include <fmt/format.h>


#include "engine/content/Resources.h"
#include "game/GameplayScene.h"
#include "game/LevelCatalogue.h"
#include "game/levels/LevelFileReader.h"
#include "game/levels/LevelEnclosure.h"
#include "game/levels/LevelReachability.h"
#include "game/levels/LevelTutorialCheck.h"

namespace game::levels {

int LevelCheck::CheckLevels(engine::ContentErrors& errors) {
    return CheckLevels(engine::Resources::ContentRoot(), errors);
}

int LevelCheck::CheckLevels(const std::filesystem::path& contentRoot,
                            engine::ContentErrors& errors) {
    return CheckLevels(contentRoot,
                       contentRoot / (std::string(LevelCatalogue::DefaultCatalogue) + ".csv"),
                       errors);
}

int LevelCheck::CheckLevels(const std::filesystem::path& contentRoot,
                            const std::filesystem::path& catalogueFile,
                            engine::ContentErrors& errors) {
    const auto prices = LevelCatalogue::Load(contentRoot, catalogueFile, errors);
    int checked = 0;
    for (int i = 0; i < GameplayScene::LevelCount; ++i) {
        const std::string resource = LevelFileReader::ResourcePath(i);
        const std::filesystem::path file = contentRoot / (resource + ".json");
        const std::string source = file.string();  // the folder checked, so the path is usable
        // Through the confined reader: a level linked to a file outside the folder is refused.
        const auto text = engine::Resources::ReadConfined(contentRoot, file);
        if (!text) {
            errors.Add(source, "", "level file not found (or it leads outside the content folder)");
            continue;
        }
        ++checked;
        if (auto level = LevelFileReader::Read(*text, source, errors, prices)) {
            LevelReachability::Check(*level, errors);
            LevelEnclosure::Check(*level, errors);
            if (i == 0) LevelTutorialCheck::Check(*level, errors);  // the tutorial's level
        }
    }
    return checked;
}

}  // namespace game::levels
