#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {

// One entry of the object registry. A slot is free when object is null; its generation then
// says which generation the next occupant gets.
struct RegistrySlot {
    const Object* object = nullptr;
    std::uint32_t generation = 1;
};

// The object registry: every live object's slot, and the free slots to reuse. It belongs to the
// main thread, like the worlds that use it.
struct Registry {
    std::vector<RegistrySlot> slots;
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

// Takes a free slot (or a new one) for this object.
Object::Object() {
    Registry& registry = TheRegistry();
    if (!registry.free.empty()) {
        _slot = registry.free.back();
        registry.free.pop_back();
    } else {
        _slot = static_cast<std::uint32_t>(registry.slots.size());
        registry.slots.emplace_back();
    }
    RegistrySlot& slot = registry.slots[_slot];
    slot.object = this;
    _generation = slot.generation;
    ++registry.live;
}

// A copy is a new object with a slot of its own.
Object::Object(const Object&) : Object() {}

Object::~Object() {
    ReleaseSlot();
}

// Frees the slot and moves its generation on, so that every Ref to this object misses.
void Object::ReleaseSlot() {
    if (_generation == 0) {
        return;
    }
    Registry& registry = TheRegistry();
    RegistrySlot& slot = registry.slots[_slot];
    slot.object = nullptr;
    // Generation 0 means "no object"; a slot that wraps around skips it.
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    registry.free.push_back(_slot);
    --registry.live;
    _generation = 0;
}

bool Object::IsLive(std::uint32_t slot, std::uint32_t generation) {
    const Registry& registry = TheRegistry();
    return generation != 0 && slot < registry.slots.size() &&
           registry.slots[slot].object != nullptr && registry.slots[slot].generation == generation;
}

std::size_t Object::LiveCount() {
    return TheRegistry().live;
}

} // namespace engine
