// The checker reads content the way the game does (the catalogue through MetaData's own line
// walk, assets through the registry's validator) so that "clean" means "the game reads it".
#include "game/ContentCheck.h"

#include "game/LevelCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

#include "engine/anim/AnimatorController.h"
#include "engine/render_model/ModelLibrary.h"
#include "engine/audio/SoundBank.h"
#include "engine/content/Assets.h"
#include "engine/system/Log.h"
#include "engine/content/Resources.h"
#include "game/GameAssetTypes.h"
#include "game/persistence/MetaData.h"
#include "game/sound/SoundSettings.h"
#include "game/utilities/Utilities.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// Content files are small; anything larger is a mistake, not a catalogue.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// The variable looked up when no MetaData asset names another one.
constexpr std::string_view kDefaultNameAsset = "DefaultMetaFileName";

// Reads a whole file as bytes. On failure it returns nothing and puts the reason in `why`; on
// success `why` is left untouched.
std::optional<std::string> ReadFile(const fs::path& path, std::string& why) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        // A folder, for example, exists without any system error, so it needs the fixed text.
        why = ec ? ec.message() : "not a readable file";
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    // The size is tested before the buffer is allocated, so an oversized file costs no memory.
    if (ec || size > kMaxFileBytes) {
        why = ec ? ec.message() : fmt::format("larger than {} bytes", kMaxFileBytes);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot be opened";
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // The file may have become shorter since its size was taken; cutting to the count actually
    // read keeps padding zeros out of the text.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// Catalogue text has no JSON pointer, so the pointer stays empty and the line number goes into the
// message.
void AddLine(engine::ContentErrors& errors, const std::string& file, int line,
             std::string message) {
    errors.Add(file, "", fmt::format("line {}: {}", line, message));
}

// Points resource lookups at the folder being checked for as long as it lives.
class ContentRootScope {
public:
    // The old root is saved before the new one is set, so nested scopes unwind in the right order.
    explicit ContentRootScope(const fs::path& root) : previous_(engine::Resources::ContentRoot()) {
        engine::Resources::SetContentRoot(root);
    }
    // Runs on every way out of the block, early returns included, so a check cannot leave lookups
    // pointed at its folder.
    ~ContentRootScope() { engine::Resources::SetContentRoot(previous_); }
    // A copy would restore the root a second time, possibly while another scope is in force.
    ContentRootScope(const ContentRootScope&) = delete;
    ContentRootScope& operator=(const ContentRootScope&) = delete;

private:
    fs::path previous_;
};

// Why the icon of `id` would not load, or nothing when it loads. Resources must be pointed
// at the content folder (ContentRootScope) for the whole catalogue, not per row: changing the
// folder clears the sprite cache.
std::optional<std::string> IconProblem(const std::string& id) {
    // Catches what the loader logs, because LoadSprite's result alone does not say why it failed.
    engine::LogCapture log;
    const std::string path = std::string(Helio::Utilities::kIconFolder) + id;
    if (engine::Resources::LoadSprite(path)) return std::nullopt;
    std::string why = "missing or unreadable";
    // The last captured line serves as the reason; the fixed text stands when nothing was logged.
    if (!log.Lines().empty()) why = log.Lines().back().text;
    return fmt::format("icon \"{}\": {}", path, why);
}

// One asset with the place it came from, so later checks can report against it. `where` is empty
// when the object is the whole file, and "/2" when it is the third element of an array.
struct AssetObject {
    std::string file;
    engine::JsonPointer where;
    engine::Json json;
};

// Every asset object found in the JSON files under `dir` (unparsable files are the
// validator's to report).
std::vector<AssetObject> AssetObjects(const fs::path& dir) {
    std::vector<AssetObject> objects;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return objects;
    std::vector<fs::path> files;
    // A folder error ends the walk, and the files found up to then are still used.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            files.push_back(it->path());
    }
    // Directory order is unspecified. Sorting keeps reports stable, and also the choice
    // ShippedCatalogueName makes when several assets match.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // Unreadable, unparsable and linked-out files are the validator's to report.
        const auto text = engine::Resources::ReadConfined(dir, file);
        if (!text) continue;
        // Collected only to satisfy ParseJson, then dropped, so a bad file is not reported twice.
        engine::ContentErrors ignored;
        auto parsed = engine::ParseJson(*text, ignored);
        if (!parsed) continue;
        engine::Json json = std::move(*parsed);
        if (json.is_object()) {
            objects.push_back({file.string(), engine::JsonPointer(), std::move(json)});
        } else if (json.is_array()) {
            // Elements that are not objects are skipped but still counted by i, so each pointer
            // matches the position in the file.
            for (std::size_t i = 0; i < json.size(); ++i) {
                if (json[i].is_object()) {
                    objects.push_back(
                        {file.string(), engine::JsonPointer() / i, std::move(json[i])});
                }
            }
        }
    }
    return objects;
}

