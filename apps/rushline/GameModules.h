#pragma once

namespace engine {
class World;
}

namespace game {

// The layers the game is made of, as the executable starts them. Each engine or game layer that
// registers types or runs a system adds its call to GameModules.cpp and its library to
// apps/rushline/CMakeLists.txt; the registration is an explicit call because a static
// library's self-registering initialisers are dropped by the linker when nothing refers to them.

// Once at start, before any asset is read: component and data asset types, content checks
// (ContentChecks::Add), scene dumpers (SceneDump::AddDumper).
void RegisterModules();

// On the new world, before the scene is built: the engine systems it runs (physics,
// animation, virtual cameras, ...), in the order their late updates must run.
void SetUpWorld(engine::World& world);

} // namespace game
