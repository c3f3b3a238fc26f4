// Wiring of perception into the level's enemy kinds: the detection and hearing components on
// the "Detection" and "Hearing" trigger children, and the scout's melee weapon.
#pragma once

namespace game::ai {

/// Adds, for the level kinds "butler", "scout" and "swarmer", a PlayerDetection on the
/// "Detection" child and the kind's hearing (EnemyHearing, ScoutHearing, SwarmerHearing, given
/// the shared "hearingPowerUp") on the "Hearing" child; scouts also get a MeleeAttackWeapon.
/// Call after RegisterEnemyBehaviours, so the enemy exists when these are created. Safe to call
/// more than once: a child that already has its component (a kind's own hearing included) is
/// left alone.
void RegisterPerceptionBehaviours();

/// The layer table's rows for the enemies' senses, so pairs no handler reads never reach the
/// narrow phase. Detection reads only the "Player"-tagged body, hearing the "Player", "Object",
/// "Bullet" and "Ai" tags; the hand on "Triggers" reads whatever it touches, senses included.
/// So sight meets only the Player and Triggers layers, and hearing every layer but Default
/// (walls, floors and furniture carry none of its tags), the two sense layers and the two
/// sensor layers below. The doors' push triggers read only "Ai"-tagged bodies (Enemy layer)
/// and the swarmers' bullet sensors only butler bullets (Ignore Raycast layer): each meets its
/// readers' layer and the hand's.
void ApplySenseLayerTable();

}  // namespace game::ai
