// `magpie check-content` and `magpie catalogue`: tools for people editing the game's data,
// to see problems in the catalogue, tuning assets and sound banks before the game meets them.
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace app {

struct ContentOptions {
    enum class Command { None, CheckContent, Catalogue };
    Command command = Command::None;
    /// check-content: content folders or files to check; empty means the shipped content.
    std::vector<std::string> paths;
    /// catalogue: the catalogue file to read.
    std::string catalogueFile;
};

/// Adds "check-content [PATH...]" and "catalogue FILE" to `root`; parsing fills `options`.
/// Returns the "check-content" subcommand; the "catalogue" one is its sibling under `root`.
CLI::App* AddContentCommands(CLI::App& root, ContentOptions& options);

/// Runs the parsed command. check-content prints one plain line per problem ("FILE: line N: ..."
/// or "FILE: /json/pointer: ...", then what the game's readers warned of) and exits 1, or when
/// clean one "content ok: N items, N levels, N sounds checked" line and exits 0. catalogue prints one
/// "ID PRICE" line per item, then "sections-complete=true|false" (when false, one line on stderr
/// names the sections without data); exit 0, or 1 when the file cannot be read. 2 when no content command was parsed.
int RunContentCommand(const ContentOptions& options);

}  // namespace app
