#pragma once

#include "game/catalogue/BuffConfig.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace game {

// The buff catalogue: the kinds in use, in load order. A kind is found by the class of its first
// level. Built once at start from "Data/Buffs" (see BuffCatalogue) and reached as Settings::Buffs.
class BuffSettings {
public:
    BuffSettings() = default;
    explicit BuffSettings(std::vector<BuffConfig> loaded); // keeps the kinds with ActiveFlag 0

    // The number of levels of kind T; 0 when the kind is not in the catalogue.
    template <class T> int GetMaxLevelBuff() const { return MaxLevelOf(typeid(T)); }
    int MaxLevelOf(std::type_index kind) const;

    // The level a player who bought `storedLevel` levels of kind T owns (the save keeps the
    // number, see Save::TryGetBuff): that level, clamped to the kind's last level; false when
    // the number is below 1 or the kind is missing.
    template <class T> bool TryGetOwnedBuff(int storedLevel, const T*& buff) const {
        buff = nullptr;
        if (storedLevel < 1) {
            return false;
        }
        const BuffConfig* kind = Find(typeid(T));
        if (!kind) {
            return false;
        }
        // A stored level above the kind's levels (the designers removed some) owns the last one.
        const std::size_t index =
            std::min<std::size_t>(std::size_t(storedLevel), kind->Levels.size());
        buff = static_cast<const T*>(kind->Levels[index - 1].get());
        return true;
    }

    // Level `level` (1-based) of kind T; false when the kind has fewer levels. A level below 1 is
    // a caller's fault and throws std::out_of_range.
    template <class T> bool TryGetBuffByLevel(int level, const T*& buff) const {
        buff = nullptr;
        if (level < 1) {
            throw std::out_of_range("buff level " + std::to_string(level) + " is below 1");
        }
        const BuffConfig* kind = Find(typeid(T));
        if (!kind || std::size_t(level) > kind->Levels.size()) {
            return false;
        }
        buff = static_cast<const T*>(kind->Levels[std::size_t(level) - 1].get());
        return true;
    }

    // The title of kind T in the player's language; false, with "Error", when the kind is
    // missing.
    template <class T> bool TryGetBuffTitle(std::string& title) const {
        return TryGetTitleOf(typeid(T), title);
    }
    bool TryGetTitleOf(std::type_index kind, std::string& title) const;

    // The 1-based place of this very buff object among any kind's levels; 1 when not found.
    int GetBuffLevelData(const BaseBuff& buff) const;

    const BuffConfig* Find(std::type_index kind) const; // null when the kind is missing
    const std::vector<BuffConfig>& loadedBuffs() const { return _loadedBuffs; }

private:
    std::vector<BuffConfig> _loadedBuffs; // kinds in use, in load order
};

} // namespace game
