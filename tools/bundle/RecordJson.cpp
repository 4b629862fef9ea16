/*
 * Turns JSON objects into schema records and schema records into JSON text, in both directions by
 * letting the record walk its own fields: VisitFields hands a visitor a name and a reference, and
 * the visitor either stores a value there or appends text. Reading starts at RecordFromJson, which
 * creates the record named by "$class" and has JsonReader::Fill recurse with a fresh reader per
 * object, so used members are tallied object by object. Writing starts at RecordToJson, where
 * nested JsonWriters append to one shared string while each keeps its own indent and member count.
 */
#include "tools/bundle/RecordJson.h"

#include "game/config/records/AutogenBundle.h"
#include "game/config/records/FieldVisitor.h"
#include "game/config/records/RecordList.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

namespace tools {

namespace {

using nlohmann::json;

constexpr std::string_view CLASS_KEY = "$class";

// Supplies the "got ..." half of the type errors. The number cases follow how the JSON library
// stores a value, so 3.0 in an integer field is refused as a number with a fraction even though it
// is whole.
const char* KindOf(const json& value) {
    switch (value.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::object:
        return "an object";
    case json::value_t::array:
        return "an array";
    case json::value_t::string:
        return "a string";
    case json::value_t::boolean:
        return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
        return "an integer";
    case json::value_t::number_float:
        return "a number with a fraction";
    default:
        return "something else";
    }
}

// Fills one record from one JSON object, remembering which members it used so that a member
// that is no field of the record is reported rather than silently dropped.
class JsonReader final : public game::FieldVisitor {
public:
    // The object and the characters behind file are borrowed and must outlive the reader; path is
    // owned, since callers pass strings built on the spot.
    JsonReader(const json& object, std::string_view file, std::string path)
        : _object(object), _file(file), _path(std::move(path)) {}

    void VisitInt32(std::string_view name, std::int32_t& value) override {
        if (const json* v = Member(name)) {
            // Integer has already enforced the 32-bit range, so the narrowing cast cannot change
            // the value.
            value = std::int32_t(Integer(*v, Path(name), INT32_MIN, INT32_MAX));
        }
    }
    void VisitUInt32(std::string_view name, std::uint32_t& value) override {
        if (const json* v = Member(name)) {
            value = std::uint32_t(Integer(*v, Path(name), 0, UINT32_MAX));
        }
    }
    void VisitFloat(std::string_view name, float& value) override {
        if (const json* v = Member(name)) {
            value = Float(*v, Path(name));
        }
    }
    void VisitBool(std::string_view name, bool& value) override {
        if (const json* v = Member(name)) {
            if (!v->is_boolean()) {
                Fail(Path(name), std::string("expected true or false, got ") + KindOf(*v));
            }
            value = v->get<bool>();
        }
    }
    void VisitString(std::string_view name, std::string& value) override {
        if (const json* v = Member(name)) {
            value = Text(*v, Path(name));
        }
    }
    void VisitRecord(std::string_view name, game::SchemaRecord& record) override {
        if (const json* v = Member(name)) {
            Fill(*v, Path(name), record);
        }
    }
    void VisitInt32List(std::string_view name, std::vector<std::int32_t>& list) override {
        ForEach(name, [&](const json& v, const std::string& path) {
            list.push_back(std::int32_t(Integer(v, path, INT32_MIN, INT32_MAX)));
        });
    }
    void VisitFloatList(std::string_view name, std::vector<float>& list) override {
        ForEach(name,
                [&](const json& v, const std::string& path) { list.push_back(Float(v, path)); });
    }
    void VisitStringList(std::string_view name, std::vector<std::string>& list) override {
        ForEach(name,
                [&](const json& v, const std::string& path) { list.push_back(Text(v, path)); });
    }
    void VisitRecordList(std::string_view name, game::RecordList& list) override {
        // Clear runs before the member is looked up, so it takes effect even when the source
        // leaves the list out.
        list.Clear();
        ForEach(name, [&](const json& v, const std::string& path) {
            // The source does not choose the element's type: Append supplies the element, and a
            // "$class" inside the object can merely confirm what it is.
            game::SchemaRecord& element = list.Append();
            Fill(v, path, element);
        });
    }

