/*
 * Gets at a single channel of a component's field by running the component's own Reflect with a
 * visitor that enters only the field of the given name. Each call builds a fresh OneField, which
 * notes the field's kind and value and, in write mode, stores the new one. No pointer into the
 * component outlives the call, but every access walks the whole field list. Probe turns exceptions
 * into a reason, while Read and Write let them through to the caller.
 */
#include "engine/anim/FieldAccess.h"

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Mathf.h"

#include <stdexcept>

namespace engine {

namespace {

// Visits only the one named top-level field; everything else is skipped unvisited.
class OneField final : public Reflector {
public:
    enum class Mode { Probe, Read, Write };

    OneField(std::string_view field, Mode mode, int axis, float value)
        : _field(field), _mode(mode), _axis(axis), _value(value) {}

    // Stays None when no field of that name was visited, or when its type cannot be driven.
    AnimatedFieldKind kind = AnimatedFieldKind::None;
    std::string unsupported; // what the field is, when no curve can drive it
    float result = 0.0f;

    // Writing a channel looks like loading to the component, so whatever its Reflect does only
    // when reading also runs on each write.
    bool IsReading() const override { return _mode == Mode::Write; }
    [[noreturn]] void Fail(const std::string& message) override {
        throw std::runtime_error(message);
    }

    void Value(bool& v) override {
        kind = AnimatedFieldKind::Bool;
        result = v ? 1.0f : 0.0f;
        // Exactly 0.5 counts as off.
        if (_mode == Mode::Write) {
            v = _value > 0.5f;
        }
    }
    void Value(int& v) override {
        kind = AnimatedFieldKind::Int;
        result = static_cast<float>(v);
        if (_mode == Mode::Write) {
            v = Mathf::RoundToInt(_value);
        }
    }
    void Value(std::int64_t&) override { unsupported = "a 64-bit integer"; }
    void Value(float& v) override {
        kind = AnimatedFieldKind::Float;
        Channel(v);
    }
    void Value(double& v) override {
        kind = AnimatedFieldKind::Double;
        result = static_cast<float>(v);
        // The new value arrives as a float, so a double field gets no more than float precision
        // from a curve.
        if (_mode == Mode::Write) {
            v = _value;
        }
    }
    void Value(std::string&) override { unsupported = "a string"; }
    void Value(glm::vec2& v) override {
        Vector(AnimatedFieldKind::Vec2, &v.x, &v.y, nullptr, nullptr);
    }
    void Value(glm::vec3& v) override {
        Vector(AnimatedFieldKind::Vec3, &v.x, &v.y, &v.z, nullptr);
    }
    void Value(glm::vec4& v) override { Vector(AnimatedFieldKind::Vec4, &v.x, &v.y, &v.z, &v.w); }
    void Value(glm::quat& v) override {
        // Channels are the quaternion's x, y, z, w; a written quaternion is renormalised.
        Vector(AnimatedFieldKind::Quat, &v.x, &v.y, &v.z, &v.w);
        // Changing one channel alters the length: setting x to 1 on (0, 0, 0, 1) gives (1, 0, 0,
        // 1), stored as about (0.707, 0, 0, 0.707). A quaternion of all zeros has no direction to
        // keep and stays as it is.
        if (_mode == Mode::Write && glm::length(v) > 0.0f) {
            v = glm::normalize(v);
        }
    }
    void Value(Color& v) override { Vector(AnimatedFieldKind::Color, &v.r, &v.g, &v.b, &v.a); }
    void Value(LayerMask&) override { unsupported = "a layer mask"; }
    void Value(AnimationCurve&) override { unsupported = "a curve"; }
    void Value(Gradient&) override { unsupported = "a gradient"; }
    void Value(ObjectRefBase&) override { unsupported = "an object reference"; }
    void Value(AssetRefBase&) override { unsupported = "an asset reference"; }

protected:
    bool BeginField(std::string_view name) override {
        // Refusing while a field or record is open keeps a nested field that shares the name from
        // being taken for the top-level one.
        if (_inField || _records > 0 || name != _field) {
            return false;
        }
        _inField = true;
        return true;
    }
    void EndField() override { _inField = false; }
    void BeginRecord(std::string_view) override {
        unsupported = "a record";
        ++_records;
    }
    void EndRecord() override { --_records; }
    std::size_t BeginList(std::size_t) override {
        unsupported = "a list";
        // Throws before any count is handed back, since in write mode the caller believes it is
        // loading the list. A probe instead gets 0 and carries on, with the reason noted.
        if (_mode == Mode::Write) {
            throw std::runtime_error("a list cannot be animated");
        }
        return 0;
    }
    void BeginElement(std::size_t) override {}
    void EndElement() override {}
    void EndList() override {}
    void EnumValue(std::int64_t&, std::span<const EnumEntry>) override { unsupported = "an enum"; }
    bool PolymorphicType(std::string&, bool) override {
        unsupported = "a typed record";
        if (_mode == Mode::Write) {
            throw std::runtime_error("a typed record cannot be animated");
        }
        return false;
    }

private:
    void Channel(float& v) {
        result = v;
        if (_mode == Mode::Write) {
            v = _value;
        }
    }
    void Vector(AnimatedFieldKind vectorKind, float* x, float* y, float* z, float* w) {
        kind = vectorKind;
        float* channels[4] = {x, y, z, w};
        // An axis the field lacks is ignored: axis 2 on a vec2 meets a null pointer, so a read
        // gives 0 and a write changes nothing.
        if (_axis >= 0 && _axis < 4 && channels[_axis] != nullptr) {
            Channel(*channels[_axis]);
        }
    }

    std::string_view _field;
    Mode _mode;
    int _axis;
    float _value;
    bool _inField = false;
    int _records = 0;
};

} // namespace

// Visits the component's fields to learn the named one's kind.
AnimatedFieldKind FieldAccess::Probe(Component& component, std::string_view field,
                                     std::string& why) {
    // Channel 0 will do, as the kind is recorded whichever axis is asked for.
    OneField visit(field, OneField::Mode::Probe, 0, 0.0f);
    try {
        component.Reflect(visit);
    } catch (const std::exception& error) {
        why = error.what();
        return AnimatedFieldKind::None;
    }
    // Tested before the kind, which is None here as well; the other order would report an existing
    // string or list as a missing field.
    if (!visit.unsupported.empty()) {
        why = "is " + visit.unsupported + ", which a curve cannot drive";
        return AnimatedFieldKind::None;
    }
    if (visit.kind == AnimatedFieldKind::None) {
        why = "has no such field";
    }
    return visit.kind;
}

// Visits the named field and takes one channel's value.
float FieldAccess::Read(Component& component, std::string_view field, int axis) {
    OneField visit(field, OneField::Mode::Read, axis, 0.0f);
    component.Reflect(visit);
    return visit.result;
}

// Visits the named field with the new value for one channel.
void FieldAccess::Write(Component& component, std::string_view field, int axis, float value) {
    OneField visit(field, OneField::Mode::Write, axis, value);
    component.Reflect(visit);
}

// One for plain numbers, else the vector's size.
int FieldAccess::ChannelCount(AnimatedFieldKind kind) {
    switch (kind) {
    case AnimatedFieldKind::Vec2:
        return 2;
    case AnimatedFieldKind::Vec3:
        return 3;
    case AnimatedFieldKind::Vec4:
    case AnimatedFieldKind::Quat:
    case AnimatedFieldKind::Color:
        return 4;
    case AnimatedFieldKind::None:
        return 0;
    // Float, Double, Int and Bool, which hold a single value.
    default:
        return 1;
    }
}

} // namespace engine
