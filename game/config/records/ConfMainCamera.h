#pragma once

#include "game/config/records/ConfBase.h"
#include "game/config/records/ConfVec3.h"
#include "game/config/records/RecordFields.h"

#include <cstdint>

namespace game {

// How the main camera follows its target.
class ConfMainCamera final : public RecordOf<ConfMainCamera, ConfBase> {
public:
    static const RecordType& StaticType();

    ConfVec3 target_offset;
    ConfVec3 damping;

    // The fields after ConfBase's, in the order of the record's array.
    static constexpr auto FIELDS = std::tuple{
        Field{"target_offset", &ConfMainCamera::target_offset},
        Field{"damping", &ConfMainCamera::damping},
    };

    bool operator==(const ConfMainCamera&) const = default;

private:
    // Hides ConfBase's constant: this type's class id is StaticType().classId.
    static constexpr std::uint32_t STATIC_CLASS_ID = 0;
};

} // namespace game
