// Ties the player's survivor's needs to its stats and conditions: a need that
// changes status swaps the stat modifiers it imposes and the condition it
// raises, and the hunger and thirst multiplier stats set how fast those needs
// fall. Trigger zones and the developer panel reach a survivor's needs and
// conditions through it.
#pragma once

#include <map>

#include "core/errors/IRecyclable.h"
#include "needs/NeedsTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class ActorStat;
class ActorStatModule;
class BasicDamageTarget;
class ConditionController;
class VitalState;
class VitalStatesController;

class SurvivorModifiersListener : public platform::Component, public IRecyclable {
public:
    SurvivorModifiersListener();
    ~SurvivorModifiersListener() override;

    // Once until Recycle: keeps the components, hears the stat module's
    // modifier changes and the needs' status changes, and sets the Thirst and
    // Hungry multipliers from their stats. The survivor's initialisation
    // calls it once its needs are bound.
    void Initialize(BasicDamageTarget* damageTarget, game::ActorStatModule* actorStats,
                    game::VitalStatesController* vitalStatesController,
                    game::ConditionController* conditionController);
    bool Initialized() const { return m_initialized; }

    game::ActorStatModule* ActorStatModule() const { return m_actorStatModule.Get(); }
    game::VitalStatesController* VitalStatesController() const {
        return m_vitalStatesController.Get();
    }
    game::ConditionController* ConditionController() const { return m_conditionController.Get(); }

    // ThirstMultiplier sets the Thirst need's rate multiplier, HungerMultiplier
    // the Hungry need's; other stats are ignored.
    void ActorStatModuleOnModifiersChanged(ActorStat& stat);
    // The need's modifiers, then its condition, swapped for its current state.
    void VitalStateStatusTypeChanged(VitalState* need);
    // The need's rate multiplier (logged by the controller when it is absent).
    void ApplyMultiplierToVital(VitalStateTypes type, float multiplier);
    // The modifiers applied for the need leave the stats, those of its
    // current state join them (context Default) and are remembered.
    void ApplyModifiers(VitalState* need);
    // The condition raised for the need is removed as a local change (its
    // lock count respected) and the current state's condition, when any, is
    // added as a local change with doer -1; it is remembered as raised
    // whether or not its chance let it in.
    void ApplyCondition(VitalState* need);

    // Clears the initialised flag; the subscriptions stay until destruction.
    void Recycle(bool recycleAll) override;
    void OnDestroy() override;

private:
    platform::Ref<game::ActorStatModule> m_actorStatModule;
    platform::Ref<game::VitalStatesController> m_vitalStatesController;
    platform::Ref<game::ConditionController> m_conditionController;
    platform::Ref<BasicDamageTarget> m_basicDamageTarget;  // kept, not used
    bool m_initialized = false;
    ActorStat* m_thirstMultiplier = nullptr;  // owned by the stat module
    ActorStat* m_hungerMultiplier = nullptr;  // owned by the stat module
    // The condition type this listener last added for each need. A reset
    // stores the fresh state's condition as the need's raised one before the
    // listener hears of it, so the type added before the reset is only known
    // here.
    std::map<VitalStateTypes, ConditionTypes> m_conditionsAdded;
};

}  // namespace game
