// The shared-assets registry (loading content/assets, errors that name file and pointer, the
// enable/disable lifetime) and the JSON field readers the assets are written with.
#include "engine/content/Assets.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/JsonFields.h"
#include "engine/system/Log.h"

namespace fs = std::filesystem;
using engine::Assets;
using engine::Color;
using engine::ContentErrors;
using engine::Json;
using engine::JsonPointer;
using engine::LogCapture;
using engine::LogLevel;
using engine::ScriptableObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// A variable asset in the shape the game's shared variables take.
class CounterAsset : public ScriptableObject {
public:
    // Load may fill this from the file, but OnEnable then replaces it with DefaultValue unless
    // ResetToDefaultOnPlay is false.
    int Value = 0;
    int DefaultValue = 0;
    bool ResetToDefaultOnPlay = true;
    // Both counters only ever go up, so a callback that runs twice shows as 2.
    int enables = 0;
    int disables = 0;
    // Whether an asset named Partner could be found while this one was being enabled, which tells
    // if the registry was already filled by then.
    bool sawPartnerOnEnable = false;

    // Each field is optional: an absent one keeps its initial value, while one of the wrong type
    // is still reported.
    void Load(const Json& data, ContentErrors& errors, const JsonPointer& where) override {
        ReadOptionalField(data, "Value", Value, errors, where);
        ReadOptionalField(data, "DefaultValue", DefaultValue, errors, where);
        ReadOptionalField(data, "ResetToDefaultOnPlay", ResetToDefaultOnPlay, errors, where);
    }
    // Runs after Load, so a file with Value 9 and DefaultValue 5 ends up at 5, or stays at 9 when
    // the reset is turned off.
    void OnEnable() override {
        ++enables;
        if (ResetToDefaultOnPlay) Value = DefaultValue;
        sawPartnerOnEnable = Assets::Find("Partner") != nullptr;
    }
    void OnDisable() override { ++disables; }
};

class LabelAsset : public ScriptableObject {
public:
    std::string text;
    // The text is required, which gives the tests a type that fails to load when a field is
    // missing.
    void Load(const Json& data, ContentErrors& errors, const JsonPointer& where) override {
        ReadField(data, "text", text, errors, where);
    }
};

// Gives each test an empty directory of its own to fill with asset files, and shuts the shared
// registry down afterwards.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs again for each test. Registering the same type under the same name a second time is
        // allowed, as a later test checks.
        Assets::RegisterType<CounterAsset>("Counter");
        Assets::RegisterType<LabelAsset>("Label");
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer.
        // Afterwards the string holds the name of the directory that was made.
        std::string pattern = (fs::temp_directory_path() / "magpie-assets-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The registry is static, so without this the assets of one test would still be there in
        // the next.
        Assets::Shutdown();
        std::error_code ignored;
        // The overload with an error code does not throw, so a failed clean-up cannot fail the
        // test.
        fs::remove_all(dir_, ignored);
    }
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((dir_ / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the text has been written
        // out before a load reads it.
        std::ofstream(dir_ / relative) << text;
    }
    // Builds the path in the form in which the error messages quote it.
    std::string File(const std::string& relative) const { return (dir_ / relative).string(); }

    fs::path dir_;
};

