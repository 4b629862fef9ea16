/*
 * Opens an SDL window with an OpenGL 3.3 core context, loads the GL functions and turns SDL events
 * into engine calls. The constructor either finishes every step or undoes the earlier ones and
 * throws, so a Window that exists has a usable context. GL objects must be created after it and
 * deleted before it, since its destructor removes the context. Screen receives the drawable size
 * at start and again from PumpEvents whenever it changes.
 */
#include "engine/gl/Window.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/render/Screen.h"

#include <GL/glew.h>
#include <SDL.h>

#include <cstdlib>
#include <stdexcept>

namespace engine {

Window::Window(const Options& options) {
    // Without a display server SDL would probe every video driver (and their libraries print
    // their own complaints); say so plainly instead.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as missing.
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        throw std::runtime_error("no display for the window (DISPLAY is not set)");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        // Copied at once, because later SDL calls may overwrite or clear the error text.
        const std::string reason = SDL_GetError();
        // Shut SDL down fully only when no other part of the program has a subsystem running.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
            SDL_Quit();
        }
        throw std::runtime_error("no display for the window: " + reason);
    }
    // These attributes must be set before SDL_CreateWindow, which picks the pixel format from
    // them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!_window) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open the window: " + reason);
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("no OpenGL 3.3 core context: " + reason);
    }
    // Must precede glewInit: it makes GLEW load entry points even when the extension string does
    // not list them, as in a core profile.
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    // GLEW asks for the extension string the core profile no longer has; clear that error.
    while (glGetError() != GL_NO_ERROR) {
    }
    // GLEW built for GLX reports a missing GLX display under Wayland, but by then the GL functions
    // are loaded, so that result is accepted.
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) {
        SDL_GL_DeleteContext(_context);
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot load OpenGL: " + std::string(reinterpret_cast<const char*>(
                                                              glewGetErrorString(glew))));
    }
    // No waiting for vertical sync, so SwapBuffers does not pace the frames.
    SDL_GL_SetSwapInterval(0);
    Screen::SetSize(drawableWidth(), drawableHeight());
    Log::Info(std::string("window ") + std::to_string(drawableWidth()) + "x" +
              std::to_string(drawableHeight()) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", OpenGL " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

Window::~Window() {
    // Reverse order of creation: the context goes while its window still exists.
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last user of SDL lets it release its session-bus connection too.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return h;
}

// Uses the desktop's own resolution instead of switching the video mode. Screen is not touched
// here; the new size arrives as an event in PumpEvents.
void Window::ToggleFullscreen() {
    _fullscreen = !_fullscreen;
    SDL_SetWindowFullscreen(_window, _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Empties the SDL queue. The world may be null, in which case focus changes pause and resume
// nothing while the other events work as usual.
void Window::PumpEvents(World* world) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && world) {
                world->SendApplicationPause(true);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && world) {
                world->SendApplicationPause(false);
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // SIZE_CHANGED also covers changes made by the program, such as fullscreen,
                // whereas RESIZED would report only outside ones.
                Screen::SetSize(drawableWidth(), drawableHeight());
            }
            break;
        case SDL_KEYDOWN:
            // Key repeats are skipped, or holding F11 would flip the mode over and over.
            if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
                ToggleFullscreen();
            }
            break;
        default:
            break;
        }
        // Runs for every event, including those handled above, so F11 is offered to the input
        // translation as well. The size is read after the switch and so already reflects a resize.
        if (const auto input = SdlInput::Translate(event, drawableWidth(), drawableHeight())) {
            Input::Enqueue(*input);
        }
    }
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(_window);
}

} // namespace engine
