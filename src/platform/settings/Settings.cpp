#include "platform/settings/Settings.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/FileRead.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Stored in the `kind` column; the numbers are part of the file format.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

// Index order matches Kind.
using Value = std::variant<int, float, std::string>;

constexpr const char* kMemoryPath = ":memory:";
// SQLite's side files; they belong to the main file and travel with it when it is set aside.
constexpr const char* kSideSuffixes[] = {"-wal", "-journal", "-shm"};

enum class OpenResult { Ok, Damaged, Failed };

struct Store {
    sqlite3* db = nullptr;
    std::string path;
    std::map<std::string, Value, std::less<>> values;
    // Everything written since the last commit, so a rolled-back transaction can be rebuilt.
    std::set<std::string, std::less<>> dirty;
    // Integer keys that only ever rise (a best score): each write keeps the larger of the
    // stored and the new value, so two games sharing the store never lower it.
    std::set<std::string, std::less<>> rising;
    bool clearedAll = false;
    // The last commit failed; later failures of the same cause stay off the log.
    bool failing = false;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* raise = nullptr;
    sqlite3_stmt* rowKind = nullptr;
    sqlite3_stmt* copyRow = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
};

std::mutex& StoreMutex() {
    static std::mutex mutex;
    return mutex;
}

Store& TheStore() {
    static Store store;
    return store;
}

const std::string& EmptyPath() {
    static const std::string empty;
    return empty;
}

bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db != nullptr) {
        const char* detail = sqlite3_errmsg(db);
        if (detail != nullptr && text != detail) text += std::string(": ") + detail;
    }
    return text;
}

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL.
    sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    return text == nullptr ? std::string() : std::string(text, static_cast<size_t>(bytes));
}