TEST_F(AssetsTest, BadAssetsAreReportedWithFileAndPointerAndGoodOnesStillLoad) {
    // A file may hold an array of assets, and an error pointer then begins with the index. The
    // fault in Broken sits at /1/Value and does not affect its neighbours.
    Write("economy.json", R"([
        {"type": "Counter", "name": "CurrentCurrency", "DefaultValue": 40},
        {"type": "Counter", "name": "Broken", "Value": "seven"},
        {"type": "Label", "name": "Title", "text": "Magpie"}
    ])");
    // Lies two folders down, to show that the load goes into subdirectories.
    Write("nested/deeper/partner.json", R"({"type": "Counter", "name": "Partner"})");
    Write("unknown.json", R"({"type": "Widget", "name": "Gizmo"})");
    Write("bad.json", R"({"type": "Counter", "name": )");
    // Three different faults in one array, each of which has to be reported instead of stopping at
    // the first.
    Write("noname.json", R"([{"type": "Counter"}, 7, {"type": "Label", "name": "Untitled"}])");
    // The name sorts after economy.json, so this Title is the later definition and loses.
    Write("zdupe.json", R"({"type": "Label", "name": "Title", "text": "Second"})");
    // Has no .json ending, so it must be skipped without adding to the error count.
    Write("notes.txt", "not an asset");
    LogCapture log;

    ContentErrors errors = Assets::LoadDirectory(dir_);

    ASSERT_NE(Assets::Get<CounterAsset>("CurrentCurrency"), nullptr);
    // The file gives only DefaultValue, so the 40 shows that OnEnable ran after the fields were
    // read.
    EXPECT_EQ(Assets::Get<CounterAsset>("CurrentCurrency")->Value, 40);
    EXPECT_NE(Assets::Find("Partner"), nullptr);
    ASSERT_NE(Assets::Get<LabelAsset>("Title"), nullptr);
    EXPECT_EQ(Assets::Get<LabelAsset>("Title")->text, "Magpie");  // the first definition wins
    EXPECT_EQ(Assets::Find("Broken"), nullptr);
    EXPECT_EQ(Assets::Find("Gizmo"), nullptr);
    EXPECT_EQ(Assets::Find("Untitled"), nullptr);
    // CurrentCurrency, Title and Partner remain.
    EXPECT_EQ(Assets::All().size(), 3u);

    const std::vector<std::string> expected = {
        File("economy.json") + ": /1/Value: expected an integer, found a string",
        File("unknown.json") + ": /type: unknown asset type \"Widget\"",
        File("bad.json") + ": not valid JSON: ",
        File("noname.json") + ": /0: missing required field \"name\"",
        File("noname.json") + ": /1: expected an object, found a number",
        File("noname.json") + ": /2: missing required field \"text\"",
        File("zdupe.json") + ": /name: duplicate asset name \"Title\" (first defined in " +
            File("economy.json") + ")",
    };
    // Together with the search for each line below, an equal count means that there are no errors
    // beyond the expected ones.
    EXPECT_EQ(errors.Count(), expected.size()) << errors.ToString();
    for (const std::string& line : expected) {
        // Looks for part of the text, because the line for bad.json stops where the JSON parser's
        // own message begins.
        EXPECT_TRUE(errors.Contains(line)) << line << "\nin:\n" << errors.ToString();
        // Each error goes to the log as well as to the returned list.
        EXPECT_TRUE(log.Contains(LogLevel::Error, line)) << line;
    }
}

TEST_F(AssetsTest, AssetsAreEnabledOnceAfterTheWholeLoadAndDisabledAtShutdown) {
    Write("a.json", R"({"type": "Counter", "name": "Early", "DefaultValue": 5, "Value": 9})");
    // Has the same numbers as Early but with the reset turned off, so the two assets must end up
    // with different values.
    Write("b.json", R"({"type": "Counter", "name": "Keep", "Value": 9, "DefaultValue": 5,
                       "ResetToDefaultOnPlay": false})");
    Write("z.json", R"({"type": "Counter", "name": "Partner"})");
    Assets::LoadDirectory(dir_);

    // These pointers are held past Shutdown below, so the counters can still be read after the
    // registry has let go of the assets.
    auto early = Assets::Get<CounterAsset>("Early");
    auto keep = Assets::Get<CounterAsset>("Keep");
    ASSERT_NE(early, nullptr);
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(early->enables, 1);
    EXPECT_TRUE(early->sawPartnerOnEnable);  // loaded from a later file, yet already findable
    EXPECT_EQ(early->Value, 5);
    EXPECT_EQ(keep->Value, 9);
    EXPECT_TRUE(early->enabled());

    // A second load (another folder, run-time assets) enables only what is new.
    const fs::path more = dir_ / "more";
    // Made only after the first load, and loaded by itself, so the second load sees c.json alone.
    fs::create_directories(more);
    std::ofstream(more / "c.json") << R"({"type": "Counter", "name": "Late"})";
    Assets::LoadDirectory(more);
    auto made = Assets::Create<CounterAsset>("MadeAtRunTime");
    // An asset created in code is enabled at once, without waiting for a load, and takes its type
    // name from the registration.
    EXPECT_EQ(made->enables, 1);
    EXPECT_EQ(made->typeName(), "Counter");
    // Still 1 after another load and a Create, so neither of them enables existing assets again.
    EXPECT_EQ(early->enables, 1);
    EXPECT_EQ(Assets::Get<CounterAsset>("Late")->enables, 1);
    // Early, Keep and Partner from the first load, then Late and MadeAtRunTime.
    EXPECT_EQ(Assets::All().size(), 5u);

    Assets::Shutdown();
    EXPECT_EQ(early->disables, 1);
    EXPECT_EQ(made->disables, 1);
    EXPECT_FALSE(early->enabled());
    EXPECT_EQ(Assets::Find("Early"), nullptr);
    EXPECT_TRUE(Assets::All().empty());
    // A second call finds nothing to disable, so the counter must stay at 1. TearDown relies on
    // this when it shuts down once more.
    Assets::Shutdown();
    EXPECT_EQ(early->disables, 1);
}

