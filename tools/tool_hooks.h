#pragma once

#include <ostream>

// The tool's display hooks count every call and, while a trace stream is set, print it:
// "show SQUARE MOVE" or "clear SQUARE", one per line.
void SetTraceStream(std::ostream* pOut);
long HookCallCount();
void ResetHookCallCount();
