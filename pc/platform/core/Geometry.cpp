// Geometry is header-only; this unit anchors the library until it has sources of its own.
#include "Geometry.h"