    // Fails on the first member that no field of the record took.
    void CheckAllUsed() const {
        // Needs VisitFields to have run on this reader first, because the lookups made there fill
        // _used. "$class" is exempt since Fill reads it without going through Member.
        for (const auto& [key, value] : _object.items()) {
            if (key != CLASS_KEY && !_used.contains(key)) {
                Fail(Path(key), "no such field");
            }
        }
    }

    // Fills record from value, which must be an object whose "$class", if given, names the
    // record's own type.
    void Fill(const json& value, const std::string& path, game::SchemaRecord& record) const {
        // An explicit null is refused here too, so it is not a way of leaving a nested record out.
        if (!value.is_object()) {
            Fail(path, std::string("expected an object, got ") + KindOf(value));
        }
        const game::RecordType& type = record.recordType();
        if (const auto found = value.find(CLASS_KEY); found != value.end()) {
            // The string test must come first: get<std::string> on another kind would throw the
            // JSON library's own error, without file or path.
            if (!found->is_string() || found->get<std::string>() != type.name) {
                Fail(path.empty() ? std::string(CLASS_KEY) : path + "." + std::string(CLASS_KEY),
                     "expected \"" + std::string(type.name) + "\"");
            }
        }
        // The nested reader does the reading, so this reader's _used is untouched and Fill can be
        // const. CheckAllUsed has to follow VisitFields; before it, the first ordinary member
        // would be reported as unknown.
        JsonReader nested(value, _file, path);
        record.VisitFields(nested);
        nested.CheckAllUsed();
    }

    // Builds texts such as "a.conf.js: stats.speed[2]: expected a number, got null"; an empty
    // path, meaning the top object, is left out with its colon. Being noreturn lets Integer end on
    // a call to it without a return value.
    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw SourceError(std::string(_file) + ": " + (path.empty() ? "" : path + ": ") + problem);
    }

private:
    // Field lookups must go through here, as this is what marks a member as known for
    // CheckAllUsed. The pointer refers into _object; null means the member is absent, while a
    // member holding JSON null is still returned.
    const json* Member(std::string_view name) {
        const auto found = _object.find(std::string(name));
        if (found == _object.end()) {
            return nullptr;
        }
        _used.insert(std::string(name));
        return &*found;
    }

    std::string Path(std::string_view name) const {
        return _path.empty() ? std::string(name) : _path + "." + std::string(name);
    }

    template <class Each> void ForEach(std::string_view name, Each&& each) {
        const json* v = Member(name);
        if (v == nullptr) {
            return;
        }
        const std::string path = Path(name);
        if (!v->is_array()) {
            Fail(path, std::string("expected an array, got ") + KindOf(*v));
        }
        // Indexes in error paths count from zero, so the first element of drops is "drops[0]".
        for (std::size_t i = 0; i < v->size(); ++i) {
            each((*v)[i], path + "[" + std::to_string(i) + "]");
        }
    }

    // Expects lo to be zero or less and hi to be zero or more, as the callers pass; the unsigned
    // branch relies on both.
    std::int64_t Integer(const json& v, const std::string& path, std::int64_t lo,
                         std::int64_t hi) const {
        // This test must precede is_number_integer, which is true for unsigned values as well.
        // Comparing as unsigned keeps a value above the signed 64-bit range from wrapping to a
        // negative one. For an int32 field 3000000000 exceeds 2147483647 and fails here; for a
        // uint32 field it passes.
        if (v.is_number_unsigned()) {
            const std::uint64_t u = v.get<std::uint64_t>();
            if (u > std::uint64_t(hi)) {
                Fail(path, std::to_string(u) + " is out of range " + std::to_string(lo) + ".." +
                               std::to_string(hi));
            }
            return std::int64_t(u);
        }
        // Parsed negative numbers arrive here, so -1 for a uint32 field is caught by i < lo.
        if (v.is_number_integer()) {
            const std::int64_t i = v.get<std::int64_t>();
            if (i < lo || i > hi) {
                Fail(path, std::to_string(i) + " is out of range " + std::to_string(lo) + ".." +
                               std::to_string(hi));
            }
            return i;
        }
        Fail(path, std::string("expected an integer, got ") + KindOf(v));
    }

