/*
 * Loads the two legal addresses and reports a badly formed one as a read error naming its field.
 */
#include "game/ui/screens/LegalLinks.h"

#include "engine/core/Reflect.h"

#include <string_view>
#include <utility>

namespace game {

namespace {

// An https:// address with a host and nothing that could end the address early.
bool IsSecureAddress(const std::string& url) {
    constexpr std::string_view SCHEME = "https://";
    if (!url.starts_with(SCHEME) || url.size() == SCHEME.size()) {
        return false;
    }
    // Rejects spaces, control characters and DEL. The unsigned type matters: as negative chars,
    // bytes from 0x80 up would also count as below a space.
    for (unsigned char c : url) {
        if (c <= ' ' || c == 0x7F) {
            return false;
        }
    }
    return true;
}

} // namespace

void LegalLinks::Reflect(engine::Reflector& r) {
    r.Field("privacyPolicy", privacyPolicy);
    r.Field("termsOfUse", termsOfUse);
    // Checked only on reading, after both fields above have received their values.
    if (r.IsReading()) {
        const std::pair<const char*, const std::string*> links[] = {
            {"privacyPolicy", &privacyPolicy}, {"termsOfUse", &termsOfUse}};
        for (const auto& [field, url] : links) {
            if (!IsSecureAddress(*url)) {
                r.Fail(std::string(field) + ": expected an https:// address, got \"" + *url + "\"");
            }
        }
    }
}

} // namespace game
