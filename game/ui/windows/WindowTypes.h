#pragma once

#include "engine/assets/ComponentTypes.h"

#include <functional>
#include <map>
#include <string>
#include <typeindex>

namespace game {

class Window;

// The window classes the game knows, so that a template can be matched against a requested
// type before it is built, and a visible window tested against a class known only by name.
//
// A template names its components by registered type; whether that type "is a T" for some
// requested base T cannot be read from a type_index. Each registered class keeps a thrower of
// a null pointer of its own type: catching it as `T*` answers the question through the
// language's own derived-to-base matching, with no instance and no list of bases to keep.
class WindowTypes {
public:
    // The thrower of a registered window class, or null when the type is not one.
    static const std::function<void()>* Thrower(std::type_index type);
    // Whether the window is of the registered class `name` or derived from it (false when no
    // class of that name is registered).
    static bool IsA(const Window& window, const std::string& name);
    // Whether a window class of that name is registered (a screen that another work brings,
    // such as the shop, may not be there yet).
    static bool IsRegistered(const std::string& name);

    // True when the registered component type `type` is T or derived from it.
    template <class T> static bool Is(std::type_index type) {
        const std::function<void()>* thrower = Thrower(type);
        if (!thrower) {
            return false;
        }
        try {
            (*thrower)();
        } catch (T*) {
            return true;
        } catch (...) {
            return false;
        }
        return false;
    }

    static void Add(std::type_index type, const std::string& name, std::function<void()> thrower,
                    std::function<bool(const Window&)> isInstance);

private:
    struct Entry {
        std::function<void()> thrower;
    };
    static std::map<std::type_index, Entry>& ByType();
    static std::map<std::string, std::function<bool(const Window&)>>& ByName();
};

// Makes the window class `W` available to templates under `name` and known to the manager.
template <class W> void RegisterWindow(const std::string& name) {
    engine::RegisterComponent<W>(name);
    WindowTypes::Add(
        std::type_index(typeid(W)), name, [] { throw static_cast<W*>(nullptr); },
        [](const Window& window) { return dynamic_cast<const W*>(&window) != nullptr; });
}

} // namespace game
