/*
 * Words a tour in French and passes it to the board dialog's window, either as a passing
 * announcement or as a note that stays until replaced. The text functions work from their
 * arguments alone, while NoteBoardTour reads the shared g_squares and puts its squares into move
 * order before having them worded.
 */
#include "window/tour_speech.h"

#include <initializer_list>
#include <string_view>

#include "engine/board.h"
#include "platform/framework/cwnd.h"
#include "platform/user/window_observer.h"
#include "window/square_names.h"

namespace {

// The pieces end to end (appended one by one: GCC 12 at -O3 misreads string concatenations as
// overlapping copies).
std::string Joined(std::initializer_list<std::string_view> pieces) {
    // The pieces may view temporaries, such as SquareName's result, that last only until the
    // caller's full expression ends, so their characters are copied here.
    std::string text;
    for (std::string_view const piece : pieces) {
        text.append(piece);
    }
    return text;
}

// Groups of three digits apart, as French writes numbers: 122540 is "122 540".
std::string GroupedDigits(long n) {
    std::string const digits = std::to_string(n);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes in when the digits left, this one included, are a multiple of three: in
        // 122540 that is at i = 3. Excluding i = 0 avoids a leading space.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped.push_back(' ');
        }
        grouped.push_back(digits[i]);
    }
    return grouped;
}

}  // namespace

std::string ReplayMoveText(int nMove, int nSquare) {
    std::string const move = Joined({std::to_string(nMove), ", ", SquareName(nSquare)});
    return nMove == 1 ? Joined({"Parcours depuis ", SquareName(nSquare), ". ", move}) : move;
}

std::string LiveDisplayDoneText(int nStart, long nMoves) {
    return Joined({"Parcours complet depuis ", SquareName(nStart), ", trouvé en ",
                   GroupedDigits(nMoves), " coups."});
}

// Reads all 64 entries, so the caller must have filled every one; entry 0 is the start square.
std::string TourNoteText(int const (&aSquares)[kSquareCount]) {
    std::string note = Joined({"Parcours depuis ", SquareName(aSquares[0]), " :"});
    for (int k = 1; k <= kSquareCount; ++k) {
        note.append(Joined({" ", std::to_string(k), " ", SquareName(aSquares[k - 1]),
                            k < kSquareCount ? "," : "."}));
    }
    return note;
}

void AnnounceOnBoard(CWnd const& dialog, std::string const& text) {
    platform::user::announce(dialog.GetSafeHwnd(), text);
}

void NoteBoardTour(CWnd const& dialog) {
    // Left uninitialised, and read only once 64 squares have been counted. That count means a full
    // tour as long as no two squares share a move number.
    int aSquares[kSquareCount];
    int nFound = 0;
    for (int s = 0; s < kSquareCount; ++s) {
        CSquare const& square = g_squares[s];
        if (square.m_bFree == 0 && square.m_nMoveNumber >= 1 &&
            square.m_nMoveNumber <= kSquareCount) {
            aSquares[square.m_nMoveNumber - 1] = s;
            ++nFound;
        }
    }
    platform::user::set_accessible_note(dialog.GetSafeHwnd(),
                                        nFound == kSquareCount ? TourNoteText(aSquares) : "");
}

void ClearBoardNote(CWnd const& dialog) {
    platform::user::set_accessible_note(dialog.GetSafeHwnd(), "");
}
