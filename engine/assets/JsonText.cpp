#include "engine/assets/JsonText.h"

#include <vector>

#include "engine/assets/AssetError.h"

namespace engine {

namespace {

// The callback refuses a level that is too deep by throwing this, with the path to it.
struct TooDeep {
    std::string path;
};

// One open object or array while parsing: where the parser stands inside it.
struct OpenLevel {
    bool array = false;
    std::size_t index = 0; // elements of an array completed so far
    std::string key;       // the member of an object being read
};

// "children[0].children[3]": the place of the value being read, as the field reader names it.
std::string PathOf(const std::vector<OpenLevel>& levels) {
    std::string path;
    for (const OpenLevel& level : levels) {
        if (level.array) {
            path += "[" + std::to_string(level.index) + "]";
        } else {
            path += (path.empty() ? "" : ".") + level.key;
        }
    }
    return path;
}

// nlohmann's message without its "[json.exception.parse_error.101] " prefix, and without the
// text it last read: a message names the place, never the file's content, which may be a secret
// (services.json holds keys) or bytes that do not belong in a log line.
std::string Reason(const nlohmann::json::exception& error) {
    std::string text = error.what();
    if (!text.empty() && text[0] == '[') {
        if (const std::size_t close = text.find("] "); close != std::string::npos) {
            text.erase(0, close + 2);
        }
    }
    if (const std::size_t read = text.find("; last read: "); read != std::string::npos) {
        text.erase(read);
    }
    return text;
}

// A NUL byte is never JSON (inside a string it would have to be escaped), but nlohmann takes it
// for the end of the input and would accept "{...}\0anything" as the object alone.
struct NulByte {
    std::size_t offset;
};

std::string NulReason(const NulByte& nul) {
    return "a NUL byte at offset " + std::to_string(nul.offset);
}

std::string DepthReason() {
    return "nested deeper than " + std::to_string(JsonText::MAX_DEPTH) + " levels";
}

nlohmann::json ParseBounded(std::string_view text) {
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        throw NulByte{nul};
    }
    std::vector<OpenLevel> levels;
    const auto elementDone = [&levels] {
        if (!levels.empty() && levels.back().array) {
            ++levels.back().index;
        }
    };
    using Event = nlohmann::json::parse_event_t;
    // The callback sees each level open before the parser builds anything inside it; `depth`
    // counts the levels already open around it.
    const nlohmann::json::parser_callback_t bound = [&](int depth, Event event,
                                                        nlohmann::json& parsed) {
        switch (event) {
        case Event::object_start:
        case Event::array_start:
            if (depth >= JsonText::MAX_DEPTH) {
                throw TooDeep{PathOf(levels)};
            }
            levels.push_back({event == Event::array_start, 0, {}});
            break;
        case Event::key:
            levels.back().key = parsed.get<std::string>();
            break;
        case Event::object_end:
        case Event::array_end:
            levels.pop_back();
            elementDone();
            break;
        case Event::value:
            elementDone();
            break;
        }
        return true;
    };
    return nlohmann::json::parse(text.begin(), text.end(), bound);
}

} // namespace

nlohmann::json JsonText::Parse(std::string_view text, const std::string& file) {
    try {
        return ParseBounded(text);
    } catch (const TooDeep& deep) {
        throw AssetError(file, "", deep.path, DepthReason());
    } catch (const NulByte& nul) {
        throw AssetError(file, "", "", "invalid JSON: " + NulReason(nul));
    } catch (const nlohmann::json::exception& error) {
        throw AssetError(file, "", "", "invalid JSON: " + Reason(error));
    }
}

std::optional<nlohmann::json> JsonText::TryParse(std::string_view text, std::string& error) {
    try {
        return ParseBounded(text);
    } catch (const TooDeep& deep) {
        error = DepthReason() + (deep.path.empty() ? "" : " at " + deep.path);
    } catch (const NulByte& nul) {
        error = NulReason(nul);
    } catch (const nlohmann::json::exception& e) {
        error = Reason(e);
    }
    return std::nullopt;
}

} // namespace engine
