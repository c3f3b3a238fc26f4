// Fuzz entry: an icon sprite, as a PNG (input starting with the PNG signature) or as a
// generated-shape JSON file, loaded through Resources from a scratch content folder.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "engine/content/Resources.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    magpie::fuzz::InitOnce();
    const std::filesystem::path root = magpie::fuzz::ScratchDir() / "content";
    static const std::filesystem::path shipped = engine::Resources::ContentRoot();
    const bool png = size >= 4 && std::memcmp(data, "\x89PNG", 4) == 0;
    std::filesystem::remove_all(root / "CollectableIcons");
    magpie::fuzz::WriteFile(root / "CollectableIcons" / (png ? "Fuzz.png" : "Fuzz.json"),
                            magpie::fuzz::AsText(data, size));
    engine::Resources::SetContentRoot(root);
    engine::Resources::LoadSprite("CollectableIcons/Fuzz");
    engine::Resources::UnloadUnusedAssets();
    engine::Resources::SetContentRoot(shipped);
    return 0;
}
