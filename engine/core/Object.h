#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class World;

// The base of GameObject and Component: an identity in the object registry, and a name.
//
// Every object owns one slot of the registry for its whole life. A slot carries a generation
// counter that moves on when the object is gone, so a Ref that remembers (slot, generation) can
// tell a destroyed object from a new one that reuses the slot. The registry belongs to the main
// thread, like everything else in a world.
class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    // A GameObject keeps its name; a component goes by its object's.
    virtual const std::string& name() const = 0;
    virtual void SetName(std::string name) = 0;

    std::uint32_t registrySlot() const { return _slot; }
    std::uint32_t registryGeneration() const { return _generation; } // 0 once the object is gone

    // True while the slot still holds the object that had this generation.
    static bool IsLive(std::uint32_t slot, std::uint32_t generation);
    static std::size_t LiveCount(); // objects alive now, for leak checks in tests

protected:
    Object();
    Object(const Object& other); // a new identity

private:
    friend class World;
    void ReleaseSlot(); // from now on every Ref to this object tests false

    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

} // namespace engine
