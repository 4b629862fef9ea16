/*
 * Strips colour tags from text and remembers which bytes they coloured. Parse walks the source
 * once, copying plain bytes into `text` and recording a span at each opening tag, in byte offsets
 * of the stripped text; ColorAt looks a byte up in these spans. ParseColorName decides whether an
 * opening tag counts as one at all.
 */
#include "engine/text/RichText.h"

#include <cctype>

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::optional<Color> ParseColorName(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) {
            return std::nullopt;
        }
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        // Two digits make a channel: in "#FF8000" the pair 80 is 128, or about 0.5. With six
        // digits the alpha keeps its 1.
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int hi = HexDigit(hex[i]);
            const int lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) {
                return std::nullopt;
            }
            channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color(channels[0], channels[1], channels[2], channels[3]);
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static const Named NAMED[] = {
        {"white", Color::White()},
        {"black", Color::Black()},
        {"red", Color::Red()},
        {"green", Color::Green()},
        {"blue", Color::Blue()},
        {"yellow", Color::Yellow()},
        {"orange", {1.0f, 0.65f, 0.0f, 1.0f}},
        {"grey", Color::Gray()},
        {"gray", Color::Gray()},
        {"cyan", {0.0f, 1.0f, 1.0f, 1.0f}},
        {"magenta", {1.0f, 0.0f, 1.0f, 1.0f}},
    };
    for (const Named& named : NAMED) {
        // The match is exact, so "Red" is not found.
        if (named.name == value) {
            return named.color;
        }
    }
    return std::nullopt;
}

RichText RichText::Parse(std::string_view source) {
    RichText out;
    out.text.reserve(source.size());
    std::vector<std::size_t> open; // indices into spans of tags not yet closed
    std::size_t i = 0;
    while (i < source.size()) {
        if (source[i] == '<') {
            const std::size_t close = source.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = source.substr(i + 1, close - i - 1);
                if (tag.starts_with("color=")) {
                    std::string_view value = tag.substr(6);
                    // A lone quote mark is both the first and the last character, hence the length
                    // test.
                    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                        value = value.substr(1, value.size() - 2);
                    }
                    if (auto color = ParseColorName(value)) {
                        // The index is taken before the push, so it names the new span; an index,
                        // unlike a pointer, survives the vector's growth.
                        open.push_back(out.spans.size());
                        // In "a<color=red>b</color>c" the span opens at 1 and closes at 2, the
                        // place of "b" in "abc".
                        out.spans.push_back({out.text.size(), std::string::npos, *color});
                        i = close + 1;
                        continue;
                    }
                } else if (tag == "/color" && !open.empty()) {
                    out.spans[open.back()].end = out.text.size();
                    open.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only one byte is copied, so the search goes on right after a refused "<": in
        // "<<color=red>" the first stays as text and the second opens a tag.
        out.text += source[i];
        ++i;
    }
    for (std::size_t index : open) {
        out.spans[index].end = out.text.size(); // an unclosed tag colours to the end
    }
    return out;
}

Color RichText::ColorAt(std::size_t pos, const Color& fallback) const {
    // Spans are in opening order; the last one that covers pos is the innermost.
    for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
        if (pos >= it->start && pos < it->end) {
            return it->color;
        }
    }
    return fallback;
}

} // namespace engine
