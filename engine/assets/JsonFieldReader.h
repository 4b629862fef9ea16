#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Reflect.h"

namespace engine {

// Where the values being read were written, for error messages.
struct FieldSource {
    std::string file;       // "Levels/Level12.json"
    std::string objectPath; // "Level/Enemies/Enemy3"; "" for data assets
    std::string record;     // the record's type name: "BoxCollider", "LevelSettings"
};

// Binds an object reference read from a template; gives an error text, or "" when bound.
using ObjectResolver = std::function<std::string(ObjectRefBase& ref)>;

// Loads designer fields from JSON. Members missing from the JSON keep their values, so that
// overrides can be read on top of a template's own values; members the type does not declare
// are errors. Every error is an AssetError naming the file, the object and the field.
class JsonFieldReader final : public Reflector {
public:
    JsonFieldReader(const nlohmann::json& source, FieldSource where,
                    ObjectResolver resolveObject = {});

    // Reads the source, a JSON object, into a record through its field list.
    void ReadRecord(const std::function<void(Reflector&)>& reflect);
    // Reads the source into one value of any field kind.
    template <class T> void ReadValue(T& value) { Value(value); }

    bool IsReading() const override { return true; }
    [[noreturn]] void Fail(const std::string& message) override;

    using Reflector::Value;
    void Value(bool& v) override;
    void Value(int& v) override;
    void Value(std::int64_t& v) override;
    void Value(float& v) override;
    void Value(double& v) override;
    void Value(std::string& v) override;
    void Value(glm::vec2& v) override;
    void Value(glm::vec3& v) override;
    void Value(glm::vec4& v) override;
    void Value(glm::quat& v) override;
    void Value(Color& v) override;
    void Value(LayerMask& v) override;
    void Value(AnimationCurve& v) override;
    void Value(Gradient& v) override;
    void Value(ObjectRefBase& v) override;
    void Value(AssetRefBase& v) override;

protected:
    bool BeginField(std::string_view name) override;
    void EndField() override;
    void BeginRecord(std::string_view typeTag) override;
    void EndRecord() override;
    std::size_t BeginList(std::size_t size) override;
    void BeginElement(std::size_t index) override;
    void EndElement() override;
    void EndList() override;
    void EnumValue(std::int64_t& value, std::span<const EnumEntry> names) override;
    bool PolymorphicType(std::string& type, bool present) override;

private:
    // One step into the source: the value there and how it is named in messages.
    struct Frame {
        const nlohmann::json* value;
        std::string label;                       // ".size", "[2]" or "" for the top
        std::set<std::string, std::less<>> seen; // members visited, when the value is a record
    };

    const nlohmann::json& Current() const { return *_stack.back().value; }
    void Push(const nlohmann::json* value, std::string label); // one step in, within the limit
    std::string FieldText(const std::string& extra = {}) const;
    [[noreturn]] void FailAt(const std::string& fieldText, const std::string& message) const;
    double Number(const char* expected);
    float Float(const nlohmann::json& number); // a number in float range, else a fault
    std::vector<float> Numbers(std::size_t minCount, std::size_t maxCount, const char* expected);

    FieldSource _where;
    ObjectResolver _resolveObject;
    std::vector<Frame> _stack;
};

} // namespace engine