// A missing field and one that is not a string both come back as empty text, which callers treat
// as "not given".
std::string TextField(const engine::Json& object, std::string_view key) {
    const engine::Json* value = engine::FindField(object, key);
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

// The resource name the shipped catalogue is read from, as the game would see it once the
// assets are enabled: the MetaData asset's default-name variable (DefaultValue when it
// resets on play, else Value).
std::optional<std::string> ShippedCatalogueName(const std::vector<AssetObject>& assets,
                                                const fs::path& assetsDir,
                                                engine::ContentErrors& errors) {
    std::string variable(kDefaultNameAsset);
    // First pass: find which variable holds the name. A later MetaData asset with a non-empty
    // field replaces an earlier one.
    for (const AssetObject& asset : assets) {
        const engine::Json& object = asset.json;
        if (TextField(object, "type") == "MetaData" &&
            !TextField(object, "DefaultMetaFileName").empty()) {
            variable = TextField(object, "DefaultMetaFileName");
        }
    }
    // Second pass: find that variable among the string assets. Here the first one with a non-empty
    // name wins.
    for (const AssetObject& asset : assets) {
        const engine::Json& object = asset.json;
        const std::string type = TextField(object, "type");
        if (TextField(object, "name") != variable || (type != "String" && type != "DBString")) {
            continue;
        }
        const engine::Json* reset = engine::FindField(object, "ResetToDefaultOnPlay");
        // Absent or non-boolean counts as true, so only an explicit false selects "Value". With
        // false, Value "B" and DefaultValue "A", the result is "B".
        const bool resets = reset == nullptr || !reset->is_boolean() || reset->get<bool>();
        std::string name = TextField(object, resets ? "DefaultValue" : "Value");
        // An empty name does not end the search; another asset of the same name may still supply
        // one.
        if (!name.empty()) return name;
    }
    errors.Add(assetsDir.string(), "",
               fmt::format("no String asset \"{}\" names the shipped item catalogue", variable));
    return std::nullopt;
}

// Every key the game's code and its result screens request from the sound manager.
constexpr std::string_view kRequestedSoundKeys[] = {
    "Gameplay",   "MainMenu",     "ButtonClick", "OpenDoor", "CloseDoor",       "LaunchHand",
    "ReturnHand", "Whoosh",       "ItemShrink",  "drop",     "ItemDropDeposit", "Charge",
    "ShotBeam",   "MachineSound", "Coin",        "Soul",     "GhostTeacher",    "TeacherLaugh",
    "LevelWin",   "LevelFail",
};

// The sound settings must hold every requested key, and every sound's clip must be a recipe
// of the banks read.
void CheckSoundSettings(const std::vector<AssetObject>& assets, const engine::SoundBank& banks,
                        const fs::path& assetsDir, engine::ContentErrors& errors) {
    bool found = false;
    // The std::less<> comparator lets the string_view keys below be looked up without building a
    // string for each.
    std::set<std::string, std::less<>> keys;
    for (const AssetObject& asset : assets) {
        if (TextField(asset.json, "type") != "SoundSettings") continue;
        found = true;
        const engine::Json* sounds = engine::FindField(asset.json, "Sounds");
        if (sounds == nullptr || !sounds->is_array()) continue;  // the validator reports it
        // Gathers all the names before the key check that follows, since a required key may be
        // anywhere in the list.
        for (std::size_t i = 0; i < sounds->size(); ++i) {
            const engine::Json& sound = (*sounds)[i];
            keys.insert(TextField(sound, "name"));
            const std::string clip = TextField(sound, "clip");
            // An empty or missing clip is not reported here; only a clip that names an unknown
            // recipe is.
            if (!clip.empty() && !banks.Has(clip)) {
                // For the fourth sound of an asset that fills its file the pointer is
                // "/Sounds/3/clip"; for one at index 1 of an array it is "/1/Sounds/3/clip".
                errors.Add(asset.file, (asset.where / "Sounds" / i / "clip").to_string(),
                           fmt::format("no recipe \"{}\" in the sound banks", clip));
            }
        }
        for (const std::string_view key : kRequestedSoundKeys) {
            if (!keys.contains(key)) {
                errors.Add(asset.file, (asset.where / "Sounds").to_string(),
                           fmt::format("no sound \"{}\", which the game plays", key));
            }
        }
    }
    // No asset means no file to blame, so the error names the folder.
    if (!found) errors.Add(assetsDir.string(), "", "no SoundSettings asset");
}

// Compares whole path parts and leaves out the file's own name: "content/assets/a.json" is under
// "assets", "content/assets2/a.json" is not. The path is taken as written, so a bare "a.json" is
// under nothing.
bool IsUnder(const fs::path& path, std::string_view folder) {
    for (const fs::path& part : path.parent_path()) {
        if (part == folder) return true;
    }
    return false;
}

// The content folder a lone file belongs to: the nearest ancestor holding an icon folder or
// an assets folder, else the shipped content.
fs::path OwningContentRoot(const fs::path& file) {
    std::error_code ec;
    // Made absolute first, so a bare file name still has ancestors to climb.
    fs::path dir = fs::absolute(file, ec).parent_path();
    while (!dir.empty()) {
        if (fs::is_directory(dir / "CollectableIcons", ec) ||
            fs::is_directory(dir / "assets", ec)) {
            return dir;
        }
        // The file system root is its own parent; without this test the loop would never end.
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return engine::Resources::ContentRoot();
}

// A file in a content folder that a link takes outside it is reported, not read.
bool LeadsOutside(const fs::path& root, const fs::path& file, engine::ContentErrors& errors) {
    std::error_code ec;
    // Both paths have their links resolved before the comparison; otherwise a link inside the
    // folder would look like an ordinary file of it.
    const fs::path realRoot = fs::canonical(root, ec);
    const fs::path realFile = fs::weakly_canonical(file, ec);
    // Compares part by part, not as text, so "/c/content2/x" is not taken to lie in "/c/content".
    // The file is inside when every part of the root was matched.
    const auto [rootEnd, fileEnd] =
        std::mismatch(realRoot.begin(), realRoot.end(), realFile.begin(), realFile.end());
    // A file whose path cannot be resolved is treated as outside.
    if (!ec && rootEnd == realRoot.end()) return false;
    errors.Add(file.string(), "", "leads outside the content folder; not read");
    return true;
}

}  // namespace

// Check calls this before it validates anything. CheckContentFolder does not, so a direct caller
// has to register the types first.
void ContentCheck::RegisterAssetTypes() {
    RegisterGameAssetTypes();
}

// Walks the text once through MetaData::ReadCatalogue. The callback carries a little state from
// line to line to judge the layout, checks the inventory rows as they pass, and leaves what can
// only be known at the end for after the walk.
int ContentCheck::CheckCatalogue(std::string_view text, const std::string& file,
                                  const fs::path& contentRoot, engine::ContentErrors& errors) {
    // Keeps the line where each id first appeared; emplace does not overwrite, so a third use is
    // also reported against the first.
    std::map<std::string, int, std::less<>> firstLineOfId;
    int inventoryRows = 0;
    int openSectionLine = 0;  // the section line of a section not yet closed, or 0
    std::string openSection;
    int pendingBlankLine = 0;  // a blank section line, reported once something follows it

    // Held for the whole walk, because IconProblem loads sprites from whichever root is set.
    ContentRootScope scope(contentRoot);
    // Uses the reader's own limit on rows logged in full; each catalogue line counts as one unit.
    engine::LogRepeatLimit repeats(MetaData::kRowsLoggedInFull, file + ": catalogue rows");
    MetaData::ReadCatalogue(text, [&](const CatalogueLine& line) {
        repeats.NextUnit();
        if (pendingBlankLine != 0) {
            AddLine(errors, file, pendingBlankLine,
                    "blank line where a section line belongs; the line after it is skipped as "
                    "column titles");
            pendingBlankLine = 0;
        }
        switch (line.kind) {
            case CatalogueLine::Kind::Section:
                openSectionLine = line.number;
                openSection = line.section;
                // A single empty field is a blank line and waits. A line such as ",," has an empty
                // name but several fields, so it goes to the name test, whose length check comes
                // before front() and back() are used.
                if (line.fields.size() == 1 && line.section.empty()) {
                    pendingBlankLine = line.number;
                } else if (line.section.size() < 2 || line.section.front() != '[' ||
                           line.section.back() != ']') {
                    AddLine(errors, file, line.number,
                            fmt::format("\"{}\" is read as a section line; section names look "
                                        "like [Name] (is an [END] line missing above?)",
                                        line.section));
                }
                // Returns from the callback, not from CheckCatalogue; the walk goes on with the
                // next line.
                return;
            case CatalogueLine::Kind::Columns:
                return;
            case CatalogueLine::Kind::End:
                openSectionLine = 0;
                return;
            case CatalogueLine::Kind::Data:
                break;
        }
        // Rows of other sections get only the layout checks above.
        if (line.section != MetaData::kInventorySection) return;
        // Counted before the row is examined, so the total includes rows with errors.
        ++inventoryRows;
        const std::vector<std::string>& fields = line.fields;
        // Nothing further is checked on such a row: neither its id nor its icon.
        if (fields.size() < 2) {
            AddLine(errors, file, line.number,
                    fmt::format("item \"{}\" has no price field", fields[0]));
            return;
        }
        const std::string& id = fields[0];
        // An empty id is not entered in the map, so several of them are not also reported as
        // duplicates.
        if (id.empty()) {
            AddLine(errors, file, line.number, "empty item id");
        } else if (const auto [it, added] = firstLineOfId.emplace(id, line.number); !added) {
            AddLine(errors, file, line.number,
                    fmt::format("item id \"{}\" already used on line {}", id, it->second));
        }
        // A price of 0 is accepted; only text that is not a number and negative values are
        // reported.
        int price = 0;
        if (!Helio::Utilities::TryToInt(fields[1], price)) {
            AddLine(errors, file, line.number,
                    fmt::format("price \"{}\" of \"{}\" is not a number", fields[1], id));
        } else if (price < 0) {
            AddLine(errors, file, line.number,
                    fmt::format("price {} of \"{}\" is negative", price, id));
        }
        // Without an id the path would be just the icon folder, and the row already has its error.
        if (!id.empty()) {
            if (auto problem = IconProblem(id)) {
                AddLine(errors, file, line.number, *problem);
            }
        }
    });

    // A section opened by a blank line has an empty name and is left to the pending-line report,
    // so only named sections are reported here.
    if (openSectionLine != 0 && !openSection.empty()) {
        AddLine(errors, file, openSectionLine,
                fmt::format("section \"{}\" has no [END] line", openSection));
    }
    if (inventoryRows == 0) {
        errors.Add(file, "",
                   fmt::format("no item rows in a \"{}\" section", MetaData::kInventorySection));
    }
    return inventoryRows;
}

// For callers that want only the errors; the counts are dropped.
void ContentCheck::CheckContentFolder(const fs::path& root, engine::ContentErrors& errors) {
    ContentCheckCounts counts;
    CheckContentFolder(root, errors, counts);
}

// The order follows what each step needs: the assets name the catalogue, the banks must be read
// before the sound settings are compared with them, and the levels use the catalogue. A problem in
// one part does not stop the rest.
void ContentCheck::CheckContentFolder(const fs::path& root, engine::ContentErrors& errors,
                                      ContentCheckCounts& counts) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        errors.Add(root.string(), "", "not a content folder");
        return;
    }
    const fs::path assets = root / "assets";
    // A missing folder does not end the check: the asset list is then empty, and the steps that
    // need an asset report its absence.
    if (fs::is_directory(assets, ec)) {
        engine::Assets::Validate(assets, errors);
    } else {
        errors.Add(assets.string(), "", "missing assets folder");
    }

    const std::vector<AssetObject> assetObjects = AssetObjects(assets);
    std::optional<fs::path> catalogueFile;
    if (const auto name = ShippedCatalogueName(assetObjects, assets, errors)) {
        std::optional<fs::path> file;
        {
            // The short block limits this scope to the lookup; CheckCatalogue sets its own from
            // the same root.
            ContentRootScope scope(root);
            file = engine::Resources::Resolve(*name, {".txt", ".json", ".csv", ".bytes"});
        }
        std::string why;
        std::optional<std::string> text;
        if (file) text = ReadFile(*file, why);
        if (!file) {
            errors.Add(root.string(), "",
                       fmt::format("the item catalogue \"{}\" is not there", *name));
        } else if (!text) {
            errors.Add(file->string(), "", why);
        } else {
            // The counts are added to, never set, so a run over several folders gives totals.
            counts.items += CheckCatalogue(*text, file->string(), root, errors);
            // Set whenever the file could be read, even if its rows had errors; it stays empty
            // only when the catalogue was not named, found or read.
            catalogueFile = *file;
        }
    }

    const fs::path sound = root / "sound";
    engine::SoundBank banks;
    // Without this folder the bank stays empty, so every clip the sound settings name is reported
    // as having no recipe.
    if (fs::is_directory(sound, ec)) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(sound, ec)) {
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        // All files go into one bank, so the settings may name a recipe from whichever file holds
        // it.
        for (const fs::path& file : files) {
            if (LeadsOutside(root, file, errors)) continue;
            ReadSoundBank(file, banks, errors);
        }
    }
    counts.sounds += static_cast<int>(banks.Names().size());
    CheckSoundSettings(assetObjects, banks, assets, errors);
    CheckAnimations(root, errors);
    counts.models += engine::ModelLibrary::CheckFolder(root, errors);
    // Loot is priced from the catalogue checked above, and its icons come from this folder.
    ContentRootScope scope(root);
    // With no catalogue file to hand over, the levels are still checked, through the overload that
    // takes only the root.
    counts.levels += catalogueFile
                         ? game::levels::LevelCheck::CheckLevels(root, *catalogueFile, errors)
                         : game::levels::LevelCheck::CheckLevels(root, errors);
}

