#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Color;
class AnimationCurve;
class Gradient;
struct LayerMask;
class ObjectRefBase;
class AssetRefBase;
class Reflector;

// One named value of an enum, as designers write it.
struct EnumEntry {
    const char* name;
    std::int64_t value;
};

// An enum is reflected by name when a function `EnumNames(E)` returning its entries is found
// beside it (same namespace), e.g.
//   inline std::span<const engine::EnumEntry> EnumNames(StateType) { return STATE_TYPE_NAMES; }
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNames(e) } -> std::convertible_to<std::span<const EnumEntry>>;
};

// A nested record: any type that declares its fields with `void Reflect(Reflector&)`.
template <class T>
concept Reflectable = requires(T& t, Reflector& r) {
    t.Reflect(r);
};

// The types that may stand in a polymorphic field `std::unique_ptr<Base>`, by the name written
// in "$type". Filled at start by the layer that defines the types (RegisterRecord).
template <class Base> class RecordTypes {
public:
    using Factory = std::function<std::unique_ptr<Base>()>;

    static void Add(std::string name, std::type_index type, Factory factory) {
        Names()[type] = name;
        Factories()[std::move(name)] = std::move(factory);
    }
    // A new default instance of the named type, or null when no such type is registered.
    static std::unique_ptr<Base> Create(const std::string& name) {
        auto it = Factories().find(name);
        return it == Factories().end() ? nullptr : it->second();
    }
    // The registered name of the object's concrete type, or "" when it is not registered.
    static std::string NameOf(const Base& object) {
        auto it = Names().find(std::type_index(typeid(object)));
        return it == Names().end() ? std::string() : it->second;
    }

private:
    static std::map<std::string, Factory>& Factories() {
        static std::map<std::string, Factory> factories;
        return factories;
    }
    static std::map<std::type_index, std::string>& Names() {
        static std::map<std::type_index, std::string> names;
        return names;
    }
};

// Makes `Derived` loadable by name in fields declared as `std::unique_ptr<Base>`.
template <class Derived, class Base> void RegisterRecord(std::string name) {
    static_assert(std::is_base_of_v<Base, Derived>);
    RecordTypes<Base>::Add(std::move(name), std::type_index(typeid(Derived)),
                           [] { return std::make_unique<Derived>(); });
}

// The one visitor over designer fields. A type lists its fields once, in
// `void Reflect(Reflector& r) { r.Field("speed", _speed); ... }`, and the same list serves
// loading from JSON, checking content, writing a live scene's dump and copying data assets.
// When reading, a field missing from the source keeps the value it has.
class Reflector {
public:
    virtual ~Reflector() = default;

    // True when values flow into the object (loading, copying), false when they are read out.
    virtual bool IsReading() const = 0;

    // Visits one named field of the current record.
    template <class T> void Field(std::string_view name, T& value) {
        if (BeginField(name)) {
            Value(value);
            EndField();
        }
    }

    // Stops the visit with an error that the concrete reflector locates (file, object, field).
    [[noreturn]] virtual void Fail(const std::string& message) = 0;

    // The field kinds, fixed once.
    virtual void Value(bool& v) = 0;
    virtual void Value(int& v) = 0;
    virtual void Value(std::int64_t& v) = 0;
    virtual void Value(float& v) = 0;
    virtual void Value(double& v) = 0;
    virtual void Value(std::string& v) = 0;
    virtual void Value(glm::vec2& v) = 0;
    virtual void Value(glm::vec3& v) = 0;
    virtual void Value(glm::vec4& v) = 0;
    virtual void Value(glm::quat& v) = 0; // Euler degrees [x, y, z] or a quaternion [x, y, z, w]
    virtual void Value(Color& v) = 0;
    virtual void Value(LayerMask& v) = 0;
    virtual void Value(AnimationCurve& v) = 0;
    virtual void Value(Gradient& v) = 0;
    virtual void Value(ObjectRefBase& v) = 0; // an object inside the template, by path
    virtual void Value(AssetRefBase& v) = 0;  // another asset, by path

    template <NamedEnum E> void Value(E& v) {
        std::int64_t raw = static_cast<std::int64_t>(v);
        EnumValue(raw, EnumNames(v));
        v = static_cast<E>(raw);
    }

    template <Reflectable T> void Value(T& v) {
        BeginRecord({});
        v.Reflect(*this);
        EndRecord();
    }

    template <class T> void Value(std::vector<T>& list) {
        std::size_t size = BeginList(list.size());
        if (IsReading()) {
            // A list read from content replaces the whole list: elements start from defaults.
            list.clear();
            list.resize(size);
        }
        for (std::size_t i = 0; i < size; ++i) {
            BeginElement(i);
            if constexpr (std::is_same_v<T, bool>) {
                bool element = list[i];
                Value(element);
                list[i] = element;
            } else {
                Value(list[i]);
            }
            EndElement();
        }
        EndList();
    }

    // A polymorphic record: "$type" names the registered type; null means none.
    template <Reflectable T> void Value(std::unique_ptr<T>& pointer) {
        std::string type = pointer ? RecordTypes<T>::NameOf(*pointer) : std::string();
        if (!PolymorphicType(type, pointer != nullptr)) {
            if (IsReading()) {
                pointer.reset();
            }
            return;
        }
        if (IsReading() && (!pointer || RecordTypes<T>::NameOf(*pointer) != type)) {
            pointer = RecordTypes<T>::Create(type);
            if (!pointer) {
                Fail("unknown type \"" + type + "\"");
            }
        }
        BeginRecord(type);
        pointer->Reflect(*this);
        EndRecord();
    }

protected:
    // Enters a member of the current record; false when reading and the member is absent.
    virtual bool BeginField(std::string_view name) = 0;
    virtual void EndField() = 0;
    // The current value is a record (its "$type" tag when polymorphic, else empty).
    virtual void BeginRecord(std::string_view typeTag) = 0;
    virtual void EndRecord() = 0;
    // The current value is a list; takes the object's size and gives the size to visit.
    virtual std::size_t BeginList(std::size_t size) = 0;
    virtual void BeginElement(std::size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndList() = 0;
    virtual void EnumValue(std::int64_t& value, std::span<const EnumEntry> names) = 0;
    // Reading: gives the "$type" of the current value, false when it is null.
    // Otherwise: takes the object's registered type ("" when not registered) and whether there
    // is an object; false when there is none.
    virtual bool PolymorphicType(std::string& type, bool present) = 0;
};

// The entry of a designer name, or null when the enum has no value of that name.
const EnumEntry* FindEnumEntry(std::span<const EnumEntry> names, std::string_view name);
// The entry of a value, or null when the value has no name.
const EnumEntry* FindEnumEntry(std::span<const EnumEntry> names, std::int64_t value);

// The designer name of an enum value, or "" when it has none.
template <NamedEnum E> std::string_view EnumName(E value) {
    const EnumEntry* entry = FindEnumEntry(EnumNames(value), static_cast<std::int64_t>(value));
    return entry ? std::string_view(entry->name) : std::string_view();
}

} // namespace engine
