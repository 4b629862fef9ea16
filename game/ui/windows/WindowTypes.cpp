#include "game/ui/windows/WindowTypes.h"

namespace game {

std::map<std::type_index, WindowTypes::Entry>& WindowTypes::ByType() {
    static std::map<std::type_index, Entry> byType;
    return byType;
}

std::map<std::string, std::function<bool(const Window&)>>& WindowTypes::ByName() {
    static std::map<std::string, std::function<bool(const Window&)>> byName;
    return byName;
}

// Records a window class under its type and its name (a second registration replaces the first).
void WindowTypes::Add(std::type_index type, const std::string& name, std::function<void()> thrower,
                      std::function<bool(const Window&)> isInstance) {
    ByType().insert_or_assign(type, Entry{std::move(thrower)});
    ByName().insert_or_assign(name, std::move(isInstance));
}

// Finds the thrower recorded for a window class.
const std::function<void()>* WindowTypes::Thrower(std::type_index type) {
    auto found = ByType().find(type);
    return found == ByType().end() ? nullptr : &found->second.thrower;
}

bool WindowTypes::IsRegistered(const std::string& name) {
    return ByName().contains(name);
}

// Tests a window against a class known by its registered name.
bool WindowTypes::IsA(const Window& window, const std::string& name) {
    auto found = ByName().find(name);
    return found != ByName().end() && found->second(window);
}

} // namespace game
