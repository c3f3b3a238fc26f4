// Fuzz entry: the bytes of a preferences file (a damaged or foreign store): opened, read,
// changed and saved, then opened again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "engine/prefs/PreferencesStore.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    magpie::fuzz::InitOnce();
    const std::filesystem::path dir = magpie::fuzz::ScratchDir() / "prefs";
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    magpie::fuzz::WriteFile(dir / "prefs.db", magpie::fuzz::AsText(data, size));
    {
        engine::PreferencesStore store;
        store.Open(dir / "prefs.db");
        for (const engine::PreferenceKey& key : store.Keys()) {
            store.GetString(key.name);
            store.GetInt(key.name);
            store.GetFloat(key.name);
        }
        store.SetInt("LevelNo", store.GetInt("LevelNo") + 1);
        store.Save();
    }
    engine::PreferencesStore again;
    again.Open(dir / "prefs.db");
    return 0;
}
