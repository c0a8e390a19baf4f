/*
 * Cuts text at a separator or at its first "=". splitPair builds on splitBySeparator and trims
 * both halves, while splitEntry leaves its halves untrimmed.
 */
#include "SeparatorSplit.h"

void splitBySeparator(std::string_view separator, std::string_view text,
                      std::vector<std::string>& pieces) {
    pieces.clear();
    // Empty text gives no pieces, not one empty piece. An empty separator would be found at start
    // each time, and the loop would never end.
    if (text.empty() || separator.empty()) return;
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(separator, start)) != std::string_view::npos;
         start = found + separator.size()) {
        pieces.emplace_back(text.substr(start, found - start));
    }
    // A separator at the end leaves an empty last piece: "a;b;" gives "a", "b" and "".
    pieces.emplace_back(text.substr(start));
}

std::string trim(std::string_view text) {
    // The cast keeps bytes above 127, as in UTF-8 text, from counting as negative and being
    // trimmed.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::pair<std::string, std::string> splitPair(std::string_view separator, std::string_view text) {
    std::vector<std::string> pieces;
    splitBySeparator(separator, text, pieces);
    if (pieces.empty()) return {};
    // The value is every piece after the name, joined again by the separator.
    std::string value;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        // With "=", "a = b = c" gives "a" and "b = c".
        if (i > 1) value += separator;
        value += pieces[i];
    }
    return {trim(pieces.front()), trim(value)};
}

std::optional<EntryHalves> splitEntry(std::string_view entry) {
    const std::size_t at = entry.find('=');
    if (at == std::string_view::npos) return std::nullopt;
    // "a=b=c" gives "a" and "b=c"; "a=" gives an empty second half.
    return EntryHalves{entry.substr(0, at), entry.substr(at + 1)};
}
