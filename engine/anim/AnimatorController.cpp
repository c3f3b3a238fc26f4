// Reading controllers from JSON with errors that point at the offending value.
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <map>

#include "engine/system/Log.h"
#include "engine/content/Resources.h"

namespace engine {
namespace {

// Turns controller JSON into an immutable state list that animators can share. Load fetches and
// parses the text, Parse walks the states, and ReadState and ReadEvent fill one entry each, all
// adding problems to one ContentErrors with a pointer to the value. Reading goes on after an
// error: a bad event is dropped from its state and a bad state from the controller, so one pass
// reports many mistakes and what is left can still play. States are found by index, which is fixed
// once Parse returns.
bool ReadEvent(const Json& json, AnimationEvent& out, ContentErrors& errors,
               const JsonPointer& where) {
    if (!RequireObject(json, errors, where)) return false;
    RejectUnknownFields(json, {"time", "function", "string", "float", "int"}, errors, where);
    bool ok = ReadField(json, "time", out.time, errors, where);
    // The read stands before "&& ok" so that it still runs, and reports its own error, after an
    // earlier field has failed.
    ok = ReadField(json, "function", out.functionName, errors, where) && ok;
    ok = ReadOptionalField(json, "string", out.stringParameter, errors, where) && ok;
    ok = ReadOptionalField(json, "float", out.floatParameter, errors, where) && ok;
    ok = ReadOptionalField(json, "int", out.intParameter, errors, where) && ok;
    // Written as a negated range so that NaN, which fails both comparisons, is refused too; 0 and
    // 1 themselves pass.
    if (ok && !(out.time >= 0.0f && out.time <= 1.0f)) {
        errors.Add(where / "time", "an event time is normalised: between 0 and 1");
        ok = false;
    }
    if (ok && out.functionName.empty()) {
        errors.Add(where / "function", "the handler name is empty");
        ok = false;
    }
    return ok;
}

// Returns false when a field has the wrong type or the name is empty, and the caller then drops
// the state. A bad length or a bad event is reported but does not cost the state.
bool ReadState(const Json& json, AnimatorState& out, ContentErrors& errors,
               const JsonPointer& where) {
    if (!RequireObject(json, errors, where)) return false;
    RejectUnknownFields(json, {"name", "length", "loop", "speed", "events", "behaviours"}, errors,
                        where);
    bool ok = ReadField(json, "name", out.name, errors, where);
    ok = ReadOptionalField(json, "length", out.length, errors, where) && ok;
    ok = ReadOptionalField(json, "loop", out.loop, errors, where) && ok;
    ok = ReadOptionalField(json, "speed", out.speed, errors, where) && ok;
    ok = ReadOptionalField(json, "behaviours", out.behaviours, errors, where) && ok;
    if (!(out.length > 0.0f)) {
        errors.Add(where / "length", "a state's length must be more than 0 seconds");
        out.length = 1.0f;
    }
    if (const Json* events = FindField(json, "events")) {
        if (!events->is_array()) {
            errors.Add(where / "events", MismatchMessage("an array", *events));
        } else {
            for (std::size_t i = 0; i < events->size(); ++i) {
                AnimationEvent e;
                if (ReadEvent((*events)[i], e, errors, where / "events" / i)) {
                    out.events.push_back(std::move(e));
                }
            }
        }
    }
    // Stable, so events with equal times keep their order in the file: times 0.5 (A), 0.2 (B), 0.5
    // (C) become B, A, C.
    std::stable_sort(
        out.events.begin(), out.events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return ok && !out.name.empty();
}

}  // namespace

int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const Json& json,
                                                                    ContentErrors& errors) {
    if (!RequireObject(json, errors)) return nullptr;
    RejectUnknownFields(json, {"name", "defaultState", "states"}, errors);
    auto controller = std::make_shared<AnimatorController>();
    ReadOptionalField(json, "name", controller->name, errors);
    const Json* states = FindField(json, "states");
    if (states == nullptr || !states->is_array()) {
        errors.Add(JsonPointer() / "states", "a controller needs an array of states");
        return nullptr;
    }
    for (std::size_t i = 0; i < states->size(); ++i) {
        AnimatorState state;
        const JsonPointer where = JsonPointer() / "states" / i;
        if (!ReadState((*states)[i], state, errors, where)) continue;
        // The first state of a name wins. Skipped entries leave no gap, so an index in the
        // controller can be lower than the one in the JSON, which is why errors use the JSON
        // index.
        if (controller->FindState(state.name) >= 0) {
            errors.Add(where / "name", fmt::format("a second state named \"{}\"", state.name));
            continue;
        }
        controller->states.push_back(std::move(state));
    }
    if (controller->states.empty()) {
        errors.Add(JsonPointer() / "states", "the controller has no usable state");
        return nullptr;
    }
    // Resolved by name only after all states are in, since the default may stand anywhere in the
    // array. Without a usable name the default stays at index 0, the first state kept.
    std::string defaultName;
    if (ReadOptionalField(json, "defaultState", defaultName, errors) && !defaultName.empty()) {
        int index = controller->FindState(defaultName);
        if (index < 0) {
            errors.Add(JsonPointer() / "defaultState",
                       fmt::format("no state named \"{}\"", defaultName));
        } else {
            controller->defaultState = index;
        }
    }
    return controller;
}

// Only successes are cached, so a path that failed is read again, and its errors logged again, on
// the next call.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view path) {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::optional<std::string> text = Resources::LoadText(path);
    if (!text) {
        Log::Error("Animator controller \"{}\" not found", path);
        return nullptr;
    }
    ContentErrors errors{std::string(path)};
    std::shared_ptr<const AnimatorController> controller;
    if (std::optional<Json> json = ParseJson(*text, errors)) controller = Parse(*json, errors);
    // Logged even when a controller came back, because Parse can succeed with parts left out.
    errors.LogAll();
    if (controller) cache.emplace(std::string(path), controller);
    return controller;
}

}  // namespace engine
