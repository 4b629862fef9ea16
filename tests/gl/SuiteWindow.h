#pragma once

#include "tests/gl/Xvfb.h"

#include "engine/gl/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

namespace engine::test {

// A window of one test suite's own, opened on the display the binary already runs (or on an
// Xvfb of its own), with the GL context that was current before made current again when it
// closes, so that the binary's other drawing tests go on with theirs.
class SuiteWindow {
public:
    void Open(const char* title) {
        _previousWindow = SDL_GL_GetCurrentWindow();
        _previousContext = SDL_GL_GetCurrentContext();
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            _xvfb = std::make_unique<Xvfb>();
            if (!_xvfb->error().empty()) {
                _error = _xvfb->error();
                return;
            }
        }
        try {
            _window = std::make_unique<Window>(Window::Options{title});
        } catch (const std::exception& e) {
            _error = e.what();
        }
    }
    void Close() {
        _window.reset();
        if (_previousWindow && _previousContext) {
            { SDL_GL_MakeCurrent(_previousWindow, _previousContext); }
        }
        _xvfb.reset();
    }

    Window* window() const { return _window.get(); }
    // Why the window did not open; empty when it did.
    const std::string& error() const { return _error; }

private:
    std::unique_ptr<Xvfb> _xvfb;
    std::unique_ptr<Window> _window;
    std::string _error;
    SDL_Window* _previousWindow = nullptr;
    SDL_GLContext _previousContext = nullptr;
};

} // namespace engine::test
