// The catalogue format is line-oriented with no quoting: a section line, a column-title line,
// data lines and an "[END]" line, section after section.
#include "game/persistence/MetaData.h"

#include <utility>

#include "engine/content/Assets.h"
#include "engine/system/Log.h"
#include "engine/content/Resources.h"
#include "game/utilities/Utilities.h"

namespace game {

namespace {

// Splits text into lines the way a text reader does: "\n", "\r" and "\r\n" end a line, and
// a terminator at the very end starts no further, empty line.
class LineReader {
public:
    // Only a view is kept, so the text passed in must outlive the reader and each line it hands
    // out.
    explicit LineReader(std::string_view text) : text_(text) {}

    // Returns false once no characters are left, leaving `line` untouched. Empty text therefore
    // gives no lines, "a\n" gives one, and "a\n\nb" gives "a", "" and "b".
    bool ReadLine(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        const std::size_t end = text_.find_first_of("\r\n", pos_);
        if (end == std::string_view::npos) {
            line = text_.substr(pos_);
            pos_ = text_.size();
        } else {
            line = text_.substr(pos_, end - pos_);
            pos_ = end + 1;
            // Steps over the "\n" of a "\r\n" pair. Otherwise each row would be followed by an
            // empty line, and the one after "[END]" would be taken as the next section line.
            if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        }
        ++number_;
        return true;
    }

