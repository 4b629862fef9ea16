// rushline-bundle: packs the designers' record sources into the game's configuration bundle,
// prints what a bundle holds, and tells the ids of a string id.
//
//   rushline-bundle pack SRC_DIR OUT [--lz4 auto|always|never]
//   rushline-bundle dump BUNDLE
//   rushline-bundle id STRID

#include "game/config/bundle/Configs.h"
#include "game/config/records/ConfBase.h"
#include "tools/bundle/BundlePacker.h"
#include "tools/bundle/RecordJson.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* USAGE = "usage: rushline-bundle pack SRC_DIR OUT [--lz4 auto|always|never]\n"
                              "       rushline-bundle dump BUNDLE\n"
                              "       rushline-bundle id STRID\n";

int Usage() {
    std::cerr << USAGE;
    return 2;
}

// Writes the bundle beside OUT first and renames it, so that a failed write never leaves half a
// bundle where the game looks for it.
void WriteFile(const std::filesystem::path& out, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path temp = out;
    temp += ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!file) {
            throw std::runtime_error(out.string() + ": cannot be written");
        }
    }
    std::filesystem::rename(temp, out);
}

int Pack(const std::vector<std::string>& args) {
    if (args.size() != 2 && args.size() != 4) {
        return Usage();
    }
    tools::Lz4Mode mode = tools::Lz4Mode::Auto;
    if (args.size() == 4) {
        if (args[2] != "--lz4") {
            return Usage();
        }
        if (args[3] == "auto") {
            mode = tools::Lz4Mode::Auto;
        } else if (args[3] == "always") {
            mode = tools::Lz4Mode::Always;
        } else if (args[3] == "never") {
            mode = tools::Lz4Mode::Never;
        } else {
            return Usage();
        }
    }
    try {
        WriteFile(args[1], tools::PackFolder(args[0], mode));
    } catch (const std::exception& e) {
        std::cerr << "rushline-bundle: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// Loads the bundle as the game does (strict) and prints every entry's record in header order.
// Nothing goes to standard output unless the whole bundle reads.
int Dump(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        return Usage();
    }
    std::string out = "[";
    try {
        game::Configs configs;
        configs.LoadFile(args[0]);
        for (std::int32_t i = 0; i < configs.Count(); ++i) {
            std::shared_ptr<game::ConfBase> record = configs.At(i);
            const game::ConfEntry& entry = configs.Item(i);
            out += i == 0 ? "\n" : ",\n";
            out += "  {\n";
            out += "    \"id\": " + std::to_string(entry.id) + ",\n";
            out += "    \"strid\": " +
                   nlohmann::json(record->strid)
                       .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                   ",\n";
            out += "    \"class\": \"" + std::string(entry.class_type()->name) + "\",\n";
            out += "    \"format\": " + std::to_string(entry.format) + ",\n";
            out += "    \"record\": " + tools::RecordToJson(*record, 4) + "\n";
            out += "  }";
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    out += out.size() > 1 ? "\n]\n" : "]\n";
    std::cout << out;
    return 0;
}

int Id(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        return Usage();
    }
    try {
        std::cout << "id: " << game::Configs::ID(args[0])
                  << "\ncrc32: " << game::Configs::StrIdHash(args[0]) << "\n";
    } catch (const std::exception& e) {
        std::cerr << "rushline-bundle: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "pack") {
        return Pack(args);
    }
    if (command == "dump") {
        return Dump(args);
    }
    if (command == "id") {
        return Id(args);
    }
    return Usage();
}
