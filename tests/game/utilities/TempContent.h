// A throw-away data folder (with its own preferences store) and content folder for tests of
// code that reads shipped resources or stored preferences.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/system/Paths.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/content/Resources.h"

namespace game::test {

class TempContent {
public:
    TempContent() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "magpie-game-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        base_ = pattern;
        std::filesystem::create_directories(DataDir());
        std::filesystem::create_directories(ContentDir());
        engine::Paths::SetDataDirOverride(DataDir());
        engine::PlayerPrefs::Open(DataDir() / "prefs.db");
        engine::Resources::SetContentRoot(ContentDir());
    }
    ~TempContent() {
        engine::PlayerPrefs::Close();
        engine::Resources::SetContentRoot({});
        engine::Paths::SetDataDirOverride({});
        std::error_code ignored;
        std::filesystem::remove_all(base_, ignored);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    std::filesystem::path Base() const { return base_; }
    std::filesystem::path DataDir() const { return base_ / "data"; }
    std::filesystem::path ContentDir() const { return base_ / "content"; }

    /// Writes `text` to `relative` under the content folder, creating folders on the way.
    std::filesystem::path Write(const std::filesystem::path& relative,
                                const std::string& text) const {
        const std::filesystem::path path = ContentDir() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    /// A generated icon under CollectableIcons/.
    void WriteIcon(const std::string& name) const {
        Write("CollectableIcons/" + name + ".json",
              R"({"shape": "circle", "color": "#FF8800", "size": 8})");
    }

private:
    std::filesystem::path base_;
};

}  // namespace game::test