// Looks only at ".json" files directly in anim/, not in folders below it, and in sorted order so
// that reports stay stable.
void ContentCheck::CheckAnimations(const fs::path& root, engine::ContentErrors& errors) {
    const fs::path dir = root / "anim";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;  // a content copy may hold no animators
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        if (!LeadsOutside(root, file, errors)) CheckAnimation(file, errors);
    }
}

void ContentCheck::CheckAnimation(const fs::path& file, engine::ContentErrors& errors) {
    std::string why;
    const auto text = ReadFile(file, why);
    if (!text) {
        errors.Add(file.string(), "", why);
        return;
    }
    // A separate list made with the file's name, so that problems found while parsing belong to
    // this file; it is then appended to the caller's list.
    engine::ContentErrors fileErrors(file.string());
    if (const auto json = engine::ParseJson(*text, fileErrors)) {
        // The parsed controller is discarded; only the errors it adds matter here.
        engine::AnimatorController::Parse(*json, fileErrors);
    }
    errors.Append(fileErrors);
}

// Adds to the bank it is given, so a caller can gather several files in one. Text that is not
// valid JSON leaves the bank as it was.
void ContentCheck::ReadSoundBank(const fs::path& file, engine::SoundBank& bank,
                                 engine::ContentErrors& errors) {
    std::string why;
    const auto text = ReadFile(file, why);
    if (!text) {
        errors.Add(file.string(), "", why);
        return;
    }
    engine::ContentErrors bankErrors(file.string());
    if (const auto json = engine::ParseJson(*text, bankErrors)) bank.Read(*json, bankErrors);
    errors.Append(bankErrors);
}

