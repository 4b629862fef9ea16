#pragma once

#include "game/config/records/ConfBase.h"
#include "game/config/records/ConfHealth.h"
#include "game/config/records/RecordFields.h"

#include <cstdint>
#include <vector>

namespace game {

// A unit's hit points and its distance bands.
class ConfUnit final : public RecordOf<ConfUnit, ConfBase> {
public:
    static const RecordType& StaticType();

    ConfHealth health;
    std::vector<float> sectors;

    // The fields after ConfBase's, in the order of the record's array.
    static constexpr auto FIELDS = std::tuple{
        Field{"health", &ConfUnit::health},
        Field{"sectors", &ConfUnit::sectors},
    };

    bool operator==(const ConfUnit&) const = default;

private:
    // Hides ConfBase's constant: this type's class id is StaticType().classId.
    static constexpr std::uint32_t STATIC_CLASS_ID = 0;
};

} // namespace game
