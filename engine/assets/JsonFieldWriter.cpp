/*
 * Writes reflected fields into a JSON value in memory. A stack of pointers leads from the
 * outermost value to the one being written: BeginField and BeginElement push the place of a member
 * or list element, the Value overloads fill whatever is on top, and the matching End calls pop it.
 * WriteRecord opens the outermost object and lets the given function visit the fields. Each Begin
 * therefore needs its End, or later values land in the wrong place.
 */
#include "engine/assets/JsonFieldWriter.h"

#include <stdexcept>

#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectRef.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Gradient.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Layers.h"

namespace engine {

namespace {

// Indexed by the numeric value of CurveWrap, so the order here must follow that enum.
const char* CURVE_WRAPS[] = {"Clamp", "Loop", "PingPong"};

} // namespace

nlohmann::json JsonFieldWriter::WriteRecord(const std::function<void(Reflector&)>& reflect) {
    nlohmann::json out = nlohmann::json::object();
    JsonFieldWriter writer(out);
    writer.BeginRecord({});
    reflect(writer);
    writer.EndRecord();
    return out;
}

// Writing fails only on objects that cannot be described, such as an unregistered record type.
void JsonFieldWriter::Fail(const std::string& message) {
    throw std::logic_error(message);
}

bool JsonFieldWriter::BeginField(std::string_view name) {
    // Indexing by name creates the member when it is absent, so the pushed pointer has a value to
    // lead to, null until something is written.
    _stack.push_back(&Current()[std::string(name)]);
    return true;
}

void JsonFieldWriter::BeginRecord(std::string_view typeTag) {
    // A new member is still null and becomes an object here; one that is an object already, as in
    // WriteRecord, keeps its members.
    if (!Current().is_object()) {
        Current() = nlohmann::json::object();
    }
    if (!typeTag.empty()) {
        Current()["$type"] = std::string(typeTag);
    }
}

std::size_t JsonFieldWriter::BeginList(std::size_t size) {
    Current() = nlohmann::json::array();
    for (std::size_t i = 0; i < size; ++i) {
        // The array gets its full length first, so that BeginElement takes addresses in an array
        // that no longer grows. A size of 0 leaves [], not null.
        Current().push_back(nullptr);
    }
    return size;
}

void JsonFieldWriter::BeginElement(std::size_t index) {
    _stack.push_back(&Current()[index]);
}

// By name when the value has one, else as the number (which the loader then rejects).
void JsonFieldWriter::EnumValue(std::int64_t& value, std::span<const EnumEntry> names) {
    const EnumEntry* entry = FindEnumEntry(names, value);
    if (entry) {
        Current() = entry->name;
    } else {
        Current() = value;
    }
}

bool JsonFieldWriter::PolymorphicType(std::string& type, bool present) {
    if (!present) {
        // An absent record is written as null, and false reports that there is none to describe.
        Current() = nullptr;
        return false;
    }
    if (type.empty()) {
        Fail("record type is not registered");
    }
    return true;
}

void JsonFieldWriter::Value(Color& v) {
    Current() = {v.r, v.g, v.b, v.a};
}

// The names of the layers in the mask; a layer without a name is written by number.
void JsonFieldWriter::Value(LayerMask& v) {
    Current() = nlohmann::json::array();
    for (int layer = 0; layer < 32; ++layer) {
        // One bit for each layer: a mask of 5 writes layers 0 and 2, and an empty mask writes [].
        if ((v.value >> layer) & 1u) {
            std::string name = Layers::LayerToName(layer);
            if (name.empty()) {
                Current().push_back(layer);
            } else {
                Current().push_back(name);
            }
        }
    }
}

void JsonFieldWriter::Value(AnimationCurve& v) {
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& k : v.keys()) {
        keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    }
    nlohmann::json out = {{"keys", keys}};
    // Clamp is left out of the output, so a missing "preWrap" or "postWrap" stands for it.
    if (v.preWrap() != CurveWrap::Clamp) {
        out["preWrap"] = CURVE_WRAPS[static_cast<int>(v.preWrap())];
    }
    if (v.postWrap() != CurveWrap::Clamp) {
        out["postWrap"] = CURVE_WRAPS[static_cast<int>(v.postWrap())];
    }
    Current() = std::move(out);
}

void JsonFieldWriter::Value(Gradient& v) {
    nlohmann::json colors = nlohmann::json::array();
    for (const GradientColorKey& k : v.colorKeys()) {
        // Each key becomes [time, [r, g, b]]; alpha has its own list of [time, alpha] pairs.
        colors.push_back({k.time, {k.color.r, k.color.g, k.color.b}});
    }
    nlohmann::json alphas = nlohmann::json::array();
    for (const GradientAlphaKey& k : v.alphaKeys()) {
        alphas.push_back({k.time, k.alpha});
    }
    Current() = {{"colorKeys", colors},
                 {"alphaKeys", alphas},
                 {"mode", v.mode() == GradientMode::Fixed ? "Fixed" : "Blend"}};
}

void JsonFieldWriter::Value(ObjectRefBase& v) {
    // The path is written, not the bound object: a reference redirected with Set still writes the
    // path it had.
    if (v.path().empty()) {
        Current() = nullptr;
    } else {
        Current() = v.path();
    }
}

void JsonFieldWriter::Value(AssetRefBase& v) {
    if (v.path().empty()) {
        Current() = nullptr;
    } else {
        Current() = v.path();
    }
}

} // namespace engine
