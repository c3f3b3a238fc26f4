// The bot's scripts, from the splash to the last level. Each script reads the screen (controls
// by name and position, the counter, the bag bar), the level's map and the navmesh, and its own
// pose; it acts only by queueing pointer input on the on-screen controls.
#include "game/bot/Bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/content/Assets.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMesh.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Time.h"
#include "engine/system/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ai/AwarenessIcon.h"
#include "game/ai/EnemyBehaviours.h"
#include "game/bot/BotSight.h"
#include "game/bot/BotTask.h"
#include "game/core/IBagCapacity.h"
#include "game/hud/HudBuilder.h"
#include "game/hud/LevelScreens.h"
#include "game/items/CollectableItem.h"
#include "game/items/PickAndDropItem.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LevelManager.h"
#include "game/player/PlayerRig.h"
#include "game/player/health/PlayerHealth.h"
#include "game/player/health/PlayerHealthSetup.h"
#include "game/player/weapon/WeaponRig.h"
#include "game/services/ads/AdvertPanel.h"
#include "game/tutorial/TutorialSetup.h"

namespace game::bot {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr int kStickPointer = 3;
constexpr int kLookPointer = 4;
constexpr int kButtonPointer = 5;
constexpr int kAdvertPointer = 7;
constexpr const char* kConsentAcceptName = "AcceptButton";
constexpr const char* kMainMenuCanvasName = "MainMenuCanvas";
const char* const kFootprintTrails[] = {"DoorFootprint", "OvenFootprint", "CabinetFootprint",
                                        "DepositeFootprint"};
// Degrees off the way the bot tries, in turn, when it is stuck.
constexpr float kEscapeTurns[] = {180.0f, 90.0f, -90.0f, 135.0f, -135.0f, 45.0f, -45.0f};
// Frames before a name that was not found is searched for again.
constexpr std::uint64_t kSearchAgainFrames = 15;
// The same while a level is played, for what shows only between levels (an advert's close
// button): a whole-scene search is the dearest look the bot takes.
constexpr std::uint64_t kSearchAgainInPlayFrames = 120;
const float kLookSensitivity = player::PlayerRigSettings{}.lookSensitivity;
// Degrees: a little over what the event system's 10-pixel drag threshold turns.
const float kAimTolerance = 11.0f * kLookSensitivity;
// Metres within which the bot shoots at an enemy on the attack: past it a bullet seldom finds a
// moving enemy, and a butler's aim is at its worst anyway.
constexpr float kFireRange = 14.0f;
// Frames between looks round the screen for an enemy on the attack.
constexpr int kLookEveryFrames = 4;
// Seconds after a shot before the bot looks for the next one (the gun needs cooling anyway).
constexpr double kShotPause = 0.5;
// Seconds a shot has to show on the enemy's health bar to count as a hit.
constexpr double kShotFlight = 1.2;
// An enemy counts as in view inside this share of the screen's edges.
constexpr float kViewMargin = 0.05f;
// Height above an enemy's feet where its chest is drawn.
constexpr float kChestHeight = 1.1f;
// The share of the health bar below which the bot leaves the butlers alone.
constexpr float kLowHealth = 0.4f;
// Metres from the line of fire within which another enemy would be in the way.
constexpr float kInTheWay = 1.2f;
// Metres the bot may stray from its path before it plans the path again.
constexpr float kOffPath = 1.0f;

float Wrap(float degrees) {
    while (degrees > 180.0f) degrees -= 360.0f;
    while (degrees < -180.0f) degrees += 360.0f;
    return degrees;
}

float Flat(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float YawTowards(const Vector3& from, const Vector3& to) {
    return std::atan2(to.x - from.x, to.z - from.z) * engine::Mathf::Rad2Deg;
}

// The shown object of this name, or nullptr. What the bot looks for is found once (active or
// not) and then read through a handle, so watching a control costs no scene search; a name not
// found is searched for again a little later. The names the bot reads are each one object's.
GameObject* FindShown(std::string_view name, std::uint64_t searchAgainFrames = kSearchAgainFrames) {
    struct Entry {
        engine::Handle<GameObject> object;
        std::uint64_t missedAt = 0;
    };
    static std::map<std::string, Entry, std::less<>> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(std::string(name), Entry{}).first;
    Entry& entry = it->second;
    if (GameObject* go = entry.object.Get(); go && !go->IsDestroyRequested()) {
        return go->activeInHierarchy() ? go : nullptr;
    }
    const std::uint64_t frame = engine::Time::frameCount();
    if (entry.missedAt != 0 && frame >= entry.missedAt &&
        frame - entry.missedAt < searchAgainFrames) {
        return nullptr;
    }
    GameObject* found = nullptr;
    engine::SceneManager::ForEachLoadedObject([&](GameObject& go) {
        if (go.name != name || go.IsDestroyRequested()) return;
        if (!found || (!found->activeInHierarchy() && go.activeInHierarchy())) found = &go;
    });
    entry.object = engine::Handle<GameObject>(found);
    entry.missedAt = found ? 0 : std::max<std::uint64_t>(frame, 1);
    return found && found->activeInHierarchy() ? found : nullptr;
}

bool Shown(std::string_view name) {
    return FindShown(name) != nullptr;
}

// The centre of a shown control in whole screen pixels.
bool ControlCentre(std::string_view name, Vector2& centre, float* radius = nullptr,
                   std::uint64_t searchAgainFrames = kSearchAgainFrames) {
    GameObject* go = FindShown(name, searchAgainFrames);
    if (!go) return false;
    auto* rect = dynamic_cast<engine::RectTransform*>(&go->transform());
    if (!rect) return false;
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    centre = {std::round((corners[0].x + corners[2].x) * 0.5f),
              std::round((corners[0].y + corners[2].y) * 0.5f)};
    if (radius) *radius = std::min(corners[2].x - corners[0].x, corners[2].y - corners[0].y) * 0.5f;
    return true;
}

Vector2 Whole(Vector2 p) {
    return {std::round(p.x), std::round(p.y)};
}

// "cash/target" on the HUD's counter.
bool ReadCounter(int& cash, int& target) {
    GameObject* go = FindShown(hud::kCoinTargetTextName);
    if (!go) return false;
    auto* text = go->GetComponent<engine::Text>();
    return text && std::sscanf(text->text().c_str(), "%d/%d", &cash, &target) == 2;
}

// The whole number a label shows, or -1.
int NumberIn(const engine::Transform* label) {
    const auto* text = label ? label->gameObject().GetComponent<engine::Text>() : nullptr;
    int n = -1;
    if (text) std::sscanf(text->text().c_str(), "%d", &n);
    return n;
}
int NumberIn(const GameObject* label) {
    return label ? NumberIn(&label->transform()) : -1;
}

float BagFill() {
    GameObject* go = FindShown(hud::kBagFillName);
    auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
    return image ? image->fillAmount() : 0.0f;
}

// What the bag bar is drawn against: the bag's capacity in money.
int BagCapacity() {
    for (const auto& asset : engine::Assets::All()) {
        if (const auto* bag = dynamic_cast<const IBagCapacity*>(asset.get())) {
            return bag->GetTotalCapacity();
        }
    }
    return 500;
}

// Distance on the floor from `p` to the segment from `a` to `b`.
float FlatToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    const float len2 = dx * dx + dz * dz;
    float t = len2 > 1e-6f ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return Flat(p, Vector3{a.x + dx * t, 0.0f, a.z + dz * t});
}

}  // namespace

