/*
 * Reads a square as a decimal number first and as a name second. No text fits both forms, since a
 * name begins with a letter.
 */
#include "tools/square_name.h"

namespace {

bool IsDigit(char c) {
    return '0' <= c && c <= '9';
}

// Decimal digits; leading zeros do not count ("07" and "063" are squares 7 and 63).
std::optional<int> ParseNumber(std::string_view sText) {
    if (sText.empty()) {
        return std::nullopt;
    }
    int nValue = 0;
    for (char c : sText) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        nValue = nValue * 10 + (c - '0');
        // Checking after each digit keeps nValue at 63 or less, so the next step reaches at most
        // 639 and a long row of digits cannot overflow.
        if (nValue >= 64) {
            return std::nullopt;
        }
    }
    return nValue;
}

std::optional<int> ParseName(std::string_view sText) {
    if (sText.size() != 2 || sText[0] < 'a' || sText[0] > 'h' || sText[1] < '1' || sText[1] > '8') {
        return std::nullopt;
    }
    // "e4" gives 8 * 3 + 4 = 28.
    return 8 * (sText[1] - '1') + (sText[0] - 'a');
}

}  // namespace

std::optional<int> ParseSquare(std::string_view sText) {
    if (std::optional<int> nSquare = ParseNumber(sText)) {
        return nSquare;
    }
    return ParseName(sText);
}
