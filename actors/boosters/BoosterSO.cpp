#include "actors/boosters/BoosterSO.h"

namespace game {

std::string_view BoosterTypeName(BoosterTypes type) {
    for (const auto& [name, value] : kBoosterTypesNames) {
        if (value == type)
            return name;
    }
    return "None";
}

}  // namespace game
