#pragma once

#include "engine/core/Component.h"
#include "engine/locale/Localization.h"

#include <string>
#include <vector>

namespace engine {

// A named value put into a localised text.
struct LocalizedParameter {
    std::string name;
    std::string value;
    void Reflect(Reflector& r);
};

// Keeps the Text on its object showing the translation of a term in the current language,
// with its parameters, and follows every language change while enabled.
class LocalizedText : public Component {
public:
    LocalizedText() = default;
    LocalizedText(const LocalizedText& other)
        : Component(other), _term(other._term), _parameters(other._parameters),
          _fixRightToLeft(other._fixRightToLeft) {}

    const std::string& term() const { return _term; }
    void SetTerm(std::string term);
    // Sets (or adds) a parameter and shows the text again.
    void SetParameter(const std::string& name, const std::string& value);
    LocalizationParams parameters() const;
    bool fixRightToLeft() const { return _fixRightToLeft; }
    void SetFixRightToLeft(bool on);
    // Translates again into the Text.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;

private:
    std::string _term;
    std::vector<LocalizedParameter> _parameters;
    bool _fixRightToLeft = true;
};

} // namespace engine
