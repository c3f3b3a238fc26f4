// The project's one table of named layers, and masks built from it. Layer numbers
// are fixed because game data and physics filters refer to them by number.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Triggers = 3;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int Interactable = 6;   // doors and drawers the interactor has handled
inline constexpr int Item = 7;           // loose loot
inline constexpr int Enemy = 8;          // live enemies; bullets hurt what is here
inline constexpr int Gun = 9;            // loot held in the hand, drawn by the hand camera
inline constexpr int PriceTag = 10;      // collectables' price labels
inline constexpr int Map = 11;           // mini-map markers
inline constexpr int Player = 12;        // the player's body: the hand's touches here make no noise
inline constexpr int EnemySight = 13;    // enemies' detection volumes
inline constexpr int EnemyHearing = 14;  // enemies' hearing volumes
inline constexpr int EnemyPush = 15;     // doors' push triggers, which only enemies open
inline constexpr int BulletSensor = 16;  // swarmers' bullet sensors, which feel butler bullets
inline constexpr int Count = 32;
}  // namespace Layers

class LayerMask {
public:
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}

    std::uint32_t value = 0;

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < Layers::Count && (value >> layer) & 1u;
    }
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Nothing() { return LayerMask(0); }
    /// The layers trigger volumes live on ("Triggers", the enemies' senses, the doors' push
    /// triggers and the bullet sensors), which aim rays look through.
    static constexpr LayerMask TriggerVolumes() {
        return LayerMask((1u << Layers::Triggers) | (1u << Layers::EnemySight) |
                         (1u << Layers::EnemyHearing) | (1u << Layers::EnemyPush) |
                         (1u << Layers::BulletSensor));
    }
    static constexpr LayerMask Of(int layer) {
        return layer >= 0 && layer < Layers::Count ? LayerMask(1u << layer) : LayerMask(0);
    }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
    constexpr bool operator==(const LayerMask&) const = default;

    /// The layer's number, or -1 for a name not in the table.
    static int NameToLayer(std::string_view name);
    /// The layer's name, or "" for an unnamed or out-of-range number.
    static std::string_view LayerToName(int layer);
    /// A mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
