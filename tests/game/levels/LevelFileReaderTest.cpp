// Level files: broken ones give one clear error naming the file and the place; the shipped
// ones read cleanly; the content check reports every planted fault in a broken copy.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/content/Resources.h"
#include "game/LevelCheck.h"
#include "game/levels/LevelFileReader.h"
#include "game/levels/LevelReachability.h"
#include "game/levels/PrefabRegistry.h"
#include "tests/support/TestWorld.h"

namespace game::levels {
namespace {

namespace fs = std::filesystem;

// The base text for the cases below, which cut exact fragments out of it: changing its spacing,
// line breaks or numbers breaks their search strings. It has to stay valid as it stands, with a
// Ring worth 250 covering the target of 100 and the start point naming the one door.
const char* const kValidLevel = R"({
  "target": 100,
  "geometry": [{"kind": "floor", "position": [0, 0, 0], "size": [10, 0.2, 10]}],
  "doors": [{"id": "front", "position": [0, 0, -3]}],
  "loot": [{"item": "Ring", "position": [1, 0.15, 1]}],
  "depositMachine": {"position": [2, 0, 2],
                     "approach": {"position": [2, 1, 3], "size": [2, 2, 2]},
                     "deposit": {"position": [2, 1, 3], "size": [1, 2, 1]},
                     "dropPoint": [2, 2, 2]},
  "startPoints": [{"door": "front", "cross": [0, 2.5, -3.5],
                   "spawn": {"position": [0, 0, -5], "rotation": 0}}]
})";

// Replaces the catalogue, so these tests don't depend on shipped prices. An empty result is what
// makes the reader report an unknown item id. The transparent comparison lets the map be searched
// with a string_view without building a string.
std::optional<int> TestPrice(std::string_view id) {
    static const std::map<std::string, int, std::less<>> prices{{"Ring", 250}, {"Vase", 120}};
    const auto it = prices.find(id);
    if (it == prices.end()) return std::nullopt;
    return it->second;
}

// Changes only the first occurrence; an empty replacement deletes it. A fragment that is not found
// fails the test, because a case would otherwise run on the unchanged text and prove nothing. That
// failure isn't fatal, so the caller goes on with the text as it was.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at == std::string::npos)
        ADD_FAILURE() << "fixture text has no " << from;
    else
        text.replace(at, from.size(), to);
    return text;
}

TEST(LevelFileReader, ReadsAValidLevel) {
    engine::ContentErrors errors;
    const auto level = LevelFileReader::Read(kValidLevel, "test.json", errors, &TestPrice);
    ASSERT_TRUE(level) << errors.ToString();
    EXPECT_EQ(level->target, 100);
    ASSERT_EQ(level->startPoints.size(), 1u);
    // Comparing addresses shows that FindDoor points into the level's own list, so the result
    // lives only as long as the level.
    EXPECT_EQ(level->FindDoor("front"), &level->doors[0]);
    // The fixture gives its door no kind; the reader fills it in.
    EXPECT_EQ(level->doors[0].kind, "door");
    EXPECT_EQ(level->loot[0].pointer, "/loot/0");
}

// The fragment in from is swapped for the one in to, and expected is a part of the message that
// must come back, not the whole of it.
struct BrokenCase {
    const char* name;
    const char* from;
    const char* to;
    const char* expected;
};

