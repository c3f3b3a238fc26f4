// The deposit machine's registration: what the level's "depositMachine" placement gets.
#pragma once

namespace engine {
class GameObject;
}

namespace game::deposit {

/// Child names of a built machine (the level builder makes the first five).
inline constexpr const char* kLeverName = "Lever";
inline constexpr const char* kDisplayName = "Display";
inline constexpr const char* kHopperName = "Hopper";
inline constexpr const char* kApproachTriggerName = "ApproachTrigger";
inline constexpr const char* kDepositTriggerName = "DepositTrigger";
inline constexpr const char* kDepositPointName = "DepositPoint";
inline constexpr const char* kAmountName = "Amount";
inline constexpr const char* kEmojiName = "Emoji";
inline constexpr const char* kGlitchName = "Glitch";

/// Adds the machine behaviours to the "depositMachine" kind. Call once, before levels are built.
void RegisterDepositBehaviours();

/// Gives a built machine its DepositMachine with display, face and glitch, and its two trigger
/// volumes their components.
void AttachDepositMachine(engine::GameObject& machine);

}  // namespace game::deposit
