// The game-wide vocabulary: every shared enumeration, with its value names as text, because
// scene names, analytics events and log lines are built from those names.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace game {

enum class GameState : std::int32_t { AbilitySelection, Gameplay, Pause, LevelWin, LevelFail };
enum class PlayerState : std::int32_t { Idle, Walk, Crouch };
enum class States : std::int32_t {
    Idle,
    Patrol,
    Chase,
    Search,
    Attack,
    Hit,
    Die,
    Alert,
    Hunt,
    Stun,
    lastKnownPos,
    ItemPicked,
    BulletDetected
};
enum class EnemyType : std::int32_t { ButlerEnemy, ScoutEnemy, SwarmerEnemy };
enum class ItemName : std::int32_t { Cardboard, Chair };
enum class SceneName : std::int32_t { Splash, Gameplay, MainMenu };
enum class CurrencyType : std::int32_t { Coins, Gems };
enum class HitDirection : std::int32_t { Front, Back, Generic };
enum class FacingType : std::int32_t { Horizontal, Vertical, Door };
enum class Direction : std::int32_t { Left, Right };
enum class CurrencyPlacement : std::int32_t { LevelReward, DoubleReward, AbilityReward };
enum class CurrencyAnimationType : std::int32_t { Arc, ScatterAndCollect };
enum class RewardedPlacement : std::int32_t { DoubleReward, AbilityReward };
enum class SoundType : std::int32_t { SFX, UI, Music };

/// The value names of an enumeration, indexed by value. Specialised for every enum above.
template <class E>
struct EnumNames;

#define MAGPIE_ENUM_NAMES(E, ...)                                                     \
    template <>                                                                       \
    struct EnumNames<E> {                                                             \
        static constexpr auto names = std::to_array<std::string_view>({__VA_ARGS__}); \
    }

MAGPIE_ENUM_NAMES(GameState, "AbilitySelection", "Gameplay", "Pause", "LevelWin", "LevelFail");
MAGPIE_ENUM_NAMES(PlayerState, "Idle", "Walk", "Crouch");
MAGPIE_ENUM_NAMES(States, "Idle", "Patrol", "Chase", "Search", "Attack", "Hit", "Die", "Alert",
                  "Hunt", "Stun", "lastKnownPos", "ItemPicked", "BulletDetected");
MAGPIE_ENUM_NAMES(EnemyType, "ButlerEnemy", "ScoutEnemy", "SwarmerEnemy");
MAGPIE_ENUM_NAMES(ItemName, "Cardboard", "Chair");
MAGPIE_ENUM_NAMES(SceneName, "Splash", "Gameplay", "MainMenu");
MAGPIE_ENUM_NAMES(CurrencyType, "Coins", "Gems");
MAGPIE_ENUM_NAMES(HitDirection, "Front", "Back", "Generic");
MAGPIE_ENUM_NAMES(FacingType, "Horizontal", "Vertical", "Door");
MAGPIE_ENUM_NAMES(Direction, "Left", "Right");
MAGPIE_ENUM_NAMES(CurrencyPlacement, "LevelReward", "DoubleReward", "AbilityReward");
MAGPIE_ENUM_NAMES(CurrencyAnimationType, "Arc", "ScatterAndCollect");
MAGPIE_ENUM_NAMES(RewardedPlacement, "DoubleReward", "AbilityReward");
MAGPIE_ENUM_NAMES(SoundType, "SFX", "UI", "Music");

#undef MAGPIE_ENUM_NAMES

template <class E>
concept GameEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::names;
};

/// The value's name ("LevelWin"); empty for a number outside the declared values (a value
/// cast from bad data must not read past the table).
template <GameEnum E>
constexpr std::string_view EnumName(E value) {
    const auto index = static_cast<std::int64_t>(value);
    const auto& names = EnumNames<E>::names;
    if (index < 0 || index >= static_cast<std::int64_t>(names.size())) return {};
    return names[static_cast<std::size_t>(index)];
}

/// Same as EnumName; the spelling the rest of the code base uses for enum texts.
template <GameEnum E>
constexpr std::string_view ToString(E value) {
    return EnumName(value);
}

/// The value whose name is `text` (exact letters), or nothing.
template <GameEnum E>
constexpr std::optional<E> ParseEnum(std::string_view text) {
    const auto& names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) return static_cast<E>(i);
    }
    return std::nullopt;
}

/// Number of declared values.
template <GameEnum E>
constexpr std::size_t EnumCount() {
    return EnumNames<E>::names.size();
}

}  // namespace game
