// What must hold between any two events a person gives the program, and once it has ended.
#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <string_view>

#include "platform/testing/inspection.h"
#include "platform/user/user.h"
#include "tests/support/headless_driver.h"

namespace robustness {

struct Failure {
    std::string check;  // which invariant broke, one word
    std::string detail;
};

// True when `text` is "", or a move number 1..64, with bytes from `typed` inserted anywhere.
bool IsBoxText(std::string_view text, std::bitset<256> const& typed);

// Outside a search the board records hold a freshly built board (every square free, move
// numbers -77) or a complete tour (each square once, moves 1..64, consecutive moves a knight's
// move apart).
std::optional<Failure> CheckBoardRecords();

class Invariants {
public:
    Invariants(test::HeadlessDriver const& display, platform::user::LiveCounts const& baseline)
        : display_(display), baseline_(baseline) {}

    // Between two events, while the board dialog is open.
    std::optional<Failure> WhileRunning(std::bitset<256> const& typed) const;
    // After the program has ended.
    std::optional<Failure> AfterEnd() const;

private:
    std::optional<Failure> CheckCounts() const;
    std::optional<Failure> CheckDisplay() const;
    std::optional<Failure> CheckDialog(std::bitset<256> const& typed) const;

    test::HeadlessDriver const& display_;
    platform::user::LiveCounts baseline_;
};

std::string Describe(platform::user::LiveCounts const& counts);

}  // namespace robustness
