// A folder whose name begins another's (city_survivors).
#pragma once
