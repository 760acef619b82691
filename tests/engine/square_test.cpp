/*
 * Pins down the shape of a CSquare record: the field types and the virtual destructor at compile
 * time, the order of the fields in memory at run time. It also checks a flag that says whether the
 * static board started out as zeros.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "engine/square.h"
#include "tests/engine/board_snapshot.h"

namespace {

static_assert(std::is_same_v<decltype(CSquare::m_nRow), std::int32_t>);
static_assert(std::is_same_v<decltype(CSquare::m_nCol), std::int32_t>);
static_assert(std::is_same_v<decltype(CSquare::m_nIndex), std::int32_t>);
static_assert(std::is_same_v<decltype(CSquare::m_nParent), std::int32_t>);
static_assert(std::is_same_v<decltype(CSquare::m_nNext), std::int32_t>);
static_assert(std::is_same_v<decltype(CSquare::m_nMoveIndex), std::int32_t>);
static_assert(std::is_same_v<decltype(CSquare::m_nMoveNumber), std::int32_t>);
// The flag is a single byte, unlike the 32-bit fields around it.
static_assert(std::is_same_v<decltype(CSquare::m_bFree), std::uint8_t>);
static_assert(std::is_same_v<decltype(CSquare::m_nDegree), std::int32_t>);
// Nine elements hold the eight possible knight moves and the end mark.
static_assert(std::is_same_v<decltype(CSquare::m_aNeighbours), std::int32_t[9]>);
static_assert(std::is_polymorphic_v<CSquare> && std::has_virtual_destructor_v<CSquare>);
static_assert(!std::is_trivially_default_constructible_v<CSquare>);

TEST(SquareRecord, FieldsAreLaidOutInDeclaredOrder) {
    // A const object without an initialiser compiles only because the class has a default
    // constructor of its own; its fields are not read here, only their addresses.
    const CSquare square;
    const char* aAddresses[] = {
        reinterpret_cast<const char*>(&square.m_nRow),
        reinterpret_cast<const char*>(&square.m_nCol),
        reinterpret_cast<const char*>(&square.m_nIndex),
        reinterpret_cast<const char*>(&square.m_nParent),
        reinterpret_cast<const char*>(&square.m_nNext),
        reinterpret_cast<const char*>(&square.m_nMoveIndex),
        reinterpret_cast<const char*>(&square.m_nMoveNumber),
        reinterpret_cast<const char*>(&square.m_bFree),
        reinterpret_cast<const char*>(&square.m_nDegree),
        reinterpret_cast<const char*>(&square.m_aNeighbours[0]),
    };
    // Compares the order of the addresses and not their distances, so padding, such as that after
    // the one-byte flag, does not matter.
    for (std::size_t i = 1; i < std::size(aAddresses); ++i) {
        EXPECT_LT(aAddresses[i - 1], aAddresses[i]) << "field " << i;
    }
}

TEST(SquareRecord, StaticBoardIsAllZeroAfterConstruction) {
    // The flag was set in main before the first test, since by now another test may have built the
    // board.
    EXPECT_TRUE(g_bBoardWasZeroAtStart);
}

}  // namespace
