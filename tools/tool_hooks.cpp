/*
 * Implements the display hooks of CSquare as a call counter and an optional trace, both kept in
 * file-level variables.
 */
#include "tools/tool_hooks.h"

#include "engine/square.h"

namespace {

std::ostream* g_pTrace = nullptr;
long g_nHookCalls = 0;

}  // namespace

void SetTraceStream(std::ostream* pOut) {
    // Only the pointer is kept, so the stream must stay alive until another one or null is set.
    g_pTrace = pOut;
}

long HookCallCount() {
    return g_nHookCalls;
}

void ResetHookCallCount() {
    g_nHookCalls = 0;
}

void CSquare::ShowNumber(bool, bool) {
    ++g_nHookCalls;
    if (g_pTrace) {
        *g_pTrace << "show " << m_nIndex << ' ' << m_nMoveNumber << '\n';
    }
}

void CSquare::ClearNumber() {
    ++g_nHookCalls;
    if (g_pTrace) {
        *g_pTrace << "clear " << m_nIndex << '\n';
    }
}
