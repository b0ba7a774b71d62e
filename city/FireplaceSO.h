// The fireplace: a bench of the city that cooks, defined like any bench.
#pragma once

#include "items/definitions/BenchSO.h"

namespace game {

class FireplaceSO : public BenchSO {};

}  // namespace game
