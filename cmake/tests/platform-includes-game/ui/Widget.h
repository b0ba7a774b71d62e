// A platform file that reaches into the game: the graph check must refuse it.
#pragma once
#include "platform/core/Event.h"
#include "items/inventory/Inventory.h"
