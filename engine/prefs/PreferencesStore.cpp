// SQLite persistence for PreferencesStore: one table written whole in one transaction, WAL with
// full syncs, and damaged files kept aside rather than overwritten.
#include "engine/prefs/PreferencesStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/system/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 1;

// The CHECKs keep a stored type and its value in step, so a row read back always has the type
// its key was written with. No affinity on `value`: SQLite keeps each value's storage class.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), "
    "value NOT NULL CHECK ("
    "(type = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) "
    "OR (type = 'float' AND typeof(value) = 'real') "
    "OR (type = 'string' AND typeof(value) = 'text'))"
    ") WITHOUT ROWID";

constexpr int kBusyRetries = 500;
constexpr useconds_t kBusyRetryMicroseconds = 10000;

bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return rc_ == SQLITE_OK || rc_ == SQLITE_ROW || rc_ == SQLITE_DONE; }
    int Rc() const { return rc_; }
    std::string Error() const { return sqlite3_errmsg(db_); }
    sqlite3_stmt* Get() const { return stmt_; }

    /// Steps once; true while a row is available.
    bool Step() {
        if (!stmt_) return false;
        rc_ = sqlite3_step(stmt_);
        return rc_ == SQLITE_ROW;
    }
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(stmt_, column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Runs a statement that returns no rows we need; returns the SQLite result code.
int Exec(sqlite3* db, const char* sql) {
    Statement statement(db, sql);
    if (!statement.Ok()) return statement.Rc();
    while (statement.Step()) {
    }
    return statement.Rc() == SQLITE_DONE ? SQLITE_OK : statement.Rc();
}

bool PathExists(const fs::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

std::string_view ToString(PreferenceType type) {
    switch (type) {
        case PreferenceType::Int:
            return "int";
        case PreferenceType::Float:
            return "float";
        case PreferenceType::String:
            return "string";
    }
    return "int";
}

PreferencesStore::~PreferencesStore() {
    Close();
}

void PreferencesStore::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool PreferencesStore::Open(const fs::path& path) {
    Close();
    values_.clear();
    dirty_ = false;
    path_ = path;

    std::string reason;
    LoadResult result = Load(reason);
    // Another process opening the same file at this moment (switching it to WAL, or creating
    // it) may hold a lock that SQLite reports as busy without waiting; it is over in moments.
    for (int retry = 0; result == LoadResult::Busy && retry < kBusyRetries; ++retry) {
        Close();
        values_.clear();
        ::usleep(kBusyRetryMicroseconds);
        result = Load(reason);
    }
    if (result == LoadResult::Loaded) return true;
    if (result == LoadResult::ReadOnly) {
        Close();  // nothing is written, so Save reports that there is no file
        return true;
    }

    Close();
    values_.clear();
    if (result == LoadResult::Corrupt) {
        if (MoveAside(reason)) {
            const LoadResult fresh = Load(reason);
            if (fresh == LoadResult::Loaded) return true;
            Close();
            values_.clear();
        } else {
            return false;
        }
    }
    Log::Error("Preferences file \"{}\" cannot be used ({}); settings will not be saved this run",
               path_.string(), reason);
    return false;
}

PreferencesStore::LoadResult PreferencesStore::Load(std::string& reason) {
    auto fail = [&](int rc, std::string text) {
        reason = std::move(text);
        if (IsBusy(rc)) return LoadResult::Busy;
        return IsCorruption(rc) ? LoadResult::Corrupt : LoadResult::Failed;
    };

    // Saved progress is the player's own: create the file private to the user. SQLite gives
    // its -wal and -shm files the mode of the main file.
    if (int fd = ::open(path_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600); fd >= 0) {
        ::close(fd);
    }
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    }
    // Until the file proves sound, closing must not checkpoint: that would write a damaged
    // file and delete its WAL, which has to be kept beside it as found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Another process (the prefs tool beside a running game) may hold the write lock briefly.
    sqlite3_busy_timeout(db_, 5000);
    // A store the user cannot write (a read-only file, a backup mounted read-only) still holds
    // their progress: read it, and only the saving is given up.
    const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;

    {
        Statement check(db_, "PRAGMA integrity_check");
        if (!check.Ok()) return fail(check.Rc(), check.Error());
        if (!check.Step()) return fail(check.Rc(), check.Error());
        const std::string verdict = check.Text(0);
        if (verdict != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + verdict);
    }

    // WAL plus full syncs: a commit is atomic and durable, and a crash mid-write leaves the
    // previous commit intact.
    if (!readOnly) {
        Statement mode(db_, "PRAGMA journal_mode=WAL");
        if (!mode.Step()) return fail(mode.Rc(), mode.Error());
        if (mode.Text(0) != "wal") {
            Log::Warning("Preferences file \"{}\" cannot use WAL (journal mode \"{}\")",
                         path_.string(), mode.Text(0));
        }
        rc = Exec(db_, "PRAGMA synchronous=FULL");
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    }

    Schema schema;
    if (rc = ReadSchema(schema); rc != SQLITE_OK) return fail(rc, sqlite3_errstr(rc));
    if (schema.IsEmpty() && !readOnly) {
        // New (or never initialised) file: the schema goes in with its version atomically. Two
        // processes may both have found it empty; the transaction lets only one create it, and
        // the other then reads what that one made.
        if (rc = InitialiseIfEmpty(); rc != SQLITE_OK) return fail(rc, sqlite3_errstr(rc));
        if (rc = ReadSchema(schema); rc != SQLITE_OK) return fail(rc, sqlite3_errstr(rc));
    }
    if (readOnly) {
        Log::Warning(
            "Preferences file \"{}\" is read-only: stored values are read, but changes will "
            "not be saved this run",
            path_.string());
    }
    if (readOnly && schema.IsEmpty()) return LoadResult::ReadOnly;
    if (schema.version != kSchemaVersion || schema.objects.size() != 1 ||
        schema.objects[0].first != "prefs" || schema.objects[0].second != kCreateTable) {
        return fail(SQLITE_CORRUPT, "not a preferences store of this version");
    }

    Statement rows(db_, "SELECT key, type, value FROM prefs");
    if (!rows.Ok()) return fail(rows.Rc(), rows.Error());
    while (rows.Step()) {
        std::string key = rows.Text(0);
        const std::string type = rows.Text(1);
        const int storage = sqlite3_column_type(rows.Get(), 2);
        if (type == "int" && storage == SQLITE_INTEGER) {
            values_.insert_or_assign(std::move(key), sqlite3_column_int(rows.Get(), 2));
        } else if (type == "float" && storage == SQLITE_FLOAT) {
            values_.insert_or_assign(std::move(key),
                                     static_cast<float>(sqlite3_column_double(rows.Get(), 2)));
        } else if (type == "string" && storage == SQLITE_TEXT) {
            values_.insert_or_assign(std::move(key), rows.Text(2));
        } else {
            return fail(SQLITE_CORRUPT, "key \"" + key + "\" has a value of the wrong type");
        }
    }
    if (rows.Rc() != SQLITE_DONE) return fail(rows.Rc(), rows.Error());
    if (readOnly) return LoadResult::ReadOnly;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return LoadResult::Loaded;
}

int PreferencesStore::ReadSchema(Schema& schema) {
    schema = Schema{};
    // The version and the table list come from one snapshot: read apart, another process's
    // initialisation could fall between them and make a sound new store look foreign.
    const bool ownTransaction = sqlite3_get_autocommit(db_) != 0;
    if (ownTransaction) {
        if (const int rc = Exec(db_, "BEGIN"); rc != SQLITE_OK) return rc;
    }
    int rc = SQLITE_OK;
    {
        Statement user(db_, "PRAGMA user_version");
        if (user.Step()) {
            schema.version = sqlite3_column_int(user.Get(), 0);
            Statement master(db_, "SELECT name, sql FROM sqlite_master");
            while (master.Step()) schema.objects.emplace_back(master.Text(0), master.Text(1));
            if (master.Rc() != SQLITE_DONE) rc = master.Rc();
        } else {
            rc = user.Rc();
        }
    }
    if (ownTransaction) Exec(db_, rc == SQLITE_OK ? "COMMIT" : "ROLLBACK");
    return rc;
}

int PreferencesStore::InitialiseIfEmpty() {
    int rc = Exec(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    Schema schema;
    rc = ReadSchema(schema);
    if (rc == SQLITE_OK && schema.IsEmpty()) {
        rc = Exec(db_, kCreateTable);
        if (rc == SQLITE_OK) {
            rc = Exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
        }
    }
    if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
    if (rc != SQLITE_OK) Exec(db_, "ROLLBACK");
    return rc;
}

bool PreferencesStore::MoveAside(const std::string& reason) {
    const std::string base = path_.string() + ".corrupt-" + Timestamp();
    std::string target = base;
    for (int n = 2; PathExists(target) || PathExists(target + "-wal"); ++n) {
        target = base + "-" + std::to_string(n);
    }
    auto move = [&](const std::string& from, const std::string& to) {
        if (std::rename(from.c_str(), to.c_str()) == 0 || errno == ENOENT) return true;
        Log::Error("Preferences file \"{}\" is damaged ({}) and cannot be moved to \"{}\": {}",
                   path_.string(), reason, to, std::generic_category().message(errno));
        return false;
    };
    // The side files go too: a stale WAL left beside a new store would be replayed into it.
    if (!move(path_.string(), target) || !move(path_.string() + "-wal", target + "-wal") ||
        !move(path_.string() + "-shm", target + "-shm")) {
        return false;
    }
    Log::Warning(
        "Preferences file \"{}\" is damaged ({}); moved it to \"{}\" and starting from "
        "defaults",
        path_.string(), reason, target);
    return true;
}

void PreferencesStore::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else if (const int* old = std::get_if<int>(&it->second); old && *old == value) {
        return;
    } else {
        it->second = value;
    }
    dirty_ = true;
}

void PreferencesStore::SetFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL, which no row may hold; keeping it would make every Save fail.
    if (std::isnan(value)) {
        Log::Warning("Preference \"{}\" not set: NaN cannot be stored", key);
        return;
    }
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else if (const float* old = std::get_if<float>(&it->second);
               old && std::signbit(*old) == std::signbit(value) && *old == value) {
        return;
    } else {
        it->second = value;
    }
    dirty_ = true;
}

