// On Windows the layer's basic types are the system's own: integers, handles, geometry and
// colours come from <windows.h>, under the names the program and the framework use.
#pragma once

#include <windows.h>
