// UTF-8 inputs and the code points they decode to, well-formed and malformed. Shared by the
// codec's own test and by the tests that check typing and drawing decode the same way.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace test {

struct Utf8Case {
    char const* name;
    std::string bytes;
    std::u32string code_points;
};

inline void PrintTo(Utf8Case const& c, std::ostream* out) {
    *out << c.name;
}

inline constexpr char32_t kFFFD = 0xFFFD;

// Each maximal ill-formed subpart is one U+FFFD; a byte that can start no well-formed sequence is
// one by itself.
inline std::vector<Utf8Case> const& Utf8Cases() {
    static std::vector<Utf8Case> const cases = {
        {"ascii", "Az", U"Az"},
        {"two_bytes", "\xC3\xA9", U"\u00E9"},
        {"three_bytes", "\xE2\x82\xAC", U"\u20AC"},
        {"four_bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"smallest_of_each_length", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80",
         U"\u0080\u0800\U00010000"},
        {"around_the_surrogates", "\xED\x9F\xBF\xEE\x80\x80", U"\uD7FF\uE000"},
        {"largest", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"truncated_three_bytes",
         "\xE2\x82"
         "A",
         {kFFFD, 'A'}},
        {"truncated_four_bytes",
         "\xF0\x9F\x98"
         "B",
         {kFFFD, 'B'}},
        {"truncated_at_the_end", "A\xF0\x9F\x98", {'A', kFFFD}},
        {"lone_lead_byte", "\xC3", {kFFFD}},
        {"lead_byte_then_lead_byte", "\xE2\xC3\xA9", {kFFFD, 0xE9}},
        {"overlong_two_bytes", "\xC0\xAF", {kFFFD, kFFFD}},
        {"overlong_three_bytes", "\xE0\x80\xAF", {kFFFD, kFFFD, kFFFD}},
        {"overlong_four_bytes", "\xF0\x80\x80\xAF", {kFFFD, kFFFD, kFFFD, kFFFD}},
        {"surrogate", "\xED\xA0\x80", {kFFFD, kFFFD, kFFFD}},
        {"above_10FFFF", "\xF4\x90\x80\x80", {kFFFD, kFFFD, kFFFD, kFFFD}},
        {"no_such_lead_byte", "\xF5\x80\xFE\xFF", {kFFFD, kFFFD, kFFFD, kFFFD}},
        {"stray_continuation_bytes",
         "A\x80\xBF"
         "B",
         {'A', kFFFD, kFFFD, 'B'}},
        {"mixed",
         "a\xF1\x80\x80\xE1\x80\xC2"
         "b\x80"
         "c\x80\xBF"
         "d",
         {'a', kFFFD, kFFFD, kFFFD, 'b', kFFFD, 'c', kFFFD, kFFFD, 'd'}},
    };
    return cases;
}

}  // namespace test