void PreferencesStore::SetString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
    } else if (const std::string* old = std::get_if<std::string>(&it->second);
               old && *old == value) {
        return;
    } else {
        it->second = std::string(value);
    }
    dirty_ = true;
}

int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    const int* value = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    const float* value = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    const std::string* value =
        it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

bool PreferencesStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<PreferenceType> PreferencesStore::TypeOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return static_cast<PreferenceType>(it->second.index());
}

void PreferencesStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferencesStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

std::vector<PreferenceKey> PreferencesStore::Keys() const {
    std::vector<PreferenceKey> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        keys.push_back({key, static_cast<PreferenceType>(value.index())});
    }
    return keys;
}

bool PreferencesStore::Save() {
    if (!db_) return false;
    if (!dirty_) return true;

    // The whole table is rewritten in one transaction: the file then matches memory exactly,
    // deletions included, and a crash before COMMIT leaves the previous Save untouched.
    auto abort = [&](const std::string& error) {
        Exec(db_, "ROLLBACK");
        Log::Error("Preferences not saved to \"{}\": {}", path_.string(), error);
        return false;
    };
    if (Exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return abort(sqlite3_errmsg(db_));
    if (Exec(db_, "DELETE FROM prefs") != SQLITE_OK) return abort(sqlite3_errmsg(db_));
    {
        Statement insert(db_, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
        if (!insert.Ok()) return abort(insert.Error());
        for (const auto& [key, value] : values_) {
            sqlite3_stmt* stmt = insert.Get();
            const std::string_view type = ToString(static_cast<PreferenceType>(value.index()));
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(stmt, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
            if (const int* i = std::get_if<int>(&value)) {
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
            } else {
                const std::string& s = std::get<std::string>(value);
                sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
            insert.Step();
            if (insert.Rc() != SQLITE_DONE) return abort(insert.Error());
            insert.Reset();
        }
    }
    if (Exec(db_, "COMMIT") != SQLITE_OK) return abort(sqlite3_errmsg(db_));
    dirty_ = false;
    return true;
}

bool PreferencesStore::IntegrityCheck(const fs::path& path) {
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);  // look, don't touch
        sqlite3_busy_timeout(db, 5000);
        Statement check(db, "PRAGMA integrity_check");
        ok = check.Step() && check.Text(0) == "ok";
    }
    sqlite3_close_v2(db);
    return ok;
}

}  // namespace engine
