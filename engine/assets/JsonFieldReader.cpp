/*
 * Walks a JSON tree in step with a record's Reflect and hands the fields their values, or throws
 * an AssetError that names the field. The path is kept in _stack: its last frame is the value
 * being read, and the labels of all frames joined give the field text. BeginField and BeginElement
 * push a frame and EndField and EndElement pop it, so the calls must pair up; records and lists
 * open on the frame already there. The Value overloads read that last frame, and those for curves
 * and gradients push frames of their own to reuse the simpler readers.
 */
#include "engine/assets/JsonFieldReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/ColorPalette.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/ObjectRef.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Gradient.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Layers.h"
#include "engine/core/Mathf.h"

namespace engine {

namespace {

// Members every record may carry besides its fields: the type tag and a designer's note.
bool IsMetaMember(const std::string& key) {
    return key == "$type" || key == "$comment";
}

// The steps of a field path: ".name" for a member, "[3]" for an element.
std::string MemberStep(std::string_view name) {
    return std::string(".").append(name);
}
std::string ElementStep(std::size_t index) {
    return std::string("[").append(std::to_string(index)).append("]");
}

// One hexadecimal digit, or -1.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA" into a colour; false for anything else.
bool ParseHexColor(const std::string& text, Color& color) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return false;
    }
    float channels[4] = {0, 0, 0, 1};
    // Runs three times for 7 characters, leaving alpha at 1, and four times for 9. "#FF8000" gives
    // 255/255 = 1, then 8 * 16 + 0 = 128, so 128/255 = 0.502, then 0.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int high = HexDigit(text[1 + i * 2]);
        int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    // Written only after all digits have passed, so a false result leaves the caller's colour as
    // it was.
    color = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

std::string NamesList(std::span<const EnumEntry> names) {
    std::string list;
    for (const EnumEntry& entry : names) {
        list += list.empty() ? "" : ", ";
        list += entry.name;
    }
    return list;
}

} // namespace

// Starts at the top of the source; errors name `where`.
JsonFieldReader::JsonFieldReader(const nlohmann::json& source, FieldSource where,
                                 ObjectResolver resolveObject)
    : _where(std::move(where)), _resolveObject(std::move(resolveObject)) {
    // The bottom frame has an empty label and points at the source without copying it, so the
    // source must outlive the reader.
    _stack.push_back({&source, "", {}});
}

// The top-level record: its fields, then a check that no member was left unknown.
void JsonFieldReader::ReadRecord(const std::function<void(Reflector&)>& reflect) {
    BeginRecord({});
    reflect(*this);
    EndRecord();
}

// "BoxCollider.size", "LevelSettings.SetOfLevelPacks[0].Levels[2].ID", or "" at the top of a
// record without a name.
std::string JsonFieldReader::FieldText(const std::string& extra) const {
    std::string text = _where.record;
    for (const Frame& frame : _stack) {
        text += frame.label;
    }
    text += extra;
    // With no record name the text would start with the dot of its first member: ".colors[3].name"
    // becomes "colors[3].name".
    if (_where.record.empty() && !text.empty() && text[0] == '.') {
        text.erase(0, 1);
    }
    return text;
}

void JsonFieldReader::FailAt(const std::string& fieldText, const std::string& message) const {
    // Since this throws, code after a Fail may rely on the checked condition. The frames pushed so
    // far stay on _stack.
    throw AssetError(_where.file, _where.objectPath, fieldText, message);
}

void JsonFieldReader::Fail(const std::string& message) {
    FailAt(FieldText(), message);
}

bool JsonFieldReader::BeginField(std::string_view name) {
    Frame& record = _stack.back();
    // Noted before the lookup, so that EndRecord knows the name as one the record declares.
    record.seen.emplace(name);
    auto member = record.value->find(name);
    if (member == record.value->end()) {
        // Nothing was pushed, so a false result must not be followed by EndField.
        return false;
    }
    // Push may reallocate _stack, after which the reference record is no longer valid; member
    // points into the JSON and is not affected.
    Push(&*member, MemberStep(name));
    return true;
}

