#include "core/grid/Cell.h"