// Steps a statement that yields no rows we need, then makes it reusable.
int Run(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs one constant statement through prepare/step; `onRow` sees each result row.
template <typename OnRow>
int RunOnce(sqlite3* db, const char* sql, OnRow onRow) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return rc;
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) onRow(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int RunOnce(sqlite3* db, const char* sql) {
    return RunOnce(db, sql, [](sqlite3_stmt*) {});
}

void FinalizeAll(Store& store) {
    for (sqlite3_stmt** stmt :
         {&store.upsert, &store.raise, &store.rowKind, &store.copyRow, &store.remove,
          &store.removeAll, &store.begin, &store.commit, &store.rollback}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
}

void CloseDatabase(Store& store) {
    FinalizeAll(store);
    sqlite3_close_v2(store.db);
    store.db = nullptr;
    store.values.clear();
    store.dirty.clear();
    store.rising.clear();
    store.clearedAll = false;
    store.failing = false;
}

Kind KindOf(const Value& value) {
    return static_cast<Kind>(value.index());
}

const char* KindName(int kind) {
    switch (kind) {
        case static_cast<int>(Kind::Int):
            return "an integer";
        case static_cast<int>(Kind::Float):
            return "a float";
        case static_cast<int>(Kind::String):
            return "a string";
        default:
            return "an unknown kind of";
    }
}

bool RowHolds(int kind, int type) {
    switch (static_cast<Kind>(kind)) {
        case Kind::Int:
            return type == SQLITE_INTEGER;
        case Kind::Float:
            return type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL;
        case Kind::String:
            return type == SQLITE_TEXT;
    }
    return false;
}

// A stored row of another kind (or one this build cannot read) is copied to a free
// "<key>.aside-<N>" before it is replaced, so that a value written by another version of the
// game, or damaged, is never silently lost.
int SetAsideRetyped(Store& store, std::string_view key, Kind kind) {
    BindText(store.rowKind, 1, key);
    int rc = sqlite3_step(store.rowKind);
    if (rc != SQLITE_ROW) {
        sqlite3_reset(store.rowKind);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    const int storedKind = sqlite3_column_int(store.rowKind, 0);
    const int storedType = sqlite3_column_type(store.rowKind, 1);
    sqlite3_reset(store.rowKind);
    if (storedKind == static_cast<int>(kind) && RowHolds(storedKind, storedType)) return SQLITE_OK;
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = std::string(key) + ".aside-" + std::to_string(n);
        if (store.values.count(aside)) continue;
        BindText(store.copyRow, 1, key);
        BindText(store.copyRow, 2, aside);
        rc = Run(store.copyRow);
        if ((rc & 0xff) == SQLITE_CONSTRAINT) continue;
        if (rc != SQLITE_OK) return rc;
        Log::Warning("Settings: '" + std::string(key) + "' in '" + store.path + "' held " +
                     KindName(storedKind) + " value; kept it as '" + aside + "' and stored " +
                     KindName(static_cast<int>(kind)) + " value in its place.");
        return SQLITE_OK;
    }
    return SQLITE_OK;
}

void BindValue(sqlite3_stmt* stmt, int index, const Value& value) {
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(stmt, index, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        // SQLite turns NaN into NULL anyway; saying so keeps the read side exact.
        if (std::isnan(*f)) {
            sqlite3_bind_null(stmt, index);
        } else {
            sqlite3_bind_double(stmt, index, static_cast<double>(*f));
        }
    } else {
        BindText(stmt, index, std::get<std::string>(value));
    }
}

int WriteValue(Store& store, const std::string& key, Value& value) {
    int rc = SetAsideRetyped(store, key, KindOf(value));
    if (rc != SQLITE_OK) return rc;
    if (store.rising.count(key) && std::holds_alternative<int>(value)) {
        // The stored value may be higher (another game shares the store): it wins.
        sqlite3_stmt* stmt = store.raise;
        BindText(stmt, 1, key);
        BindValue(stmt, 2, value);
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_stmt* stmt = store.upsert;
    BindText(stmt, 1, key);
    sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
    BindValue(stmt, 3, value);
    return Run(stmt);
}

int EraseValue(Store& store, std::string_view key) {
    BindText(store.remove, 1, key);
    return Run(store.remove);
}

// Writes every change made since the last commit; the changes stay in memory until then, so
// the write lock is held only for the moment of a save and never between saves.
int Replay(Store& store) {
    int rc = store.clearedAll ? Run(store.removeAll) : SQLITE_OK;
    for (auto key = store.dirty.begin(); rc == SQLITE_OK && key != store.dirty.end(); ++key) {
        auto found = store.values.find(*key);
        rc = found == store.values.end() ? EraseValue(store, *key)
                                         : WriteValue(store, *key, found->second);
    }
    return rc;
}

// One commit for everything written since the last one; on failure all of it stays pending.
bool Commit(Store& store) {
    if (store.dirty.empty() && !store.clearedAll) return true;
    int rc = Run(store.begin);
    if (rc == SQLITE_OK) rc = Replay(store);
    if (rc == SQLITE_OK) rc = Run(store.commit);
    if (rc != SQLITE_OK) {
        // A full disk or a held lock fails every few seconds: the first failure is logged,
        // the rest of the streak only counted.
        if (!store.failing) {
            Log::Error("Settings: could not save '" + store.path + "': " + ErrorText(store.db, rc) +
                       "; unsaved changes are kept and retried at the next save.");
        }
        if (sqlite3_get_autocommit(store.db) == 0) Run(store.rollback);
        store.failing = true;
        return false;
    }
    if (store.failing) Log::Info("Settings: '" + store.path + "' saved again.");
    store.dirty.clear();
    store.clearedAll = false;
    store.failing = false;
    return true;
}

// Reads a stored row into `out`; false when the row does not hold what its kind says.
bool DecodeRow(sqlite3_stmt* stmt, Value& out) {
    const int kind = sqlite3_column_int(stmt, 1);
    const int type = sqlite3_column_type(stmt, 2);
    switch (static_cast<Kind>(kind)) {
        case Kind::Int: {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (type != SQLITE_INTEGER || v < std::numeric_limits<int>::min() ||
                v > std::numeric_limits<int>::max()) {
                return false;
            }
            out.emplace<int>(static_cast<int>(v));
            return true;
        }
        case Kind::Float:
            if (type == SQLITE_NULL) {
                out.emplace<float>(std::numeric_limits<float>::quiet_NaN());
                return true;
            }
            if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return false;
            out.emplace<float>(static_cast<float>(sqlite3_column_double(stmt, 2)));
            return true;
        case Kind::String:
            if (type != SQLITE_TEXT) return false;
            out.emplace<std::string>(ColumnText(stmt, 2));
            return true;
    }
    return false;
}

struct Attempt {
    OpenResult result = OpenResult::Failed;
    std::string reason;
};

Attempt Fail(OpenResult result, std::string reason) {
    return {result, std::move(reason)};
}

Attempt FromCode(sqlite3* db, int rc, std::string_view step) {
    return Fail(IsDamageCode(rc) ? OpenResult::Damaged : OpenResult::Failed,
                std::string(step) + ": " + ErrorText(db, rc));
}

// SQLite reads a short or foreign file as an empty database and may then drop its side files,
// so plain non-databases are recognised before SQLite touches them.
bool LacksDatabaseHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;  // Absent or unreadable: SQLite creates it or reports why not.
    char header[16] = {};
    in.read(header, sizeof header);
    const std::streamsize got = in.gcount();
    return got != 0 && (got < 16 || std::memcmp(header, "SQLite format 3", 16) != 0);
}

// Opens `path` into `store`, checking that it really is a healthy settings store.
Attempt TryOpen(Store& store, const std::string& path) {
    store.path = path;
    if (path != kMemoryPath && LacksDatabaseHeader(path)) {
        return Fail(OpenResult::Damaged, "not an SQLite database");
    }
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    store.db = db;
    if (rc != SQLITE_OK) return FromCode(db, rc, "open");
    sqlite3_extended_result_codes(db, 1);
    // Long enough for another game opening the same store at the same moment.
    sqlite3_busy_timeout(db, 5000);
    if (sqlite3_db_readonly(db, "main") == 1) {
        return Fail(OpenResult::Failed, "the file is read-only");
    }

    // Checked before anything is written, so a file that is not ours is set aside untouched.
    std::string check;
    rc = RunOnce(db, "PRAGMA quick_check", [&](sqlite3_stmt* stmt) {
        if (check.empty()) check = ColumnText(stmt, 0);
    });
    if (rc != SQLITE_OK) return FromCode(db, rc, "integrity check");
    if (check != "ok") return Fail(OpenResult::Damaged, "integrity check: " + check);

    // The layout is read and, for a new store, made in one write transaction: two games
    // starting together on a fresh store must not both make the table, nor take the other's
    // half-made store for somebody else's database.
    rc = RunOnce(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return FromCode(db, rc, "lock for reading the layout");
    const Attempt layout = [&]() -> Attempt {
        std::vector<std::string> columns;
        int code = RunOnce(db, "PRAGMA table_info(settings)",
                           [&](sqlite3_stmt* stmt) { columns.push_back(ColumnText(stmt, 1)); });
        if (code != SQLITE_OK) return FromCode(db, code, "read layout");
        if (!columns.empty()) {
            if (columns != std::vector<std::string>{"key", "kind", "value"}) {
                return Fail(OpenResult::Damaged, "the settings table has an unexpected layout");
            }
            return {OpenResult::Ok, {}};
        }
        int objects = 0;
        code = RunOnce(db, "SELECT count(*) FROM sqlite_schema",
                       [&](sqlite3_stmt* stmt) { objects = sqlite3_column_int(stmt, 0); });
        if (code != SQLITE_OK) return FromCode(db, code, "read layout");
        if (objects != 0) return Fail(OpenResult::Damaged, "it is a database of something else");
        // Only now that the file is known to be ours may it be changed.
        code = RunOnce(db,
                       "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
                       "NULL, value)");
        if (code != SQLITE_OK) return FromCode(db, code, "create table");
        return {OpenResult::Ok, {}};
    }();
    rc = RunOnce(db, layout.result == OpenResult::Ok ? "COMMIT" : "ROLLBACK");
    if (layout.result != OpenResult::Ok) return layout;
    if (rc != SQLITE_OK) return FromCode(db, rc, "create table");

    std::string mode;
    rc = RunOnce(db, "PRAGMA journal_mode=WAL",
                 [&](sqlite3_stmt* stmt) { mode = ColumnText(stmt, 0); });
    if (rc != SQLITE_OK) return FromCode(db, rc, "set journal mode");
    if (mode != "wal" && path != kMemoryPath) {
        Log::Warning("Settings: '" + path + "' cannot use write-ahead logging; using '" + mode +
                     "' journaling instead.");
    }
    rc = RunOnce(db, "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) return FromCode(db, rc, "set synchronous mode");

    std::vector<std::string> ignored;
    rc = RunOnce(db, "SELECT key, kind, value FROM settings", [&](sqlite3_stmt* stmt) {
        std::string key = ColumnText(stmt, 0);
        Value value;
        if (DecodeRow(stmt, value)) {
            store.values.insert_or_assign(std::move(key), std::move(value));
        } else {
            ignored.push_back(std::move(key));
        }
    });
    if (rc != SQLITE_OK) {
        store.values.clear();
        return FromCode(db, rc, "read values");
    }
    for (const std::string& key : ignored) {
        Log::Warning("Settings: '" + path + "' holds an unreadable value for '" + key +
                     "'; it reads as the default until it is set again.");
    }

    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&store.upsert, "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&store.raise,
         "INSERT INTO settings (key, kind, value) VALUES (?1, 0, ?2) ON CONFLICT (key) DO UPDATE "
         "SET kind = 0, value = CASE WHEN kind = 0 AND typeof(value) = 'integer' AND value > "
         "excluded.value THEN value ELSE excluded.value END RETURNING value"},
        {&store.rowKind, "SELECT kind, value FROM settings WHERE key = ?1"},
        {&store.copyRow,
         "INSERT INTO settings (key, kind, value) SELECT ?2, kind, value FROM settings WHERE key "
         "= ?1"},
        {&store.remove, "DELETE FROM settings WHERE key = ?1"},
        {&store.removeAll, "DELETE FROM settings"},
        // Immediate: the write lock is taken at once, so a save never meets a newer snapshot.
        {&store.begin, "BEGIN IMMEDIATE"},
        {&store.commit, "COMMIT"},
        {&store.rollback, "ROLLBACK"},
    };
    for (const auto& [statement, sql] : statements) {
        rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (rc != SQLITE_OK) return FromCode(db, rc, "prepare");
    }
    // Short in play: another game holding the lock should not stall this one's frames.
    sqlite3_busy_timeout(db, 500);
    return {OpenResult::Ok, {}};
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Moves without ever replacing an existing file; false with errno set on failure.
bool MoveNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // The file system cannot refuse to replace; a hard link can, and keeps the bytes safe.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    return unlink(from.c_str()) == 0;
}

// Renames the damaged file (and its side files) to "<path>.damaged-<N>"; returns the new name.
std::optional<std::string> SetAside(const std::string& path, std::string& error) {
    for (int n = 1; n < 100000; ++n) {
        const std::string target = path + ".damaged-" + std::to_string(n);
        bool taken = Exists(target);
        for (const char* suffix : kSideSuffixes) taken = taken || Exists(target + suffix);
        if (taken) continue;
        if (!MoveNoReplace(path, target)) {
            if (errno == EEXIST) continue;
            error = std::strerror(errno);
            return std::nullopt;
        }
        for (const char* suffix : kSideSuffixes) {
            if (Exists(path + suffix) && !MoveNoReplace(path + suffix, target + suffix)) {
                error = "moved it to '" + target + "' but could not move '" + path + suffix +
                        "': " + std::strerror(errno);
                return std::nullopt;
            }
        }
        return target;
    }
    error = "no free name to move it to";
    return std::nullopt;
}

bool OpenLocked(const std::string& path) {
    Store& store = TheStore();
    auto failTo = [&](const std::string& reason) {
        CloseDatabase(store);
        Log::Error("Settings: could not open '" + path + "': " + reason +
                   "; settings will not be kept after this session.");
        Attempt memory = TryOpen(store, kMemoryPath);
        if (memory.result != OpenResult::Ok) {
            CloseDatabase(store);
            store.path.clear();
            Log::Error("Settings: could not open an in-memory store either: " + memory.reason);
        }
        return false;
    };

    if (path != kMemoryPath) {
        const fs::path parent = fs::path(path).parent_path();
        std::error_code ec;
        if (!parent.empty()) fs::create_directories(parent, ec);
        if (ec) return failTo("cannot create folder '" + parent.string() + "': " + ec.message());
    }

    // SQLite would block for ever on a FIFO and cannot use a directory or a device.
    if (path != kMemoryPath) {
        const std::string reason = NotRegularFileReason(path);
        if (!reason.empty()) return failTo("it " + reason);
    }
    Attempt attempt = TryOpen(store, path);
    if (attempt.result == OpenResult::Damaged) {
        CloseDatabase(store);
        std::string error;
        const std::optional<std::string> target = SetAside(path, error);
        if (!target) {
            return failTo("it is damaged (" + attempt.reason +
                          ") and could not be moved aside: " + error);
        }
        Log::Warning("Settings: '" + path + "' is damaged (" + attempt.reason + "); moved it to '" +
                     *target + "' and starting on defaults.");
        attempt = TryOpen(store, path);
    }
    if (attempt.result != OpenResult::Ok) return failTo(attempt.reason);
    return true;
}

void CloseLocked() {
    Store& store = TheStore();
    if (store.db == nullptr) return;
    const size_t pending = store.dirty.size();
    if (!Commit(store)) {
        Log::Error("Settings: " + std::to_string(pending) + " unsaved change(s) to '" + store.path +
                   "' are lost at close.");
    }
    CloseDatabase(store);
    store.path.clear();
}

template <typename T>
T Get(std::string_view key, T defaultValue) {
    std::lock_guard lock(StoreMutex());
    const Store& store = TheStore();
    auto found = store.values.find(key);
    if (found == store.values.end()) return defaultValue;
    if (const T* value = std::get_if<T>(&found->second)) return *value;
    return defaultValue;
}

void Set(std::string_view key, Value value) {
    std::lock_guard lock(StoreMutex());
    Store& store = TheStore();
    if (store.db == nullptr) return;
    auto [it, inserted] = store.values.insert_or_assign(std::string(key), std::move(value));
    store.dirty.insert(it->first);
}

}  // namespace

bool Settings::Open(const std::string& path) {
    std::lock_guard lock(StoreMutex());
    CloseLocked();
    return OpenLocked(path);
}

void Settings::Close() {
    std::lock_guard lock(StoreMutex());
    CloseLocked();
}

const std::string& Settings::Path() {
    std::lock_guard lock(StoreMutex());
    const Store& store = TheStore();
    return store.db == nullptr ? EmptyPath() : store.path;
}

int Settings::GetInt(std::string_view key, int defaultValue) {
    return Get(key, defaultValue);
}

float Settings::GetFloat(std::string_view key, float defaultValue) {
    return Get(key, defaultValue);
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(StoreMutex());
    const Store& store = TheStore();
    auto found = store.values.find(key);
    if (found != store.values.end()) {
        if (const std::string* value = std::get_if<std::string>(&found->second)) return *value;
    }
    return std::string(defaultValue);
}

void Settings::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void Settings::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void Settings::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool Settings::HasKey(std::string_view key) {
    std::lock_guard lock(StoreMutex());
    const Store& store = TheStore();
    return store.values.find(key) != store.values.end();
}

void Settings::DeleteKey(std::string_view key) {
    std::lock_guard lock(StoreMutex());
    Store& store = TheStore();
    if (store.db == nullptr) return;
    // Always reaches the file: a row this build cannot read is still the caller's to delete.
    if (auto found = store.values.find(key); found != store.values.end()) store.values.erase(found);
    store.dirty.insert(std::string(key));
    if (auto rising = store.rising.find(key); rising != store.rising.end()) {
        store.rising.erase(rising);
    }
}

void Settings::DeleteAll() {
    std::lock_guard lock(StoreMutex());
    Store& store = TheStore();
    if (store.db == nullptr) return;
    store.values.clear();
    store.dirty.clear();
    store.rising.clear();
    store.clearedAll = true;
}

void Settings::RaiseInt(std::string_view key, int value) {
    std::lock_guard lock(StoreMutex());
    Store& store = TheStore();
    if (store.db == nullptr) return;
    auto found = store.values.find(key);
    if (found != store.values.end()) {
        const int* stored = std::get_if<int>(&found->second);
        if (stored && *stored >= value) return;
        found->second = value;
    } else {
        found = store.values.emplace(std::string(key), value).first;
    }
    store.dirty.insert(found->first);
    store.rising.insert(found->first);
}

bool Settings::Save() {
    std::lock_guard lock(StoreMutex());
    Store& store = TheStore();
    return store.db == nullptr || Commit(store);
}

bool Settings::Saving() {
    std::lock_guard lock(StoreMutex());
    const Store& store = TheStore();
    return store.db != nullptr && !store.failing && store.path != kMemoryPath;
}

std::string Settings::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore an empty or relative value.
    if (xdg != nullptr && xdg[0] == '/') {
        return (fs::path(xdg) / "tractorbeam" / "settings.db").string();
    }
    std::string home;
    if (const char* env = std::getenv("HOME"); env != nullptr && env[0] != '\0') {
        home = env;
    } else if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir) {
        home = entry->pw_dir;
    }
    return (fs::path(home) / ".local" / "share" / "tractorbeam" / "settings.db").string();
}

}  // namespace platform
