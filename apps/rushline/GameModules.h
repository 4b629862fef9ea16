#pragma once

#include <filesystem>
#include <string>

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

// The window with the renderer (not headless runs): opened before the world is made and closed
// after it is gone. OpenWindow gives "" when the window is open, else the reason it could not be
// (no display, no OpenGL 3.3); the game then runs headless.
std::string OpenWindow();
void CloseWindow();
bool WindowOpen();
// The sound device, opened after the window (CloseWindow closes it; a run without a window plays
// on the silent driver). Gives "" when it is open, else the reason in one line; the game then
// runs with sound off.
std::string OpenSound();
// The frame at the game time seconds is written to path as a PNG and the game quits; applied by
// SetUpWorld. ScreenshotResult gives "" once it was written, else what went wrong.
void TakeScreenshotAt(const std::filesystem::path& path, double seconds);
std::string ScreenshotResult(engine::World& world);

// On the new world, before the scene is built: the engine systems it runs (physics,
// animation, virtual cameras, ...), in the order their late updates must run.
void SetUpWorld(engine::World& world);

} // namespace game
