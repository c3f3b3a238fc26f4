// Wiring of the level's respawn and ghost services: attached to a built level when its
// enemies get their behaviour.
#pragma once

namespace game::ai {

/// For the level kinds "butler", "scout" and "swarmer": the first enemy built in a level
/// gives the level's "EnemySpawnPoints" group an EnemyRespawner over its children and, when
/// the "GhostPoints" group holds at least two points, a "TeacherGhost" object (inactive, with
/// TeacherGhostHandling over those points and GhostTeacher) woken by a GhostEnabler on the
/// group. Safe to call more than once per kind list: services are added once per level.
void RegisterRespawnBehaviours();

}  // namespace game::ai
