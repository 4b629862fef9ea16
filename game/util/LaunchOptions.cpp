#include "game/util/LaunchOptions.h"

namespace game {

namespace {

// The run's options: one value for the whole run, written once by the executable.
LaunchOptions& Published() {
    static LaunchOptions options;
    return options;
}

} // namespace

const LaunchOptions& LaunchOptions::Current() {
    return Published();
}

void LaunchOptions::Publish(LaunchOptions options) {
    Published() = std::move(options);
}

} // namespace game