    float Float(const json& v, const std::string& path) const {
        // The three spellings are matched exactly. Any other string, "Infinity" or "1.5" for
        // instance, drops through to the number test and is refused.
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            if (s == "inf") {
                return std::numeric_limits<float>::infinity();
            }
            if (s == "-inf") {
                return -std::numeric_limits<float>::infinity();
            }
            if (s == "nan") {
                return std::numeric_limits<float>::quiet_NaN();
            }
        }
        // Integers count as numbers, which matters for reading back dumps: PutFloat writes 3.0f as
        // "3".
        if (!v.is_number()) {
            Fail(path, std::string("expected a number, got ") + KindOf(v));
        }
        // Values up to half a float step above the largest float still round to it, which is
        // how the dump prints that float; beyond that the value has no float.
        static const double LIMIT =
            double(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
        const double d = v.get<double>();
        // LIMIT is 2^128 - 2^103, about 3.40282357e38. The bound itself is refused because the tie
        // would round to infinity: 3.4028235e38 passes, 3.4028236e38 does not. NaN needs the
        // isfinite test, as it compares false with LIMIT.
        if (!std::isfinite(d) || std::fabs(d) >= LIMIT) {
            Fail(path, v.dump() + " is out of range of a 32-bit float");
        }
        // Rounds to the nearest float; a magnitude too small for one, such as 1e-50, becomes zero
        // without an error.
        return float(d);
    }

    std::string Text(const json& v, const std::string& path) const {
        if (!v.is_string()) {
            Fail(path, std::string("expected a string, got ") + KindOf(v));
        }
        return v.get<std::string>();
    }

    const json& _object;
    std::string_view _file;
    std::string _path; // where _object sits in the source, "" for the top
    // Names that a field asked for and _object contained.
    std::set<std::string> _used;
};

// Writes a record's fields as JSON text, one member per line.
class JsonWriter final : public game::FieldVisitor {
public:
    // indent is the column of this object's closing brace; its members sit two columns further in.
    JsonWriter(std::string& out, int indent) : _out(out), _indent(indent) {}

    void Begin() { _out += "{"; }
    void End() {
        // A record without fields stays "{}" on one line.
        if (_count > 0) {
            _out += "\n" + std::string(std::size_t(_indent), ' ');
        }
        _out += "}";
    }

    void VisitInt32(std::string_view name, std::int32_t& value) override {
        Key(name);
        _out += std::to_string(value);
    }
    void VisitUInt32(std::string_view name, std::uint32_t& value) override {
        Key(name);
        _out += std::to_string(value);
    }
    void VisitFloat(std::string_view name, float& value) override {
        Key(name);
        PutFloat(value);
    }
    void VisitBool(std::string_view name, bool& value) override {
        Key(name);
        _out += value ? "true" : "false";
    }
    void VisitString(std::string_view name, std::string& value) override {
        Key(name);
        PutString(value);
    }
    void VisitRecord(std::string_view name, game::SchemaRecord& record) override {
        Key(name);
        PutRecord(record);
    }
    void VisitInt32List(std::string_view name, std::vector<std::int32_t>& list) override {
        Key(name);
        PutList(list.size(), [&](std::size_t i) { _out += std::to_string(list[i]); });
    }
    void VisitFloatList(std::string_view name, std::vector<float>& list) override {
        Key(name);
        PutList(list.size(), [&](std::size_t i) { PutFloat(list[i]); });
    }
    void VisitStringList(std::string_view name, std::vector<std::string>& list) override {
        Key(name);
        PutList(list.size(), [&](std::size_t i) { PutString(list[i]); });
    }
    void VisitRecordList(std::string_view name, game::RecordList& list) override {
        Key(name);
        if (list.size() == 0) {
            _out += "[]";
            return;
        }
        // With _indent 0 the key stands at column 2, each element's braces at 4, its fields at 6
        // and the closing bracket at 2. PutRecord would place the elements at 2, so the nested
        // writer is set up here.
        const std::string inner(std::size_t(_indent + 4), ' ');
        _out += "[";
        for (std::size_t i = 0; i < list.size(); ++i) {
            _out += i == 0 ? "\n" : ",\n";
            _out += inner;
            JsonWriter nested(_out, _indent + 4);
            nested.Begin();
            list.at(i).VisitFields(nested);
            nested.End();
        }
        _out += "\n" + std::string(std::size_t(_indent + 2), ' ') + "]";
    }

