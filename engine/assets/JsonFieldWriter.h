#pragma once

#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Reflect.h"

namespace engine {

// Writes designer fields out as JSON in the form the loader reads back: the dump of a live
// scene, saving edited data, and copying data assets by reading the written form into a fresh
// instance. Quaternions are written as [x, y, z, w] so that a copy is exact.
class JsonFieldWriter final : public Reflector {
public:
    // The JSON object of a record's fields.
    static nlohmann::json WriteRecord(const std::function<void(Reflector&)>& reflect);
    // The JSON form of one value of any field kind.
    template <class T> static nlohmann::json WriteValue(T& value) {
        nlohmann::json out;
        JsonFieldWriter writer(out);
        writer.Value(value);
        return out;
    }

    bool IsReading() const override { return false; }
    [[noreturn]] void Fail(const std::string& message) override;

    using Reflector::Value;
    void Value(bool& v) override { Current() = v; }
    void Value(int& v) override { Current() = v; }
    void Value(std::int64_t& v) override { Current() = v; }
    void Value(float& v) override { Current() = v; }
    void Value(double& v) override { Current() = v; }
    void Value(std::string& v) override { Current() = v; }
    void Value(glm::vec2& v) override { Current() = {v.x, v.y}; }
    void Value(glm::vec3& v) override { Current() = {v.x, v.y, v.z}; }
    void Value(glm::vec4& v) override { Current() = {v.x, v.y, v.z, v.w}; }
    void Value(glm::quat& v) override { Current() = {v.x, v.y, v.z, v.w}; }
    void Value(Color& v) override;
    void Value(LayerMask& v) override;
    void Value(AnimationCurve& v) override;
    void Value(Gradient& v) override;
    void Value(ObjectRefBase& v) override;
    void Value(AssetRefBase& v) override;

protected:
    bool BeginField(std::string_view name) override;
    void EndField() override { _stack.pop_back(); }
    void BeginRecord(std::string_view typeTag) override;
    void EndRecord() override {}
    std::size_t BeginList(std::size_t size) override;
    void BeginElement(std::size_t index) override;
    void EndElement() override { _stack.pop_back(); }
    void EndList() override {}
    void EnumValue(std::int64_t& value, std::span<const EnumEntry> names) override;
    bool PolymorphicType(std::string& type, bool present) override;

private:
    explicit JsonFieldWriter(nlohmann::json& out) { _stack.push_back(&out); }

    nlohmann::json& Current() { return *_stack.back(); }

    std::vector<nlohmann::json*> _stack; // the value being written is the last
};

} // namespace engine
