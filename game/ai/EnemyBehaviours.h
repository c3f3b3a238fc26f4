// Wiring of the enemy kinds into levels: the tuning asset type and the behaviour each enemy
// kind of a level file gets.
#pragma once

namespace game::ai {

/// Asset kinds of content/assets/ai/*.json ("EnemyCharacteristics"). Call before the content
/// is loaded or checked; calling again does nothing.
void RegisterEnemyAssetTypes();

/// The child of every level enemy that carries its HealthBar.
inline constexpr const char* kHealthBarName = "HealthBar";

/// Adds, for the level kinds "butler", "scout" and "swarmer", the Enemy component with its
/// type, tuning asset, animator, audio source, sight mask, detection trigger, patrol points
/// and health bar. Assets must be loaded by the time a level is built. Safe to call more than once: an
/// object that already has an enemy is left alone.
void RegisterEnemyBehaviours();

}  // namespace game::ai
