#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The persistent key-value store: 32-bit integers, 32-bit floats and strings.
// Writes are kept in memory and become durable together at Save(), in one short transaction
// (so two games sharing a store never hold its lock between saves); an absent key, or a key
// stored with another type, reads as the caller's default. A stored value of another type is
// kept under "<key>.aside-<N>" when it is replaced. One store is open per process.
class Settings {
public:
    // Opens (or creates) the store at `path`. A file that is damaged or not a store is renamed
    // aside (never deleted), a warning is logged, and a fresh store starts on defaults.
    // Returns false only when no store could be opened at all; the game then runs on an
    // in-memory store whose values are lost at exit.
    static bool Open(const std::string& path);
    // Saves and closes the open store; later reads see defaults until the next Open.
    static void Close();
    // The open store's file; ":memory:" while running on the in-memory fallback, empty when
    // closed.
    static const std::string& Path();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Sets an integer that never goes down: the stored value stays when it is higher, even one
    // written meanwhile by another game sharing the store (read it back with GetInt).
    static void RaiseInt(std::string_view key, int value);
    // Makes every value set so far durable now (one commit); false when that failed (the
    // changes stay pending and are retried at the next save).
    static bool Save();
    // False while values set now would not reach the disk: no store, the in-memory fallback,
    // or saves failing (a full disk, a file another program holds locked).
    static bool Saving();

    // The default location: $XDG_DATA_HOME/tractorbeam/settings.db, else
    // ~/.local/share/tractorbeam/settings.db.
    static std::string DefaultPath();
};

}  // namespace platform
