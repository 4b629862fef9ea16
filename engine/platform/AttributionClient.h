#pragma once

#include "engine/platform/AppendFile.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The attribution service as the game sees it: an instance per API key, connected at start and
// on every resume, and custom events. This local client records what it is asked in
// attribution.jsonl in the data folder (time, kind, fields). The API key is a secret: it is
// never written to a file or a log line; the instance keeps only a short fingerprint of it so
// that two keys can be told apart in the record.
class AttributionClient {
public:
    static constexpr const char* FILE_NAME = "attribution.jsonl";
    static constexpr std::size_t KEY_LENGTH = 32; // upper-case letters and digits

    // The instance for this key, made on first request; nullptr (and an error line that does
    // not show the key) when the key is not 32 upper-case letters and digits.
    static AttributionClient* GetInstance(std::string_view apiKey);
    static bool IsValidKey(std::string_view apiKey);
    // Where instances record their calls (the data folder); none: calls are kept in memory only.
    static void SetRecordFolder(const std::filesystem::path& folder);
    static void ResetInstances(); // forgets every instance (tests)

    void Connect();
    void TrackCustomEvent(std::string_view name,
                          const std::map<std::string, std::string>& parameters = {});

    bool isConnected() const { return _connects > 0; }
    int connectCount() const { return _connects; }
    int eventCount() const { return _events; }
    const std::string& keyFingerprint() const { return _fingerprint; }

    explicit AttributionClient(std::string fingerprint);

private:
    void Record(std::string_view kind, const std::map<std::string, std::string>& fields);

    std::string _fingerprint; // not the key: a hash of it
    int _connects = 0;
    int _events = 0;
};

} // namespace engine
