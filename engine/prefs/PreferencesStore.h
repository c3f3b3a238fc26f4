// A typed key-value store kept in memory and written to one SQLite file on Save; the storage
// behind PlayerPrefs and the `magpie prefs` tool.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

enum class PreferenceType { Int, Float, String };

/// Text name of a type: "int", "float", "string".
std::string_view ToString(PreferenceType type);

struct PreferenceKey {
    std::string name;
    PreferenceType type;
};

/// Not thread-safe: the engine uses it from its main thread.
class PreferencesStore {
public:
    /// An empty store that lives in memory only until Open.
    PreferencesStore() = default;
    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    /// Replaces the values in memory with those stored at `path` (none when the file is
    /// missing). A file that is not a sound store of ours is moved aside to
    /// "<path>.corrupt-<time>" with its -wal/-shm files, with one warning naming both files, and
    /// the store starts empty. A file that can be read but not written is read, with a warning
    /// that changes will not be saved; it returns true and IsPersistent() is false. Returns
    /// false, with an error logged, when the file cannot be used at all; the store then keeps
    /// its values in memory only and Save writes nothing. Two processes opening one new file at
    /// once both end up with the same initialised store.
    bool Open(const std::filesystem::path& path);
    /// Closes the file without saving; values stay in memory.
    void Close();
    /// True while Save has a file to write.
    bool IsPersistent() const { return db_ != nullptr; }
    const std::filesystem::path& Path() const { return path_; }

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    /// The stored value, or `defaultValue` when the key is missing or holds another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool HasKey(std::string_view key) const;
    std::optional<PreferenceType> TypeOf(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Every key with its type, sorted by key.
    std::vector<PreferenceKey> Keys() const;

    /// Writes every value in one transaction, so the file always holds exactly the values of
    /// one completed Save. Does nothing when nothing changed since the last Save or Open.
    /// Returns false (with an error logged, values kept in memory) when the write failed or
    /// there is no file.
    bool Save();

    /// True when the SQLite file at `path` opens and passes PRAGMA integrity_check.
    static bool IntegrityCheck(const std::filesystem::path& path);

private:
    using Value = std::variant<int, float, std::string>;

    enum class LoadResult { Loaded, ReadOnly, Busy, Corrupt, Failed };
    struct Schema {
        int version = -1;
        std::vector<std::pair<std::string, std::string>> objects;  // name, sql
        bool IsEmpty() const { return objects.empty() && version == 0; }
    };
    LoadResult Load(std::string& reason);
    /// SQLITE_OK, or the code of the read that failed.
    int ReadSchema(Schema& schema);
    int InitialiseIfEmpty();
    bool MoveAside(const std::string& reason);

    std::map<std::string, Value, std::less<>> values_;
    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    bool dirty_ = false;
};

}  // namespace engine
