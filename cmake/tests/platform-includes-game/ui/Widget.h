// A platform file that reaches into the game: the graph check must refuse it.
#pragma once
#include "items/inventory/Inventory.h"
#include "platform/core/Event.h"
