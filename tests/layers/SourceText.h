#pragma once

// Reading C++ sources as text for the checks of the whole tree: comments, literals and
// directives blanked out, words, parentheses and files.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace sourcetext {

namespace fs = std::filesystem;

inline bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Whether the quote at `at` opens a character literal rather than separating digits ("1'000").
inline bool OpensCharacterLiteral(const std::string& text, std::size_t at) {
    if (at == 0 || !IsIdentifierChar(text[at - 1])) {
        return true;
    }
    // The prefixes of character literals: L'a', u'a', U'a', u8'a'.
    std::size_t start = at - 1;
    while (start > 0 && IsIdentifierChar(text[start - 1])) {
        --start;
    }
    const std::string word = text.substr(start, at - start);
    return word == "L" || word == "u" || word == "U" || word == "u8";
}

// Whether the quote at `at` opens a raw string (R"x(...)x", with its prefixes).
inline bool OpensRawString(const std::string& text, std::size_t at) {
    if (at == 0 || text[at - 1] != 'R') {
        return false;
    }
    std::size_t start = at - 1;
    while (start > 0 && IsIdentifierChar(text[start - 1])) {
        --start;
    }
    const std::string word = text.substr(start, at - start);
    return word == "R" || word == "LR" || word == "uR" || word == "UR" || word == "u8R";
}

// The text with comments, string and character literals and preprocessor lines turned into
// blanks; line breaks stay, so that every position keeps its line.
inline std::string Blanked(const std::string& text) {
    std::string out = text;
    auto blank = [&out](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < out.size(); ++i) {
            if (out[i] != '\n') {
                out[i] = ' ';
            }
        }
    };
    const std::size_t size = text.size();
    bool lineStart = true; // nothing but blanks since the last line break
    std::size_t i = 0;
    while (i < size) {
        const char c = text[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#' && lineStart) {
            // A directive runs to the end of the line, and on over escaped line breaks.
            std::size_t end = i;
            while (end < size && text[end] != '\n') {
                if (text[end] == '\\' && end + 1 < size && text[end + 1] == '\n') {
                    end += 2;
                    continue;
                }
                ++end;
            }
            blank(i, end);
            i = end;
            continue;
        }
        lineStart = false;
        if (c == '/' && i + 1 < size && text[i + 1] == '/') {
            const std::size_t end = std::min(text.find('\n', i), size);
            blank(i, end);
            i = end;
            continue;
        }
        if (c == '/' && i + 1 < size && text[i + 1] == '*') {
            const std::size_t close = text.find("*/", i + 2);
            const std::size_t end = close == std::string::npos ? size : close + 2;
            blank(i, end);
            i = end;
            continue;
        }
        if (c == '"' && OpensRawString(text, i)) {
            const std::size_t open = text.find('(', i);
            const std::string closing =
                ")" + text.substr(i + 1, open == std::string::npos ? 0 : open - i - 1) + "\"";
            const std::size_t close =
                open == std::string::npos ? std::string::npos : text.find(closing, open);
            const std::size_t end = close == std::string::npos ? size : close + closing.size();
            blank(i, end);
            i = end;
            continue;
        }
        if (c == '"' || (c == '\'' && OpensCharacterLiteral(text, i))) {
            std::size_t end = i + 1;
            while (end < size && text[end] != c && text[end] != '\n') {
                end += text[end] == '\\' ? 2 : 1;
            }
            end = std::min(end + 1, size);
            blank(i, end);
            i = end;
            continue;
        }
        ++i;
    }
    return out;
}

inline std::size_t SkipBlanks(const std::string& text, std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    return at;
}

// The identifier that starts at `at`, or "" when none does.
inline std::string WordAt(const std::string& text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && IsIdentifierChar(text[end])) {
        ++end;
    }
    return text.substr(at, end - at);
}

// The position just after the parenthesis that closes the one at `open`, or npos.
inline std::size_t AfterClosingParenthesis(const std::string& text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')' && --depth == 0) {
            return i + 1;
        }
    }
    return std::string::npos;
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace sourcetext
