/*
 * Converts key codes to content names and back through one table indexed by enum value. The table
 * and KeyCode must change together: a key inserted in the enum alone shifts the names of those
 * after it.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cstddef>

namespace engine {

namespace {

// Names in the order of KeyCode.
constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> NAMES = {
    "none",     "space",     "return", "escape",     "backspace",   "tab",       "left",
    "right",    "up",        "down",   "left shift", "right shift", "left ctrl", "right ctrl",
    "left alt", "right alt", "a",      "b",          "c",           "d",         "e",
    "f",        "g",         "h",      "i",          "j",           "k",         "l",
    "m",        "n",         "o",      "p",          "q",           "r",         "s",
    "t",        "u",         "v",      "w",          "x",           "y",         "z",
    "0",        "1",         "2",      "3",          "4",           "5",         "6",
    "7",        "8",         "9",      "f1",         "f2",          "f3",        "f4",
    "f5",       "f6",        "f7",     "f8",         "f9",          "f10",       "f11",
    "f12"};

} // namespace

// Count and other values outside the table read as "none".
std::string_view KeyCodeName(KeyCode key) {
    const auto index = static_cast<std::size_t>(key);
    return index < NAMES.size() ? NAMES[index] : "none";
}

// An exact, case-sensitive search. It starts at 1, so "none" gives nullopt like an unknown name,
// while "space" matches at index 1, KeyCode::Space.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (std::size_t i = 1; i < NAMES.size(); ++i) {
        if (NAMES[i] == name) {
            return static_cast<KeyCode>(i);
        }
    }
    return std::nullopt;
}

} // namespace engine
