/*
 * Checks the text fields of a stage against fixed shapes, and makes fresh ids and layer texts. A
 * layer is checked in two levels by the same splitter: isStageText cuts it into columns, and
 * isColumn cuts each column into cells. Nothing here keeps state between calls.
 */
#include "server/StageRules.h"

#include <sys/random.h>

#include <cstdint>
#include <stdexcept>

namespace stageserver {

namespace {
bool isAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isCell(std::string_view cell) {
    if (cell.empty()) return true;
    if (cell.front() == '-') cell.remove_prefix(1);
    // Catches a lone "-" as well. Nine digits always fit a 32-bit int.
    if (cell.empty() || cell.size() > 9) return false;
    for (const char c : cell)
        if (c < '0' || c > '9') return false;
    return true;
}

// True when the text is `count` pieces joined by `separator`, each of them
// passing `isPiece`.
template <class IsPiece>
bool isJoined(std::string_view text, std::string_view separator, int count, IsPiece isPiece) {
    int pieces = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        // The last piece runs to the end of the text. Empty pieces count, so "1,,2" is three
        // pieces and a trailing separator adds one more.
        if (!isPiece(text.substr(start, at == std::string_view::npos ? text.npos : at - start))) return false;
        ++pieces;
        if (at == std::string_view::npos) break;
        start = at + separator.size();
    }
    return pieces == count;
}

bool isColumn(std::string_view column) { return isJoined(column, ",", kRows, isCell); }
} // namespace

bool isStageId(std::string_view text) {
    if (text.size() != kIdLength) return false;
    for (const char c : text)
        if (!isAlnum(c)) return false;
    return true;
}

bool isStageText(std::string_view text) {
    // The longest valid cell is 10 characters plus a comma, and "kai" adds 3 a column: 31 * (10 *
    // 11 + 3) = 3503. Longer text is refused before any splitting.
    if (text.size() > static_cast<std::size_t>(kColumns * (kRows * 11 + 3))) return false;
    return isJoined(text, "kai", kColumns, isColumn);
}

std::optional<int> parseSkin(std::string_view text) {
    // Two digits keep n below 100, so it cannot overflow; "07" reads as 7.
    if (text.empty() || text.size() > 2) return std::nullopt;
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n > kMaxSkin) return std::nullopt;
    return n;
}

bool isPng(std::string_view bytes) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // Input shorter than 8 bytes gives a shorter piece, which compares unequal.
    return bytes.substr(0, kSignature.size()) == kSignature;
}

std::string newStageId() {
    unsigned char raw[kIdLength / 2];
    std::size_t got = 0;
    while (got < sizeof raw) {
        // getrandom may deliver fewer bytes than asked, so the loop continues until all 16 are
        // there; each becomes two hex digits.
        const ssize_t n = getrandom(raw + got, sizeof raw - got, 0);
        if (n <= 0) throw std::runtime_error("no random source for a stage id");
        got += static_cast<std::size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (const unsigned char b : raw) {
        id.push_back(kHex[b >> 4]);
        id.push_back(kHex[b & 15]);
    }
    return id;
}

std::string stageTextOfRows(const std::vector<std::vector<int>>& rows) {
    std::string out;
    for (int c = 0; c < kColumns; ++c) {
        if (c > 0) out += "kai";
        for (int r = 0; r < kRows; ++r) {
            if (r > 0) out.push_back(',');
            // Rows are the outer index but the text runs down each column, so rows[0][0] is
            // followed by rows[1][0]. A missing row or cell makes at() throw.
            out += std::to_string(rows.at(static_cast<std::size_t>(r)).at(static_cast<std::size_t>(c)));
        }
    }
    return out;
}

} // namespace stageserver
