#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// When an entry is stored compressed.
enum class Lz4Mode { Auto, Always, Never };

// Packs every NAME.conf.js of a folder into one bundle, in the order of the file names so that the
// same sources always give the same bytes. Each source becomes the entry with string id "@NAME"
// and numeric id Configs::ID("@NAME"); a source that leaves out id or strid gets these, one that
// gives them must give these. Throws SourceError naming the file and field of the first fault.
std::vector<std::uint8_t> PackFolder(const std::filesystem::path& folder, Lz4Mode mode);

} // namespace tools
