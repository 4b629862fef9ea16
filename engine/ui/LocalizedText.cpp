/*
 * Writes the translation of a term into the Text on the same object. The setters, enabling and the
 * language-change event all end in Refresh, which translates afresh from the current fields. The
 * event is subscribed to from OnEnable until OnDisable, so a change made while disabled shows at
 * the next enable.
 */
#include "engine/ui/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

namespace engine {

void LocalizedParameter::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("value", value);
}

void LocalizedText::SetTerm(std::string term) {
    _term = std::move(term);
    Refresh();
}

void LocalizedText::SetParameter(const std::string& name, const std::string& value) {
    for (LocalizedParameter& p : _parameters) {
        if (p.name == name) {
            p.value = value;
            Refresh();
            return;
        }
    }
    _parameters.push_back({name, value});
    Refresh();
}

LocalizationParams LocalizedText::parameters() const {
    LocalizationParams params;
    for (const LocalizedParameter& p : _parameters) {
        params[p.name] = p.value;
    }
    return params;
}

void LocalizedText::SetFixRightToLeft(bool on) {
    _fixRightToLeft = on;
    Refresh();
}

void LocalizedText::Refresh() {
    // Without a term the Text keeps what it already shows.
    if (_term.empty()) {
        return;
    }
    if (Text* text = GetComponent<Text>()) {
        text->SetText(Localization::Translate(_term, parameters(), _fixRightToLeft));
    }
}

void LocalizedText::OnEnable() {
    // Removing first keeps a repeated OnEnable from subscribing twice, which would translate twice
    // per language change.
    Localization::languageChanged().Remove(this, &LocalizedText::Refresh);
    Localization::languageChanged().Add(this, &LocalizedText::Refresh);
    Refresh();
}

void LocalizedText::OnDisable() {
    Localization::languageChanged().Remove(this, &LocalizedText::Refresh);
}

void LocalizedText::Reflect(Reflector& r) {
    r.Field("term", _term);
    r.Field("parameters", _parameters);
    r.Field("fixRightToLeft", _fixRightToLeft);
}

} // namespace engine
