// The base folder reaching up into a game folder, through its face even.
#include "city_survivors/Marker.h"
