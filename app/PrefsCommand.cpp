// The developer's prefs tool over the same store file the game uses.
#include "app/PrefsCommand.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/system/Paths.h"
#include "engine/prefs/PreferencesStore.h"

namespace app {

namespace {

using engine::PreferencesStore;
using engine::PreferenceType;

// The shortest text that reads back as the same float.
std::string FormatFloat(float value) {
    // to_chars writes no terminating zero, so the string is built from the range up to result.ptr.
    // The shortest form of a float needs well under 32 characters, which is why the error code
    // isn't looked at.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// `type` must be the type the key is stored with; the callers take it from Keys or TypeOf. The
// empty result at the end is reached only by a value outside the three cases.
std::string FormatValue(const PreferencesStore& store, const std::string& key,
                        PreferenceType type) {
    switch (type) {
        case PreferenceType::Int:
            return std::to_string(store.GetInt(key));
        case PreferenceType::Float:
            return FormatFloat(store.GetFloat(key));
        case PreferenceType::String:
            return store.GetString(key);
    }
    return {};
}

// Accepts the text only if the number uses up all of it: "12" gives 12, while "12px" stops at the
// p and gives nothing. Empty text, leading spaces, a leading plus sign and values out of range for
// T are refused too.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

// Opening can fail by an exception or by returning false. Both end in a message on stderr and
// false, so the caller only has to choose the exit code. The path is worked out inside the try, so
// an exception from there is reported the same way.
bool OpenStore(PreferencesStore& store) {
    try {
        if (store.Open(engine::Paths::DataDir() / "prefs.db")) return true;
    } catch (const std::exception& error) {
        fmt::print(stderr, "magpie prefs: {}\n", error.what());
        return false;
    }
    fmt::print(stderr, "magpie prefs: cannot use the preferences file \"{}\"\n",
               store.Path().string());
    return false;
}

// Turns the result of saving into the command's exit code, shared by set and delete.
int SaveStore(PreferencesStore& store) {
    if (store.Save()) return 0;
    fmt::print(stderr, "magpie prefs: could not save \"{}\"\n", store.Path().string());
    return 1;
}

// Relies on RunPrefsCommand having checked that exactly one type flag is given, which is why the
// last branch can take the text as a string without testing asString. A value that doesn't parse
// returns 2 before anything is stored.
int Set(PreferencesStore& store, const PrefsOptions& options) {
    const std::string& key = options.key;
    const std::string& text = options.value;
    if (options.asInt) {
        const auto value = ParseNumber<int>(text);
        if (!value) {
            fmt::print(stderr, "magpie prefs set: \"{}\" is not an int\n", text);
            return 2;
        }
        store.SetInt(key, *value);
    } else if (options.asFloat) {
        const auto value = ParseNumber<float>(text);
        // from_chars reads "nan" as a valid float, so it needs a test of its own; "inf" does get
        // through.
        if (!value || std::isnan(*value)) {
            fmt::print(stderr, "magpie prefs set: \"{}\" is not a float\n", text);
            return 2;
        }
        store.SetFloat(key, *value);
    } else {
        store.SetString(key, text);
    }
    return SaveStore(store);
}

}  // namespace

// The callbacks only note which action was chosen; the work waits for RunPrefsCommand after
// parsing. They capture `options` by reference, so it must outlive the parse.
CLI::App* AddPrefsCommand(CLI::App& root, PrefsOptions& options) {
    using Action = PrefsOptions::Action;
    CLI::App* prefs = root.add_subcommand("prefs", "Read and change the stored preferences");
    // Exactly one subcommand is required, so get, set and delete can share the one key field.
    prefs->require_subcommand(1);

    CLI::App* list = prefs->add_subcommand("list", "Print every key as KEY TYPE VALUE");
    list->callback([&options] { options.action = Action::List; });

    CLI::App* get = prefs->add_subcommand("get", "Print one key as TYPE VALUE");
    get->add_option("KEY", options.key, "Preference key")->required();
    get->callback([&options] { options.action = Action::Get; });

    CLI::App* set = prefs->add_subcommand("set", "Store a value (give exactly one type flag)");
    set->add_option("KEY", options.key, "Preference key")->required();
    set->add_option("VALUE", options.value, "Value to store")->required();
    set->add_flag("--int", options.asInt, "Store VALUE as an int");
    set->add_flag("--float", options.asFloat, "Store VALUE as a float");
    set->add_flag("--string", options.asString, "Store VALUE as a string");
    set->callback([&options] { options.action = Action::Set; });

    CLI::App* remove = prefs->add_subcommand("delete", "Remove a key");
    remove->add_option("KEY", options.key, "Preference key")->required();
    remove->callback([&options] { options.action = Action::Delete; });
    return prefs;
}

// Returns 0 on success, 1 when the store or the key fails, and 2 when the command line is wrong.
int RunPrefsCommand(const PrefsOptions& options) {
    using Action = PrefsOptions::Action;
    if (options.action == Action::None) {
        fmt::print(stderr, "magpie prefs: give one of list, get, set, delete\n");
        return 2;
    }
    // Counts the flags: --int with --float adds up to 2, none at all to 0, and both are refused
    // before the store is opened.
    if (options.action == Action::Set &&
        int(options.asInt) + int(options.asFloat) + int(options.asString) != 1) {
        fmt::print(stderr, "magpie prefs set: give exactly one of --int, --float, --string\n");
        return 2;
    }

    PreferencesStore store;
    if (!OpenStore(store)) return 1;

    switch (options.action) {
        case Action::List:
            for (const auto& [name, type] : store.Keys()) {
                fmt::print("{} {} {}\n", name, ToString(type), FormatValue(store, name, type));
            }
            return 0;
        case Action::Get: {
            // The type picks the getter, and its absence shows that the key is missing, which is
            // reported as an error instead of printing some default.
            const auto type = store.TypeOf(options.key);
            if (!type) {
                fmt::print(stderr, "magpie prefs get: no key \"{}\"\n", options.key);
                return 1;
            }
            fmt::print("{} {}\n", ToString(*type), FormatValue(store, options.key, *type));
            return 0;
        }
        case Action::Set:
            return Set(store, options);
        case Action::Delete:
            // Deleting an absent key is a failure, and the store is then not saved.
            if (!store.HasKey(options.key)) {
                fmt::print(stderr, "magpie prefs delete: no key \"{}\"\n", options.key);
                return 1;
            }
            store.DeleteKey(options.key);
            return SaveStore(store);
        // Already handled at the top; the case is here so that the switch names every action.
        case Action::None:
            break;
    }
    return 2;
}

}  // namespace app
