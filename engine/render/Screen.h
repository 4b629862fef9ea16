#pragma once

namespace engine {

// The size of what the game draws into, in pixels: the window's drawable area, or the
// portrait default of a headless run. Cameras without a target texture map onto it.
class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    static int width();
    static int height();
    static void SetSize(int width, int height); // sizes below 1 become 1
};

} // namespace engine
