// Arbitrary text as a template, through the real template reader and builder with every
// component type of the game registered: written over a scratch copy of the build's assets as
// "Fuzz/Input.json" (so that it may nest the game's own templates and name its assets) and
// checked as --check-content does: parsed, nested templates loaded, built without waking. A
// fault must be an AssetError naming a file; a template that builds must build again, without
// waking, into a tree whose every component's designer fields write out as JSON.

#include "apps/rushline/GameModules.h"
#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsLayers.h"
#include "fuzz/engine/assets/ScratchAssets.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Writes every component's fields of the tree; the text must come out whatever the values.
void DumpTree(engine::GameObject& object) {
    for (const auto& component : object.components()) {
        engine::Assets::DumpFields(*component)
            .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
        DumpTree(object.transform().GetChild(i)->gameObject());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStdout(false);
    fuzzing::ScratchAssets::Open();
    game::RegisterModules();
    engine::PhysicsLayers::LoadFromContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::ScratchAssets& scratch = fuzzing::ScratchAssets::Open();
    scratch.Write("Fuzz/Input.json", std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        engine::Assets::CheckTemplate("Fuzz/Input");
        engine::World world;
        engine::GameObject* root = engine::Assets::LoadTemplate("Fuzz/Input")
                                       ->Instantiate(world, nullptr, nullptr, nullptr, false);
        DumpTree(*root);
    } catch (const engine::AssetError& fault) {
        if (fault.file().empty()) {
            std::abort(); // every content fault names its file
        }
    }
    scratch.Restore();
    engine::Log::ClearHistory();
    return 0;
}