// Records and lists of records may nest as deep as the JSON goes (a polymorphic record holding
// its own kind): the reader, which recurses with them, stops at the parser's limit.
void JsonFieldReader::Push(const nlohmann::json* value, std::string label) {
    if (_stack.size() >= static_cast<std::size_t>(JsonText::MAX_DEPTH)) {
        Fail("values nested deeper than " + std::to_string(JsonText::MAX_DEPTH) + " levels");
    }
    _stack.push_back({value, std::move(label), {}});
}

void JsonFieldReader::EndField() {
    _stack.pop_back();
}

void JsonFieldReader::BeginRecord(std::string_view) {
    if (!Current().is_object()) {
        Fail("expected an object");
    }
    // A record shares the frame of the field or element that holds it, so only the set of claimed
    // names is reset here and EndRecord has nothing to pop.
    _stack.back().seen.clear();
}

// Members that no field claimed are faults: a misspelt field would otherwise be ignored.
void JsonFieldReader::EndRecord() {
    const Frame& record = _stack.back();
    for (const auto& [key, value] : record.value->items()) {
        if (!IsMetaMember(key) && !record.seen.contains(key)) {
            // The unknown member has no frame of its own, so its step is added to the text by
            // hand.
            FailAt(FieldText(MemberStep(key)), "unknown field");
        }
    }
}

std::size_t JsonFieldReader::BeginList(std::size_t) {
    if (!Current().is_array()) {
        Fail("expected a list");
    }
    // The count comes from the JSON; the size passed in is ignored. No frame is pushed, which is
    // why EndList is empty.
    return Current().size();
}

void JsonFieldReader::BeginElement(std::size_t index) {
    // Refers to the JSON value and not to its frame, so it stays valid when Push grows _stack.
    const nlohmann::json& list = Current();
    Push(&list[index], ElementStep(index));
}

void JsonFieldReader::EndElement() {
    _stack.pop_back();
}

void JsonFieldReader::EndList() {}

// Accepts an entry's name or its integer value, and in both cases only what the table lists. A
// number written with a fraction part, even 1.0, is stored as a float and ends in the last branch.
void JsonFieldReader::EnumValue(std::int64_t& value, std::span<const EnumEntry> names) {
    const nlohmann::json& v = Current();
    const EnumEntry* entry = nullptr;
    if (v.is_string()) {
        entry = FindEnumEntry(names, v.get<std::string>());
        if (!entry) {
            Fail("unknown value \"" + v.get<std::string>() + "\" (expected one of " +
                 NamesList(names) + ")");
        }
    } else if (v.is_number_integer()) {
        entry = FindEnumEntry(names, v.get<std::int64_t>());
        if (!entry) {
            Fail("no value " + v.dump() + " (expected one of " + NamesList(names) + ")");
        }
    } else {
        Fail("expected one of " + NamesList(names));
    }
    // Each branch that found no entry has thrown by now, so entry is not null.
    value = entry->value;
}

bool JsonFieldReader::PolymorphicType(std::string& type, bool) {
    const nlohmann::json& v = Current();
    if (v.is_null()) {
        // A JSON null stands for no object at all; type is left untouched.
        return false;
    }
    if (!v.is_object()) {
        Fail("expected an object with \"$type\"");
    }
    auto tag = v.find("$type");
    if (tag == v.end()) {
        // On entry, type holds the type the record already has, or is empty when it has none; only
        // in the second case is the tag required.
        if (type.empty()) {
            Fail("missing \"$type\"");
        }
        return true; // an override of a record that has a type already keeps it
    }
    if (!tag->is_string()) {
        Fail("\"$type\" must be a type name");
    }
    type = tag->get<std::string>();
    return true;
}