// Each row plants one fault in the valid level, and places are written as paths with indexes from
// zero, so /loot/0/item is the item of the first loot entry. In the worth row the single Ring
// gives 250 against a raised target of 1000. The spawn point row repeats the line break and
// indentation of the base text, as it has to match them.
const BrokenCase kBrokenCases[] = {
    {"bad JSON", "\"target\": 100,", "\"target\": 100", "broken.json: not valid JSON"},
    {"wrong type", "\"target\": 100", "\"target\": \"lots\"",
     "broken.json: /target: expected an integer"},
    {"unknown item id", "\"Ring\"", "\"Rnig\"",
     "broken.json: /loot/0/item: unknown item id \"Rnig\""},
    {"start point without a door", "\"door\": \"front\", ", "",
     "broken.json: /startPoints/0: start point has no door"},
    {"start point naming a missing door", "\"door\": \"front\"", "\"door\": \"back\"",
     "broken.json: /startPoints/0/door: no door with id \"back\""},
    {"start point without a spawn point",
     ",\n                   \"spawn\": {\"position\": [0, 0, -5], \"rotation\": 0}", "",
     "broken.json: /startPoints/0: start point has no player spawn point"},
    {"unknown kind", "\"floor\"", "\"flor\"",
     "broken.json: /geometry/0/kind: unknown kind \"flor\""},
    {"kind in the wrong list", "\"floor\"", "\"butler\"",
     "broken.json: /geometry/0/kind: kind \"butler\" does not belong in geometry"},
    {"vector with a text", "[1, 0.15, 1]", "[1, \"up\", 1]", "broken.json: /loot/0/position/1"},
    {"loot worth less than the target", "\"target\": 100", "\"target\": 1000",
     "broken.json: /target: the loot placed is worth 250, less than the target 1000"},
    {"material on a kind drawn from a model", "\"id\": \"front\", ",
     "\"id\": \"front\", \"material\": \"tiles\", ",
     "broken.json: /doors/0/material: only floors, walls and ceilings take a material"},
    {"unknown material", "\"size\": [10, 0.2, 10]}", "\"size\": [10, 0.2, 10], \"material\": \"tyles\"}",
     "broken.json: /geometry/0/material: unknown material \"tyles\""},
};

TEST(LevelFileReader, BrokenFileGivesOneErrorNamingFileAndPlace) {
    for (const auto& c : kBrokenCases) {
        SCOPED_TRACE(c.name);
        engine::ContentErrors errors;
        const auto level = LevelFileReader::Read(Replace(kValidLevel, c.from, c.to), "broken.json",
                                                 errors, &TestPrice);
        EXPECT_FALSE(level);
        // Exactly one error also means no follow-on errors. With the misspelt Ring, for instance,
        // the loot has no known worth left, yet the reader must not complain about the target as
        // well.
        EXPECT_EQ(errors.Count(), 1u) << errors.ToString();
        EXPECT_TRUE(errors.Contains(c.expected)) << errors.ToString();
    }
}

// Nested(3) gives [[[]]]. In the drop point case the first bracket stands at column 35, already
// inside two objects, the level and the machine. Level 65 is therefore the 63rd bracket, at column
// 35 + 62 = 97, which is the place the expected message names.
std::string Nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Every entry starts with a comma, so the result only fits directly after an existing loot entry.
std::string ManyLoot(std::size_t count) {
    std::string list;
    for (std::size_t i = 0; i < count; ++i) {
        list += R"(, {"item": "Vase", "position": [1, 0.15, 1]})";
    }
    return list;
}

// Returns the points without enclosing brackets. The first one is written before the loop to avoid
// a leading comma, so a count of 0 would still give one point.
std::string Points(std::size_t count) {
    std::string list = "[0, 0, 0]";
    for (std::size_t i = 1; i < count; ++i) list += ", [0, 0, 0]";
    return list;
}

// Starts with a comma, to be placed after an existing geometry entry. The one triangle uses
// vertices 0, 1 and 2, so a mesh with sound indexes needs a count of at least three.
std::string MeshOf(std::size_t vertices) {
    std::string list = "[0, 0, 0]";
    for (std::size_t i = 1; i < vertices; ++i) list += ", [0, 0, 1]";
    return R"(, {"kind": "mesh", "position": [0, 0, 0], "mesh": {"vertices": [)" + list +
           R"(], "triangles": [0, 1, 2]}})";
}

// Inputs that crashed, hung or overloaded the game before the reader bounded them: each is
// refused with one error naming the file and the place.
struct HostileCase {
    const char* name;
    // Owning strings, unlike in BrokenCase, because many replacements are joined together at
    // start-up; a pointer into such a temporary would dangle.
    std::string from;
    std::string to;
    const char* expected;
};