    void PutRecord(game::SchemaRecord& record) {
        JsonWriter nested(_out, _indent + 2);
        nested.Begin();
        record.VisitFields(nested);
        nested.End();
    }

private:
    void Key(std::string_view name) {
        // The separator goes before a member rather than after it, so no trailing comma can arise.
        // Call Key exactly once per field, ahead of the value.
        _out += _count++ == 0 ? "\n" : ",\n";
        _out += std::string(std::size_t(_indent + 2), ' ');
        PutString(name);
        _out += ": ";
    }

    template <class Each> void PutList(std::size_t size, Each&& each) {
        _out += "[";
        for (std::size_t i = 0; i < size; ++i) {
            if (i > 0) {
                _out += ", ";
            }
            each(i);
        }
        _out += "]";
    }

    void PutFloat(float value) {
        if (std::isnan(value)) {
            _out += "\"nan\"";
        } else if (std::isinf(value)) {
            _out += value > 0 ? "\"inf\"" : "\"-inf\"";
        } else {
            // The shortest text that reads back to this very float.
            char buffer[64];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            // to_chars adds no terminating zero, so the end must come from result.ptr. The
            // shortest form of a float is far shorter than the buffer.
            _out.append(buffer, result.ptr);
            if (value == 0.0f && std::signbit(value)) {
                _out += ".0"; // "-0" would read back as the integer 0, losing the sign
            }
        }
    }

    void PutString(std::string_view text) {
        // dump adds the quotes and escapes. With the replace handler, invalid UTF-8 becomes the
        // replacement character instead of throwing, so such a string does not read back
        // unchanged.
        _out += json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
    }

    std::string& _out;
    int _indent;
    int _count = 0;
};

} // namespace

std::unique_ptr<game::SchemaRecord> RecordFromJson(const json& source, std::string_view file) {
    if (!source.is_object()) {
        throw SourceError(std::string(file) + ": expected an object, got " + KindOf(source));
    }
    const auto cls = source.find(CLASS_KEY);
    // "$class" is mandatory at the top, where nothing else tells the type; in nested objects Fill
    // treats it as optional.
    if (cls == source.end() || !cls->is_string()) {
        throw SourceError(std::string(file) + ": " + std::string(CLASS_KEY) +
                          ": missing; it names the record type");
    }
    const std::string name = cls->get<std::string>();
    const game::RecordType* type = game::AutogenBundle::typeByName(name);
    if (type == nullptr) {
        throw SourceError(std::string(file) + ": " + std::string(CLASS_KEY) + ": unknown class \"" +
                          name + "\"");
    }
    // Owned from the start, so a SourceError thrown during Fill also frees the partly filled
    // record.
    std::unique_ptr<game::SchemaRecord> record = type->create();
    JsonReader reader(source, file, "");
    // This reader merely carries the file name: Fill makes another one over the same object to
    // visit the fields.
    reader.Fill(source, "", *record);
    return record;
}

std::string RecordToJson(game::SchemaRecord& record, int indent) {
    std::string out;
    // PutRecord adds the 2 back. For indent 4 the writer holds 2, the record's brace closes at
    // column 4 and its fields stand at 6. The opening brace gets no indentation, so the text can
    // follow a key. No "$class" is added.
    JsonWriter writer(out, indent - 2);
    writer.PutRecord(record);
    return out;
}

} // namespace tools
