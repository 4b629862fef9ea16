#pragma once

// A copy of the build's assets in memory-backed scratch space, for fuzz targets that go through
// the real loaders: each input is written over one file of the copy, read by the loader, and the
// file is put back as it was before the next input.

#include "engine/assets/Assets.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace fuzzing {

class ScratchAssets {
public:
    // Copies <folder of the executable>/../assets (the build's, with the bundle and the sounds
    // made from content) and makes the copy the asset root. Removed when the process exits.
    static ScratchAssets& Open() {
        static ScratchAssets* scratch = new ScratchAssets(); // never destroyed: see the constructor
        return *scratch;
    }

    const std::filesystem::path& root() const { return _root; }

    // Writes bytes at an asset path of the copy ("Fuzz/Input.json"), remembering what was there,
    // and empties the asset caches so that the loader reads the new file.
    void Write(const std::string& file, std::string_view bytes) {
        const std::filesystem::path path = _root / file;
        if (!_originals.contains(file)) {
            _originals[file] = Read(path);
        }
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), std::streamsize(bytes.size()));
        engine::Assets::ClearCache();
    }

    // Puts back every file written since the last call.
    void Restore() {
        for (const auto& [file, original] : _originals) {
            const std::filesystem::path path = _root / file;
            if (original) {
                std::ofstream(path, std::ios::binary | std::ios::trunc) << *original;
            } else {
                std::error_code ec;
                std::filesystem::remove(path, ec);
            }
        }
        _originals.clear();
        engine::Assets::ClearCache();
    }

private:
    ScratchAssets() {
        const std::filesystem::path source = engine::Assets::DefaultRoot();
        const std::filesystem::path shm = "/dev/shm";
        _root =
            (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
            ("rushline-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_root);
        std::filesystem::copy(source, _root, std::filesystem::copy_options::recursive);
        engine::Assets::SetRoot(_root);
        // The instance outlives every exit handler, so the copy can be removed at exit.
        std::atexit([] { std::filesystem::remove_all(Open()._root); });
    }

    static std::optional<std::string> Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path _root;
    std::map<std::string, std::optional<std::string>> _originals; // nullopt: there was no file
};

} // namespace fuzzing
