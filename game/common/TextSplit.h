#pragma once
#include <string_view>
#include <vector>

// The pieces of a text between every occurrence of a separator, in order; a
// text without the separator (the empty text too) is one piece. The pieces
// look into the text, which must outlive them.
inline std::vector<std::string_view> splitAll(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        if (at == std::string_view::npos) break;
        pieces.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    pieces.push_back(text.substr(from));
    return pieces;
}