double JsonFieldReader::Number(const char* expected) {
    if (!Current().is_number()) {
        Fail(expected);
    }
    return Current().get<double>();
}

// A number as a float. Values up to half a float step above the largest float round to it (as
// the bundle tool reads floats); beyond that the value has no float, and a field that became
// infinite would break whatever reads it.
float JsonFieldReader::Float(const nlohmann::json& number) {
    static const double LIMIT = double(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
    const double d = number.get<double>();
    if (!std::isfinite(d) || std::fabs(d) >= LIMIT) {
        Fail(number.dump() + " is out of range of a 32-bit float");
    }
    const double largest = double(std::numeric_limits<float>::max());
    // The clamp keeps the conversion within the range of float. 3.4028235e38 lies just above the
    // largest float (about 3.40282347e38) and becomes that float, while 3.5e38 has failed above.
    return static_cast<float>(std::clamp(d, -largest, largest));
}

// A list of numbers of an allowed length.
std::vector<float> JsonFieldReader::Numbers(std::size_t minCount, std::size_t maxCount,
                                            const char* expected) {
    // The elements are read without frames of their own, so an error names the whole list and not
    // the index within it.
    const nlohmann::json& v = Current();
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        Fail(expected);
    }
    std::vector<float> numbers;
    for (const nlohmann::json& element : v) {
        if (!element.is_number()) {
            Fail(expected);
        }
        numbers.push_back(Float(element));
    }
    return numbers;
}

void JsonFieldReader::Value(bool& v) {
    if (!Current().is_boolean()) {
        Fail("expected true or false");
    }
    v = Current().get<bool>();
}

void JsonFieldReader::Value(std::int64_t& v) {
    const nlohmann::json& j = Current();
    // Tested first because is_number_integer is also true for unsigned values. Reading one above
    // the int64 maximum directly as signed would wrap to a negative number.
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            Fail("integer out of range");
        }
        v = static_cast<std::int64_t>(j.get<std::uint64_t>());
    } else if (j.is_number_integer()) {
        v = j.get<std::int64_t>();
    } else if (j.is_number_float()) {
        // Designers write 3.0 for 3; a fraction is a fault, not something to round away.
        double d = j.get<double>();
        // The bound lies just under 2^53 (about 9.007e15), up to which a double holds integers
        // exactly. So 3.0 is read as 3, while 2.5 and 1e16 fail.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) {
            Fail("expected an integer");
        }
        v = static_cast<std::int64_t>(d);
    } else {
        Fail("expected an integer");
    }
}

void JsonFieldReader::Value(int& v) {
    std::int64_t wide = 0;
    // Takes the checks of the 64-bit reader first, then narrows. 3000000000 passes there but fails
    // here, before the cast could change it.
    Value(wide);
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        Fail("integer out of range");
    }
    v = static_cast<int>(wide);
}

void JsonFieldReader::Value(float& v) {
    // Called for its type check only; Float then reads the same value with its range check.
    Number("expected a number");
    v = Float(Current());
}

void JsonFieldReader::Value(double& v) {
    v = Number("expected a number");
}

void JsonFieldReader::Value(std::string& v) {
    if (!Current().is_string()) {
        Fail("expected a string");
    }
    v = Current().get<std::string>();
}

void JsonFieldReader::Value(glm::vec2& v) {
    auto n = Numbers(2, 2, "expected 2 numbers");
    v = {n[0], n[1]};
}

void JsonFieldReader::Value(glm::vec3& v) {
    auto n = Numbers(3, 3, "expected 3 numbers");
    v = {n[0], n[1], n[2]};
}

void JsonFieldReader::Value(glm::vec4& v) {
    auto n = Numbers(4, 4, "expected 4 numbers");
    v = {n[0], n[1], n[2], n[3]};
}

