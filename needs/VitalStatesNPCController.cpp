/*
 * Starts a survivor's needs at random values once the base class and Initialize have run, and
 * finds the lowest need in a single scan that skips null entries.
 */
#include "needs/VitalStatesNPCController.h"

#include "platform/math/Random.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(VitalStatesNPCController);

void VitalStatesNPCController::OnCreated() {
    VitalStatesController::OnCreated();
    Initialize();
    for (const auto& need : GetAllVitalStates()) {
        if (need != nullptr)
            need->SetValue(platform::Random::Range(need->MinValue(), need->MaxValue()));
    }
}

VitalStateTypes VitalStatesNPCController::GetWorstVital() const {
    const VitalState* worst = nullptr;
    for (const auto& need : GetAllVitalStates()) {
        // Strict less-than keeps the earlier need on a tie: values 30, 12, 12 give the second.
        if (need != nullptr && (worst == nullptr || need->ActualValue() < worst->ActualValue()))
            worst = need.get();
    }
    return worst != nullptr ? worst->VitalStateType() : VitalStateTypes::None;
}

}  // namespace game
