#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// One language's label in the chooser: the text it is made with names the language (a term),
// and before its first frame it shows that language's translated name and its flag.
class LanguageItem : public engine::Component {
public:
    engine::ObjectRef<engine::Text> text;   // its own object's text when not set
    engine::ObjectRef<engine::Image> image; // the flag

    void Start() override;
    void Reflect(engine::Reflector& r) override;
};

} // namespace game
