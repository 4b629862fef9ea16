#pragma once

#include "engine/core/Reflect.h"
#include "game/catalogue/BuffConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

// The JSON form of one buff asset: "Title", "ActiveFlag" and "Levels", an array of objects of
// the kind's class T, each with "Price" and T's value field.
template <class T> struct BuffData {
    std::string Title;
    int ActiveFlag = 0;
    std::vector<T> Levels;

    void Reflect(engine::Reflector& r) {
        r.Field("Title", Title);
        r.Field("ActiveFlag", ActiveFlag);
        r.Field("Levels", Levels);
    }

    // The catalogue's form, with the same title, flag and levels.
    BuffConfig ToConfig() const {
        BuffConfig config;
        config.Title = Title;
        config.ActiveFlag = ActiveFlag;
        for (const T& level : Levels) {
            config.Levels.push_back(std::make_shared<T>(level));
        }
        return config;
    }
};

} // namespace game
