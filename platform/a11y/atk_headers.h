// ATK and GLib for code that also uses the window layer's types. GLib defines TRUE and FALSE as
// macros, so the layer's constants of those names are declared before GLib's headers are read.
#pragma once

#include "platform/types.h"

// After the layer's types:
#include <atk/atk.h>
#include <glib.h>
