// Distances are measured on the floor (x, z): a trail's prints lie on it, volumes stand on it.
#include "game/levels/LevelTutorialCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace game::levels {

namespace {

using engine::Vector3;

// Checks a tutorial level's layout and gathers errors instead of stopping at the first, except
// when the tutorial itself is absent. Furniture and loose loot are measured against the trigger
// volumes with kNearby, then the last print of each trail against its goal with kTrailReach. Both
// limits are inclusive, and height plays no part in either.
float FlatDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

/// How far `p` lies outside the volume's floor rectangle (0 inside).
float OutsideOf(const Vector3& p, const LevelVolume& v) {
    // Half the size is the reach from the centre, and the clamp keeps points inside at 0. With
    // size.x 4 centred on x = 10, x = 13 gives 3 - 2 = 1, while x = 11 gives -1 and becomes 0.
    const float dx = std::max(0.0f, std::abs(p.x - v.position.x) - v.size.x * 0.5f);
    const float dz = std::max(0.0f, std::abs(p.z - v.position.z) - v.size.z * 0.5f);
    return std::hypot(dx, dz);
}

// `name` is both the last part of the JSON pointer and the key that picks the goal in Check.
// `prints` borrows from the level, which must outlive it.
struct Trail {
    const char* name;
    const std::vector<Vector3>* prints;
};

}  // namespace

void LevelTutorialCheck::Check(const LevelFile& level, engine::ContentErrors& errors) {
    const std::string& file = level.source;
    if (!level.tutorial.present) {
        errors.Add(file, "/tutorial", "the tutorial level has no tutorial");
        return;
    }
    const LevelTutorial& t = level.tutorial;

    const LevelPlacement* oven = nullptr;
    const LevelPlacement* cabinet = nullptr;
    // The first match in file order wins; a cabinet without tutorialItem is passed over.
    for (const auto& f : level.furniture) {
        if (f.kind == "oven" && oven == nullptr) oven = &f;
        if (f.kind == "cabinet" && f.tutorialItem && cabinet == nullptr) cabinet = &f;
    }
    if (oven == nullptr) {
        errors.Add(file, "/furniture", "the tutorial level has no oven");
    } else if (OutsideOf(oven->position, t.ovenTrigger) > kNearby) {
        errors.Add(file, "/tutorial/ovenTrigger", "the oven's volume is not by the oven");
    }
    if (cabinet == nullptr) {
        errors.Add(file, "/furniture",
                   "no cabinet is the tutorial's (a cabinet with \"tutorialItem\": true)");
    } else {
        if (cabinet->contains.empty()) {
            errors.Add(file, cabinet->pointer, "the tutorial's cabinet holds no item to pick");
        }
        if (OutsideOf(cabinet->position, t.cabinetTrigger) > kNearby) {
            errors.Add(file, "/tutorial/cabinetTrigger", "the cabinet's volume is not by the cabinet");
        }
    }
    // Only loose loot counts here, not items held in furniture; an empty loot list yields false
    // and so an error.
    const bool itemByOven = std::any_of(level.loot.begin(), level.loot.end(), [&](const auto& l) {
        return OutsideOf(l.position, t.ovenTrigger) <= kNearby;
    });
    if (!itemByOven) {
        errors.Add(file, "/loot", "no loose item lies by the oven's volume for the first pick");
    }
    if (level.startPoints.size() != 1) {
        errors.Add(file, "/startPoints", "the tutorial level has one way in");
    }

    // Where each trail must lead: the way in's door, the two volumes, the deposit area.
    const LevelPlacement* door =
        level.startPoints.empty() ? nullptr : level.FindDoor(level.startPoints[0].door);
    const Trail trails[] = {{"door", &t.doorFootprints},
                            {"oven", &t.ovenFootprints},
                            {"cabinet", &t.cabinetFootprints},
                            {"deposit", &t.depositFootprints}};
    for (const Trail& trail : trails) {
        const std::string at = std::string("/tutorial/footprints/") + trail.name;
        if (trail.prints->empty()) {
            errors.Add(file, at, fmt::format("the {} trail has no footprints", trail.name));
            continue;
        }
        // Only the last print is measured, so the prints must be listed in walking order. The
        // empty check above makes back() valid.
        const Vector3 end = trail.prints->back();
        float miss = 0.0f;
        const char* goal = "";
        // Wrapping the name in std::string compares characters; two const char* would compare
        // addresses.
        if (std::string(trail.name) == "door") {
            // Without a door there is no goal to measure to, so this trail's end goes unjudged.
            if (door == nullptr) continue;
            miss = FlatDistance(end, door->position);
            goal = "the way in's door";
        } else if (std::string(trail.name) == "oven") {
            miss = OutsideOf(end, t.ovenTrigger);
            goal = "the oven's volume";
        } else if (std::string(trail.name) == "cabinet") {
            miss = OutsideOf(end, t.cabinetTrigger);
            goal = "the cabinet's volume";
        } else {
            if (!level.depositMachine.present) continue;
            miss = OutsideOf(end, level.depositMachine.deposit);
            goal = "the deposit area";
        }
        // A deposit area 2 wide centred on x = 5 with a trail ending at x = 8, level in z, gives 3
        // - 1 = 2.0, which is over 1.5 and reported; an end at x = 7.5 gives exactly 1.5 and
        // passes.
        if (miss > kTrailReach) {
            errors.Add(file, at,
                       fmt::format("the {} trail ends at ({:.1f}, {:.1f}), {:.1f} m short of {}",
                                   trail.name, end.x, end.z, miss, goal));
        }
    }
}

}  // namespace game::levels