void JsonFieldReader::Value(glm::quat& v) {
    auto n = Numbers(3, 4, "expected 3 numbers (Euler degrees) or 4 (a quaternion x, y, z, w)");
    if (n.size() == 3) {
        v = Mathf::Euler(n[0], n[1], n[2]); // about Z, then X, then Y, as Transform
        return;
    }
    // The constructor takes w first, while the JSON list has it last.
    glm::quat q(n[3], n[0], n[1], n[2]);
    float length = glm::length(q);
    // Written as a negated comparison so that NaN fails too. The finite check catches components
    // so large that their squares overflow, such as 1e30.
    if (!(length > 1e-6f) || !std::isfinite(length)) {
        Fail("a rotation quaternion must not be zero");
    }
    // Normalised, so the list need not have length 1: [0, 0, 0, 2] becomes the identity rotation.
    v = q / length;
}

// A colour: numbers, hexadecimal, or a name of the game's palette ("palette:AgentBlue").
void JsonFieldReader::Value(Color& v) {
    static constexpr const char* EXPECTED = "expected a colour: [r, g, b], [r, g, b, a], "
                                            "\"#RRGGBB\" / \"#RRGGBBAA\" or \"palette:Name\"";
    if (Current().is_string()) {
        const std::string text = Current().get<std::string>();
        // The prefix is tested before the hexadecimal form; any string without it must be a "#"
        // colour.
        if (text.starts_with(ColorPalette::PREFIX)) {
            const std::string name = text.substr(ColorPalette::PREFIX.size());
            // A broken palette file reports itself; a missing name is this field's fault.
            if (const Color* found = ColorPalette::Game().Find(name)) {
                v = *found;
                return;
            }
            Fail("no colour \"" + name + "\" in the palette " + ColorPalette::CONTENT_PATH);
        }
        if (!ParseHexColor(text, v)) {
            Fail(EXPECTED);
        }
        return;
    }
    auto n = Numbers(3, 4, EXPECTED);
    // Three numbers give an opaque colour. The channels are passed on as written, with no check
    // here that they lie within 0..1.
    v = Color(n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f);
}

// A layer mask: a list of layer names (or numbers), one name, or the raw bit mask.
void JsonFieldReader::Value(LayerMask& v) {
    static constexpr const char* EXPECTED = "expected a list of layer names or a bit mask";
    // Turns one layer into its bit: layer 3 gives 1 << 3 = 8. The shift is defined only for 0..31.
    auto bitOf = [&](const nlohmann::json& layer) -> std::uint32_t {
        int index = -1;
        if (layer.is_string()) {
            index = Layers::NameToLayer(layer.get<std::string>());
            if (index < 0) {
                Fail("unknown layer \"" + layer.get<std::string>() + "\"");
            }
        } else if (layer.is_number_integer()) {
            index = layer.get<int>();
            if (index < 0 || index > 31) {
                Fail("layer " + layer.dump() + " out of range 0..31");
            }
        } else {
            Fail(EXPECTED);
        }
        return 1u << index;
    };
    const nlohmann::json& j = Current();
    // An empty list keeps this value and gives a mask with no layers.
    std::uint32_t bits = 0;
    if (j.is_array()) {
        // Numbers in a list are layer indices, while a bare number is the mask itself: [0, 3]
        // gives 1 | 8 = 9 and [3] gives 8, but 3 alone sets the bits of layers 0 and 1. Naming a
        // layer twice changes nothing.
        for (const nlohmann::json& layer : j) {
            bits |= bitOf(layer);
        }
    } else if (j.is_string()) {
        bits = bitOf(j);
    } else if (j.is_number_unsigned() || (j.is_number_integer() && j.get<std::int64_t>() >= 0)) {
        if (j.get<std::uint64_t>() > 0xffffffffull) {
            Fail("bit mask out of range");
        }
        bits = static_cast<std::uint32_t>(j.get<std::uint64_t>());
    } else {
        Fail(EXPECTED);
    }
    v = LayerMask(bits);
}

