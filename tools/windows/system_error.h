#pragma once

#include <string>

// The system's text for an error code (GetLastError, or an HRESULT), on one line and without
// the closing full stop, as strerror gives it on Linux; "error 0x..." when the system has none.
std::string SystemErrorText(unsigned long nError);
