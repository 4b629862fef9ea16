/*
 * Forwards static calls to one process-wide PrefsStore, which Open or Use puts in place and Close
 * destroys. Reads and HasKey quietly do without a store, while writes, deletes and Save pass
 * through ForWriting, which logs the loss and makes them return false. Nothing here takes a lock
 * around the shared pointer.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

// The documented single instance: the store of the running game.
std::unique_ptr<PrefsStore>& Current() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}

// The open store, or nullptr after an error line saying that what was asked is lost.
PrefsStore* ForWriting(std::string_view what) {
    PrefsStore* store = Current().get();
    if (!store) {
        Log::Error("preferences: no store is open; cannot " + std::string(what));
    }
    return store;
}

std::string Quoted(std::string_view key) {
    std::string quoted;
    quoted.reserve(key.size() + 2);
    quoted.append(1, '"').append(key).append(1, '"');
    return quoted;
}

} // namespace

// Opens prefs.db in dataFolder as the game's store, closing the one open before.
void PlayerPrefs::Open(const std::filesystem::path& dataFolder) {
    // The old store is destroyed first, so its connection is closed before the same file may be
    // opened again. If the constructor throws, no store is left open.
    Current().reset();
    Current() = std::make_unique<PrefsStore>(dataFolder / PrefsStore::FILE_NAME);
}

void PlayerPrefs::Use(std::unique_ptr<PrefsStore> store) {
    // A null pointer leaves no store open, as Close does.
    Current() = std::move(store);
}
void PlayerPrefs::Close() {
    Current().reset();
}
bool PlayerPrefs::IsOpen() {
    return Current() != nullptr;
}
PrefsStore* PlayerPrefs::Store() {
    return Current().get();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    // The default also comes back from an open store when the key is missing or holds another
    // type.
    return Current() ? Current()->GetInt(key, defaultValue) : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Current() ? Current()->GetFloat(key, defaultValue) : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Current() ? Current()->GetString(key, defaultValue) : std::string(defaultValue);
}

bool PlayerPrefs::SetInt(std::string_view key, int value) {
    PrefsStore* store = ForWriting("store " + Quoted(key));
    // Without a store the && stops before the call, and the result is false.
    return store && store->SetInt(key, value);
}

bool PlayerPrefs::SetFloat(std::string_view key, float value) {
    PrefsStore* store = ForWriting("store " + Quoted(key));
    return store && store->SetFloat(key, value);
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    PrefsStore* store = ForWriting("store " + Quoted(key));
    return store && store->SetString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Current() && Current()->HasKey(key);
}

bool PlayerPrefs::DeleteKey(std::string_view key) {
    PrefsStore* store = ForWriting("delete " + Quoted(key));
    // True also when the key was not there; false means no store or a failed delete.
    return store && store->DeleteKey(key);
}

bool PlayerPrefs::DeleteAll() {
    PrefsStore* store = ForWriting("delete every key");
    return store && store->DeleteAll();
}

bool PlayerPrefs::Save() {
    PrefsStore* store = ForWriting("save");
    // PrefsStore::Save has nothing to flush and returns true, so false here means that no store is
    // open.
    return store && store->Save();
}

} // namespace engine
