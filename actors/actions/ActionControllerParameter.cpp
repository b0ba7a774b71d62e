/*
 * Gives a parameter record its own class name as text.
 */
#include "actors/actions/ActionControllerParameter.h"

#include "actors/sequences/ClassName.h"

namespace game {

std::string ActionControllerParameter::ToString() const {
    return ClassNameOf(*this);
}

}  // namespace game
