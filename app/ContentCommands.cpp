// The content tools only parse arguments and print; the checks live in the game library.
#include "app/ContentCommands.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>

#include "engine/system/Log.h"
#include "game/ContentCheck.h"

namespace app {

// Turns two command-line subcommands into runs of the game library's content checks and prints the
// results. Parsing fills a ContentOptions object, and each subcommand's callback records which
// command was chosen. RunContentCommand then switches on that record, so it must run after the
// parse and on the same object. Its return value is meant as the process exit code.
CLI::App* AddContentCommands(CLI::App& root, ContentOptions& options) {
    CLI::App* check = root.add_subcommand(
        "check-content", "Check the item catalogue, tuning assets and sound banks");
    check->add_option("paths", options.paths,
                      "Content folders or files to check (default: the shipped content)");
    // The lambda holds a reference and runs during parsing, after this function has returned, so
    // the options object must outlive the parse.
    check->callback([&options] { options.command = ContentOptions::Command::CheckContent; });

    CLI::App* catalogue =
        root.add_subcommand("catalogue", "Print the items the game reads from a catalogue file");
    catalogue->add_option("file", options.catalogueFile, "Catalogue text file")->required();
    catalogue->callback([&options] { options.command = ContentOptions::Command::Catalogue; });
    return check;
}

int RunContentCommand(const ContentOptions& options) {
    switch (options.command) {
        case ContentOptions::Command::CheckContent: {
            // Each string becomes a path; with no arguments the list stays empty and is passed on
            // as it is, with no default filled in here.
            std::vector<std::filesystem::path> paths(options.paths.begin(), options.paths.end());
            game::ContentCheckCounts counts;
            engine::ContentErrors errors;
            // Declared outside the block below because the capture ends with that block, while
            // these lines are printed after it.
            std::vector<std::string> logged;
            {
                // The game's readers log what they meet; here each problem is one plain line.
                engine::LogCapture log;
                engine::Log::SetConsoleEnabled(false);
                errors = game::ContentCheck::Check(paths, counts);
                engine::Log::SetConsoleEnabled(true);
                for (const engine::LogLine& line : log.Lines()) {
                    // Info lines are dropped; every other level is copied out and printed after
                    // the structured errors.
                    if (line.level != engine::LogLevel::Info) logged.push_back(line.text);
                }
            }
            for (const engine::ContentError& error : errors.Errors()) {
                fmt::print("{}\n", error.ToString());
            }
            for (const std::string& line : logged) fmt::print("{}\n", line);
            if (!errors.Empty()) return 1;
            fmt::print("content ok: {} items, {} levels, {} sounds, {} models checked\n",
                       counts.items, counts.levels, counts.sounds, counts.models);
            return 0;
        }
        case ContentOptions::Command::Catalogue: {
            const auto result = game::ContentCheck::ReadCatalogueFile(options.catalogueFile);
            if (!result) return 1;
            for (const game::ItemData& item : result->items) {
                fmt::print("{} {}\n", item.ItemId, item.ItemPrice);
            }
            // Goes to stdout after the items, while the explanation goes to stderr, so piped
            // output keeps its plain form. An incomplete catalogue still returns 0.
            fmt::print("sections-complete={}\n", result->sectionsComplete ? "true" : "false");
            if (!result->sectionsComplete) {
                fmt::print(stderr,
                           "{}: no data line in section {}; a catalogue has a section line "
                           "such as [Inventory], a line of column titles, one ID,PRICE line "
                           "per item, then [END]\n",
                           options.catalogueFile, fmt::join(result->sectionsWithoutData, ", "));
            }
            return 0;
        }
        case ContentOptions::Command::None:
            break;
    }
    return 2;
}

}  // namespace app
