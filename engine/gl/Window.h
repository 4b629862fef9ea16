#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class World;

// The game window and its GL 3.3 core context (SDL2, GLEW): titled "Rushline", portrait,
// 540 x 960 unless asked otherwise, resizable, fullscreen toggled with F11. Pumping its events
// feeds the input queue, keeps Screen at the drawable size, turns closing into a quit request
// and focus changes into the application-pause hook (true when lost, false when regained).
class Window {
public:
    struct Options {
        std::string title = "Rushline";
        int width = 540;
        int height = 960;
        bool visible = true;
    };

    // Opens the window; throws std::runtime_error naming the reason when there is no display or
    // no GL 3.3 core context.
    explicit Window(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Queues this frame's input and handles window events; the world receives the pause hook.
    void PumpEvents(World* world);
    void SwapBuffers();
    void ToggleFullscreen();

    int drawableWidth() const;
    int drawableHeight() const;
    bool fullscreen() const { return _fullscreen; }
    SDL_Window* handle() const { return _window; }

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr; // SDL_GLContext
    bool _fullscreen = false;
};

} // namespace engine