// A curve: its keys as [time, value] or [time, value, inTangent, outTangent], either alone or as
// {"keys": [...], "preWrap": "Clamp", "postWrap": "Loop"}. Keys without tangents get the slopes
// of the straight segments around them.
void JsonFieldReader::Value(AnimationCurve& v) {
    static constexpr const char* EXPECTED_KEY =
        "expected a key [time, value] or [time, value, inTangent, outTangent]";
    static constexpr EnumEntry WRAPS[] = {
        {"Clamp", static_cast<std::int64_t>(CurveWrap::Clamp)},
        {"Loop", static_cast<std::int64_t>(CurveWrap::Loop)},
        {"PingPong", static_cast<std::int64_t>(CurveWrap::PingPong)}};
    const nlohmann::json& j = Current();
    // Points at the value itself for the short form, or at its "keys" member for the object form.
    // The comparison with &j further down tells the two apart.
    const nlohmann::json* keys = &j;
    AnimationCurve curve;
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (key != "keys" && key != "preWrap" && key != "postWrap" && !IsMetaMember(key)) {
                FailAt(FieldText(MemberStep(key)),
                       "unknown field (a curve has keys, preWrap, postWrap)");
            }
        }
        auto found = j.find("keys");
        if (found == j.end()) {
            Fail("a curve needs \"keys\"");
        }
        keys = &*found;
        for (const char* side : {"preWrap", "postWrap"}) {
            auto wrap = j.find(side);
            if (wrap == j.end()) {
                continue;
            }
            // EnumValue reads the last frame, so the wrap mode gets one for the length of the
            // call; an error then names ".preWrap" or ".postWrap".
            _stack.push_back({&*wrap, std::string(".") + side, {}});
            std::int64_t mode = 0;
            EnumValue(mode, WRAPS);
            _stack.pop_back();
            if (std::string_view(side) == "preWrap") {
                curve.SetPreWrap(static_cast<CurveWrap>(mode));
            } else {
                curve.SetPostWrap(static_cast<CurveWrap>(mode));
            }
        }
    }
    if (!keys->is_array()) {
        Fail("expected a list of keys");
    }
    // Keys in time order, each with whether its tangents were written.
    std::vector<std::pair<Keyframe, bool>> written;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        // The label follows the form the file uses: the third key is "[2]" in a bare list and
        // ".keys[2]" in an object.
        _stack.push_back(
            {&(*keys)[i], std::string(keys == &j ? "" : ".keys").append(ElementStep(i)), {}});
        auto n = Numbers(2, 4, EXPECTED_KEY);
        // Numbers allows any count from 2 to 4, but tangents come as a pair, so 3 is ruled out
        // here.
        if (n.size() == 3) {
            Fail(EXPECTED_KEY);
        }
        _stack.pop_back();
        bool tangents = n.size() == 4;
        written.push_back({{n[0], n[1], tangents ? n[2] : 0.0f, tangents ? n[3] : 0.0f}, tangents});
    }
    // Each flag is sorted along with its key, because the loop below matches written[i] to
    // frames[i] by index. The stable sort keeps keys of equal time in the order of the file.
    std::stable_sort(written.begin(), written.end(),
                     [](const auto& a, const auto& b) { return a.first.time < b.first.time; });
    std::vector<Keyframe> frames;
    for (const auto& [frame, tangents] : written) {
        frames.push_back(frame);
    }
    curve.SetKeys(frames);
    // Sets the tangents of the whole curve, the written ones included; the loop below then puts
    // those back. With keys [0, 0] and [1, 2, 0, 0], the first keeps its computed slope and the
    // second returns to 0, 0.
    curve.SetLinearTangents();
    frames = curve.keys();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (written[i].second) {
            frames[i] = written[i].first;
        }
    }
    curve.SetKeys(std::move(frames));
    // Assigned last, so a failure on the way leaves the caller's curve unchanged.
    v = std::move(curve);
}