TEST_F(AssetsTest, GetWarnsWhenMissingOrOfAnotherTypeAndCreateRefusesTakenNames) {
    Assets::Create<LabelAsset>("Title");
    LogCapture log;

    // The name exists but belongs to another type. The result is null, as for an unknown name, and
    // only the warning tells the two apart.
    EXPECT_EQ(Assets::Get<CounterAsset>("Title"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Title\" is a Label, not Counter"));
    EXPECT_EQ(Assets::Get<CounterAsset>("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no asset named \"Nowhere\""));
    // Asking for the base class succeeds, so the type test accepts derived types and not just an
    // exact match.
    EXPECT_NE(Assets::Get<ScriptableObject>("Title"), nullptr);

    // Names are shared by all types: a Counter cannot take a name that a Label already holds.
    EXPECT_THROW(Assets::Create<CounterAsset>("Title"), std::invalid_argument);
    EXPECT_THROW(Assets::Create<CounterAsset>(""), std::invalid_argument);
    // Label already stands for LabelAsset, so binding it to a second type throws, whereas
    // repeating an existing pair does not.
    EXPECT_THROW(Assets::RegisterType<CounterAsset>("Label"), std::invalid_argument);
    EXPECT_NO_THROW(Assets::RegisterType<CounterAsset>("Counter"));
}

TEST_F(AssetsTest, ValidateReportsWithoutRegistering) {
    Write("good.json", R"({"type": "Counter", "name": "Fine"})");
    // The number 1 is not accepted as a boolean, which makes this the single fault.
    Write("bad.json", R"({"type": "Counter", "name": "Bad", "ResetToDefaultOnPlay": 1})");
    ContentErrors errors;

    Assets::Validate(dir_, errors);

    ASSERT_EQ(errors.Count(), 1u) << errors.ToString();
    EXPECT_EQ(errors.Errors()[0].file, File("bad.json"));
    EXPECT_EQ(errors.Errors()[0].pointer, "/ResetToDefaultOnPlay");
    // Not even the good asset is registered: validation reads the files and leaves the registry
    // empty.
    EXPECT_TRUE(Assets::All().empty());
    EXPECT_EQ(Assets::Find("Fine"), nullptr);

    // A missing folder is an error of its own, added to the one already collected.
    Assets::Validate(dir_ / "absent", errors);
    EXPECT_EQ(errors.Count(), 2u);
}

// --- JSON field readers ------------------------------------------------------------------

struct Tuning {
    // The members cover different kinds of value, from plain numbers to lists of vectors, and
    // their names match the JSON keys read below.
    float speed = 3.5f;
    int count = 0;
    // A single byte, so the range check has a limit that is easy to step over.
    std::uint8_t level = 0;
    bool loud = false;
    std::string label;
    Vector2 size;
    Vector3 offset;
    Color tint = Color::white;
    std::vector<int> steps;
    std::vector<Vector2> path;
};

}  // namespace

// A nested object type becomes readable by giving it a ReadJson in its own namespace.
namespace {
struct Range {
    float min = 0;
    float max = 1;
};
bool ReadJson(const Json& value, Range& out, ContentErrors& errors, const JsonPointer& where) {
    // Filled first and copied to out only on success, so a failed read leaves the caller's value
    // alone.
    Range r;
    bool ok = engine::ReadField(value, "min", r.min, errors, where);
    // The read stands before the && so that it runs even when min has failed, and both faults are
    // reported at once.
    ok = engine::ReadField(value, "max", r.max, errors, where) && ok;
    // Compared only when both fields were read, since a default standing in for a missing one
    // could raise a false complaint.
    if (ok && r.min > r.max) {
        errors.Add(where, "min is greater than max");
        ok = false;
    }
    if (ok) out = r;
    return ok;
}
}  // namespace

