/*
 * Turns a folder of JSON sources into the bytes of one bundle. PackFolder lists and sorts the
 * sources, derives each record's ids from its file name, has RecordFromJson build the record, and
 * passes the encoded bytes to a BundleBuilder, which puts the bundle together at the end. A fault
 * it finds is thrown as a SourceError naming the file or folder, so nothing is returned unless
 * every source passed.
 */
#include "tools/bundle/BundlePacker.h"

#include "game/config/bundle/BundleBuilder.h"
#include "game/config/bundle/Configs.h"
#include "game/config/records/ConfBase.h"
#include "tools/bundle/RecordJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace tools {

namespace {

constexpr std::string_view SOURCE_SUFFIX = ".conf.js";

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw SourceError(file.filename().string() + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::vector<std::uint8_t> PackFolder(const std::filesystem::path& folder, Lz4Mode mode) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        throw SourceError(folder.string() + ": no such folder");
    }
    std::vector<std::filesystem::path> sources;
    for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = item.path().filename().string();
        // Asking for more than the suffix's length leaves out a file called just ".conf.js", whose
        // string id would be a bare "@".
        if (item.is_regular_file() && name.size() > SOURCE_SUFFIX.size() &&
            name.ends_with(SOURCE_SUFFIX)) {
            sources.push_back(item.path());
        }
    }
    // If the folder cannot be opened, the loop above runs zero times, and only ec tells that apart
    // from an empty folder.
    if (ec) {
        throw SourceError(folder.string() + ": cannot be listed: " + ec.message());
    }
    // Directory listings come in no fixed order. Without sorting, the same sources could give
    // different bytes from one run or machine to the next.
    std::sort(sources.begin(), sources.end());

    game::BundleBuilder builder;
    std::map<std::uint32_t, std::string> filesById; // to name both files of a clash
    std::map<std::uint32_t, std::string> filesByStrid;
    for (const std::filesystem::path& source : sources) {
        const std::string file = source.filename().string();
        // "loot.conf.js" has 12 characters, 8 of them the suffix, so the string id becomes
        // "@loot".
        const std::string strid = "@" + file.substr(0, file.size() - SOURCE_SUFFIX.size());
        if (strid.size() > game::Configs::MAX_STRID_LENGTH) {
            throw SourceError(file + ": the string id " + strid + " is longer than " +
                              std::to_string(game::Configs::MAX_STRID_LENGTH) + " characters");
        }
        const std::uint32_t id = game::Configs::ID(strid);
        const std::uint32_t stridHash = game::Configs::StrIdHash(strid);
        // Both numbers are hashes, so two different names can share one. The maps are filled only
        // after both checks, so each holds the earlier file to name in the message.
        if (const auto clash = filesById.find(id); clash != filesById.end()) {
            throw SourceError(file + ": its numeric id " + std::to_string(id) + " is the one of " +
                              clash->second + "; rename one of them");
        }
        if (const auto clash = filesByStrid.find(stridHash); clash != filesByStrid.end()) {
            throw SourceError(file + ": its string id hashes like the one of " + clash->second +
                              "; rename one of them");
        }
        filesById.emplace(id, file);
        filesByStrid.emplace(stridHash, file);

        nlohmann::json json;
        try {
            // A SourceError from ReadText is not a parse_error, so it passes this catch and keeps
            // its own text.
            json = nlohmann::json::parse(ReadText(source));
        } catch (const nlohmann::json::parse_error& e) {
            throw SourceError(file + ": not valid JSON: " + e.what());
        }
        std::unique_ptr<game::SchemaRecord> record = RecordFromJson(json, file);
        // Only records derived from ConfBase have the id and strid that an entry of its own needs;
        // for the rest the cast gives null. The unique_ptr still owns the record.
        auto* base = dynamic_cast<game::ConfBase*>(record.get());
        if (base == nullptr) {
            throw SourceError(file + ": $class: " + std::string(record->recordType().name) +
                              " cannot be stored on its own; it is only a part of other records");
        }
        // An id is compared only if the source states one, since a field left out holds a default
        // that would not match.
        if (json.contains("id") && base->id != id) {
            throw SourceError(file + ": id: must be " + std::to_string(id) +
                              ", the id of the file's name, or left out");
        }
        if (json.contains("strid") && base->strid != strid) {
            throw SourceError(file + ": strid: must be \"" + strid +
                              "\", the file's name, or left out");
        }
        // Must come before EncodeRecord, or the encoded bytes would lack the ids derived from the
        // file name.
        base->id = id;
        base->strid = strid;

        const std::vector<std::uint8_t> bytes = game::BundleBuilder::EncodeRecord(*record);
        game::ConfFormat format =
            mode == Lz4Mode::Always ? game::ConfFormat::FMT_LZ4 : game::ConfFormat::FMT_BIN;
        // The compressed copy serves only to compare sizes and is then dropped; AddRecord gets the
        // plain bytes along with the chosen format. On equal sizes the record stays uncompressed.
        if (mode == Lz4Mode::Auto &&
            game::BundleBuilder::CompressLz4(bytes).size() < bytes.size()) {
            format = game::ConfFormat::FMT_LZ4;
        }
        builder.AddRecord(id, strid, record->recordType().classId, bytes, format);
    }
    return builder.Build();
}

} // namespace tools
