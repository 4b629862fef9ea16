#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "game/catalogue/BaseConf.h"

#include <cstdint>
#include <string>

namespace game {

// A collectable unlock: its model (shown in the shop's preview), its picture and its grade,
// which picks the icon template the shop shows it with. Each kind of item is a class of its
// own; the save keeps one active item of each class.
class Item : public BaseConf {
public:
    static constexpr std::int32_t TypeID = 111112;

    engine::AssetRef<engine::Template> _view; // the model
    std::string _icon;                        // a picture
    int _grade = 0;                           // 0 and up

    // "Car": the kind the shop lists it under (each vehicle class names its own).
    virtual std::string_view KindName() const { return "Item"; }

    void Reflect(engine::Reflector& r) override {
        BaseConf::Reflect(r);
        r.Field("view", _view);
        r.Field("icon", _icon);
        r.Field("grade", _grade);
    }
};

// The shop's vehicles, one class a kind: the player rides one car, one bike and one hover car
// of choice.
class CarItem : public Item {
public:
    std::string_view KindName() const override { return "Car"; }
};
class BikeItem : public Item {
public:
    std::string_view KindName() const override { return "Bike"; }
};
class HoverItem : public Item {
public:
    std::string_view KindName() const override { return "Hover"; }
};

} // namespace game
