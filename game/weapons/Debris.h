#pragma once

namespace engine {
class GameObject;
}

namespace game {

// What is left of a broken thing while it flies: sliced bricks, a crate's planks. Debris lies on
// its own physics layer, which the layer matrix keeps away from the agent, the enemies and the
// projectiles, so nothing that flies apart can stop a run or take a shot; it still lands on the
// road.
class Debris {
public:
    static constexpr int LAYER = 16; // "Debris" in content/Physics/Layers

    // Puts the object and everything below it on the debris layer.
    static void Make(engine::GameObject& object);
};

} // namespace game
