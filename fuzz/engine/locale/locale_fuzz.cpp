// Arbitrary text as a translation table or as the list of languages, through the real loaders:
// byte 0 picks which file of a scratch copy of the build's assets the rest is written over
// (locale/Languages.json or locale/en.json). The tables either load, or are refused with an
// AssetError naming the file; the content check gives its problems without failing; the loaded
// languages translate every term of their tables, with parameters put in.

#include "engine/assets/AssetError.h"
#include "engine/core/Log.h"
#include "engine/locale/Localization.h"
#include "fuzz/engine/assets/ScratchAssets.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStdout(false);
    fuzzing::ScratchAssets::Open();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const char* const FILES[] = {"locale/Languages.json", "locale/en.json"};
    fuzzing::ScratchAssets& scratch = fuzzing::ScratchAssets::Open();
    scratch.Write(FILES[data[0] % 2],
                  std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    engine::Localization::Reset();
    engine::Localization::CheckTables();
    try {
        engine::Localization::Load();
        for (const std::string& language : engine::Localization::GetAllLanguages()) {
            const engine::LanguageTable* table = engine::Localization::FindLanguage(language);
            if (!table || !engine::Localization::SetCurrentLanguage(language)) {
                std::abort(); // a language listed is a language found
            }
            for (const auto& [term, text] : table->terms) {
                engine::Localization::Translate(term, {{"COUNT", "3"}, {"NAME", "{NAME}"}});
            }
            engine::Localization::IsRightToLeft(language);
        }
    } catch (const engine::AssetError& fault) {
        if (fault.file().empty()) {
            std::abort();
        }
    }
    engine::Localization::Reset();
    scratch.Restore();
    engine::Log::ClearHistory();
    return 0;
}
