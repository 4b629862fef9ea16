/*
 * Keeps two counters behind the Ticked interface: Update advances one, and LateUpdate adds it to
 * the other, so both calls change state.
 */
#include "bench/engine/ComponentPeer.h"

namespace engine::bench {

namespace {

class PlainSpinner final : public Ticked {
public:
    void Update() override { ++_frames; }
    void LateUpdate() override { _late += _frames; }

private:
    std::uint64_t _frames = 0;
    std::uint64_t _late = 0;
};

} // namespace

std::unique_ptr<Ticked> MakePlainSpinner() {
    return std::make_unique<PlainSpinner>();
}

} // namespace engine::bench
