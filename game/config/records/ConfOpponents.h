#pragma once

#include "game/config/records/ConfBase.h"
#include "game/config/records/RecordFields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// The race opponents: their top speeds and nicknames.
class ConfOpponents final : public RecordOf<ConfOpponents, ConfBase> {
public:
    static const RecordType& StaticType();

    std::vector<float> max_speed;
    std::vector<std::string> nicknames;

    // The fields after ConfBase's, in the order of the record's array.
    static constexpr auto FIELDS = std::tuple{
        Field{"max_speed", &ConfOpponents::max_speed},
        Field{"nicknames", &ConfOpponents::nicknames},
    };

    bool operator==(const ConfOpponents&) const = default;

private:
    // Hides ConfBase's constant: this type's class id is StaticType().classId.
    static constexpr std::uint32_t STATIC_CLASS_ID = 0;
};

} // namespace game