// The reach of 3001.66 m is the largest coordinate, 3000, plus half the wall's diagonal: the root
// of 0.5² + 1.5² + 0.5² is about 1.66. The floor at 90 reaches about 90 + 15.8 in the same way,
// past the limit of 100. The base level already counts as four objects, so 1000 more make 1004.
// The waypoint and vertex rows go over their limits by just one.
const HostileCase kHostileCases[] = {
    {"wall 40 km long", "\"size\": [10, 0.2, 10]}",
     R"("size": [10, 0.2, 10]}, {"kind": "wall", "position": [0, 1.5, 0], "size": [40000, 3, 0.2]})",
     "hostile.json: /geometry/1/size: a size of 40000 m is larger than one object may be"},
    {"floor of float max", "[10, 0.2, 10]", "[3.4e38, 0.2, 3.4e38]",
     "hostile.json: /geometry/0/size: a size of 3.4e+38 m is larger"},
    {"wall moved 3 km away", "\"size\": [10, 0.2, 10]}",
     R"("size": [10, 0.2, 10]}, {"kind": "wall", "position": [3000, 1.5, 3000], "size": [1, 3, 1]})",
     "hostile.json: /geometry/1: reaches 3001.66 m from the level's origin; a level fits within "
     "100 m"},
    {"floor reaching past the edge", "\"position\": [0, 0, 0], \"size\": [10, 0.2, 10]",
     "\"position\": [90, 0, 0], \"size\": [30, 0.2, 10]", "hostile.json: /geometry/0: reaches"},
    {"trigger volume too large", "\"size\": [2, 2, 2]", "\"size\": [2, 200, 2]",
     "hostile.json: /depositMachine/approach/size: a size of 200 m"},
    {"spawn point far away", "[0, 0, -5]", "[0, 0, -500]",
     "hostile.json: /startPoints/0/spawn/position: reaches 500 m"},
    {"deep nesting in the machine", "\"dropPoint\": [2, 2, 2]",
     "\"dropPoint\": " + Nested(10000), "hostile.json: not valid content: arrays and objects nest "
     "deeper than 64 levels at line 9, column 97"},
    {"deeper nesting", "\"target\": 100", "\"target\": " + Nested(100000),
     "hostile.json: not valid content: arrays and objects nest deeper than 64 levels"},
    {"empty kind", "\"kind\": \"floor\"", "\"kind\": \"\"",
     "hostile.json: /geometry/0/kind: unknown kind \"\"; geometry takes"},
    {"too many objects", "[1, 0.15, 1]}]", "[1, 0.15, 1]}" + ManyLoot(1000) + "]",
     "hostile.json: 1004 objects; at most 1000 are allowed"},
    {"too many waypoints", "\"loot\":", "\"waypoints\": [" + Points(1001) + "], \"loot\":",
     "hostile.json: /waypoints: 1001 points; at most 1000 are allowed"},
    {"mesh with too many vertices", "\"size\": [10, 0.2, 10]}",
     "\"size\": [10, 0.2, 10]}" + MeshOf(10001),
     "hostile.json: /geometry/1/mesh/vertices: 10001 vertices; at most 10000 are allowed"},
};

TEST(LevelFileReader, HostileInputIsRefusedNamingFileAndPlace) {
    for (const auto& c : kHostileCases) {
        SCOPED_TRACE(c.name);
        engine::ContentErrors errors;
        const auto level = LevelFileReader::Read(Replace(kValidLevel, c.from, c.to),
                                                 "hostile.json", errors, &TestPrice);
        EXPECT_FALSE(level);
        // One error per input, even where a thousand entries are surplus, so the report stays
        // readable.
        EXPECT_EQ(errors.Count(), 1u) << errors.ToString();
        EXPECT_TRUE(errors.Contains(c.expected)) << errors.ToString();
    }
}

// The counterpart of the refusals above, showing that the limits themselves are allowed. The four
// objects of the base, one wall and 995 vases make exactly 1000. The wall's half diagonal is about
// 49.52, so at z 50 it reaches 99.52 m, just inside 100.
TEST(LevelFileReader, ObjectsAtTheLimitsAreAccepted) {
    const std::string atLimits = Replace(
        Replace(kValidLevel, "\"size\": [10, 0.2, 10]}",
                R"("size": [10, 0.2, 10]}, {"kind": "wall", "position": [0, 1.5, 50], "size": [99, 3, 0.2]})"),
        "[1, 0.15, 1]}]", "[1, 0.15, 1]}" + ManyLoot(995) + "]");
    engine::ContentErrors errors;
    const auto level = LevelFileReader::Read(atLimits, "limits.json", errors, &TestPrice);
    ASSERT_TRUE(level) << errors.ToString();
    // The Ring of the base level plus the 995 vases.
    EXPECT_EQ(level->loot.size(), 996u);
}

