// On Windows the program's resources are compiled into the executable, where the system's
// loaders (dialogs, strings, icons, the version block) find them: there is nothing to register
// at run time.
#include "resources/resource.h"

void RegisterProgramResources() {}
