/*
 * Turns aiming on and off by moving two weights between 0 and 1 over several frames. Toggle sets
 * the target and enables the component; Update steps the weights and hands them to the solver;
 * LateUpdate then derives the solver's axes from the same frame's weights. The component disables
 * itself once the position weight is back at 0, so an idle survivor costs no updates. Weapon
 * options are chosen separately and feed both the pole target's position and the axis calculation.
 * The solver may be absent, and the methods that use it check for that.
 */
#include "player/ToggleAimIK.h"

#include <cmath>

#include "platform/animation/IKSolvers.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/AimIkWeaponOptionsSO.h"
#include "player/ToggleGrabWeaponIK.h"

namespace game {

REGISTER_COMPONENT(ToggleAimIK);

using platform::Mathf;

namespace {

// Adding and subtracting float steps can stop just short of the end. A gap under 0.001 counts as
// arrived, so 0.9995 on the way up becomes exactly 1.
constexpr float kAimLandingDistance = 0.001f;

// One fade step toward `target` within 0..1, landing on it when close.
float Fade(float current, float target, bool rising, float step) {
    // The clamp absorbs a last step that is too long: 0.9 plus 0.2 gives 1, not 1.1.
    float next = Mathf::Clamp01(current + (rising ? step : -step));
    if (std::fabs(next - target) < kAimLandingDistance)
        next = target;
    return next;
}

}  // namespace

void ToggleAimIK::Deserialize(platform::JsonReader& reader) {
    platform::Component::Deserialize(reader);
    reader.Optional("m_timeToToggleIK", m_timeToToggleIK);
    reader.Optional("m_timeToToggleONPoleTarget", m_timeToToggleONPoleTarget);
    reader.Optional("m_timeToToggleOffPoleTarget", m_timeToToggleOffPoleTarget);
    std::string key;
    // An empty key counts as no key and leaves the default as it was; a key that fails to load
    // sets it to null and reports an error.
    if (reader.Optional("m_defaultAimIkWeaponOptionsSo", key) && !key.empty()) {
        m_defaultAimIkWeaponOptionsSo =
            platform::AssetDatabase::Load<AimIkWeaponOptionsSO>(key, &reader.Errors());
        if (m_defaultAimIkWeaponOptionsSo == nullptr)
            reader.Error("m_defaultAimIkWeaponOptionsSo", "'" + key + "' couldn't be loaded");
    }
    std::vector<std::string> keys;
    if (reader.Optional("m_AimIkWeaponsOption", keys)) {
        // A list in the data replaces the earlier one. Keys that fail are reported and left out,
        // while the rest keep their order, which matters because lookups take the first match.
        m_AimIkWeaponsOption.clear();
        for (const std::string& optionKey : keys) {
            const auto* options =
                platform::AssetDatabase::Load<AimIkWeaponOptionsSO>(optionKey, &reader.Errors());
            if (options == nullptr) {
                reader.Error("m_AimIkWeaponsOption", "'" + optionKey + "' couldn't be loaded");
                continue;
            }
            m_AimIkWeaponsOption.push_back(options);
        }
    }
}

void ToggleAimIK::Awake() {
    if (!m_toggleGrabWeaponIk)
        m_toggleGrabWeaponIk = GetComponent<ToggleGrabWeaponIK>();
    // Nothing fades before a toggle asks for it.
    SetEnabled(false);
}

void ToggleAimIK::SetToggleGrabWeaponIk(ToggleGrabWeaponIK* grab) {
    m_toggleGrabWeaponIk = grab;
}

void ToggleAimIK::Initialize(platform::AimIK* aimIk) {
    m_aimIk = aimIk;
    // Without a solver the recorded state and axes stay as they were.
    if (aimIk == nullptr)
        return;
    m_currentState = aimIk->enabled();
    m_originalAxis = aimIk->Axis();
    m_originalPoleAxis = aimIk->PoleAxis();
}

platform::AimIK* ToggleAimIK::AimIk() const {
    return m_aimIk.Get();
}

// The lock is tested before the state, so even a request that would change nothing logs a warning
// while locked. The state flips at once and the weights follow, which means IsEnabled reports the
// goal and not how far the fade has come.
void ToggleAimIK::Toggle(bool enable, bool instant) {
    if (m_lock.IsLocked()) {
        platform::Debug::LogWarning(platform::Format("{0} {1} is locked. Can Toggle: {2}",
                                                     "ToggleAimIK", gameObject()->name(),
                                                     enable ? "True" : "False"));
        return;
    }
    if (enable == m_currentState)
        return;
    m_currentState = enable;
    if (ToggleGrabWeaponIK* grab = m_toggleGrabWeaponIk.Get())
        grab->ToggleAim(enable);
    m_targetWeight = enable ? 1.0f : 0.0f;
    platform::AimIK* aim = m_aimIk.Get();
    if (instant) {
        if (aim != nullptr)
            aim->SetEnabled(enable);
        // Nothing is left to fade, so the updates stop. Both weights are set as well, so a later
        // fade starts from the value the solver really has.
        SetEnabled(false);
        m_currentIKWeight = m_targetWeight;
        m_currentPoleWeight = m_targetWeight;
        if (aim != nullptr) {
            aim->SetPositionWeight(m_targetWeight);
            aim->SetPoleWeight(m_targetWeight);
        }
        return;
    }
    // Enabled for a fade-out too: the solver has to keep running while its weight sinks, or the
    // pose would snap.
    if (aim != nullptr)
        aim->SetEnabled(true);
    SetEnabled(true);
}

// With a target of 1 this rises from 0 to 1 during a fade-in. With a target of 0 it returns the
// weight still left, avoiding a division by zero, so it falls during a fade-out.
float ToggleAimIK::GetProgress() const {
    const platform::AimIK* aim = m_aimIk.Get();
    const float weight = aim != nullptr ? aim->PositionWeight() : 0.0f;
    return m_targetWeight != 0.0f ? weight / m_targetWeight : weight;
}

void ToggleAimIK::Update() {
    const float dt = platform::Time::deltaTime();
    platform::AimIK* aim = m_aimIk.Get();
    // The step is the frame's share of the full fade: 0.05 s of the default 0.25 s moves the
    // weight by 0.2, so five such frames cover it.
    m_currentIKWeight =
        Fade(m_currentIKWeight, m_targetWeight, m_currentState, dt / m_timeToToggleIK);
    if (aim != nullptr)
        aim->SetPositionWeight(m_currentIKWeight);

    // The delay holds back the pole on the way in and is used up by it: 0.1 s at 0.05 s per frame
    // costs two frames, and the pole starts on the third. A fade-out ignores it.
    if (m_currentState && m_poleDelay > 0.0f) {
        m_poleDelay -= dt;
    } else {
        const float time =
            m_currentState ? m_timeToToggleONPoleTarget : m_timeToToggleOffPoleTarget;
        m_currentPoleWeight = Fade(m_currentPoleWeight, m_targetWeight, m_currentState, dt / time);
        if (aim != nullptr)
            aim->SetPoleWeight(m_currentPoleWeight);
    }
    // By default the pole fades out in 0.1 s and the position in 0.25 s, so the pole is already at
    // 0 when this stops the updates.
    if (Mathf::Approximately(m_currentIKWeight, 0.0f))
        SetEnabled(false);
}

void ToggleAimIK::LateUpdate() {
    platform::AimIK* aim = m_aimIk.Get();
    if (aim == nullptr)
        return;
    // These weights say how much of the original axis is used: 1 gives the recorded axis, 0 the
    // one computed from this object's direction.
    float wI = m_currentIKWeight;
    float wP = m_currentPoleWeight;
    if (m_toggleAxisUsePlayerForward && m_currentState) {
        if (m_toggleAxisUsePlayerForwardSelfTimer) {
            m_currentToggleAxisTimer -= platform::Time::deltaTime();
            // After 0.1 s the timer stands at 0.4 of 0.5, so the custom weight is 0.8 and the
            // original axis gets 0.2. At 0 the mode ends and the fade weights take over from the
            // next frame.
            m_customAxisWeight =
                Mathf::Clamp01(m_currentToggleAxisTimer / TIME_TO_DISABLE_FORWARD_AXIS);
            if (m_currentToggleAxisTimer <= 0.0f)
                m_toggleAxisUsePlayerForward = false;
        }
        wI = 1.0f - m_customAxisWeight;
        wP = 1.0f - m_customAxisWeight;
    }
    const AimIkWeaponOptionsSO* options = m_currentAimIkWeaponOptionsSo;
    platform::Vector3 customAxis = m_originalAxis;
    platform::Vector3 customPoleAxis = m_originalPoleAxis;
    // This object's forward and up are converted into the aimed transform's space, where the
    // solver's axes are expressed. Without an aimed transform both custom axes equal the originals
    // and the blend changes nothing.
    if (const platform::Transform* aimed = aim->AimedTransform()) {
        customAxis = aimed->InverseTransformDirection(transform()->forward());
        customPoleAxis = aimed->InverseTransformDirection(transform()->up());
        if (options != nullptr)
            customPoleAxis = platform::Quaternion::AngleAxis(options->PoleTargetAngleFix(),
                                                             options->PoleTargetAngleFixAxis()) *
                             customPoleAxis;
    }
    // Placed after the other weight choices so that it overrides them, whatever the fade or the
    // forward mode says.
    if (options != nullptr && options->ForceUseCustomAxis()) {
        wI = 0.0f;
        wP = 0.0f;
    }
    aim->SetAxis(customAxis + (m_originalAxis - customAxis) * Mathf::Clamp01(wI));
    aim->SetPoleAxis(customPoleAxis + (m_originalPoleAxis - customPoleAxis) * Mathf::Clamp01(wP));
}

void ToggleAimIK::ToggleUsePlayerForwardAxis(bool toggle, bool selfTimeControl) {
    m_toggleAxisUsePlayerForwardSelfTimer = selfTimeControl;
    // The timer restarts on each call, so repeating the call during a self-timed run extends it.
    m_currentToggleAxisTimer = TIME_TO_DISABLE_FORWARD_AXIS;
    m_toggleAxisUsePlayerForward = toggle;
    if (toggle)
        SetEnabled(true);
}

// Null entries are skipped because the setter accepts a list unchecked. The result can still be
// null when no default is set, and callers have to allow for that.
const AimIkWeaponOptionsSO* ToggleAimIK::GetAimIkWeaponOptions(RangedWeaponType type) const {
    for (const AimIkWeaponOptionsSO* options : m_AimIkWeaponsOption) {
        if (options != nullptr && options->RangedWeaponType() == type)
            return options;
    }
    return m_defaultAimIkWeaponOptionsSo;
}

const AimIkWeaponOptionsSO* ToggleAimIK::GetAimIkWeaponOptions(ThrowableWeaponType type) const {
    for (const AimIkWeaponOptionsSO* options : m_AimIkWeaponsOption) {
        if (options != nullptr && options->ThrowableWeaponType() == type)
            return options;
    }
    return m_defaultAimIkWeaponOptionsSo;
}

void ToggleAimIK::SetPoleTargetOffset(RangedWeaponType type) {
    const platform::AimIK* aim = m_aimIk.Get();
    // Returning here also keeps the current options, so LateUpdate goes on using those of the
    // previous weapon.
    if (aim == nullptr || aim->PoleTarget() == nullptr)
        return;
    ApplyOptions(GetAimIkWeaponOptions(type));
}

void ToggleAimIK::SetPoleTargetOffsetForThrowable(ThrowableWeaponType type) {
    const platform::AimIK* aim = m_aimIk.Get();
    if (aim == nullptr || aim->PoleTarget() == nullptr)
        return;
    ApplyOptions(GetAimIkWeaponOptions(type));
}

void ToggleAimIK::ApplyOptions(const AimIkWeaponOptionsSO* options) {
    // Null is stored too: the pole target then stays where it is, and LateUpdate applies neither
    // an angle fix nor the forced axis.
    m_currentAimIkWeaponOptionsSo = options;
    SetPoleTarget();
}

void ToggleAimIK::SetPoleTarget() {
    const platform::AimIK* aim = m_aimIk.Get();
    if (aim == nullptr || aim->PoleTarget() == nullptr || m_currentAimIkWeaponOptionsSo == nullptr)
        return;
    // A local position, so the offset is measured from the pole target's parent and moves along
    // with it.
    aim->PoleTarget()->SetLocalPosition(m_currentAimIkWeaponOptionsSo->PoleTargetPositionOffset());
}

// The lock is consulted by Toggle alone. A fade already under way runs to its end, and the weapon
// options and the forward mode can still change.
void ToggleAimIK::Lock(const void* locker, const std::string& lockerName) {
    m_lock.Lock("ToggleAimIK", gameObject()->name(), locker, lockerName);
}

void ToggleAimIK::Unlock(const void* locker, const std::string& lockerName) {
    m_lock.Unlock("ToggleAimIK", gameObject()->name(), locker, lockerName);
}

}  // namespace game