struct Bot::Impl {
    BotSettings settings;
    BotClock clock;
    BotTask main;
    bool success = false;
    bool done = false;
    bool started = false;

    // The fingers on the joystick and the look area.
    bool stickHeld = false;

    Vector2 stickCentre;
    float stickRadius = 150.0f;
    Vector2 stickAt;

    // The level being played.
    std::shared_ptr<const levels::LevelFile> map;
    engine::Handle<GameObject> player;
    // The map's doors and their panels on screen, found once a level.
    struct DoorView {
        const levels::LevelPlacement* placement = nullptr;
        engine::Handle<GameObject> panel;
        SightBlocker shut;
    };
    std::vector<DoorView> doors;
    std::vector<SightBlocker> walls;
    std::set<std::string> lockedDoors;
    // Loot that could not be had; tried again after a deposit or when nothing else is left.
    std::vector<engine::Handle<PickAndDropItem>> refused;
    int depositedTotal = 0;

    // The enemies, by the marks over their heads, and what the bot saw of the fight.
    struct Foe {
        engine::Handle<AwarenessIcon> mark;
        engine::Handle<engine::Image> healthBar;
        // Butlers shoot and swarmers steal: a shot makes a butler miss its turn and a swarmer
        // flee. A scout that is hit only turns on the player, so it is left alone.
        bool worthAShot = false;
        // A butler that is hit answers with a perfectly aimed shot.
        bool shootsBack = false;
    };
    std::vector<Foe> foes;
    int shotsFired = 0;
    int shotsLanded = 0;
    int hitsTaken = 0;
    float healthShown = -1.0f;
    // The health bar of the enemy last shot at, its fill then, and until when the shot may land.
    engine::Handle<engine::Image> shotBar;
    float shotBarBefore = 0.0f;
    double shotLandsBy = 0.0;
    double nextShotAt = 0.0;
    bool inLevel = false;

    // Whether the last wait found its control, or the last walk got there.
    bool lastOk = false;
    engine::NavMeshPath path;

    NextFrame Frame() { return NextFrame{clock}; }

    double Now() const { return engine::Time::timeAsDouble(); }

    // --- fingers ----------------------------------------------------------------------------
    void Stick(Vector2 axes) {
        if (!ControlCentre(player::kJoystickName, stickCentre, &stickRadius)) return;
        const Vector2 at = Whole(stickCentre + axes * stickRadius);
        if (!stickHeld) {
            engine::Input::QueuePointerDown(kStickPointer, stickCentre);
            stickHeld = true;
            stickAt = stickCentre;
        }
        if (at.x != stickAt.x || at.y != stickAt.y) {
            engine::Input::QueuePointerMove(kStickPointer, at);
            stickAt = at;
        }
    }
    void ReleaseStick() {
        if (!stickHeld) return;
        engine::Input::QueuePointerUp(kStickPointer, stickAt);
        stickHeld = false;
    }

    engine::Transform* Eye() const {
        engine::Camera* camera = engine::Camera::main();
        return camera ? &camera->transform() : nullptr;
    }

    // An advert covers every screen: close it as soon as its close button shows, with a finger
    // of its own, whatever the scripts are doing.
    bool advertTap = false;
    Vector2 advertAt;
    void CloseAdverts() {
        if (advertTap) {
            engine::Input::QueuePointerUp(kAdvertPointer, advertAt);
            advertTap = false;
        } else if (ControlCentre(AdvertPanel::kCloseButtonName, advertAt, nullptr,
                                 InPlay() ? kSearchAgainInPlayFrames : kSearchAgainFrames)) {
            engine::Log::Info("bot: closes an advert");
            engine::Input::QueuePointerDown(kAdvertPointer, advertAt);
            advertTap = true;
        }
    }

    // --- small scripts ------------------------------------------------------------------------
    BotTask Wait(double seconds) {
        const double until = Now() + seconds;
        while (Now() < until) co_await Frame();
    }

