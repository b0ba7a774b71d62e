// A station where a city survivor refills a need (a bed, a food table, a water
// barrel, a bench's work place): one survivor holds it at a time, uses it for
// a while with an animation, and on a completed use receives the refill.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "needs/NeedsTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Transform;
}

namespace game {

class SurvivorNPCBrain;
class VitalChargerManager;

class VitalCharger : public platform::Component {
public:
    static constexpr const char* WRONG_USER_LOG =
        "[ERROR] Someone tried to use me but was not the one who locked me. Locked: {0} Use {1}";

    // A further need changed when a use completes.
    struct VitalModifier {
        VitalStateTypes vitalType = VitalStateTypes::None;
        float quantity = 0.0f;  // may be negative
        bool Deserialize(platform::JsonReader& reader);
    };

    VitalCharger();
    ~VitalCharger() override;

    // When free the survivor holds it and true is returned; when held, false
    // and nothing changes.
    bool Lock(SurvivorNPCBrain* survivor);
    // For the holder (true, the use's seconds); anyone else is refused with
    // WRONG_USER_LOG and gets (false, 0).
    virtual std::pair<bool, float> Use(SurvivorNPCBrain* survivor);
    // Frees the station. A completed use whose holder still exists adds the
    // refill to the served need, then each modifier's quantity to its need.
    virtual void Unlock(bool completed);
    void Highlight(bool on) { m_isHighlighted = on; }

    SurvivorNPCBrain* WhoLockedMe() const;
    VitalStateTypes VitalType() const { return m_vitalType; }
    bool Locked() const { return m_locked; }
    const std::string& SurvivorAnimatorStateOnUse() const { return m_survivorAnimatorStateOnUse; }
    const std::string& SurvivorAnimatorStopTrigger() const { return m_survivorAnimatorStopTrigger; }
    int Priority() const { return m_priority; }
    float ActionTime() const { return m_actionTime; }
    float AdditionalAnimationTime() const { return m_additionalAnimationTime; }
    float VitalIncreaseAfterUse() const { return m_vitalIncreaseAfterUse; }
    const std::vector<VitalModifier>& VitalModifiersOnUse() const { return m_vitalModifiersOnUse; }
    bool IsHighlighted() const { return m_isHighlighted; }
    void SetIsHighlighted(bool on) { m_isHighlighted = on; }
    // Where the survivor is placed while using it; null when not set.
    platform::Transform* ActionOffset() const;

    // Set-up for stations built in code (tests, city views).
    void SetVitalType(VitalStateTypes type) { m_vitalType = type; }
    void SetPriority(int priority) { m_priority = priority; }
    void SetActionTime(float seconds) { m_actionTime = seconds; }
    void SetVitalIncreaseAfterUse(float value) { m_vitalIncreaseAfterUse = value; }
    void SetVitalModifiersOnUse(std::vector<VitalModifier> modifiers) {
        m_vitalModifiersOnUse = std::move(modifiers);
    }
    void SetActionOffset(platform::Transform* offset);

    // "m_vitalType", "m_actionTime", "m_additionalAnimationTime",
    // "m_survivorAnimatorStateOnUse", "m_survivorAnimatorStopTrigger",
    // "m_vitalIncreaseAfterUse", "m_vitalModifiersOnUse": [{"vitalType",
    // "quantity"}], "m_priority", "m_actionOffset" (a child's path); all
    // optional.
    void Deserialize(platform::JsonReader& reader) override;

    void Awake() override;
    // Registers with the scene's manager (logged when there is none).
    void Start() override;
    // A station registered before is bookable again once re-enabled.
    void OnEnable() override;
    // Leaves the manager, releasing its holder.
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unregister();

    VitalStateTypes m_vitalType = VitalStateTypes::None;
    float m_actionTime = 3.0f;
    float m_additionalAnimationTime = 2.0f;
    std::string m_survivorAnimatorStateOnUse;
    std::string m_survivorAnimatorStopTrigger;
    float m_vitalIncreaseAfterUse = 100.0f;
    std::vector<VitalModifier> m_vitalModifiersOnUse;
    int m_priority = 0;
    std::string m_actionOffsetPath;
    platform::Ref<platform::Transform> m_actionOffset;
    bool m_locked = false;
    platform::Ref<SurvivorNPCBrain> m_whoLockedMe;
    bool m_isHighlighted = false;
    bool m_started = false;
    // The manager it registered with; empty while not registered.
    platform::Ref<VitalChargerManager> m_manager;
};

}  // namespace game