engine::ContentErrors ContentCheck::Check(const std::vector<fs::path>& paths) {
    ContentCheckCounts counts;
    return Check(paths, counts);
}

// Sends each path to the check for its kind. The order of the tests decides: a file under both
// "assets" and "sound" is treated as an asset, and what no earlier test claims is read as a
// catalogue. A bad path is reported and the loop goes on.
engine::ContentErrors ContentCheck::Check(const std::vector<fs::path>& paths,
                                          ContentCheckCounts& counts) {
    RegisterAssetTypes();
    engine::ContentErrors errors;
    if (paths.empty()) {
        CheckContentFolder(engine::Resources::ContentRoot(), errors, counts);
        return errors;
    }
    for (const fs::path& path : paths) {
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            CheckContentFolder(path, errors, counts);
        } else if (!fs::exists(path, ec)) {
            errors.Add(path.string(), "", "no such file or folder");
        } else if (IsUnder(path, "assets")) {
            // The validator reads folders; keep only what it says about this file.
            engine::ContentErrors folder;
            engine::Assets::Validate(path.parent_path(), folder);
            for (const engine::ContentError& error : folder.Errors()) {
                // Compares with the path as the caller wrote it, since the validator was given
                // that path's own parent folder.
                if (fs::path(error.file) == path)
                    errors.Add(error.file, error.pointer, error.message);
            }
        } else if (path.extension() == ".json" && IsUnder(path, "anim")) {
            CheckAnimation(path, errors);
        } else if (path.extension() == ".json" && IsUnder(path, engine::ModelLibrary::kFolder)) {
            // A model may name shared materials: read the folder, keep what concerns this file.
            engine::ContentErrors folder;
            engine::ModelLibrary::CheckFolder(OwningContentRoot(path), folder);
            for (const engine::ContentError& error : folder.Errors()) {
                // Errors in the shared materials file are kept too, because they can be the cause
                // of a fault in this model.
                if (fs::path(error.file) == path || fs::path(error.file).filename() ==
                                                        engine::ModelLibrary::kMaterialsFile)
                    errors.Add(error.file, error.pointer, error.message);
            }
        } else if (path.extension() == ".json" && IsUnder(path, "sound")) {
            // A fresh bank for each file, used for its errors and its count; the sound settings
            // are not compared with it.
            engine::SoundBank bank;
            ReadSoundBank(path, bank, errors);
            counts.sounds += static_cast<int>(bank.Names().size());
        } else {
            std::string why;
            if (const auto text = ReadFile(path, why)) {
                // Icons are looked up in the folder the file belongs to, so a catalogue in a
                // content copy is checked against that copy's icons.
                counts.items +=
                    CheckCatalogue(*text, path.string(), OwningContentRoot(path), errors);
            } else {
                errors.Add(path.string(), "", why);
            }
        }
    }
    return errors;
}

