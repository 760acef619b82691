#pragma once

#include <functional>
#include <vector>

// The engine tests' display hooks: every call is counted, recorded when asked, and handed to an
// optional observer, which sees the board as it is at the moment of the call.
struct HookCall {
    bool bShow;  // ShowNumber, else ClearNumber
    int nSquare;
    int nMoveNumber;  // the square's move number at the call (ShowNumber only, else 0)
    bool operator==(const HookCall&) const = default;
};

struct HookRecorder {
    bool bRecord = true;
    long nCalls = 0;
    std::vector<HookCall> calls;
    std::function<void(const HookCall&)> observer;
};

extern HookRecorder g_hooks;

// Forgets every call so far; records from now on when bRecord.
void ResetHooks(bool bRecord = true);

// Shorthands for expected sequences.
HookCall Show(int nSquare, int nMoveNumber);
HookCall Clear(int nSquare);