    // Waits up to `seconds` for a control to show; lastOk tells whether it did.
    BotTask WaitShown(const char* name, double seconds) {
        const double until = Now() + seconds;
        lastOk = Shown(name);
        while (!lastOk && Now() < until) {
            co_await Frame();
            lastOk = Shown(name);
        }
    }

    BotTask Tap(const char* name) {
        Vector2 centre;
        if (!ControlCentre(name, centre)) co_return;
        engine::Input::QueuePointerDown(kButtonPointer, centre);
        co_await Frame();
        engine::Input::QueuePointerUp(kButtonPointer, centre);
        co_await Frame();
    }

    // Turns the view with one drag on the look area, corrected while the finger is down, until
    // the screen centre points at `target`.
    BotTask AimAt(Vector3 target) {
        const Vector2 start = Whole({static_cast<float>(engine::Screen::width()) * 0.6f,
                                     static_cast<float>(engine::Screen::height()) * 0.7f});
        Vector2 finger = start;
        bool down = false;
        for (int i = 0; i < 5; ++i) {
            engine::Transform* eye = Eye();
            if (!eye) break;
            const Vector3 to = target - eye->position();
            const float yaw = std::atan2(to.x, to.z) * engine::Mathf::Rad2Deg;
            const float pitch =
                -std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)) * engine::Mathf::Rad2Deg;
            const Vector3 now = eye->eulerAngles();
            const float yawError = Wrap(yaw - now.y);
            const float pitchError = Wrap(pitch - now.x);
            // A drag shorter than the event system's drag threshold never starts: smaller errors
            // stay.
            if (std::hypot(yawError, pitchError) < kAimTolerance) break;
            if (!down) {
                engine::Input::QueuePointerDown(kLookPointer, finger);
                down = true;
                co_await Frame();
            }
            // Dragging up looks up (a smaller pitch).
            const float limit = 600.0f;
            finger = finger + Whole({std::clamp(yawError / kLookSensitivity, -limit, limit),
                                     std::clamp(-pitchError / kLookSensitivity, -limit, limit)});
            engine::Input::QueuePointerMove(kLookPointer, finger);
            co_await Frame();
        }
        if (down) {
            engine::Input::QueuePointerUp(kLookPointer, finger);
            co_await Frame();
        }
    }

    // --- the level ------------------------------------------------------------------------------
    // The gameplay screen is up: the level is neither over nor paused.
    static bool InPlay() { return Shown(player::kJoystickName); }

    Vector3 Pose() const {
        const GameObject* body = player.Get();
        return body ? body->transform().position() : Vector3{};
    }
    bool Refused(const PickAndDropItem* item) const {
        return std::any_of(refused.begin(), refused.end(),
                           [item](const auto& h) { return h.Get() == item; });
    }

    // A closed door of the map the path is about to go through, or nullptr.
    static bool DoorIsClosed(const DoorView& view) {
        const GameObject* panel = view.panel.Get();
        return panel && panel->activeInHierarchy() &&
               std::abs(Wrap(panel->transform().localEulerAngles().y)) < 10.0f;
    }
    bool DoorIsClosed(const std::string& id) const {
        for (const DoorView& view : doors) {
            if (view.placement->id == id) return DoorIsClosed(view);
        }
        return false;
    }

    const levels::LevelPlacement* DoorAhead(const Vector3& at, const Vector3& next) const {
        for (const DoorView& view : doors) {
            const levels::LevelPlacement& door = *view.placement;
            if (Flat(at, door.position) > 1.9f || lockedDoors.count(door.id)) continue;
            // On the way: the door is nearer the next corner than we are, and near the segment.
            const Vector3 seg = next - at;
            const float len2 = seg.x * seg.x + seg.z * seg.z;
            float t =
                len2 > 1e-6f
                    ? ((door.position.x - at.x) * seg.x + (door.position.z - at.z) * seg.z) / len2
                    : 0.0f;
            if (t < 0.0f) continue;
            t = std::min(t, 1.0f);
            const Vector3 closest{at.x + seg.x * t, 0.0f, at.z + seg.z * t};
            if (Flat(closest, door.position) > 0.9f) continue;
            if (DoorIsClosed(view)) return &door;
        }
        return nullptr;
    }

    BotTask OpenDoor(const levels::LevelPlacement* door) {
        ReleaseStick();
        co_await Frame();
        co_await AimAt(door->position + Vector3{0.0f, 1.1f, 0.0f});
        co_await WaitShown(hud::kInteractButtonName, 0.3);
        if (lastOk) {
            co_await Tap(hud::kInteractButtonName);
            co_await Wait(0.8);
        }
        if (DoorIsClosed(door->id)) {
            engine::Log::Info("bot: the door '{}' does not open", door->id);
            lockedDoors.insert(door->id);
        }
    }

    // --- enemies -------------------------------------------------------------------------------
    // What a player sees of a fight: the marks over the enemies' heads, the enemies on screen and
    // their health bars, the fire button's meter and the player's own health bar.

    static Vector3 ChestOf(const AwarenessIcon& mark) {
        const engine::Transform* enemy = mark.transform().parent();
        const Vector3 feet = enemy ? enemy->position() : mark.transform().position();
        return feet + Vector3{0.0f, kChestHeight, 0.0f};
    }

    void FindFoes() {
        foes.clear();
        std::vector<AwarenessIcon*> marks;
        engine::SceneManager::FindObjectsOfType(marks, true);
        for (AwarenessIcon* mark : marks) {
            Foe foe;
            foe.mark = engine::Handle<AwarenessIcon>(mark);
            const engine::Transform* enemy = mark->transform().parent();
            const engine::Transform* bar = enemy ? enemy->Find(ai::kHealthBarName) : nullptr;
            if (bar) foe.healthBar = bar->gameObject().GetComponent<engine::Image>();
            // Told apart by their look, which the level's builder names them after.
            const std::string_view kind = enemy ? std::string_view(enemy->gameObject().name) : "";
            foe.shootsBack = kind.find("Butler") != std::string_view::npos;
            foe.worthAShot = foe.shootsBack || kind.find("Swarmer") != std::string_view::npos;
            foes.push_back(foe);
        }
    }

    bool Hidden(const Vector3& eye, const Vector3& target) const {
        if (SightBlocked(walls, eye, target)) return true;
        return std::any_of(doors.begin(), doors.end(), [&](const DoorView& view) {
            return DoorIsClosed(view) && SightBlocked(view.shut, eye, target);
        });
    }

    // Another enemy near the line of fire would take the bullet (and a scout turns on the
    // player when it is hit).
    bool AnotherInTheWay(const Foe& target, const Vector3& eye, const Vector3& chest) const {
        for (const Foe& other : foes) {
            const AwarenessIcon* mark = other.mark.Get();
            if (&other == &target || !mark || !mark->gameObject().activeInHierarchy()) continue;
            const Vector3 at = ChestOf(*mark);
            if (Flat(eye, at) < Flat(eye, chest) + kInTheWay &&
                FlatToSegment(at, eye, chest) < kInTheWay) {
                return true;
            }
        }
        return false;
    }

    // The nearest enemy on the attack ("!" over its head) that is on screen, within range and
    // not behind a wall or a shut door; nullptr when there is none.
    const Foe* FoeInSight() const {
        const engine::Camera* camera = engine::Camera::main();
        if (!camera) return nullptr;
        const Vector3 eye = camera->transform().position();
        const Foe* nearest = nullptr;
        float nearestDistance = kFireRange;
        for (const Foe& foe : foes) {
            const AwarenessIcon* mark = foe.mark.Get();
            if (!foe.worthAShot || !mark || mark->shown() != AwarenessIcon::Mark::Exclamation ||
                !mark->gameObject().activeInHierarchy()) {
                continue;
            }
            // Low on health, the bot does not draw a butler's answer.
            if (foe.shootsBack && healthShown >= 0.0f && healthShown < kLowHealth) continue;
            const Vector3 chest = ChestOf(*mark);
            const float distance = (chest - eye).magnitude();
            if (distance >= nearestDistance) continue;
            const Vector3 view = camera->WorldToViewportPoint(chest);
            if (view.z <= 0.0f || view.x < kViewMargin || view.x > 1.0f - kViewMargin ||
                view.y < kViewMargin || view.y > 1.0f - kViewMargin) {
                continue;
            }
            if (Hidden(eye, chest) || AnotherInTheWay(foe, eye, chest)) continue;
            nearest = &foe;
            nearestDistance = distance;
        }
        return nearest;
    }

    // The fire button is on screen with its meter full.
    static bool FireReady() {
        if (!Shown(hud::kFireButtonName)) return false;
        const GameObject* meter = FindShown(player::kShootFillName);
        const auto* image = meter ? meter->GetComponent<engine::Image>() : nullptr;
        return image && image->fillAmount() >= 0.999f;
    }

    // Turns to the enemy and presses the fire button.
    BotTask Shoot(const Foe& target) {
        const Foe foe = target;
        ReleaseStick();
        for (int pass = 0; pass < 2; ++pass) {
            const AwarenessIcon* mark = foe.mark.Get();
            if (!mark) co_return;
            co_await AimAt(ChestOf(*mark));
        }
        nextShotAt = Now() + kShotPause;
        if (!FireReady() || !InPlay()) co_return;
        if (const engine::Image* bar = foe.healthBar.Get()) {
            shotBar = foe.healthBar;
            shotBarBefore = bar->fillAmount();
            shotLandsBy = Now() + kShotFlight;
        }
        if (const AwarenessIcon* mark = foe.mark.Get()) {
            const engine::Transform* enemy = mark->transform().parent();
            engine::Log::Info("bot: fires at the {}", enemy ? enemy->gameObject().name : "enemy");
        }
        ++shotsFired;
        co_await Tap(hud::kFireButtonName);
    }

    // True when an enemy on the attack is in sight and the gun is ready (checked every few frames).
    const Foe* TimeToShoot(int frame) const {
        if (frame % kLookEveryFrames != 0 || Now() < nextShotAt || !FireReady()) return nullptr;
        return FoeInSight();
    }

    // Every frame of a level: the hits the player's health bar shows, and whether the last shot
    // showed on the enemy's bar.
    void WatchTheFight() {
        if (!inLevel) return;
        if (const GameObject* fill = FindShown(player::kHealthFillName)) {
            if (const auto* image = fill->GetComponent<engine::Image>()) {
                const float now = image->fillAmount();
                if (healthShown >= 0.0f && now < healthShown - 1e-4f) {
                    ++hitsTaken;
                    engine::Log::Info("bot: is hit at {:.1f},{:.1f}, {:.0f}% of its health left",
                                      Pose().x, Pose().z, now * 100.0f);
                }
                healthShown = now;
            }
        }
        if (const engine::Image* bar = shotBar.Get()) {
            if (bar->fillAmount() < shotBarBefore - 1e-4f) {
                ++shotsLanded;
                shotBar = {};
            } else if (Now() > shotLandsBy) {
                shotBar = {};
            }
        }
    }

    // The corner the walk heads for: the first one of the path not yet reached.
    std::size_t pathNext = 1;

    bool PlanPath(const Vector3& at, const Vector3& goal) {
        pathNext = 1;
        if (engine::NavMesh::CalculatePath(at, goal, path) && path.corners.size() >= 2) return true;
        path.corners = {at, goal};
        return false;
    }

    // Walks along a navmesh path until within `reach` of `goal` (lastOk says whether it got
    // there). The path is planned once and again only when the walk leaves it or is held up.
    BotTask WalkTo(Vector3 goal, float reach, double timeout) {
        lastOk = false;
        const double until = Now() + timeout;
        int frame = 0;
        Vector3 lastCheck = Pose();
        int unstick = 0;
        std::size_t stuck = 0;
        path.corners.clear();
        while (Now() < until && InPlay()) {
            const Vector3 at = Pose();
            if (Flat(at, goal) < reach) {
                lastOk = true;
                break;
            }
            if (path.corners.empty()) PlanPath(at, goal);
            while (pathNext + 1 < path.corners.size() && Flat(at, path.corners[pathNext]) < 0.3f) {
                ++pathNext;
            }
            if (FlatToSegment(at, path.corners[pathNext - 1], path.corners[pathNext]) > kOffPath) {
                PlanPath(at, goal);
            }
            const Vector3 next = pathNext + 1 < path.corners.size() ? path.corners[pathNext] : goal;
            if (const levels::LevelPlacement* door = DoorAhead(at, next)) {
                co_await OpenDoor(door);
                path.corners.clear();
                continue;
            }
            if (const Foe* foe = TimeToShoot(frame)) {
                co_await Shoot(*foe);
                path.corners.clear();
                lastCheck = Pose();
                continue;
            }
            engine::Transform* eye = Eye();
            if (!eye) break;
            // The stick steers towards the corner whatever the view's heading: turning the view
            // as well would cost input for nothing.
            const float yawError = Wrap(YawTowards(at, next) - eye->eulerAngles().y);
            Vector2 axes;
            if (unstick > 0) {
                // Stuck: away from the way for a moment, a different way each time, then a new
                // path from wherever that led.
                if (--unstick == 0) path.corners.clear();
                const float r = (yawError + kEscapeTurns[stuck % std::size(kEscapeTurns)]) *
                                engine::Mathf::Deg2Rad;
                axes = Vector2{std::sin(r), std::cos(r)};
            } else {
                const float r = yawError * engine::Mathf::Deg2Rad;
                const float speed = Flat(at, goal) < 1.0f ? 0.5f : 1.0f;
                axes = Vector2{std::sin(r), std::cos(r)} * speed;
                // Fewer, coarser moves: a new direction only when it turned noticeably.
                if (stickHeld && stickRadius > 0.0f) {
                    const Vector2 held = (stickAt - stickCentre) * (1.0f / stickRadius);
                    const float dot = held.x * axes.x + held.y * axes.y;
                    if (dot > 0.985f * held.magnitude() * axes.magnitude() &&
                        std::abs(held.magnitude() - axes.magnitude()) < 0.1f) {
                        axes = held;
                    }
                }
            }
            Stick(axes);
            if (++frame % 60 == 0) {
                if (Flat(Pose(), lastCheck) < 0.2f && unstick == 0) {
                    unstick = 30;
                    ++stuck;
                    path.corners.clear();
                }
                lastCheck = Pose();
            }
            co_await Frame();
        }
        if (!lastOk && InPlay()) {
            engine::Log::Info("bot: did not get from {:.1f},{:.1f} to {:.1f},{:.1f}", Pose().x,
                              Pose().z, goal.x, goal.z);
        }
        ReleaseStick();
        co_await Frame();
    }

    int ItemPrice(const PickAndDropItem& item) const {
        auto* collectable = item.gameObject().GetComponent<CollectableItem>();
        return collectable ? collectable->GetItemPrice() : 0;
    }

    // The furniture an item sits in or on, if any.
    const levels::LevelPlacement* FurnitureHolding(const Vector3& at) const {
        if (!map) return nullptr;
        for (const levels::LevelPlacement& f : map->furniture) {
            if (Flat(f.position, at) < 0.6f) return &f;
        }
        return nullptr;
    }

    // A point `distance` in front of the furniture's face, on the floor.
    static Vector3 FrontOf(const levels::LevelPlacement& furniture, float distance) {
        const float yaw = furniture.rotation.y * engine::Mathf::Deg2Rad;
        const Vector3 front{std::sin(yaw), 0.0f, std::cos(yaw)};
        return furniture.position + front * (furniture.size.z * 0.5f + distance);
    }

    BotTask OpenFurniture(const levels::LevelPlacement* furniture) {
        const Vector3 face = FrontOf(*furniture, 0.0f);
        co_await WalkTo(FrontOf(*furniture, 1.45f), 0.35f, 30.0);
        co_await AimAt(face + Vector3{0.0f, furniture->size.y * 0.5f, 0.0f});
        co_await WaitShown(hud::kInteractButtonName, 0.3);
        if (lastOk) {
            co_await Tap(hud::kInteractButtonName);
            co_await Wait(0.8);
        }
    }

    // Walks to the item and flies it in with the crosshair; the item is refused for now when
    // it cannot be had.
    BotTask Collect(PickAndDropItem* item) {
        engine::Log::Info("bot: goes for the {}", item->ItemId());
        const engine::Handle<PickAndDropItem> handle(item);
        const Vector3 spot = item->transform().position();
        const levels::LevelPlacement* furniture = FurnitureHolding(spot);
        // Loot in furniture is taken from in front of it, where its door was opened.
        if (furniture) {
            co_await OpenFurniture(furniture);
        } else {
            co_await WalkTo(spot, 1.6f, 60.0);
        }
        for (int attempt = 0; attempt < 2 && handle.Get(); ++attempt) {
            PickAndDropItem* live = handle.Get();
            if (!live || live->IsCollected() || !live->gameObject().activeInHierarchy()) co_return;
            co_await AimAt(live->transform().position());
            co_await WaitShown(hud::kInteractButtonName, 0.25);
            if (!lastOk) {
                // Closer, from where we stand (furniture: a step nearer its front).
                const Vector3 closer =
                    furniture ? FrontOf(*furniture, 1.0f) : live->transform().position();
                co_await WalkTo(closer, furniture ? 0.3f : 0.9f, 8.0);
                continue;
            }
            co_await Tap(hud::kInteractButtonName);
            const double until = Now() + 2.0;
            while (Now() < until) {
                PickAndDropItem* now = handle.Get();
                if (!now || !now->gameObject().activeInHierarchy()) co_return;
                co_await Frame();
            }
        }
        if (PickAndDropItem* live = handle.Get()) {
            engine::Log::Info("bot: leaves the {} for now", live->ItemId());
            refused.emplace_back(live);
        }
    }

    BotTask Deposit() {
        const Vector3 spot = map->depositMachine.deposit.position;
        co_await WalkTo(spot, 0.35f, 90.0);
        co_await WaitShown(hud::kDepositButtonName, 1.0);
        if (!lastOk) co_return;
        int cash = 0;
        int target = 0;
        ReadCounter(cash, target);
        engine::Log::Info("bot: deposits {} of {}", cash, target);
        co_await Tap(hud::kDepositButtonName);
        pendingDeposit = cash;
        // The machine takes the cash: the counter drops to nothing (or the level is won). A long
        // row of items may take longer; the bot counts the deposit when it shows.
        const double until = Now() + 8.0;
        while (Now() < until && pendingDeposit > 0) {
            SettleDeposit();
            if (pendingDeposit > 0) co_await Frame();
        }
        refused.clear();
    }

    // The cash of the last deposit, until the counter or the win screen shows it was taken.
    int pendingDeposit = 0;
    void SettleDeposit() {
        if (pendingDeposit == 0) return;
        int cash = 0;
        int target = 0;
        if (Shown(hud::kLevelCompleteCanvasName) || (ReadCounter(cash, target) && cash == 0)) {
            depositedTotal += pendingDeposit;
            pendingDeposit = 0;
        }
    }

    // The level's loot, found once: items are taken, dropped and stolen, never made anew.
    std::vector<engine::Handle<PickAndDropItem>> loot;
    void FindLoot() {
        loot.clear();
        std::vector<PickAndDropItem*> items;
        engine::SceneManager::FindObjectsOfType(items, true);
        for (PickAndDropItem* item : items) loot.emplace_back(item);
    }

    // The loot to go for: reachable, fitting in the bag, nearest by path.
    PickAndDropItem* ChooseLoot(int room) {
        PickAndDropItem* best = nullptr;
        float bestLength = 1e9f;
        const Vector3 at = Pose();
        for (const engine::Handle<PickAndDropItem>& handle : loot) {
            PickAndDropItem* item = handle.Get();
            if (!item || !item->gameObject().activeInHierarchy() || item->IsCollected() ||
                Refused(item)) {
                continue;
            }
            const int price = ItemPrice(*item);
            if (price <= 0 || price > room) continue;
            const Vector3 spot = item->transform().position();
            if (!engine::NavMesh::CalculatePath(at, spot, path)) continue;
            if (path.status != engine::NavMeshPathStatus::PathComplete &&
                Flat(path.corners.back(), spot) > 1.2f) {
                continue;
            }
            float length = 0.0f;
            for (std::size_t i = 1; i < path.corners.size(); ++i) {
                length += Flat(path.corners[i - 1], path.corners[i]);
            }
            if (length < bestLength) {
                bestLength = length;
                best = item;
            }
        }
        path.corners.clear();
        return best;
    }

    // The level's number, from its object's name ("Level3").
    int CurrentLevel() const {
        auto* manager = engine::SceneManager::FindObjectOfType<LevelManager>();
        if (!manager || !manager->currentLevel) return -1;
        const LevelData* data = manager->currentLevel->levelData.Get();
        int number = -1;
        if (data && std::sscanf(data->gameObject().name.c_str(), "Level%d", &number) == 1)
            return number;
        return -1;
    }

    std::shared_ptr<const levels::LevelFile> CurrentMap() const {
        auto* manager = engine::SceneManager::FindObjectOfType<LevelManager>();
        if (!manager || !manager->currentLevel) return nullptr;
        const LevelData* data = manager->currentLevel->levelData.Get();
        return data ? data->levelFile : nullptr;
    }

    // Plays the level on screen to its end; true when it was won.
    bool levelWon = false;
    BotTask PlayLevel(int level) {
        levelWon = false;
        map = CurrentMap();
        player = engine::Handle<GameObject>(GameObject::FindWithTag("Player"));
        lockedDoors.clear();
        refused.clear();
        depositedTotal = 0;
        pendingDeposit = 0;
        doors.clear();
        walls.clear();
        if (map) {
            walls = WallsOf(*map);
            for (const levels::LevelPlacement& door : map->doors) {
                doors.push_back({&door, engine::Handle<GameObject>(FindShown("Door_" + door.id)),
                                 ClosedDoor(door)});
            }
        }
        FindFoes();
        FindLoot();
        shotsFired = shotsLanded = hitsTaken = 0;
        healthShown = -1.0f;
        shotBar = {};
        nextShotAt = 0.0;
        const double start = Now();
        if (settings.levelStarted) settings.levelStarted(level);
        if (!map || !player.Get()) {
            engine::Log::Error("bot: level {} has no map or no player", level);
            co_return;
        }
        inLevel = true;
        // The tutorial runs on the first level until it is complete; its canvas stays on later.
        if (level == 0 && InTutorial()) {
            tutorialCash = 0;
            co_await PlayTutorial(start + settings.levelTimeLimit);
            if (Shown(hud::kLevelCompleteCanvasName)) depositedTotal += tutorialCash;
        }
        while (Now() - start < settings.levelTimeLimit) {
            SettleDeposit();
            if (Shown(hud::kLevelCompleteCanvasName)) {
                levelWon = true;
                break;
            }
            if (Shown(hud::kLevelFailCanvasName)) break;
            int cash = 0;
            int target = 0;
            if (!ReadCounter(cash, target)) {
                co_await Frame();
                continue;
            }
            if (cash > 0 && cash >= target) {
                co_await Deposit();
                co_await Wait(1.0);
                continue;
            }
            const int capacity = BagCapacity();
            const int room =
                capacity - static_cast<int>(std::lround(BagFill() * static_cast<float>(capacity)));
            if (PickAndDropItem* item = ChooseLoot(room)) {
                co_await Collect(item);
                continue;
            }
            if (cash > 0) {
                co_await Deposit();
                co_await Wait(1.0);
                continue;
            }
            if (!refused.empty()) {
                refused.clear();
                co_await Wait(1.0);
                continue;
            }
            co_await Wait(1.0);
        }
        ReleaseStick();
        inLevel = false;
        const double took = Now() - start;
        float health = 0.0f;
        GameObject* body = player.Get();
        if (auto* h = body ? body->GetComponent<PlayerHealth>() : nullptr) health = h->Health();
        if (settings.levelEnded) settings.levelEnded(level, took);
        if (settings.report) {
            settings.report(fmt::format(
                "level={} result={} time={:.1f} deposited={} health={:.0f} shots={} landed={} "
                "hits-taken={}",
                level, levelWon ? "won" : (Shown(hud::kLevelFailCanvasName) ? "lost" : "timeout"),
                took, depositedTotal, health, shotsFired, shotsLanded, hitsTaken));
        }
    }

    // --- the tutorial: prompts followed as they come -------------------------------------------

    // The footprints on show, trail by trail, in walking order.
    static std::vector<Vector3> ShownFootprints() {
        std::vector<Vector3> prints;
        for (const char* trail : kFootprintTrails) {
            GameObject* go = FindShown(trail);
            if (!go) continue;
            for (int i = 0; i < go->transform().childCount(); ++i) {
                prints.push_back(go->transform().GetChild(i)->position());
            }
        }
        return prints;
    }

    static bool FootprintsShown() {
        return std::any_of(std::begin(kFootprintTrails), std::end(kFootprintTrails),
                           [](const char* trail) {
                               const GameObject* go = FindShown(trail);
                               return go && go->transform().childCount() > 0;
                           });
    }

    static bool AnyHandPrompt() {
        return Shown(tutorial::kRightButtonHandName) || Shown(tutorial::kDragHandName) ||
               Shown(tutorial::kDepositButtonHandName);
    }

    // Walks print by print, then on the way the trail points, until the joystick is taken away
    // or a hand shows what to do next.
    BotTask FollowFootprints() {
        const std::vector<Vector3> prints = ShownFootprints();
        if (prints.empty()) co_return;
        std::size_t next = 0;
        float best = 1e9f;
        for (std::size_t i = 0; i < prints.size(); ++i) {
            const float d = Flat(prints[i], Pose());
            if (d < best) {
                best = d;
                next = i;
            }
        }
        const Vector3 onward = prints.size() > 1 ? prints.back() - prints[prints.size() - 2]
                                                 : Vector3{0.0f, 0.0f, 1.0f};
        const double until = Now() + 40.0;
        while (Now() < until && InPlay() && !AnyHandPrompt()) {
            const Vector3 at = Pose();
            if (next < prints.size() && Flat(prints[next], at) < 0.45f) {
                ++next;
                continue;
            }
            const Vector3 goal =
                next < prints.size() ? prints[next] : prints.back() + onward * 4.0f;
            engine::Transform* eye = Eye();
            if (!eye) break;
            const float r =
                Wrap(YawTowards(at, goal) - eye->eulerAngles().y) * engine::Mathf::Deg2Rad;
            Stick(Vector2{std::sin(r), std::cos(r)});
            co_await Frame();
        }
        ReleaseStick();
        co_await Frame();
    }

    // Taps the control a shown hand points at, as a finger following it would.
    BotTask TapWhereTheHandPoints(const char* hand) {
        Vector2 centre;
        if (!ControlCentre(hand, centre)) co_return;
        engine::Input::QueuePointerDown(kButtonPointer, centre);
        co_await Frame();
        engine::Input::QueuePointerUp(kButtonPointer, centre);
        co_await Frame();
    }

    // What the drag hand asks to look at: the nearest loot not yet taken (the one in the closed
    // cabinet is seen through its door), else the furniture the tutorial is about.
    bool LookTarget(int attempt, Vector3& target) const {
        float best = 1e9f;
        for (const engine::Handle<PickAndDropItem>& handle : loot) {
            const PickAndDropItem* item = handle.Get();
            if (!item || !item->gameObject().activeInHierarchy() || item->IsCollected()) continue;
            const float d = Flat(item->transform().position(), Pose());
            if (d < best) {
                best = d;
                target = item->transform().position();
            }
        }
        if (attempt % 2 == 1 && map) {
            for (const levels::LevelPlacement& f : map->furniture) {
                if (!f.tutorialItem) continue;
                const float yaw = f.rotation.y * engine::Mathf::Deg2Rad;
                target = f.position +
                         Vector3{std::sin(yaw), 0.0f, std::cos(yaw)} * (f.size.z * 0.5f) +
                         Vector3{0.0f, f.size.y * 0.5f, 0.0f};
                return true;
            }
        }
        return best < 1e9f;
    }

    BotTask PlayTutorial(double until) {
        int lookAttempt = 0;
        while (Now() < until && InTutorial() && !Shown(hud::kLevelCompleteCanvasName) &&
               !Shown(hud::kLevelFailCanvasName)) {
            const char* prompt = Prompt();
            if (prompt != lastPrompt) {
                engine::Log::Info("bot: tutorial prompt {} at {:.1f},{:.1f}", prompt, Pose().x,
                                  Pose().z);
                lastPrompt = prompt;
            }
            if (Shown(tutorial::kCurrencyNextName)) {
                co_await Tap(tutorial::kCurrencyNextName);
            } else if (Shown(tutorial::kBagPackNextName)) {
                co_await Tap(tutorial::kBagPackNextName);
            } else if (Shown(tutorial::kDepositButtonHandName)) {
                int target = 0;
                ReadCounter(tutorialCash, target);
                co_await TapWhereTheHandPoints(tutorial::kDepositButtonHandName);
                co_await Wait(1.0);
            } else if (Shown(tutorial::kRightButtonHandName)) {
                co_await Wait(0.3);
                co_await TapWhereTheHandPoints(tutorial::kRightButtonHandName);
                // The hand flies and comes back; a tap on an empty meter does nothing, so retry.
                co_await Wait(2.0);
            } else if (Shown(tutorial::kDragHandName) ||
                       (!InPlay() && Shown(player::kLookAreaName))) {
                // Only the view is left to use (the drag hand shows the first time): look.
                Vector3 target;
                if (LookTarget(lookAttempt++, target)) co_await AimAt(target);
                co_await Wait(0.5);
            } else if (InPlay() && FootprintsShown()) {
                co_await FollowFootprints();
            }
            co_await Frame();  // every turn of the loop lets a frame run
        }
    }

    const char* lastPrompt = "";
    int tutorialCash = 0;
    static const char* Prompt() {
        for (const char* name : {tutorial::kCurrencyNextName, tutorial::kBagPackNextName,
                                 tutorial::kDepositButtonHandName, tutorial::kRightButtonHandName,
                                 tutorial::kDragHandName, tutorial::kJoystickHandName}) {
            if (Shown(name)) return name;
        }
        return FootprintsShown() ? "footprints" : "none";
    }

    static bool InTutorial() { return Shown(tutorial::kTutorialCanvasName); }

    // Buys, most useful first, each power-up whose coin price the shown balance covers.
    BotTask BuyPowerUps() {
        // The balance as shown now; the label counts down with an animation after each buy.
        int coins = NumberIn(FindShown(hud::kPowerUpsCoinTextName));
        for (const char* name :
             {hud::kPowerUpHealthName, hud::kPowerUpBagName, hud::kPowerUpHearingName,
              hud::kPowerUpEnergyName, hud::kPowerUpShootingName}) {
            GameObject* offer = FindShown(name);
            if (!offer) continue;
            const engine::Transform* bar = offer->transform().Find(hud::kCoinBarName);
            if (!bar || !bar->gameObject().activeInHierarchy()) continue;
            const int price = NumberIn(bar->Find("Price"));
            if (price <= 0 || price > coins) continue;
            engine::Log::Info("bot: buys {} for {} of {} coins", name, price, coins);
            coins -= price;
            co_await Tap(name);
            co_await Wait(0.5);
        }
    }

    BotTask Main() {
        // Consent, when asked; then the main menu's play button.
        const double until = Now() + 60.0;
        while (Now() < until && !Shown(kConsentAcceptName) && !Shown(kMainMenuCanvasName) &&
               !Shown(hud::kPowerUpsCanvasName)) {
            co_await Frame();
        }
        if (Shown(kConsentAcceptName)) co_await Tap(kConsentAcceptName);
        co_await WaitShown(kMainMenuCanvasName, 60.0);
        if (lastOk) {
            co_await Frame();
            co_await Tap(hud::kPlayButtonName);
        }
        int previousLevel = -1;
        for (;;) {
            co_await WaitShown(hud::kPowerUpsCanvasName, 60.0);
            if (!lastOk) {
                engine::Log::Error("bot: the power-ups screen never showed");
                co_return;
            }
            // Play shows once the screen's loading bar has filled.
            co_await WaitShown(hud::kPlayButtonName, 30.0);
            co_await BuyPowerUps();
            // A tap an advert took is tried again once the advert is closed.
            for (int attempt = 0; attempt < 10; ++attempt) {
                co_await Tap(hud::kPlayButtonName);
                co_await WaitShown(player::kJoystickName, 3.0);
                if (lastOk) break;
            }
            if (!lastOk) {
                engine::Log::Error("bot: the play button did not start the level");
                co_return;
            }
            const int level = CurrentLevel();
            if (level == previousLevel) {
                // A won level coming back means the progress did not move on (the tutorial
                // level returns until the tutorial is complete).
                engine::Log::Error("bot: level {} came again after it was won", level);
                co_return;
            }
            previousLevel = level;
            co_await PlayLevel(level);
            if (!levelWon) co_return;
            if (settings.onlyLevel >= 0 || level >= 5) {
                success = true;
                co_return;
            }
            co_await Wait(3.0);
            co_await WaitShown(hud::kWinNextButtonName, 20.0);
            co_await Tap(hud::kWinNextButtonName);
        }
    }
};

Bot::Bot(BotSettings settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = std::move(settings);
}

Bot::~Bot() = default;

void Bot::Think() {
    Impl& s = *impl_;
    if (s.done) return;
    s.CloseAdverts();
    s.WatchTheFight();
    if (!s.started) {
        s.started = true;
        s.main = s.Main();
        s.main.Start();
        return;
    }
    s.clock.Resume();
    if (s.main.done()) {
        s.done = true;
        try {
            s.main.RethrowError();
        } catch (const std::exception& e) {
            engine::Log::Error("bot: {}", e.what());
            s.success = false;
        }
    }
}

bool Bot::finished() const {
    return impl_->done;
}

bool Bot::succeeded() const {
    return impl_->done && impl_->success;
}

}  // namespace game::bot
