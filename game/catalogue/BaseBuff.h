#pragma once

#include "engine/core/Reflect.h"

#include <string_view>

namespace game {

// One bought level of a permanent upgrade. Each kind of buff is a subclass with its own value;
// the class name is also the preference-store key of the kind's bought level.
class BaseBuff {
public:
    virtual ~BaseBuff() = default;

    int Price = 0; // coins

    virtual std::string_view ClassName() const = 0; // "JumpBuff", the key of the stored level
    virtual void Reflect(engine::Reflector& r) { r.Field("Price", Price); }
};

} // namespace game
