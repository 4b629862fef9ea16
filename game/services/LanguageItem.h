#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// One language's label in the chooser: the text it is made with names the language (a term),
// and before its first frame it shows that language's translated name and its flag. Beside it,
// `nativeText` may show the language's name in that language itself ("Русский"), so that a
// player who chose a language by mistake still finds their own; it stays empty when the two
// names are the same.
class LanguageItem : public engine::Component {
public:
    engine::ObjectRef<engine::Text> text;       // its own object's text when not set
    engine::ObjectRef<engine::Image> image;     // the flag
    engine::ObjectRef<engine::Text> nativeText; // optional

    void Start() override;
    void Reflect(engine::Reflector& r) override;
    // Copies of a chooser's item template point at their own texts.
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }
};

} // namespace game
