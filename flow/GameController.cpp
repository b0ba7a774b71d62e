#include "flow/GameController.h"

// The controller's state is header-only for now; this unit anchors the
// library and checks that the header stands on its own.
