#include <combat/Aiming.h>
#include "city_survivors/Marker.h"
#include "combat/Damage.h"
#include "platform/object/Component.h"