    int number() const { return number_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    // Lines handed out so far: 0 before the first ReadLine, then the 1-based number of the current
    // line.
    int number_ = 0;
};

}  // namespace

// The result has at least one field, so callers may read fields[0] unchecked. "a,,b" gives "a", ""
// and "b"; "a," gives "a" and ""; an empty line gives one empty field.
std::vector<std::string> MetaData::SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.emplace_back(line.substr(start));
            return fields;
        }
        fields.emplace_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

void MetaData::ReadCatalogue(std::string_view data,
                             const std::function<void(const CatalogueLine&)>& onLine) {
    LineReader reader(data);
    std::string_view line;
    // Both loops draw from the same reader. The inner one consumes a section up to its end line,
    // so the outer one resumes on the next section line. Text that stops without "[END]" ends both
    // loops, and no End line is reported.
    while (reader.ReadLine(line)) {
        const std::vector<std::string> sectionFields = SplitFields(line);
        // Copied because `line` is overwritten by the inner loop. CatalogueLine only views this
        // string and refers to the field vectors, so a callback must copy what it wants to keep
        // after it returns.
        const std::string section = sectionFields[0];
        onLine({CatalogueLine::Kind::Section, reader.number(), section, sectionFields});
        bool columns = true;
        while (reader.ReadLine(line)) {
            const std::vector<std::string> fields = SplitFields(line);
            // The column line is skipped unread, so not even "[END]" closes a section there.
            if (columns) {
                columns = false;
                onLine({CatalogueLine::Kind::Columns, reader.number(), section, fields});
                continue;
            }
            // Only the first field is compared, and exactly: "[END],x" closes the section, while "
            // [END]" with a leading space is a data line.
            if (fields[0] == kEndLine) {
                onLine({CatalogueLine::Kind::End, reader.number(), section, fields});
                break;
            }
            onLine({CatalogueLine::Kind::Data, reader.number(), section, fields});
        }
    }
}

// Must run before LoadData: with no action registered, the parse drops each data line. It is also
// the step that clears old items, since loading only appends; loading twice without Init in
// between would list the items twice.
void MetaData::Init() {
    if (CollectableInventoryData) {
        CollectableInventoryData->Inventories.clear();
    } else {
        engine::Log::Error("MetaData: no CollectableInventoryData asset; items have nowhere to go");
    }
    _metaDataParseActions.clear();
    _metaDataParseActions.emplace(std::string(kInventorySection),
                                  &MetaData::LoadCollectableInventoryData);
    // Fills in a name only when none is set, so a choice restored from the preferences is kept.
    if (MetaFileNameToLoad && MetaFileNameToLoad->Value.empty() && DefaultMetaFileName) {
        MetaFileNameToLoad->SetValue(DefaultMetaFileName->Value);
    }
}

bool MetaData::LoadData() {
    const std::string chosen = MetaFileNameToLoad ? MetaFileNameToLoad->Value : std::string();
    const std::string fallback = DefaultMetaFileName ? DefaultMetaFileName->Value : std::string();
    std::string loadedName = chosen;
    std::optional<std::string> text;
    if (!chosen.empty()) text = engine::Resources::LoadText(chosen);
    // Reached both when no name was chosen and when the chosen resource could not be loaded;
    // either way the default gets one try.
    if (!text) {
        loadedName = fallback;
        if (!fallback.empty()) text = engine::Resources::LoadText(fallback);
    }
    if (LoadedMetaFileName) LoadedMetaFileName->SetValue(loadedName);
    if (!text) {
        engine::Log::Error("MetaData: no item catalogue named \"{}\" or \"{}\"", chosen, fallback);
        return false;
    }
    // The parse result is not passed on: true from LoadData means that a text was found, even if
    // it held no item rows.
    LoadDataUsingCSV(*text);
    return true;
}

bool MetaData::LoadDataUsingCSV(std::string_view data) {
    int sectionCount = 0;
    std::string lastCountedSection;
    // A large catalogue with a fault on every row would log a line or two per row.
    engine::LogRepeatLimit repeats(kRowsLoggedInFull, "MetaData: catalogue rows");
    ReadCatalogue(data, [&](const CatalogueLine& line) {
        repeats.NextUnit();
        if (line.kind != CatalogueLine::Kind::Data) return;
        // The map's transparent comparator lets the string_view be looked up without building a
        // string. Lines of a section with no registered action are ignored.
        const auto action = _metaDataParseActions.find(line.section);
        if (action == _metaDataParseActions.end()) return;
        // Counts a section at its first data line, not once per row: three rows under
        // "[Inventory]" give a count of 1, which matches the single action Init registers. A
        // section with only a column line adds nothing.
        if (line.section != lastCountedSection) {
            ++sectionCount;
            lastCountedSection = line.section;
        }
        (this->*(action->second))(line.fields);
    });
    return sectionCount == static_cast<int>(_metaDataParseActions.size());
}

// The row "Sword,50" becomes an item with id "Sword", price 50 and the sprite looked up as
// "Sword". Fields after the second are ignored, and a repeated id is appended as another entry.
void MetaData::LoadCollectableInventoryData(const std::vector<std::string>& elements) {
    if (elements.size() < 2) {
        // A row without a price field cannot be priced; skipping it keeps the rest loading.
        engine::Log::Warning("MetaData: catalogue row \"{}\" has no price field; skipped",
                             elements.empty() ? std::string() : elements[0]);
        return;
    }
    // Init has already logged the missing asset, so rows are dropped here without a message each.
    if (!CollectableInventoryData) return;
    CollectableInventoryData->Inventories.emplace_back(elements[0],
                                                       Helio::Utilities::ToInt(elements[1]),
                                                       Helio::Utilities::GetSprite(elements[0]));
}

// Registering this for a section makes its data lines count towards LoadDataUsingCSV's result
// without storing anything.
void MetaData::Empty(const std::vector<std::string>& /*elements*/) {}

// Records asset names only; the pointers are set in OnEnable. LoadedMetaFileName alone is read as
// optional, and LoadData skips reporting the name when it is absent.
void MetaData::Load(const engine::Json& data, engine::ContentErrors& errors,
                    const engine::JsonPointer& where) {
    engine::RejectUnknownFields(data,
                                {"type", "name", "DefaultMetaFileName", "LoadedMetaFileName",
                                 "MetaFileNameToLoad", "CollectableInventoryData"},
                                errors, where);
    engine::ReadField(data, "DefaultMetaFileName", defaultMetaFileNameAsset_, errors, where);
    engine::ReadOptionalField(data, "LoadedMetaFileName", loadedMetaFileNameAsset_, errors, where);
    engine::ReadField(data, "MetaFileNameToLoad", metaFileNameToLoadAsset_, errors, where);
    engine::ReadField(data, "CollectableInventoryData", collectableInventoryDataAsset_, errors,
                      where);
}

// An empty name leaves its pointer as it was, null on a fresh object, which is why Init and
// LoadData test each pointer before use.
void MetaData::OnEnable() {
    using BaseArchitecture::Variables::DBString;
    using BaseArchitecture::Variables::String;
    if (!defaultMetaFileNameAsset_.empty()) {
        DefaultMetaFileName = engine::Assets::Get<String>(defaultMetaFileNameAsset_);
    }
    if (!loadedMetaFileNameAsset_.empty()) {
        LoadedMetaFileName = engine::Assets::Get<String>(loadedMetaFileNameAsset_);
    }
    if (!metaFileNameToLoadAsset_.empty()) {
        MetaFileNameToLoad = engine::Assets::Get<DBString>(metaFileNameToLoadAsset_);
    }
    if (!collectableInventoryDataAsset_.empty()) {
        // The game:: qualifier is needed because the member of the same name hides the class
        // inside MetaData.
        CollectableInventoryData =
            engine::Assets::Get<game::CollectableInventoryData>(collectableInventoryDataAsset_);
    }
}

}  // namespace game
