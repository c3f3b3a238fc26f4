// Level content check.
#include "game/LevelCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

namespace {

// Two floors whose tops lie in one plane and share some area flicker there: neither is nearer,
// so the depth test picks one or the other pixel by pixel (z-fighting). Floors turned by
// anything but a quarter turn about Y are left out.
void CheckFloorOverlaps(const LevelFile& level, engine::ContentErrors& errors) {
    struct Top {
        const LevelPlacement* p;
        float x0, x1, z0, z1;
    };
    std::vector<Top> tops;
    for (const LevelPlacement& p : level.geometry) {
        if (p.kind != "floor" || p.rotation.x != 0.0f || p.rotation.z != 0.0f) continue;
        const float turns = p.rotation.y / 90.0f;
        if (turns != std::round(turns)) continue;
        const bool across = static_cast<int>(std::round(turns)) % 2 != 0;
        const float hx = (across ? p.size.z : p.size.x) * 0.5f;
        const float hz = (across ? p.size.x : p.size.z) * 0.5f;
        tops.push_back({&p, p.position.x - hx, p.position.x + hx, p.position.z - hz, p.position.z + hz});
    }
    constexpr float kTouch = 0.001f;  // floors that only meet along an edge are fine
    for (std::size_t i = 0; i < tops.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const Top& a = tops[i];
            const Top& b = tops[j];
            if (std::abs(a.p->position.y - b.p->position.y) > kTouch) continue;
            if (std::min(a.x1, b.x1) - std::max(a.x0, b.x0) <= kTouch ||
                std::min(a.z1, b.z1) - std::max(a.z0, b.z0) <= kTouch) {
                continue;
            }
            errors.Add(level.source, a.p->pointer,
                       fmt::format("floor overlaps the floor at {} at the same height: the shared "
                                   "part flickers; let floors meet edge to edge",
                                   b.p->pointer));
        }
    }
}

}  // namespace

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
            CheckFloorOverlaps(*level, errors);
            if (i == 0) LevelTutorialCheck::Check(*level, errors);  // the tutorial's level
        }
    }
    return checked;
}

}  // namespace game::levels
