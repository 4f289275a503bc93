// The stored settings against a hostile file system and a second game sharing the store.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/settings/Settings.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Settings is used through static calls and so keeps its state between tests. Each test gets its
// own directory and opens the store itself, which lets a test prepare the path first.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        std::string pattern = (fs::temp_directory_path() / "tb-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "settings.db").string();
    }
    void TearDown() override {
        // The store is closed before its directory is deleted, and so that the next test does not
        // start with this one still open.
        Settings::Close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Runs SQL through a second connection: another game, or another program.
    void Other(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        // Waits up to two seconds for a lock held by the game's own connection instead of failing
        // at once with a busy error.
        sqlite3_busy_timeout(db, 2000);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(StoreTest, AFifoInPlaceOfTheStoreIsRefusedAtOnce) {
    ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
    LogCapture capture;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Settings::Open(path_));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "is a FIFO"));
    // After a refusal the settings fall back to a store in memory: they stay usable, but Saving
    // tells the game that nothing is kept.
    EXPECT_EQ(Settings::Path(), ":memory:");
    EXPECT_FALSE(Settings::Saving());
}

// Two games share the store: one saved 17800 meanwhile, this one ends on 9650.
TEST_F(StoreTest, ABestScoreNeverGoesDownWhenAnotherGameSavedAHigherOne) {
    ASSERT_TRUE(Settings::Open(path_));
    Settings::RaiseInt("sumHS", 5000);
    ASSERT_TRUE(Settings::Save());
    Other("UPDATE settings SET value = 17800 WHERE key = 'sumHS'");
    // 9650 beats the 5000 this process saved but not the 17800 now in the file, so Save has to
    // compare with the stored row and not with its own last value. The read below, without
    // reopening, shows that the running game takes over the higher score.
    Settings::RaiseInt("sumHS", 9650);
    ASSERT_TRUE(Settings::Save());
    EXPECT_EQ(Settings::GetInt("sumHS"), 17800);
    Settings::RaiseInt("sumHS", 20000);
    // No Save here: the raise to 20000 must be written by Close.
    Settings::Close();
    ASSERT_TRUE(Settings::Open(path_));
    EXPECT_EQ(Settings::GetInt("sumHS"), 20000);
}

TEST_F(StoreTest, AValueOfAnotherTypeIsSetAsideBeforeItIsReplaced) {
    ASSERT_TRUE(Settings::Open(path_));
    Settings::SetString("sumHS", "17800");
    Settings::Save();
    // Reopening makes the text value come from the file, as it would if an earlier run had left it
    // there.
    Settings::Close();
    ASSERT_TRUE(Settings::Open(path_));
    LogCapture capture;
    // The stored "17800" is text, so it is not compared as a score: 300 takes the key although it
    // is lower, and the text moves to a key of its own.
    Settings::RaiseInt("sumHS", 300);
    ASSERT_TRUE(Settings::Save());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "kept it as 'sumHS.aside-1'"));
    Settings::Close();
    ASSERT_TRUE(Settings::Open(path_));
    EXPECT_EQ(Settings::GetInt("sumHS"), 300);
    EXPECT_EQ(Settings::GetString("sumHS.aside-1"), "17800");
}

// A full disk or a held lock fails every save; the log says so once, not every few seconds.
TEST_F(StoreTest, FailingSavesAreLoggedOnceAndReportedUntilOneSucceeds) {
    ASSERT_TRUE(Settings::Open(path_));
    Settings::SetInt("kept", 1);
    // A first good save creates the file and its table, so the failures below come from the lock
    // alone.
    ASSERT_TRUE(Settings::Save());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first
    // statement and the saves would go through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture capture;
        for (int i = 0; i < 5; ++i) {
            // A new value each time gives every Save something to write, so all five really run
            // into the lock.
            Settings::SetInt("kept", 10 + i);
            EXPECT_FALSE(Settings::Save());
        }
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
        EXPECT_FALSE(Settings::Saving());
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Nothing is set between the failures and this call, so it succeeds in full only if the last
    // value, 10 + 4 = 14, was still waiting to be written.
    EXPECT_TRUE(Settings::Save());
    EXPECT_TRUE(Settings::Saving());
    Settings::Close();
    ASSERT_TRUE(Settings::Open(path_));
    EXPECT_EQ(Settings::GetInt("kept"), 14);
}

// Found by the kill test: games starting together on a new store both made its table, and
// the loser ran on an in-memory store.
TEST_F(StoreTest, GamesOpeningANewStoreTogetherAllKeepTheirValues) {
    constexpr int kGames = 6;
    std::vector<pid_t> children;
    for (int i = 0; i < kGames; ++i) {
        // The parent has no store open at this point. That order matters, because an SQLite
        // connection must not be carried across a fork.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            LogCapture capture;
            const bool opened = Settings::Open(path_);
            Settings::SetInt("game" + std::to_string(i), i);
            const bool saved = Settings::Save();
            Settings::Close();
            // A failed expectation in a child would not reach the parent, so the outcome travels
            // in the exit code. _exit also skips the rest of the test and TearDown, which would
            // delete the directory under the other games.
            _exit(opened && saved && capture.Count(LogLevel::Error) == 0 &&
                          capture.Count(LogLevel::Warning) == 0
                      ? 0
                      : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // WIFEXITED is checked first because a child killed by a signal has no meaningful exit
        // code.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    ASSERT_TRUE(Settings::Open(path_));
    // The fallback is -1 because game 0 stores 0, and a default of 0 would hide its loss.
    for (int i = 0; i < kGames; ++i) EXPECT_EQ(Settings::GetInt("game" + std::to_string(i), -1), i);
}

}  // namespace
}  // namespace platform
