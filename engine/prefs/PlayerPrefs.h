#pragma once

#include "engine/prefs/PrefsStore.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The game's one preference store, reached from anywhere by key. The executable opens it on the
// data folder at start and closes it at the end; tests open their own (or an in-memory one).
//
// While no store is open, reads give their default and writes are refused with an error line,
// so that a value the game believes stored is never silently dropped.
class PlayerPrefs {
public:
    static void Open(const std::filesystem::path& dataFolder); // prefs.db there; throws PrefsError
    static void Use(std::unique_ptr<PrefsStore> store);        // replaces the open store
    static void Close();
    static bool IsOpen();
    static PrefsStore* Store(); // the open store, or nullptr

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    static bool Save();
};

} // namespace engine
