/*
 * Feeds the frame number, the scene's name and the state of the live objects into one running hash
 * and returns it as 32 bits. Each value is mixed into what came before, so the order of the calls
 * is part of the result: moving, adding or dropping one changes the hashes, and they no longer
 * compare with those recorded earlier. The state is only read, so hashing does not itself steer
 * the run.
 */
#include "game/bot/StateHash.h"

#include <cstring>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "game/ai/Enemy.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyManager.h"
#include "game/flow/GameManager.h"
#include "game/items/PickAndDropItem.h"
#include "game/persistence/variables/Int.h"
#include "game/player/health/PlayerHealth.h"

namespace game::bot {
namespace {

// FNV-1a over 64 bits, folded to 32 at the end.
class Fnv {
public:
    // The byte goes in before the multiplication, which is what makes this the 1a variant. The
    // product wraps at 64 bits, as unsigned arithmetic does.
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h_ ^= p[i];
            h_ *= 1099511628211ull;
        }
    }
    // Hashes the value's bytes as they lie in memory. Pass plain numbers, flags or enums only:
    // padding bytes have no set value, and a pointer's address can differ between two equal runs.
    template <class T>
    void Value(T v) {
        Bytes(&v, sizeof(T));
    }
    void Text(std::string_view s) { Bytes(s.data(), s.size()); }
    // The seven floats go in one by one, so the layout of the vector and quaternion types does not
    // matter. Even 0.0 and -0.0 count as different.
    void Pose(const engine::Transform& t) {
        const engine::Vector3 p = t.position();
        const engine::Quaternion q = t.rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) Value(f);
    }
    // The cast keeps only the low half, so the high half is xored into it first:
    // 0x0000000100000002 folds to 3.
    std::uint32_t Folded() const { return static_cast<std::uint32_t>(h_ ^ (h_ >> 32)); }

private:
    // The standard FNV starting value for 64 bits.
    std::uint64_t h_ = 14695981039346656037ull;
};

}  // namespace

std::uint32_t HashGameState() {
    Fnv h;
    // With the frame number in the hash, two runs can only be compared at equal frame numbers.
    h.Value(engine::Time::frameCount());
    h.Text(engine::SceneManager::GetActiveScene().name());

    std::vector<PlayerHealth*> players;
    engine::SceneManager::FindObjectsOfType(players, true);
    for (const PlayerHealth* p : players) {
        // The active flag goes in too, so switching an object off shows even when its pose and
        // health stay the same.
        h.Value(p->gameObject().activeInHierarchy());
        h.Pose(p->transform());
        h.Value(p->Health());
    }
    // Without a tagged camera nothing is fed in its place.
    if (engine::GameObject* eye = engine::GameObject::FindWithTag("MainCamera")) {
        h.Pose(eye->transform());
    }

    std::vector<Enemy*> enemies;
    engine::SceneManager::FindObjectsOfType(enemies, true);
    for (const Enemy* e : enemies) {
        h.Value(e->gameObject().activeInHierarchy());
        h.Pose(e->transform());
        h.Value(e->Health());
        // The state's class name: the same text in every run of one build.
        if (const IState* state = e->CurrentState()) h.Text(typeid(*state).name());
    }

    std::vector<PickAndDropItem*> items;
    engine::SceneManager::FindObjectsOfType(items, true);
    for (const PickAndDropItem* item : items) {
        h.Value(item->gameObject().activeInHierarchy());
        // Collecting an item changes the hash even in a frame where it has not moved.
        h.Value(item->IsCollected());
        h.Pose(item->transform());
    }

    std::vector<GameManager*> managers;
    engine::SceneManager::FindObjectsOfType(managers, true);
    for (const GameManager* m : managers) h.Value(static_cast<int>(m->gameState));

    // Cash and coins are kept in assets, not in scene objects, so they are picked out of the asset
    // list by type; other assets add nothing.
    for (const auto& asset : engine::Assets::All()) {
        if (const auto* cash = dynamic_cast<const CurrencyManager*>(asset.get())) {
            h.Value(cash->GetCurrentCurrency());
            // The score is optional: without one only the cash is hashed.
            if (cash->currentLevelScore) h.Value(cash->currentLevelScore->GetValue());
        } else if (const auto* coins = dynamic_cast<const EconomyManager*>(asset.get())) {
            h.Value(coins->totalPrice);
        }
    }
    return h.Folded();
}

}  // namespace game::bot
