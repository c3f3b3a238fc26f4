// Lookup of shipped text and sprite resources by path under the content folder, the way
// the game asks for "Items" or "CollectableIcons/Ring". Paths are treated as outside input:
// nothing outside the content folder can be named.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/Sprite.h"

namespace engine {

class Resources {
public:
    /// Uses `root` as the content folder for the rest of the run (main's `--content` flag).
    /// An empty path goes back to the automatic choice. Clears the sprite cache.
    static void SetContentRoot(const std::filesystem::path& root);

    /// The content folder: the one set by SetContentRoot, else $MAGPIE_CONTENT_DIR, else
    /// `content/` next to the running binary when it exists, else `./content`. Always absolute.
    /// The folder itself may be a symbolic link.
    static std::filesystem::path ContentRoot();

    /// The text of the resource at `path` (relative to the content folder, '/'-separated).
    /// Without a matching file, tries `path` + ".txt", ".json", ".csv", ".bytes" in that order.
    /// Nothing when there is no such file; a path that is absolute, has a ".." component or
    /// resolves (through links) outside the content folder is refused with a warning.
    static std::optional<std::string> LoadText(std::string_view path);

    /// The sprite at `path`: a PNG (`path` or `path` + ".png"), or a generated shape described
    /// by a JSON file (`path` + ".json"): {"shape": "circle", "color": "#RRGGBB", "size": 64}
    /// with shapes circle, square, diamond, triangle, ring, cross; optional "pixelsPerUnit".
    /// Cached by file, so asking again returns the same sprite. nullptr with a warning when
    /// the sprite is missing, refused or unreadable.
    static std::shared_ptr<const Sprite> LoadSprite(std::string_view path);

    /// The file `path` names, after the same checks and extension search as LoadText (pass
    /// the extensions to try), or nothing.
    static std::optional<std::filesystem::path> Resolve(
        std::string_view path, std::initializer_list<std::string_view> extensions);

    /// The bytes of `file`, for readers that walk a content folder given as a path (the asset
    /// loader, the content check): nothing, with a warning naming both, when `file` resolves
    /// (through links) outside `root`, and nothing when it cannot be read or is too large.
    static std::optional<std::string> ReadConfined(const std::filesystem::path& root,
                                                   const std::filesystem::path& file);

    /// Forgets cached sprites; holders of a sprite keep theirs.
    static void UnloadUnusedAssets();
};

}  // namespace engine
