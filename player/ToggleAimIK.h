// The survivor's aim inverse kinematics switch: fades the aim solver's
// position and pole weights in and out, blends the solver's axes toward the
// aiming object's own while the player-forward mode runs, places the pole
// target per weapon type, and is lockable by one locker at a time so that a
// reload or a special shot keeps the solver as it is.
#pragma once

#include <string>
#include <vector>

#include "items/definitions/ItemEnums.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "player/IKOwnerLock.h"

namespace platform {
class AimIK;
}

namespace game {

class AimIkWeaponOptionsSO;
class ToggleGrabWeaponIK;

class ToggleAimIK : public platform::Component {
public:
    static constexpr float TIME_TO_DISABLE_FORWARD_AXIS = 0.5f;

    // The solver's enabled state becomes the current state; its axes are
    // recorded as the ones the blend returns to.
    void Initialize(platform::AimIK* aimIk);
    platform::AimIK* AimIk() const;

    // Refused with a warning while locked; nothing when the state is the same.
    void Toggle(bool enable, bool instant);
    bool IsEnabled() const { return m_currentState; }
    // Solver weight over target weight, or the solver weight toward 0.
    float GetProgress() const;
    void ToggleComponent(bool toggle) { SetEnabled(toggle); }

    // While on (and aiming), the solver's axes lean toward the aiming
    // object's forward by m_customAxisWeight; self-timed, that weight runs
    // down over TIME_TO_DISABLE_FORWARD_AXIS and the mode then ends.
    void ToggleUsePlayerForwardAxis(bool toggle, bool selfTimeControl);
    void SetPlayerForwardAxisWeight(float weight) { m_customAxisWeight = weight; }

    // The first option asset of the type, else the default; the solver's pole
    // target moves to its offset. Nothing without a pole target.
    void SetPoleTargetOffset(RangedWeaponType type);
    void SetPoleTargetOffsetForThrowable(ThrowableWeaponType type);
    const AimIkWeaponOptionsSO* GetAimIkWeaponOptions(RangedWeaponType type) const;
    const AimIkWeaponOptionsSO* GetAimIkWeaponOptions(ThrowableWeaponType type) const;
    // The current options' offset on the pole target.
    void SetPoleTarget();
    const AimIkWeaponOptionsSO* CurrentAimIkWeaponOptions() const {
        return m_currentAimIkWeaponOptionsSo;
    }

    // One locker at a time, compared by identity; the same locker may lock
    // again. `lockerName` names it in the logs.
    void Lock(const void* locker, const std::string& lockerName);
    void Unlock(const void* locker, const std::string& lockerName);
    bool IsLocked() const { return m_lock.IsLocked(); }

    // Seconds the pole waits after the aim starts fading in.
    float PoleDelay() const { return m_poleDelay; }
    void SetPoleDelay(float delay) { m_poleDelay = delay; }
    float CurrentIKWeight() const { return m_currentIKWeight; }
    float CurrentPoleWeight() const { return m_currentPoleWeight; }

    void SetToggleGrabWeaponIk(ToggleGrabWeaponIK* grab);
    void SetDefaultAimIkWeaponOptions(const AimIkWeaponOptionsSO* options) {
        m_defaultAimIkWeaponOptionsSo = options;
    }
    void SetAimIkWeaponsOptions(std::vector<const AimIkWeaponOptionsSO*> options) {
        m_AimIkWeaponsOption = std::move(options);
    }

    // Fields: "m_timeToToggleIK", "m_timeToToggleONPoleTarget",
    // "m_timeToToggleOffPoleTarget", "m_defaultAimIkWeaponOptionsSo" and
    // "m_AimIkWeaponsOption" (asset keys). The grab toggle is the one on this
    // object unless set.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void ApplyOptions(const AimIkWeaponOptionsSO* options);

    float m_timeToToggleIK = 0.25f;
    float m_timeToToggleONPoleTarget = 0.5f;
    float m_timeToToggleOffPoleTarget = 0.1f;
    platform::Ref<ToggleGrabWeaponIK> m_toggleGrabWeaponIk;
    const AimIkWeaponOptionsSO* m_defaultAimIkWeaponOptionsSo = nullptr;
    std::vector<const AimIkWeaponOptionsSO*> m_AimIkWeaponsOption;

    platform::Ref<platform::AimIK> m_aimIk;
    float m_targetWeight = 0.0f;
    bool m_currentState = true;
    IKOwnerLock m_lock;
    bool m_toggleAxisUsePlayerForward = false;
    platform::Vector3 m_originalAxis = platform::Vector3::forward();
    platform::Vector3 m_originalPoleAxis = platform::Vector3::up();
    float m_customAxisWeight = 0.0f;
    bool m_toggleAxisUsePlayerForwardSelfTimer = false;
    float m_currentToggleAxisTimer = 0.0f;
    float m_currentIKWeight = 0.0f;
    float m_currentPoleWeight = 0.0f;
    const AimIkWeaponOptionsSO* m_currentAimIkWeaponOptionsSo = nullptr;
    float m_poleDelay = 0.0f;
};

}  // namespace game
