#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A content fault found while loading, checking or instantiating an asset. The text names the
// file, the object path inside a template and the field, e.g.
// "Levels/Level12.json: Level/Enemies/Enemy3: BoxCollider.size: expected 3 numbers".
// The caller (the executable, the game, the content check) reports it.
class AssetError : public std::runtime_error {
public:
    AssetError(std::string file, std::string objectPath, std::string field, std::string reason);

    const std::string& file() const { return _file; }             // "Levels/Level12.json"
    const std::string& objectPath() const { return _objectPath; } // "" outside templates
    const std::string& field() const { return _field; }           // "BoxCollider.size" or ""
    const std::string& reason() const { return _reason; }         // "expected 3 numbers"

private:
    std::string _file;
    std::string _objectPath;
    std::string _field;
    std::string _reason;
};

} // namespace engine
