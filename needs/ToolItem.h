// The object of a gathering tool in the survivor's hand (an axe, a pickaxe):
// its stats give the damage of one gathering hit and the wear of one use,
// and its hit effects play at its hit point.
#pragma once

#include <string>

#include "core/errors/IRecyclable.h"
#include "platform/math/Vector3.h"
#include "player/EquipableItem.h"
#include "presentation/AudioCue.h"

namespace game {

class ActorStat;

class ToolItem : public EquipableItem, public IRecyclable {
public:
    // The animation state that gathering with this tool plays.
    const std::string& AnimatorStateName() const { return m_animatorStateName; }
    void SetAnimatorStateName(std::string name) { m_animatorStateName = std::move(name); }
    ActorStat* DegradationPerUseActorStat() const { return m_degradationPerUseActorStat; }

    // The total of the GatherDamage stat; 0 without it.
    float GetGatherDamage() const;
    // One use's wear, for an item that can break and has the stat: its
    // durability drops by DegradationPerUse ÷ the Durability total.
    void DegradeItemPerUse();
    // The hit effects of one use at the hit point.
    void PlayFX();
    // Tools are not pooled: the object goes.
    void Recycle(bool recycleAll) override;

    // Fields of the equipable item, and "m_animatorStateName", "m_hitPoint",
    // "m_hitSound"; all optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // The equipable item's set-up, then DegradationPerUse and GatherDamage
    // (both required).
    void SetUpItemStats() override;

private:
    std::string m_animatorStateName;
    platform::Vector3 m_hitPoint;
    AudioCue m_hitSound;
    // Stats of the item's own module, which outlives neither.
    ActorStat* m_degradationPerUseActorStat = nullptr;
    ActorStat* m_gatherDamage = nullptr;
};

}  // namespace game