namespace {

TEST(JsonFieldsTest, ReadsTypedFieldsAndReportsEachProblemAtItsPointer) {
    // Mixes the accepted spellings: a whole number written as 7.0, one vector as an array and
    // another as an object, and a colour as hex text.
    const Json good = Json::parse(R"({
        "speed": 2, "count": 7.0, "level": 200, "loud": true, "label": "hi",
        "size": [1, 2], "offset": {"x": 1, "y": 2, "z": 3}, "tint": "#FF000080",
        "steps": [1, 2, 3], "path": [[0, 0], [1, 1]], "range": {"min": 1, "max": 4}
    })");
    ContentErrors errors("tuning.json");
    Tuning t;
    Range range;
    // Where this object sits in a larger document. It only shows up in error pointers, so the
    // successful reads here do not reveal it.
    const JsonPointer root("/enemy");
    EXPECT_TRUE(ReadField(good, "speed", t.speed, errors, root));
    EXPECT_TRUE(ReadField(good, "count", t.count, errors, root));
    EXPECT_TRUE(ReadField(good, "level", t.level, errors, root));
    EXPECT_TRUE(ReadField(good, "loud", t.loud, errors, root));
    EXPECT_TRUE(ReadField(good, "label", t.label, errors, root));
    EXPECT_TRUE(ReadField(good, "size", t.size, errors, root));
    EXPECT_TRUE(ReadField(good, "offset", t.offset, errors, root));
    EXPECT_TRUE(ReadField(good, "tint", t.tint, errors, root));
    EXPECT_TRUE(ReadField(good, "steps", t.steps, errors, root));
    EXPECT_TRUE(ReadField(good, "path", t.path, errors, root));
    // Goes through the ReadJson for Range above, which is found by the namespace of its argument.
    EXPECT_TRUE(ReadField(good, "range", range, errors, root));
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
    EXPECT_FLOAT_EQ(t.speed, 2.0f);
    EXPECT_EQ(t.count, 7);
    EXPECT_EQ(t.level, 200);
    EXPECT_TRUE(t.loud);
    EXPECT_EQ(t.size, Vector2(1, 2));
    EXPECT_FLOAT_EQ(t.offset.z, 3.0f);
    // The last hex pair, 80, is the alpha: 128 of 255.
    EXPECT_NEAR(t.tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(t.steps, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(t.path.size(), 2u);
    EXPECT_FLOAT_EQ(range.max, 4.0f);
    // The default is returned for an absent field without recording an error, and gives way when
    // the field exists.
    EXPECT_EQ(engine::FieldOr(good, "absent", 9.5f, errors, root), 9.5f);
    EXPECT_EQ(engine::FieldOr(good, "speed", 9.5f, errors, root), 2.0f);

    struct Case {
        const char* json;
        // A plain function pointer is enough because the lambdas capture nothing.
        bool (*read)(const Json&, ContentErrors&);
        const char* error;  // expected formatted line
    };
    const Case cases[] = {
        {R"({})",
         [](const Json& j, ContentErrors& e) {
             int v;
             return ReadField(j, "count", v, e);
         },
         "f.json: missing required field \"count\""},
        {R"({"count": "7"})",
         [](const Json& j, ContentErrors& e) {
             int v;
             return ReadField(j, "count", v, e);
         },
         "f.json: /count: expected an integer, found a string"},
        {R"({"count": 2.5})",
         [](const Json& j, ContentErrors& e) {
             int v;
             return ReadField(j, "count", v, e);
         },
         "f.json: /count: expected a whole number, found 2.5"},
        {R"({"level": 256})",
         [](const Json& j, ContentErrors& e) {
             // The target type sets the limits: 200 was read into the same type above, and 256 is
             // one past its end.
             std::uint8_t v;
             return ReadField(j, "level", v, e);
         },
         "f.json: /level: 256 is out of range (0 to 255)"},
        {R"({"level": -1})",
         [](const Json& j, ContentErrors& e) {
             // Without the check, -1 would wrap to 4294967295, a value that looks valid.
             unsigned v;
             return ReadField(j, "level", v, e);
         },
         "f.json: /level: -1 is out of range (0 to 4294967295)"},
        {R"({"speed": 1e300})",
         [](const Json& j, ContentErrors& e) {
             // 1e300 is a finite double but far above the largest float, about 3.4e38, so it must
             // not turn into infinity.
             float v;
             return ReadField(j, "speed", v, e);
         },
         "f.json: /speed: 1e+300 is out of range"},
        {R"({"loud": 1})",
         [](const Json& j, ContentErrors& e) {
             bool v;
             // Optional means that the field may be absent. When present, it still has to have the
             // right type.
             return ReadOptionalField(j, "loud", v, e);
         },
         "f.json: /loud: expected true or false, found a number"},
        {R"({"size": [1, 2, 3]})",
         [](const Json& j, ContentErrors& e) {
             Vector2 v;
             return ReadField(j, "size", v, e);
         },
         "f.json: /size: expected an array of 2 numbers, found an array of 3"},
        {R"({"offset": {"x": 1, "z": 3}})",
         [](const Json& j, ContentErrors& e) {
             // A missing component is reported at the vector, because there is no value at
             // /offset/y to point to.
             Vector3 v;
             return ReadField(j, "offset", v, e);
         },
         "f.json: /offset: missing required field \"y\""},
        {R"({"tint": "red"})",
         [](const Json& j, ContentErrors& e) {
             Color v;
             return ReadField(j, "tint", v, e);
         },
         "f.json: /tint: expected a colour"},
        {R"({"steps": [1, "two", 3]})",
         [](const Json& j, ContentErrors& e) {
             std::vector<int> v;
             return ReadField(j, "steps", v, e);
         },
         "f.json: /steps/1: expected an integer, found a string"},
        {R"({"path": [[0, 0], [1]]})",
         [](const Json& j, ContentErrors& e) {
             std::vector<Vector2> v;
             return ReadField(j, "path", v, e);
         },
         "f.json: /path/1: expected an array of 2 numbers, found an array of 1"},
        {R"({"range": {"min": 5, "max": 1}})",
         [](const Json& j, ContentErrors& e) {
             // The fault found by the type's own ReadJson is reported at the field it was read
             // from.
             Range v;
             return ReadField(j, "range", v, e);
         },
         "f.json: /range: min is greater than max"},
        {R"([1])",
         [](const Json& j, ContentErrors& e) {
             // The whole document has the wrong type, so the pointer is empty and the message
             // directly follows the file name.
             int v;
             return ReadField(j, "count", v, e);
         },
         "f.json: expected an object, found an array"},
        {R"({"spead": 1})",
         [](const Json& j, ContentErrors& e) {
             // Catches a misspelt key, which an optional read would pass over as simply absent.
             return engine::RejectUnknownFields(j, {"speed"}, e);
         },
         "f.json: /spead: unknown field \"spead\""},
        {R"({"mode": "fast"})",
         [](const Json& j, ContentErrors& e) {
             int mode = 0;
             // The names are listed in the error in the order given here.
             return engine::ReadEnumField(j, "mode", mode, {{"slow", 1}, {"quick", 2}}, e);
         },
         "f.json: /mode: unknown value \"fast\"; expected one of: slow, quick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        ContentErrors e("f.json");
        EXPECT_FALSE(c.read(Json::parse(c.json), e));
        ASSERT_EQ(e.Count(), 1u) << e.ToString();
        // rfind with position 0 can match only at the start, so this tests for a prefix and lets
        // the message go on after the expected text.
        EXPECT_EQ(e.Errors()[0].ToString().rfind(c.error, 0), 0u) << e.Errors()[0].ToString();
    }
}

TEST(JsonFieldsTest, FailedReadsLeaveTheDefaultAndParseErrorsNameLineAndColumn) {
    ContentErrors errors("level.json");
    std::vector<int> steps = {4, 5};
    // The first element is fine and only the second fails, yet steps must not end up holding a
    // partial list.
    EXPECT_FALSE(ReadField(Json::parse(R"({"steps": [1, null]})"), "steps", steps, errors));
    EXPECT_EQ(steps, (std::vector<int>{4, 5}));
    float speed = 3.5f;
    // An absent optional field counts as success and adds no error, which the count of 1 below
    // confirms.
    EXPECT_TRUE(ReadOptionalField(Json::parse("{}"), "speed", speed, errors));
    EXPECT_FLOAT_EQ(speed, 3.5f);
    EXPECT_EQ(errors.Count(), 1u);

    // The comma after 1 promises another member, but the third line has two spaces and then the
    // brace, hence column 3.
    EXPECT_FALSE(engine::ParseJson("{\n  \"a\": 1,\n  }", errors).has_value());
    ASSERT_EQ(errors.Count(), 2u);
    // Text that does not parse has no document to point into, so only the message carries the
    // place.
    EXPECT_EQ(errors.Errors()[1].pointer, "");
    EXPECT_TRUE(errors.Contains("level.json: not valid JSON: parse error at line 3, column 3"))
        << errors.ToString();
}

}  // namespace
