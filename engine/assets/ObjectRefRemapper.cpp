/*
 * Redirects the object references among a component's fields to the copies made by a clone.
 * RemapObjectRefs hands a visitor to the component's Reflect; the visitor passes over plain values
 * and calls Remap on each object reference it is shown, with the clone's map.
 */
#include <stdexcept>

#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectRef.h"

namespace engine {

namespace {

// Walks the designer fields without changing any of them except object references.
class ObjectRefRemapper final : public Reflector {
public:
    explicit ObjectRefRemapper(const CloneMap& map) : _map(map) {}

    // Not reading: the fields keep their values, and nothing is loaded into them.
    bool IsReading() const override { return false; }
    [[noreturn]] void Fail(const std::string& message) override { throw std::logic_error(message); }

    using Reflector::Value;
    void Value(bool&) override {}
    void Value(int&) override {}
    void Value(std::int64_t&) override {}
    void Value(float&) override {}
    void Value(double&) override {}
    void Value(std::string&) override {}
    void Value(glm::vec2&) override {}
    void Value(glm::vec3&) override {}
    void Value(glm::vec4&) override {}
    void Value(glm::quat&) override {}
    void Value(Color&) override {}
    void Value(LayerMask&) override {}
    void Value(AnimationCurve&) override {}
    void Value(Gradient&) override {}
    void Value(ObjectRefBase& v) override { v.Remap(_map); }
    void Value(AssetRefBase&) override {}

protected:
    // Accepts each field whatever its name, since a reference may sit in any of them.
    bool BeginField(std::string_view) override { return true; }
    void EndField() override {}
    void BeginRecord(std::string_view) override {}
    void EndRecord() override {}
    // The size goes back unchanged, so the visitor asks for no change in the list's length.
    std::size_t BeginList(std::size_t size) override { return size; }
    void BeginElement(std::size_t) override {}
    void EndElement() override {}
    void EndList() override {}
    void EnumValue(std::int64_t&, std::span<const EnumEntry>) override {}
    // Answers with the presence it was told, leaving an absent record absent.
    bool PolymorphicType(std::string&, bool present) override { return present; }

private:
    // Held by reference, which is enough because the visitor lives no longer than the
    // RemapObjectRefs call.
    const CloneMap& _map;
};

} // namespace

void RemapObjectRefs(Component& component, const CloneMap& map) {
    ObjectRefRemapper remapper(map);
    component.Reflect(remapper);
}

} // namespace engine
