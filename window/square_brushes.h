#pragma once

#include <array>

#include "platform/types.h"

// The solid brushes of the colour ramp, one per move number at most, each created when first
// needed and all deleted with the holder.
class SquareBrushes {
public:
    SquareBrushes() = default;
    SquareBrushes(SquareBrushes const&) = delete;
    SquareBrushes& operator=(SquareBrushes const&) = delete;
    ~SquareBrushes();

    // The brush of move number nMove (1..64) in colour; null when it cannot be created.
    HBRUSH Get(int nMove, COLORREF colour);
    void DeleteAll();

private:
    std::array<HBRUSH, 64> m_aBrushes{};
};
