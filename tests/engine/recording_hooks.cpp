/*
 * Supplies the bodies of CSquare's two display methods for the test binary. Both turn the call
 * into a HookCall and pass it to Note, which counts, records and forwards it through g_hooks.
 */
#include "tests/engine/recording_hooks.h"

#include <gtest/gtest.h>

#include "engine/square.h"

HookRecorder g_hooks;

void ResetHooks(bool bRecord) {
    // A new recorder also drops the observer, so a test installs its observer after the reset.
    g_hooks = HookRecorder{};
    g_hooks.bRecord = bRecord;
}

HookCall Show(int nSquare, int nMoveNumber) {
    return {true, nSquare, nMoveNumber};
}

HookCall Clear(int nSquare) {
    return {false, nSquare, 0};
}

namespace {

void Note(const HookCall& call) {
    ++g_hooks.nCalls;
    if (g_hooks.bRecord) {
        g_hooks.calls.push_back(call);
    }
    // Calling an empty std::function would throw.
    if (g_hooks.observer) {
        g_hooks.observer(call);
    }
}

}  // namespace

void CSquare::ShowNumber(bool bReplayStyle, bool bFirstMove) {
    // The search shows numbers in plain style only.
    EXPECT_FALSE(bReplayStyle);
    EXPECT_FALSE(bFirstMove);
    Note(Show(m_nIndex, m_nMoveNumber));
}

void CSquare::ClearNumber() {
    Note(Clear(m_nIndex));
}