// The game builds every placement the reader accepts; one it cannot build names its file.
TEST(PrefabRegistry, UnknownKindMessageNamesTheFile) {
    engine::test::TestWorld world;
    LevelPlacement p;
    p.kind = "flor";
    p.pointer = "/geometry/3";
    // With a file set, the message begins with it and the pointer follows.
    p.file = "content/levels/level2.json";
    engine::GameObject* parent = world.Create("parent");
    EXPECT_EQ(PrefabRegistry::Build(p, parent->transform()), nullptr);
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error,
                                   "content/levels/level2.json: /geometry/3: unknown kind \"flor\""));
}

// The added list is empty and would change nothing in the level, so the error can only come from
// the unknown field name. The returned level is left unchecked on purpose; the test is about the
// message.
TEST(LevelFileReader, MisspeltFieldIsNamed) {
    engine::ContentErrors errors;
    LevelFileReader::Read(
        Replace(kValidLevel, "\"target\": 100,", "\"target\": 100, \"enemys\": [],"), "typo.json",
        errors, &TestPrice);
    EXPECT_TRUE(errors.Contains("typo.json: /enemys")) << errors.ToString();
}

// A room walled in on all four sides: its loot is on the navmesh but no path leads there.
TEST(LevelReachability, WalledInLootIsReportedUnreachable) {
    // The floor grows to 14 m, its edges at ±7, to hold a ring of walls on the lines x 2 and 6 and
    // z 2 and 6. The 4.2 m walls run from 1.9 to 6.1 and so cover the corners. The loot moves from
    // (1, 1) to the middle of the ring at (4, 4).
    const std::string walled =
        Replace(Replace(kValidLevel, "\"size\": [10, 0.2, 10]}]",
                        "\"size\": [14, 0.2, 14]},"
                        " {\"kind\": \"wall\", \"position\": [4, 1.5, 2], \"size\": [4.2, 3, 0.2]},"
                        " {\"kind\": \"wall\", \"position\": [4, 1.5, 6], \"size\": [4.2, 3, 0.2]},"
                        " {\"kind\": \"wall\", \"position\": [2, 1.5, 4], \"size\": [0.2, 3, 4]},"
                        " {\"kind\": \"wall\", \"position\": [6, 1.5, 4], \"size\": [0.2, 3, 4]}]"),
                "\"position\": [1, 0.15, 1]", "\"position\": [4, 0.15, 4]");
    engine::test::TestWorld world;
    engine::ContentErrors errors;
    const auto level = LevelFileReader::Read(walled, "walled.json", errors, &TestPrice);
    // The reader accepts this level; being walled in is found only by the separate reachability
    // check, which adds to the same error list.
    ASSERT_TRUE(level) << errors.ToString();
    LevelReachability::Check(*level, errors);
    EXPECT_EQ(errors.Count(), 1u) << errors.ToString();
    EXPECT_TRUE(
        errors.Contains("walled.json: /loot/0: loot item Ring cannot be reached from the start "
                        "point at /startPoints/0"))
        << errors.ToString();
}

class ShippedLevels : public ::testing::Test {
protected:
    // Read from only: tests that plant faults work on a copy in the temporary folder.
    fs::path shipped = engine::Resources::ContentRoot();
};

TEST_F(ShippedLevels, PassTheContentCheck) {
    engine::ContentErrors errors;
    LevelCheck::CheckLevels(shipped, errors);
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
}

// Targets must rise strictly from level to level, while the geometry count may stay the same.
// Starting from 0, the first level needs a positive target as well. Level 0 is the tutorial and
// has no enemies; the later ones need some, and two or three start points.
TEST_F(ShippedLevels, GrowAndRaiseTheirTargets) {
    int previousTarget = 0;
    std::size_t previousGeometry = 0;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        engine::ContentErrors errors;
        const auto level = LevelFileReader::Load(LevelFileReader::ResourcePath(i), errors);
        // Fatal, since the lines below read from the level.
        ASSERT_TRUE(level) << errors.ToString();
        EXPECT_GT(level->target, previousTarget);
        EXPECT_GE(level->geometry.size(), previousGeometry);
        if (i == 0) {
            EXPECT_TRUE(level->tutorial.present);
            EXPECT_TRUE(level->enemies.empty());
        } else {
            EXPECT_GE(level->startPoints.size(), 2u);
            EXPECT_LE(level->startPoints.size(), 3u);
            EXPECT_FALSE(level->enemies.empty());
        }
        previousTarget = level->target;
        previousGeometry = level->geometry.size();
    }
}

