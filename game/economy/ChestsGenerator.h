#pragma once

#include <array>
#include <vector>

namespace game {

// The prizes of one showing of the chests window: each of the three values three times, in
// shuffled order. Made anew for each showing.
class ChestsGenerator {
public:
    static constexpr int CHESTS_COUNT = 9;

    ChestsGenerator(); // draws the order from the run's random numbers

    const std::vector<int>& Rewards() const { return _rewards; }

private:
    static constexpr std::array<int, 3> _avaibles = {50, 150, 300}; // coins
    std::vector<int> _rewards;
};

} // namespace game
