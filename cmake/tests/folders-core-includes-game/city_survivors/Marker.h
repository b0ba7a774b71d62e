// In the face of city_survivors.
#pragma once