// A copy of the shipped levels and catalogue with one fault planted per file.
TEST_F(ShippedLevels, ContentCheckReportsEveryPlantedFault) {
    // The seed and the fixture's address in the name keep test runs apart. A folder left behind
    // under the same name is removed first.
    const fs::path copy =
        fs::temp_directory_path() /
        ("magpie-levels-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::remove_all(copy);
    fs::create_directories(copy / "levels");
    fs::create_directories(copy / "MetaData");
    fs::copy_file(shipped / "MetaData/Catalogue.csv", copy / "MetaData/Catalogue.csv");
    // Reads from the shipped folder, while write below goes to the copy, so each text makes one
    // trip and the originals stay untouched.
    auto read = [&](int i) {
        std::ifstream in(shipped / ("levels/level" + std::to_string(i) + ".json"));
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    auto write = [&](int i, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the check reads it.
        std::ofstream(copy / ("levels/level" + std::to_string(i) + ".json")) << text;
    };
    // A rug laid as a second floor at the height of the room's: the two flicker.
    write(0, Replace(read(0), "\"geometry\": [",
                     "\"geometry\": [\n    {\"kind\": \"floor\", \"position\": [3.5, 0, 0], "
                     "\"size\": [2, 0.2, 2], \"material\": \"carpet\"},"));
    write(1, Replace(read(1), "\"target\": 400", "\"target\": \"400\""));
    write(2, Replace(read(2), "\"item\": \"Laptop\"", "\"item\": \"Toaster\""));
    // Only the door reference is cut out. The entry using entrance1 is the second start point,
    // hence index 1 in the expected message.
    write(3, Replace(read(3), "{\"door\": \"entrance1\", ", "{"));
    // The first 200 characters end inside the document, which leaves it unclosed and therefore
    // invalid JSON.
    write(4, read(4).substr(0, 200));
    // 60 m is within the 100 m a level may reach, so the reader lets it pass and the navmesh check
    // has to find it.
    write(5, Replace(read(5), "\"item\": \"Painting\", \"position\": [-12.0, 0.15, -11.0]",
                     "\"item\": \"Painting\", \"position\": [60.0, 0.15, 60.0]"));

    engine::ContentErrors errors;
    LevelCheck::CheckLevels(copy, errors);
    // Removed before the expectations, so that a failing one leaves no folder behind; the errors
    // keep their own text.
    fs::remove_all(copy);
    // Errors name the file in the folder that was checked, so an author can open it.
    auto in = [&](int level, const std::string& rest) {
        return (copy / ("levels/level" + std::to_string(level) + ".json")).string() + ": " + rest;
    };
    // One error for each of the six files: no fault causes a second message, and an unreadable
    // level doesn't stop the others from being checked.
    EXPECT_EQ(errors.Count(), 6u) << errors.ToString();
    // The rug is inserted at the front of the list and becomes entry 0, which moves the room's
    // floor back to entry 6. That is why the message names the original floor first.
    EXPECT_TRUE(errors.Contains(
        in(0, "/geometry/6: floor overlaps the floor at /geometry/0 at the same height")));
    EXPECT_TRUE(errors.Contains(in(1, "/target: expected an integer")));
    EXPECT_TRUE(errors.Contains(in(2, "/loot/0/item: unknown item id \"Toaster\"")));
    EXPECT_TRUE(errors.Contains(in(3, "/startPoints/1: start point has no door")));
    EXPECT_TRUE(errors.Contains(in(4, "not valid JSON")));
    EXPECT_TRUE(errors.Contains(in(5, "/loot/0: loot item Painting is not on the navmesh")));
}


// A copy of the shipped levels with one wall taken out: the check names the level, the start
// point and a place beyond where the wall stood.
struct WallGap {
    int level;
    const char* wall;  // the entry's line, taken out of the copy
    int axis;          // 0 x, 2 z: the way out lies past `beyond` on it
    // A signed coordinate whose sign also gives the direction: with a negative value the way out
    // must lie at or below it, otherwise at or above.
    float beyond;
};

// Takes the shipped folder from one base and the wall to remove from the other, so each gap runs
// as a test of its own.
class LevelEnclosureGaps : public ShippedLevels, public ::testing::WithParamInterface<WallGap> {};

TEST_P(LevelEnclosureGaps, ACopyWithAGapInALevelsWallsIsReported) {
    const WallGap& gap = GetParam();
    const fs::path copy =
        fs::temp_directory_path() /
        ("magpie-gap-" + std::to_string(gap.level) + "-" +
         std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::remove_all(copy);
    fs::create_directories(copy);
    // Copying a directory without options takes the files directly in it but not its subfolders.
    fs::copy(shipped / "levels", copy / "levels");
    fs::copy(shipped / "MetaData", copy / "MetaData");
    const fs::path file = copy / ("levels/level" + std::to_string(gap.level) + ".json");
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    // Closed before the same file is opened again for writing below.
    in.close();
    // The whole line goes, with its indentation, comma and line break, so that the rest stays
    // valid JSON. This works only for an entry that stands on its own line and is not the last in
    // its list.
    const std::string line = std::string("    ") + gap.wall + ",\n";
    // Stops the test here if the level was edited; Replace alone would record a failure and go on
    // with a level that has no gap.
    ASSERT_NE(text.str().find(line), std::string::npos) << "the level no longer has that wall";
    std::ofstream(file) << Replace(text.str(), line, "");

    engine::ContentErrors errors;
    LevelCheck::CheckLevels(copy, errors);
    fs::remove_all(copy);
    // Only a minimum, because the gap may give more than one message. The one for the first start
    // point must be among them.
    ASSERT_GE(errors.Count(), 1u);
    const std::string report = errors.ToString();
    EXPECT_TRUE(errors.Contains(file.string() + ": /startPoints/0/spawn: the player can walk out "
                                                "of the level at ("))
        << report;
    // Only the level with the gap is reported.
    for (int other = 0; other < 6; ++other) {
        if (other == gap.level) continue;
        // Searched with the .json ending, since the path of the reported level contains the folder
        // name "levels" too.
        EXPECT_EQ(report.find("level" + std::to_string(other) + ".json"), std::string::npos)
            << report;
    }
    const auto at = report.find("out of the level at (");
    ASSERT_NE(at, std::string::npos);
    // Holds x, y and z in that order, so the axis values 0 and 2 serve directly as indexes.
    float place[3] = {};
    // The format repeats the text found above, and a result of 3 means that all three coordinates
    // were read.
    ASSERT_EQ(std::sscanf(report.c_str() + at, "out of the level at (%f, %f, %f)", &place[0],
                          &place[1], &place[2]),
              3)
        << report;
    // Being told of a way out isn't enough: the reported place must lie beyond the removed wall.
    // For level 0 its x has to be -7 or less, for level 2 its z -10.9 or less.
    if (gap.beyond < 0) {
        EXPECT_LE(place[gap.axis], gap.beyond) << report;
    } else {
        EXPECT_GE(place[gap.axis], gap.beyond) << report;
    }
}

// The wall text must match the level file character for character, notes included. Each limit is
// the removed wall's own position on the axis it closed off: x -7 in the first row, z -10.9 in the
// second.
const WallGap kWallGaps[] = {
    // Level 0's yard, west side: walking back from the door and to the left.
    {0, R"({"kind": "wall", "position": [-7.0, 1.5, -7.5], "size": [0.2, 3.0, 7.0]})", 0, -7.0f},
    // Level 2's fence along the front of its yard.
    {2,
     R"({"kind": "wall", "position": [0, 1.5, -10.9], "size": [29, 3, 0.2], "note": "the yard's fence, round the edge of the floor"})",
     2, -10.9f},
};

INSTANTIATE_TEST_SUITE_P(Levels, LevelEnclosureGaps, ::testing::ValuesIn(kWallGaps));

}  // namespace
}  // namespace game::levels
