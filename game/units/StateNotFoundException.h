#pragma once

#include <stdexcept>
#include <string>

namespace game {

// A unit was asked to change to a state it does not have: an empty entry of its state list (a
// behaviour with no asset under "Data/States/"), or no state at all. The text is
// "State not found: " and what was asked for, with the unit it was asked of.
class StateNotFoundException : public std::runtime_error {
public:
    explicit StateNotFoundException(const std::string& description)
        : std::runtime_error("State not found: " + description) {}
};

} // namespace game
