// `magpie prefs`: list, read, write and delete stored preferences from the command line, for
// people working on the game.
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace app {

struct PrefsOptions {
    enum class Action { None, List, Get, Set, Delete };
    Action action = Action::None;
    std::string key;
    std::string value;
    bool asInt = false;
    bool asFloat = false;
    bool asString = false;
};

/// Adds "prefs" with the list/get/set/delete subcommands to `root`; parsing fills `options`.
CLI::App* AddPrefsCommand(CLI::App& root, PrefsOptions& options);

/// Runs the parsed action on the store in Paths::DataDir(). Exit codes: 0 done; 1 missing key
/// or unusable store; 2 bad arguments (no or several type flags, a value that is not of the
/// type).
int RunPrefsCommand(const PrefsOptions& options);

}  // namespace app