// A gradient: {"colorKeys": [[time, colour], ...], "alphaKeys": [[time, alpha], ...],
// "mode": "Blend" | "Fixed"}.
void JsonFieldReader::Value(Gradient& v) {
    static constexpr EnumEntry MODES[] = {
        {"Blend", static_cast<std::int64_t>(GradientMode::Blend)},
        {"Fixed", static_cast<std::int64_t>(GradientMode::Fixed)}};
    const nlohmann::json& j = Current();
    if (!j.is_object()) {
        Fail("expected a gradient {\"colorKeys\": [[time, colour], ...], \"alphaKeys\": [[time, "
             "alpha], ...]}");
    }
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    GradientMode mode = GradientMode::Blend;
    // Members may come in any order and may be missing: without "mode" the gradient blends, and
    // without a key list that list is empty.
    for (const auto& [key, value] : j.items()) {
        if (IsMetaMember(key)) {
            continue;
        }
        // This frame gives EnumValue its value and puts the member's name into errors, including
        // the one for an unknown member.
        _stack.push_back({&value, MemberStep(key), {}});
        if (key == "mode") {
            std::int64_t m = 0;
            EnumValue(m, MODES);
            mode = static_cast<GradientMode>(m);
        } else if (key == "colorKeys" || key == "alphaKeys") {
            if (!value.is_array()) {
                Fail("expected a list of [time, value] keys");
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                _stack.push_back({&value[i], ElementStep(i), {}});
                const nlohmann::json& pair = Current();
                // The time is checked here because Float expects a number; the second item is
                // checked by the Value overload that reads it.
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number()) {
                    Fail(key == "colorKeys" ? "expected a key [time, colour]"
                                            : "expected a key [time, alpha]");
                }
                float time = Float(pair[0]);
                // The second item gets its own frame so that the ordinary readers apply: a colour
                // key may use hexadecimal or a palette name. An error in the third key is reported
                // at "colorKeys[2][1]".
                _stack.push_back({&pair[1], "[1]", {}});
                if (key == "colorKeys") {
                    Color c;
                    Value(c);
                    // The JSON pair has the time first, the key struct has it last.
                    colors.push_back({c, time});
                } else {
                    float alpha = 1.0f;
                    Value(alpha);
                    alphas.push_back({alpha, time});
                }
                // These two pops close the frames of the second item and of the key; the pop at
                // the end of the outer loop closes the member's.
                _stack.pop_back();
                _stack.pop_back();
            }
        } else {
            Fail("unknown field (a gradient has colorKeys, alphaKeys, mode)");
        }
        _stack.pop_back();
    }
    // The keys are handed over in file order, with no sorting here.
    v = Gradient(std::move(colors), std::move(alphas), mode);
}

void JsonFieldReader::Value(ObjectRefBase& v) {
    const nlohmann::json& j = Current();
    if (!j.is_null() && !j.is_string()) {
        Fail("expected an object path such as \"Model/Gun\" (\".\" for the root)");
    }
    // A null is stored as an empty path. The path is set before the resolver runs, since the
    // resolver gets only the reference.
    v.SetPath(j.is_null() ? std::string() : j.get<std::string>());
    // Without a resolver the path is stored unchecked. With one, an empty string means success and
    // any other text becomes this field's error.
    if (_resolveObject) {
        std::string error = _resolveObject(v);
        if (!error.empty()) {
            Fail(error);
        }
    }
}

void JsonFieldReader::Value(AssetRefBase& v) {
    const nlohmann::json& j = Current();
    if (!j.is_null() && !j.is_string()) {
        Fail("expected an asset path such as \"Characters/Player\"");
    }
    v.SetPath(j.is_null() ? std::string() : j.get<std::string>());
    // Runs for an empty path too, so Resolve decides whether a null reference is accepted. On
    // failure the new path has already been stored in v.
    std::string error = v.Resolve();
    if (!error.empty()) {
        Fail(error);
    }
}

} // namespace engine
