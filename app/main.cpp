// Entry point: the desktop game, the headless runner and the developer tools share
// one command line.
#include "app/ContentCommands.h"
#include "app/HeadlessRunner.h"
#include "app/PrefsCommand.h"
#include "engine/system/Log.h"
#include "engine/system/Paths.h"

#if MAGPIE_HAS_DESKTOP
#include "app/Desktop.h"
#endif

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    CLI::App cli{"Magpie: a first-person stealth-and-loot game"};
    cli.set_version_flag("--version", MAGPIE_VERSION);
    std::string dataDir;
    cli.add_option("--data-dir", dataDir, "Folder for saved data (default: $MAGPIE_DATA_DIR or XDG data home)");

    app::HeadlessOptions headless;
    app::AddHeadlessOptions(cli, headless);
#if MAGPIE_HAS_DESKTOP
    app::DesktopOptions desktop;
    app::AddDesktopOptions(cli, desktop);
#endif

    app::PrefsOptions prefs;
    CLI::App* prefsCommand = app::AddPrefsCommand(cli, prefs);
    app::ContentOptions content;
    CLI::App* checkCommand = app::AddContentCommands(cli, content);
    // AddContentCommands returns just one of its commands, so the other is looked up by name,
    // which works only once it has been registered.
    CLI::App* catalogueCommand = cli.get_subcommand("catalogue");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also reports --help and --version through ParseError; exit prints the matching
        // text and returns 0 for those two.
        return cli.exit(e);
    }
    // Must precede the commands below, which find saved data through Paths.
    if (!dataDir.empty()) engine::Paths::SetDataDirOverride(dataDir);
    // Records whether --frames was typed at all, which the option's value alone cannot tell.
    headless.framesGiven = cli.get_option("--frames")->count() > 0;

    try {
        // Tool subcommands are dispatched first, so they start neither the desktop game nor the
        // headless runner.
        if (prefsCommand->parsed()) return app::RunPrefsCommand(prefs);
        if (checkCommand->parsed() || catalogueCommand->parsed()) return app::RunContentCommand(content);
#if MAGPIE_HAS_DESKTOP
        if (!headless.headless) {
            app::ShareHeadlessOptions(desktop, headless, cli.get_option("--frames")->count() > 0,
                                      cli.get_option("--scene")->count() > 0);
            return app::RunDesktop(desktop);
        }
#endif
        // Also the fallback without --headless in a build that has no desktop front end.
        return app::RunHeadless(headless);
    } catch (const std::exception& e) {
        std::cerr << "magpie: " << e.what() << "\n";
        return 1;
    }
}
