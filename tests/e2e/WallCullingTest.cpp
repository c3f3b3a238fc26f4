// Leaving out what walls hide must never change the picture: the shipped levels drawn from
// standing points in and around their rooms, and through the player's own eyes after a flight
// through level 5, are the same pixels with and without the culling, and the culling did drop
// meshes there.
#include "tests/e2e/CliSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace e2e {
namespace {

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The bench line's "hidden=N" (meshes left out a frame, on average).
double Hidden(const std::string& out) {
    const std::size_t at = out.find("hidden=");
    return at == std::string::npos ? -1.0 : std::stod(out.substr(at + 7));
}

TEST(WallCulling, HiddenMeshesLeftOutChangeNoPixel) {
    if (RunMagpie({"--help"}).out.find("--draw-hidden") == std::string::npos) {
        GTEST_SKIP() << "a build without the desktop front end";
    }
    struct View {
        const char* what;
        std::vector<std::string> args;
    };
    const View views[] = {
        {"level 5, the middle room", {"--level", "5", "--viewer", "--camera", "-0.5,1.9,0.5,-48.8,14"}},
        {"level 5, towards a doorway", {"--level", "5", "--viewer", "--camera", "5,1.6,-6,0,0"}},
        {"level 5, along the rooms", {"--level", "5", "--viewer", "--camera", "-15,1.6,5,135,0"}},
        {"level 3, past the front door", {"--level", "3", "--viewer", "--camera", "-3.5,1.9,-10,30,8"}},
        {"level 3, across the house", {"--level", "3", "--viewer", "--camera", "12,1.6,10,200,5"}},
        {"level 5, the player's eyes", {"--level", "5", "--first-person"}},
    };
    TempDir files;
    for (const View& view : views) {
        SCOPED_TRACE(view.what);
        const auto draw = [&](const std::string& name, bool drawHidden) {
            TempDir data;
            std::vector<std::string> args{"--data-dir", data.str(), "--window", "320x180",
                                          "--bench-render", "--frames", "20", "--screenshot",
                                          (files.path() / name).string()};
            args.insert(args.end(), view.args.begin(), view.args.end());
            if (drawHidden) args.push_back("--draw-hidden");
            return RunMagpie(args);
        };
        const RunResult culled = draw("culled.png", false);
        if (culled.exitCode != 0) GTEST_SKIP() << "no offscreen GL here: " << culled.err;
        const RunResult all = draw("all.png", true);
        ASSERT_EQ(all.exitCode, 0) << all.err;
        EXPECT_GT(Hidden(culled.out), 0.0) << culled.out;
        EXPECT_EQ(Hidden(all.out), 0.0) << all.out;
        EXPECT_TRUE(Bytes(files.path() / "culled.png") == Bytes(files.path() / "all.png"));
    }
}

}  // namespace
}  // namespace e2e
