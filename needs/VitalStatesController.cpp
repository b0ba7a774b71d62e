#include "needs/VitalStatesController.h"

#include <string_view>

#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(VitalStatesController);

namespace {

std::string_view VitalStateTypeName(VitalStateTypes type) {
    for (const auto& [name, value] : kVitalStateTypesNames) {
        if (value == type)
            return name;
    }
    return "None";
}

}  // namespace

VitalState* VitalStatesController::GetVitalState(VitalStateTypes type) const {
    for (auto it = m_vitalStates.rbegin(); it != m_vitalStates.rend(); ++it) {
        if (*it != nullptr && (*it)->VitalStateType() == type)
            return it->get();
    }
    platform::Debug::LogWarning(
        platform::Format("The type {0} do not exist.", VitalStateTypeName(type)));
    return nullptr;
}

}  // namespace game
