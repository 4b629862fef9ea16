#pragma once

namespace game {

// Marks a designer-edited text field that holds a configuration string id (such as the string id
// of a unit's record), so that tools can offer and check the bundle's ids. No run-time behaviour.
struct MetagenConfigAttribute {};

} // namespace game
