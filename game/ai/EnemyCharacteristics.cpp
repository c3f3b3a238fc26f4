// Reading the enemy tuning asset. Sounds are sound-bank recipes synthesised when the asset
// loads, so a state change never waits for synthesis.
#include "game/ai/EnemyCharacteristics.h"

#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/audio/SoundBank.h"
#include "engine/content/Assets.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

// The game's recipes live in their own bank file beside the engine's default bank.
engine::SoundBank& Bank() {
    // The lambda initialises a function-local static, so it runs on the first call only: the
    // game's bank file is loaded once into the default bank, and later calls return that same
    // bank.
    static engine::SoundBank& bank = []() -> engine::SoundBank& {
        engine::SoundBank& b = engine::SoundBank::Default();
        b.Load(SoundManager::kGameSoundBank);
        return b;
    }();
    return bank;
}

// Reads any non-negative number, not just times: speeds and distances pass through here too. The
// value goes into a local copy first, so a rejected one leaves the member alone: a walkSpeed of -1
// adds an error at that key and the speed stays 3.
void ReadTime(const engine::Json& data, std::string_view key, float& out,
              engine::ContentErrors& errors, const engine::JsonPointer& where) {
    float value = out;
    if (!engine::ReadOptionalField(data, key, value, errors, where)) return;
    // The finite test stands apart because NaN compares false with everything and infinity is not
    // below zero, so the sign test alone would let both through. Zero is accepted.
    if (!std::isfinite(value) || value < 0.0f) {
        errors.Add(where / std::string(key), "must be a finite number ≥ 0");
        return;
    }
    out = value;
}

// Turns a recipe name into a clip. An absent key, a failed read, an empty name or an unknown
// recipe leaves the clip as it was, which for a fresh asset means null, that is, no sound.
void ReadClip(const engine::Json& data, std::string_view key, EnemyCharacteristics::Clip& out,
              engine::ContentErrors& errors, const engine::JsonPointer& where) {
    std::string recipe;
    // Checked before ReadField so that leaving a sound out is never reported as an error.
    if (engine::FindField(data, key) == nullptr) return;
    if (!engine::ReadField(data, key, recipe, errors, where)) return;
    if (recipe.empty()) return;
    // Asking the bank first turns a misspelt recipe into a content error at this key, before a
    // clip is requested under that name.
    if (!Bank().Has(recipe)) {
        errors.Add(where / std::string(key),
                   "no sound recipe \"" + recipe + "\" in the sound banks");
        return;
    }
    out = Bank().Clip(recipe);
}

// Registered at start-up as well as by RegisterEnemyAssetTypes, so content loads and content
// checks that run before the enemy wiring still know the type.
const bool registered = [] {
    engine::Assets::RegisterType<EnemyCharacteristics>(EnemyCharacteristics::kTypeName);
    return true;
}();

}  // namespace

// Problems are gathered in errors and reading goes on, so one pass reports several mistakes and
// still fills the good fields. Naming the registered flag counts as a use of it; its initialiser
// does the registration.
void EnemyCharacteristics::Load(const engine::Json& data, engine::ContentErrors& errors,
                                const engine::JsonPointer& where) {
    (void)registered;
    // A new tuning field needs its key both here and in one of the reads below, or it is reported
    // as unknown. The keys "type", "name" and "note" are accepted here but not read in this
    // method. Spelling has to match the tables, including the capital R of "RelaxCooldown".
    engine::RejectUnknownFields(data,
                                {"type",
                                 "name",
                                 "idleDuration",
                                 "walkSpeed",
                                 "huntWalkSpeed",
                                 "searchDuration",
                                 "runSpeed",
                                 "chaseStoppingDistance",
                                 "chaseRotationSpeed",
                                 "attackCooldown",
                                 "visionRayLength",
                                 "alertDuration",
                                 "hitCooldown",
                                 "RelaxCooldown",
                                 "dieCooldown",
                                 "bulletDetectedDelay",
                                 "playerHearingDistance",
                                 "objectHearingDistance",
                                 "gunHearingDistance",
                                 "alertSound",
                                 "attackSound",
                                 "patrolSound",
                                 "hitSound",
                                 "dieSound",
                                 "breathingSound",
                                 "searchingSound",
                                 "idleSound",
                                 "chaseSound",
                                 "sirenSound",
                                 "chaseStateAnimClipName",
                                 "patrolStateAnimClipName",
                                 "respawnDelay",
                                 "note"},
                                errors, where);

    // Pairs each key with the address of the member it fills. The pointers serve this call only,
    // and the list's backing array lives as long as the variable, so the loop below can walk it.
    const std::initializer_list<std::pair<std::string_view, float*>> numbers = {
        {"idleDuration", &idleDuration},
        {"walkSpeed", &walkSpeed},
        {"huntWalkSpeed", &huntWalkSpeed},
        {"searchDuration", &searchDuration},
        {"runSpeed", &runSpeed},
        {"chaseStoppingDistance", &chaseStoppingDistance},
        {"chaseRotationSpeed", &chaseRotationSpeed},
        {"attackCooldown", &attackCooldown},
        {"visionRayLength", &visionRayLength},
        {"alertDuration", &alertDuration},
        {"hitCooldown", &hitCooldown},
        {"RelaxCooldown", &RelaxCooldown},
        {"dieCooldown", &dieCooldown},
        {"bulletDetectedDelay", &bulletDetectedDelay},
        {"playerHearingDistance", &playerHearingDistance},
        {"objectHearingDistance", &objectHearingDistance},
        {"gunHearingDistance", &gunHearingDistance},
        {"respawnDelay", &respawnDelay},
    };
    // Each number is judged alone: a negative runSpeed keeps its 5 while walkSpeed and the rest
    // are still read.
    for (const auto& [key, field] : numbers) ReadTime(data, key, *field, errors, where);

    const std::initializer_list<std::pair<std::string_view, Clip*>> clips = {
        {"alertSound", &alertSound},
        {"attackSound", &attackSound},
        {"patrolSound", &patrolSound},
        {"hitSound", &hitSound},
        {"dieSound", &dieSound},
        {"breathingSound", &breathingSound},
        {"searchingSound", &searchingSound},
        {"idleSound", &idleSound},
        {"chaseSound", &chaseSound},
        {"sirenSound", &sirenSound},
    };
    // The first non-empty recipe name reached here brings in the game's sound bank through Bank();
    // an asset that names no sounds does not touch it.
    for (const auto& [key, clip] : clips) ReadClip(data, key, *clip, errors, where);

    engine::ReadOptionalField(data, "chaseStateAnimClipName", chaseStateAnimClipName, errors,
                              where);
    engine::ReadOptionalField(data, "patrolStateAnimClipName", patrolStateAnimClipName, errors,
                              where);
}

}  // namespace game
