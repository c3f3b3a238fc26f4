// Where the game keeps the user's files: preferences and saves, logs and analytics, and
// screenshots. Follows the XDG base directories unless a flag or MAGPIE_DATA_DIR says otherwise.
#pragma once

#include <filesystem>

namespace engine {

class Paths {
public:
    /// Makes DataDir (and StateDir) this folder for the rest of the run, as `--data-dir` does.
    /// An empty path removes the override.
    static void SetDataDirOverride(const std::filesystem::path& path);

    /// The override, else $MAGPIE_DATA_DIR, else $XDG_DATA_HOME/magpie, else
    /// ~/.local/share/magpie. Missing folders are created private to the user (0700); an
    /// existing folder is used as it is. Throws std::runtime_error naming the folder and the
    /// system's reason when it cannot be created.
    static std::filesystem::path DataDir();

    /// Logs and other records that are not the player's data. The same folder as DataDir when
    /// the data folder was chosen explicitly (so one flag keeps a run self-contained), else
    /// $XDG_STATE_HOME/magpie or ~/.local/state/magpie. Created and reported like DataDir.
    static std::filesystem::path StateDir();

    /// The user's pictures folder (XDG_PICTURES_DIR, from the environment or user-dirs.dirs)
    /// when it exists; DataDir when the data folder was chosen explicitly or there is none.
    /// The user's own pictures folder is never created.
    static std::filesystem::path PicturesDir();
};

}  // namespace engine
