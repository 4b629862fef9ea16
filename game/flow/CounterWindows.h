#pragma once

namespace game {

// Gives the track's flying coins and keys the heads-up counters they fly into, through the
// root's window manager: an open window of the counter's type (by its registered class name)
// ends the flight at the centre of its first child rectangle (the counter's plate); showing
// and refreshing reach the counter windows the flow knows.
void InstallCounterWindows();

} // namespace game
