/*
 * Tests a key-value store of ints, floats and strings kept in an SQLite file. The store is reached
 * through static calls, so one open store is shared by the whole process. The fixture gives its
 * tests a fresh temporary folder and closes the store afterwards. Tests open the store, write,
 * then check the same session, a reopened store, or the file through a separate SQLite connection.
 * Other tests feed it damaged files, a locked database, an unusable path and a killed child
 * process, and check what it logs and what data remains.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Log.h"
#include "platform/settings/Settings.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, so comparing the result
// with expected text also proves that the file exists.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Built by appending: GCC 12 flags `"k" + std::to_string(i)` with a false -Wrestrict at -O3.
std::string Numbered(std::string_view prefix, int i) {
    std::string name(prefix);
    name += std::to_string(i);
    return name;
}

// Replaces whatever the file held. The stream closes on return, so the bytes are already in the
// file when the caller next opens it.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Counts rows for `key` through a separate connection, i.e. what is durable on disk.
int CommittedRows(const fs::path& path, const std::string& key) {
    sqlite3* db = nullptr;
    // Read-only, so the check cannot create a missing file or change the one under test.
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(
        sqlite3_prepare_v2(db, "SELECT count(*) FROM settings WHERE key = ?1", -1, &stmt, nullptr),
        SQLITE_OK);
    sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // A bare count(*) yields one row even when nothing matches, so an absent key gives SQLITE_ROW
    // with the value 0 rather than SQLITE_DONE.
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    const int rows = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// Each test gets its own folder, so leftover databases, side files and set-aside copies from one
// test cannot affect the next. SetUp leaves the store closed; a test opens it itself.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        std::string pattern = (fs::temp_directory_path() / "tb-settings-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place with a unique suffix, so it needs a
        // writable buffer and the final name is read back from the same string.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = dir_ / "settings.db";
    }

    void TearDown() override {
        // The store must let go of its files before the folder is deleted. This also runs after
        // tests that have already closed the store, so a repeated Close has to be harmless.
        Settings::Close();
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
        fs::remove_all(dir_, ec);
        Log::SetConsoleEnabled(true);
    }

    // Stands in for a program restart: values read afterwards must come from the file, not from
    // session memory. A failed ASSERT here returns only from this helper, and the calling test
    // runs on.
    void Reopen() {
        Settings::Close();
        ASSERT_TRUE(Settings::Open(path_.string()));
    }

    fs::path dir_;
    fs::path path_;
};

TEST_F(SettingsTest, ClosedStoreReadsDefaultsAndIgnoresWrites) {
    // Run both before the first Open and after a Close, since the two closed states must behave
    // alike. The written 5 and the default 7 differ, so a write that was wrongly kept would show
    // up in the read.
    auto expectInert = [] {
        Settings::SetInt("i", 5);
        Settings::SetFloat("f", 5.0f);
        Settings::SetString("s", "five");
        Settings::DeleteKey("i");
        Settings::DeleteAll();
        Settings::Save();
        EXPECT_EQ(Settings::GetInt("i", 7), 7);
        EXPECT_EQ(Settings::GetFloat("f", 7.5f), 7.5f);
        EXPECT_EQ(Settings::GetString("s", "seven"), "seven");
        EXPECT_FALSE(Settings::HasKey("i"));
        EXPECT_EQ(Settings::Path(), "");
    };
    expectInert();

    ASSERT_TRUE(Settings::Open(path_.string()));
    EXPECT_EQ(Settings::Path(), path_.string());
    Settings::SetInt("i", 1);
    Settings::Close();
    expectInert();

    // Writes made while closed never reach the file.
    ASSERT_TRUE(Settings::Open(path_.string()));
    // The 1 comes from the open session. A 5 would mean a closed write had been queued, and 0
    // would mean a closed DeleteKey or DeleteAll had been.
    EXPECT_EQ(Settings::GetInt("i"), 1);
    EXPECT_FALSE(Settings::HasKey("s"));
}

TEST_F(SettingsTest, AbsentKeyReadsCallersDefault) {
    ASSERT_TRUE(Settings::Open(path_.string()));
    EXPECT_EQ(Settings::GetInt("missing"), 0);
    EXPECT_EQ(Settings::GetInt("missing", -42), -42);
    EXPECT_EQ(Settings::GetFloat("missing"), 0.0f);
    EXPECT_EQ(Settings::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(Settings::GetString("missing"), "");
    EXPECT_EQ(Settings::GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(Settings::HasKey("missing"));
}

using Stored = std::variant<int, float, std::string>;

// The alternative held by the variant selects which setter and getter the case uses; name only
// labels failures.
struct RoundTripCase {
    const char* name;
    std::string key;
    Stored value;
};

// The variant holds one alternative at a time, so just one of the three branches runs.
void Store(const std::string& key, const Stored& value) {
    if (const int* i = std::get_if<int>(&value)) Settings::SetInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) Settings::SetFloat(key, *f);
    if (const std::string* s = std::get_if<std::string>(&value)) Settings::SetString(key, *s);
}

void ExpectStored(const RoundTripCase& c) {
    // A missing key ends the check for this case only; the caller's loop goes on to the next one.
    ASSERT_TRUE(Settings::HasKey(c.key)) << c.name;
    if (const int* i = std::get_if<int>(&c.value)) {
        // The default 12345 is not a value used in any case, so a lost or mistyped entry cannot
        // pass for a stored one, not even for the stored 0.
        EXPECT_EQ(Settings::GetInt(c.key, 12345), *i) << c.name;
    }
    if (const float* f = std::get_if<float>(&c.value)) {
        // Bit-exact, so -0, infinities and NaN count too.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(Settings::GetFloat(c.key, 12345.0f)),
                  std::bit_cast<std::uint32_t>(*f))
            << c.name;
    }
    if (const std::string* s = std::get_if<std::string>(&c.value)) {
        EXPECT_EQ(Settings::GetString(c.key, "unset"), *s) << c.name;
    }
}

TEST_F(SettingsTest, ValuesRoundTripInSessionAndAfterRestart) {
    // The embedded nul case passes length 3 explicitly; built from the bare literal, the string
    // would stop after "a". The injection key comes before other cases, so if keys were pasted
    // into SQL, later entries would suffer too.
    const std::vector<RoundTripCase> cases = {
        {"zero", "int.zero", 0},
        {"negative", "int.negative", -17},
        {"int min", "int.min", std::numeric_limits<int>::min()},
        {"int max", "int.max", std::numeric_limits<int>::max()},
        {"fraction", "float.fraction", 0.1f},
        {"tiny negative", "float.tiny", -3.75e-20f},
        {"float max", "float.max", std::numeric_limits<float>::max()},
        {"denormal", "float.denormal", std::numeric_limits<float>::denorm_min()},
        {"negative zero", "float.negzero", -0.0f},
        {"infinity", "float.inf", -std::numeric_limits<float>::infinity()},
        {"nan", "float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"empty string", "str.empty", std::string()},
        {"utf-8", "str.utf8", std::string("Kuh \xF0\x9F\x90\x84 \xC3\xBC\xC3\xA9")},
        {"embedded nul", "str.nul", std::string("a\0b", 3)},
        {"long", "str.long", std::string(100000, 'x')},
        {"injection key", "x'); DROP TABLE settings; --", 1},
        {"quoted key", "\"quoted\" 'single' ;;", std::string("v")},
        {"utf-8 key", "g\xC3\xA4ste.\xF0\x9F\x9B\xB8", 2.5f},
    };
    LogCapture capture;
    ASSERT_TRUE(Settings::Open(path_.string()));
    for (const RoundTripCase& c : cases) Store(c.key, c.value);
    // A default-constructed view is the empty key with no data pointer at all.
    Settings::SetInt(std::string_view(), 99);
    // Checked before Save, so the session must see its own unsaved writes; the same check after
    // Reopen covers the trip through the file.
    for (const RoundTripCase& c : cases) ExpectStored(c);
    Settings::Save();
    Reopen();
    for (const RoundTripCase& c : cases) ExpectStored(c);
    EXPECT_EQ(Settings::GetInt("", -1), 99);
    // The capture began before the first Open, so opening, writing, saving and reopening must all
    // have passed without a captured entry.
    EXPECT_TRUE(capture.entries().empty());
}

TEST_F(SettingsTest, ReadingWithAnotherTypeGivesDefault) {
    ASSERT_TRUE(Settings::Open(path_.string()));
    Settings::SetInt("int", 3);
    Settings::SetFloat("float", 3.5f);
    Settings::SetString("string", "3");
    Settings::SetInt("retyped", 4);
    Settings::SetString("retyped", "four");
    // Reopening makes the store recover each value's type from the file instead of from memory.
    Settings::Save();
    Reopen();
    // No conversion takes place, even where it would be exact: the int 3 does not read as 3.0f,
    // nor the string "3" as 3.
    EXPECT_EQ(Settings::GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(Settings::GetString("int", "d"), "d");
    EXPECT_EQ(Settings::GetInt("float", -1), -1);
    EXPECT_EQ(Settings::GetString("float", "d"), "d");
    EXPECT_EQ(Settings::GetInt("string", -1), -1);
    EXPECT_EQ(Settings::GetFloat("string", -1.0f), -1.0f);
    // Writing a key with a new type replaces the old entry. The earlier int 4 must be gone, not
    // kept beside the string.
    EXPECT_EQ(Settings::GetInt("retyped", -1), -1);
    EXPECT_EQ(Settings::GetString("retyped"), "four");
}

TEST_F(SettingsTest, DeleteKeyAndDeleteAllLastAcrossRestart) {
    ASSERT_TRUE(Settings::Open(path_.string()));
    Settings::SetInt("a", 1);
    Settings::SetInt("b", 2);
    Settings::SetString("c", "3");
    // Commits the rows first, so the deletions below must remove data already on disk rather than
    // just cancel pending writes.
    Settings::Save();

    Settings::DeleteKey("a");
    Settings::DeleteKey("never-set");
    EXPECT_FALSE(Settings::HasKey("a"));
    EXPECT_EQ(Settings::GetInt("a", -1), -1);
    Settings::Save();
    Reopen();
    EXPECT_FALSE(Settings::HasKey("a"));
    EXPECT_EQ(Settings::GetInt("b"), 2);

    Settings::DeleteAll();
    // Order matters: DeleteAll clears what came before it, while a write made after it in the same
    // unsaved batch must survive.
    Settings::SetInt("after", 4);
    EXPECT_FALSE(Settings::HasKey("b"));
    EXPECT_FALSE(Settings::HasKey("c"));
    Settings::Save();
    Reopen();
    EXPECT_FALSE(Settings::HasKey("b"));
    EXPECT_FALSE(Settings::HasKey("c"));
    EXPECT_EQ(Settings::GetInt("after"), 4);
}

TEST_F(SettingsTest, WritesBecomeDurableAtSaveOrClose) {
    ASSERT_TRUE(Settings::Open(path_.string()));
    Settings::SetInt("saved", 1);
    // The separate connection sees committed data only, so 0 here shows that the write is still
    // pending.
    EXPECT_EQ(CommittedRows(path_, "saved"), 0);
    Settings::Save();
    EXPECT_EQ(CommittedRows(path_, "saved"), 1);

    Settings::SetInt("closed", 2);
    EXPECT_EQ(CommittedRows(path_, "closed"), 0);
    Settings::Close();
    // No Save was called for this key, so Close itself must have committed it.
    EXPECT_EQ(CommittedRows(path_, "closed"), 1);

    ASSERT_TRUE(Settings::Open(path_.string()));
    EXPECT_EQ(Settings::GetInt("saved"), 1);
    EXPECT_EQ(Settings::GetInt("closed"), 2);
}

// Another process holding the write lock makes writes and saves fail; nothing may be lost.
TEST_F(SettingsTest, ChangesSurviveFailedSavesUntilOneSucceeds) {
    ASSERT_TRUE(Settings::Open(path_.string()));
    Settings::SetInt("kept", 1);
    Settings::SetInt("dropped", 2);
    Settings::Save();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without changing anything, so the store can
    // still read but cannot commit until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture capture;
        Settings::DeleteAll();
        Settings::SetInt("kept", 10);
        Settings::SetString("new", "n");
        Settings::Save();
        EXPECT_TRUE(capture.Contains(LogLevel::Error, path_.string()));
    }
    EXPECT_EQ(Settings::GetInt("kept"), 10);
    EXPECT_FALSE(Settings::HasKey("dropped"));
    // The session already hides the key while its row is still on disk, which shows that the
    // DeleteAll is pending and has not been half applied.
    EXPECT_EQ(CommittedRows(path_, "dropped"), 1);

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    LogCapture capture;
    // Nothing is written between the failed Save and this one, so it must carry the old deletion
    // and both new values by itself.
    Settings::Save();
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    Reopen();
    EXPECT_EQ(Settings::GetInt("kept"), 10);
    EXPECT_EQ(Settings::GetString("new"), "n");
    EXPECT_FALSE(Settings::HasKey("dropped"));
}

TEST_F(SettingsTest, CreatesMissingFolders) {
    // SetUp created only dir_, so Open has to make both "a" and "b".
    const fs::path nested = dir_ / "a" / "b" / "settings.db";
    ASSERT_TRUE(Settings::Open(nested.string()));
    Settings::SetString("k", "v");
    Settings::Close();
    EXPECT_TRUE(fs::exists(nested));
    ASSERT_TRUE(Settings::Open(nested.string()));
    EXPECT_EQ(Settings::GetString("k"), "v");
}

// Builds a real store, then returns its first half. The 400 values of 200 bytes come to 80,000
// bytes, so the cut leaves an intact header but loses later pages.
std::string TruncatedStore(const fs::path& path) {
    EXPECT_TRUE(Settings::Open(path.string()));
    for (int i = 0; i < 400; ++i) {
        Settings::SetString(Numbered("key", i), std::string(200, 'a' + i % 26));
    }
    Settings::Close();
    std::string bytes = ReadFile(path);
    EXPECT_GT(bytes.size(), 8192u);
    return bytes.substr(0, bytes.size() / 2);
}

// A sound SQLite file without a settings table. The store must refuse it for its contents, as
// nothing in it is corrupt.
std::string ForeignDatabase(const fs::path& path) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(
        sqlite3_exec(db, "CREATE TABLE photos (id INTEGER, data BLOB)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    return ReadFile(path);
}

// The fixed seed gives the same bytes on each run. The path is unused and is there so the function
// fits DamageCase::make.
std::string Garbage(const fs::path&) {
    std::string bytes(8192, '\0');
    std::uint32_t state = 12345;
    for (char& b : bytes) {
        // Unsigned arithmetic wraps modulo 2^32. The first step leaves 87628868, whose top eight
        // bits give the byte 5; the top bits are used because the low bits of such a generator
        // repeat after short cycles.
        state = state * 1664525u + 1013904223u;
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}

std::string TextFile(const fs::path&) {
    return "volume=7\nmusic=on\n";
}

// Passes a header sniff, so the damage only shows once SQLite reads a page.
std::string GarbageAfterHeader(const fs::path& path) {
    // The length 16 keeps the terminating nul, which is part of the header; without it the string
    // would end after 15 characters.
    return std::string("SQLite format 3\0", 16) + Garbage(path);
}

// make returns the bytes to plant. It receives the path because some makers first build a real
// database there, which the test then overwrites.
struct DamageCase {
    const char* name;
    std::string (*make)(const fs::path& path);
};

// Both texts must occur in the same warning; finding one in each of two entries does not count.
bool WarnedAbout(const LogCapture& capture, const std::string& a, const std::string& b) {
    for (const LogEntry& e : capture.entries()) {
        if (e.level == LogLevel::Warning && e.message.find(a) != std::string::npos &&
            e.message.find(b) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST_F(SettingsTest, DamagedFileIsSetAsideAndStoreStartsOnDefaults) {
    const DamageCase cases[] = {
        {"garbage bytes", Garbage},
        {"text file", TextFile},
        {"garbage after a database header", GarbageAfterHeader},
        {"truncated store", TruncatedStore},
        {"other program's database", ForeignDatabase},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate file name per case means no earlier copy exists, so each expected set-aside
        // name ends in -1.
        const fs::path path = dir_ / (std::string(c.name) + ".db");
        const std::string original = c.make(path);
        WriteFile(path, original);
        const std::string aside = path.string() + ".damaged-1";
        {
            LogCapture capture;
            EXPECT_TRUE(Settings::Open(path.string()));
            EXPECT_TRUE(WarnedAbout(capture, path.string(), aside));
            EXPECT_EQ(capture.Count(LogLevel::Error), 0);
        }
        // Comparing inside EXPECT_TRUE keeps kilobytes of binary data out of the failure message.
        EXPECT_TRUE(ReadFile(aside) == original) << "set-aside file differs from the original";
        EXPECT_FALSE(Settings::HasKey("key0"));
        // The text file case contains "volume=7", so getting the default 3 shows that nothing was
        // taken over from the damaged file.
        EXPECT_EQ(Settings::GetInt("volume", 3), 3);

        Settings::SetInt("volume", 8);
        Settings::Close();
        LogCapture capture;
        ASSERT_TRUE(Settings::Open(path.string()));
        // The replacement must be a healthy store: a second Open finds nothing to set aside and
        // returns the saved 8.
        EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
        EXPECT_EQ(Settings::GetInt("volume"), 8);
        // The next maker may open the store on its own path, so this one is closed first.
        Settings::Close();
    }
}

TEST_F(SettingsTest, SettingAsideNeverOverwritesAndKeepsSideFiles) {
    const std::string path = path_.string();
    WriteFile(path + ".damaged-1", "older damaged store");
    WriteFile(path, "not a database at all, just some words padded out to be long enough");
    // SQLite looks for a log under the database name plus "-wal". It has to move along under the
    // matching new name, or the fresh store would find a log that is not its own.
    WriteFile(path + "-wal", "stale log");
    LogCapture capture;
    ASSERT_TRUE(Settings::Open(path));
    // The number 1 is taken, so the next free one, 2, is used and the older copy stays as it was.
    EXPECT_TRUE(WarnedAbout(capture, path, path + ".damaged-2"));
    EXPECT_EQ(ReadFile(path + ".damaged-1"), "older damaged store");
    EXPECT_EQ(ReadFile(path + ".damaged-2"),
              "not a database at all, just some words padded out to be long enough");
    EXPECT_EQ(ReadFile(path + ".damaged-2-wal"), "stale log");
    Settings::SetInt("k", 1);
    Settings::Save();
    Reopen();
    EXPECT_EQ(Settings::GetInt("k"), 1);
}

TEST_F(SettingsTest, UnopenablePathFallsBackToMemory) {
    // A regular file where a folder is needed: the path can be neither opened nor created.
    const fs::path blocker = dir_ / "file";
    WriteFile(blocker, "in the way");
    const std::string path = (blocker / "settings.db").string();
    LogCapture capture;
    EXPECT_FALSE(Settings::Open(path));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, path));
    // Open returns false, yet the store is usable: values last for the session and Save is
    // accepted, but nothing goes to the requested path.
    EXPECT_EQ(Settings::Path(), ":memory:");
    Settings::SetInt("session", 5);
    Settings::Save();
    EXPECT_EQ(Settings::GetInt("session"), 5);
    EXPECT_EQ(ReadFile(blocker), "in the way");
}

// Sets or unsets an environment variable for the length of a scope, then restores it. The name
// pointer is kept, not copied, so it must outlive the object; string literals do.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string because the pointer from getenv may become invalid once the
        // variable is changed. An empty old_ means the variable was unset, and the destructor then
        // unsets it again.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingsDefaultPath, FollowsXdgDataHomeThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/tractorbeam/settings.db"},
        {std::nullopt, "/home/player/.local/share/tractorbeam/settings.db"},
        {"", "/home/player/.local/share/tractorbeam/settings.db"},
        {"relative/dir", "/home/player/.local/share/tractorbeam/settings.db"},
    };
    // Pinned so the fallback paths do not depend on the machine running the test.
    ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        // Lives for one iteration, so each case starts from the original variable. The relative
        // path must be ignored in favour of HOME, just as when the variable is unset.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(Settings::DefaultPath(), c.expected) << c.xdg.value_or("(unset)");
    }
}

// The child writes k<i> and Saves, then reports i; the parent kills it mid-burst.
TEST_F(SettingsTest, EverySavedValueSurvivesAKill) {
    // Far more keys than can be written before the kill, so the child should still be busy when
    // the signal arrives.
    constexpr int kKeys = 1000000;
    constexpr int kKillAfter = 40;
    // Differs for each key and is never the default -1, so a lost or swapped value is noticed: key
    // 0 holds 3 and key 1 holds 10.
    auto value = [](int i) { return i * 7 + 3; };
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The store is still closed here, because an SQLite connection must not be carried across a
    // fork. The parent opens it only once the child is gone.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        // _exit skips destructors and the test framework's cleanup, which in the child would
        // otherwise delete the folder shared with the parent.
        if (!Settings::Open(path_.string())) _exit(2);
        for (int i = 0; i < kKeys; ++i) {
            Settings::SetInt(Numbered("k", i), value(i));
            Settings::SetString(Numbered("s", i), std::string(64, 'z'));
            Settings::Save();
            // Sent only after Save returns, so each index the parent reads stands for a save that
            // was reported complete.
            if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
        }
        _exit(0);
    }
    // Without this the parent would hold a write end itself, and the read loop would never see end
    // of file after the child dies.
    close(fds[1]);
    int last = -1;
    int received = 0;
    int index = 0;
    while (read(fds[0], &index, sizeof index) == static_cast<ssize_t>(sizeof index)) {
        EXPECT_EQ(index, last + 1);
        last = index;
        // Reading goes on after the kill, to drain reports already in the pipe; those saves count
        // as well. Hence last can exceed 39, the index of the 40th report.
        if (++received == kKillAfter) kill(child, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended before the kill, status " << status;
    ASSERT_GE(last, kKillAfter - 1);

    LogCapture capture;
    ASSERT_TRUE(Settings::Open(path_.string()));
    // A kill must not leave a file that the store takes for damaged and sets aside.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
    for (int i = 0; i <= last; ++i) {
        ASSERT_EQ(Settings::GetInt(Numbered("k", i), -1), value(i)) << "key k" << i;
        ASSERT_EQ(Settings::GetString(Numbered("s", i)), std::string(64, 'z')) << "key s" << i;
    }
    // The write in flight may or may not have landed; nothing beyond it was ever written.
    EXPECT_FALSE(Settings::HasKey(Numbered("k", last + 2)));
}

}  // namespace
}  // namespace platform
