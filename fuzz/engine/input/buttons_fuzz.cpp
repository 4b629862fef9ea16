// Arbitrary text as the buttons file. A file is either refused with an AssetError naming it,
// keeping the bindings as they were, or every button it names is bound; reading a button never
// fails.

#include "engine/assets/AssetError.h"
#include "engine/input/Input.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Input::Reset();
    try {
        engine::Input::LoadButtonsFromJson(text, "Input/Buttons.json");
    } catch (const engine::AssetError& fault) {
        if (fault.file() != "Input/Buttons.json" || !engine::Input::HasButton("Jump")) {
            std::abort(); // named, and the built-in binding kept
        }
        return 0;
    }
    // Every member of an accepted file is a button now.
    const nlohmann::json json = nlohmann::json::parse(text);
    for (const auto& [name, keys] : json.items()) {
        if (name != "$comment" && !engine::Input::HasButton(name)) {
            std::abort();
        }
        engine::Input::GetButton(name);
        engine::Input::GetButtonDown(name);
    }
    return 0;
}
