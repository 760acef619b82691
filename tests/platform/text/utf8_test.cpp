// The layer's UTF-8 codec: decoding well-formed and malformed input, the boundaries that editing
// steps over, and encoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/text/utf8.h"
#include "tests/platform/text/utf8_cases.h"

namespace {

namespace utf8 = platform::utf8;
using test::Utf8Case;

// Runs the shared UTF-8 cases through the codec in three ways: decoding from front to back,
// stepping over boundaries in both directions, and encoding the result again. The helpers collect
// what a whole string gives, and the tests compare that with the expected code points. Both
// helpers finish only if each codec call moves forward.
std::u32string DecodeAll(std::string const& bytes) {
    std::u32string codes;
    for (std::size_t at = 0; at < bytes.size();) {
        codes += utf8::next(bytes, at);
    }
    return codes;
}

// Where decoding starts each code point, and the end.
std::vector<std::size_t> ForwardBoundaries(std::string const& bytes) {
    std::vector<std::size_t> boundaries{0};
    while (boundaries.back() < bytes.size()) {
        boundaries.push_back(utf8::next_boundary(bytes, boundaries.back()));
    }
    return boundaries;
}

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, DecodesOneCodePointPerMaximalSubpart) {
    EXPECT_EQ(DecodeAll(GetParam().bytes), GetParam().code_points);
}

TEST_P(Utf8Test, BoundariesAgreeWithDecodingInBothDirections) {
    std::string const& bytes = GetParam().bytes;
    std::vector<std::size_t> const forward = ForwardBoundaries(bytes);
    // One boundary before each code point and one at the end: "A", two stray bytes and "B" give 4
    // code points and 5 boundaries.
    EXPECT_EQ(forward.size(), GetParam().code_points.size() + 1);

    std::vector<std::size_t> backward{bytes.size()};
    // The size limit ends the loop even if previous_boundary fails to move back, so the test fails
    // and does not hang.
    while (backward.back() > 0 && backward.size() <= bytes.size()) {
        backward.push_back(utf8::previous_boundary(bytes, backward.back()));
    }
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);

    // Goes one past the end, where the last boundary is expected.
    for (std::size_t offset = 0; offset <= bytes.size() + 1; ++offset) {
        // The largest boundary not above the offset. For a two-byte character the boundaries are 0
        // and 2, so offset 1 gives 0 and offset 3 gives 2. Boundary 0 is in the list, so std::prev
        // has an element to step to.
        std::size_t const floor =
            *std::prev(std::upper_bound(forward.begin(), forward.end(), offset));
        EXPECT_EQ(utf8::floor_boundary(bytes, offset), floor) << "offset " << offset;
    }
}

TEST_P(Utf8Test, EncodingTheDecodedCodePointsGivesWellFormedText) {
    std::string encoded;
    for (char32_t const code : GetParam().code_points) {
        utf8::append(encoded, code);
    }
    EXPECT_EQ(DecodeAll(encoded), GetParam().code_points);
    // A case with U+FFFD is left out, since the malformed bytes behind it cannot be recovered.
    if (GetParam().code_points.find(test::kFFFD) == std::u32string::npos) {
        EXPECT_EQ(encoded, GetParam().bytes) << "well-formed text encodes back to its bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Test, ::testing::ValuesIn(test::Utf8Cases()),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(Utf8Encode, WritesU_FFFDForWhatIsNoScalarValue) {
    // The first and the last surrogate, and the first value past U+10FFFF.
    for (char32_t const code : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000)}) {
        std::string out = "x";
        utf8::append(out, code);
        EXPECT_EQ(out, "x\xEF\xBF\xBD") << std::hex << std::uint32_t(code);
    }
}

}  // namespace
