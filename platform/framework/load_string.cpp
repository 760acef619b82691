// CString's string-table loading from the resources registered with the project's window layer.
#include "platform/framework/cstring.h"
#include "platform/resources.h"

BOOL CString::LoadString(UINT id) {
    std::string const* text = platform::Resources::instance().string(static_cast<int>(id));
    text_ = text != nullptr ? *text : std::string{};
    return text != nullptr ? TRUE : FALSE;
}