// Unlike the checks, this has no error list to fill, so the reason goes to the log.
std::optional<CatalogueReadResult> ContentCheck::ReadCatalogueFile(const fs::path& file) {
    std::string why;
    const auto text = ReadFile(file, why);
    if (!text) {
        engine::Log::Error("{}: {}", file.string(), why);
        return std::nullopt;
    }
    return ReadCatalogueText(*text);
}

// Runs the real reader on an inventory of its own, then walks the text again to learn which
// sections had data, because LoadDataUsingCSV answers only yes or no for the whole text.
CatalogueReadResult ContentCheck::ReadCatalogueText(std::string_view text) {
    // Shared with the reader, which fills it; the pointer kept here is how the rows are reached
    // afterwards.
    auto inventory = std::make_shared<game::CollectableInventoryData>();
    MetaData reader;
    reader.CollectableInventoryData = inventory;
    reader.Init();
    CatalogueReadResult result;
    result.sectionsComplete = reader.LoadDataUsingCSV(text);
    // The rows can be moved out because this inventory was made for this one call.
    result.items = std::move(inventory->Inventories);
    std::set<std::string, std::less<>> sectionsWithData;
    // Sections with a heading but no data line do not enter the set, so they count as missing
    // below.
    MetaData::ReadCatalogue(text, [&](const CatalogueLine& line) {
        if (line.kind == CatalogueLine::Kind::Data) sectionsWithData.emplace(line.section);
    });
    // Goes through the sections the reader has registered, so an unknown section in the text is
    // not listed.
    for (const auto& [section, action] : reader.metaDataParseActions()) {
        if (!sectionsWithData.contains(section)) result.sectionsWithoutData.push_back(section);
    }
    return result;
}

}  // namespace game
