// The local survivor's walk out of a level through a world-map connection, or
// into a level from one, under automatic control: the gameplay interface is
// hidden, melee attacks are locked and an override direction steers. Leaving
// walks toward the exit point beyond the level edge for a fixed time, and
// pulling the stick back cancels the exit and walks back to a safe point.
// Arriving places the survivor at the exit point and walks it to the safe
// point, then on to the entry point, steerable with the stick.
#pragma once

#include <functional>
#include <memory>

#include "actors/sequences/Sequence.h"
#include "platform/math/Vector3.h"

namespace game {

class AutoplayAI;
class BaseMovementController;
class InputController;
class Survivor;

class TravelSequenceParam : public SequenceParam {
public:
    explicit TravelSequenceParam(SequenceTypes sequenceType = SequenceTypes::Travel)
        : SequenceParam(sequenceType) {}

    bool IsLeaving() const { return m_isLeaving; }
    void SetIsLeaving(bool isLeaving) { m_isLeaving = isLeaving; }
    const platform::Vector3& EntryPoint() const { return m_entryPoint; }
    void SetEntryPoint(const platform::Vector3& point) { m_entryPoint = point; }
    const platform::Vector3& ExitPoint() const { return m_exitPoint; }
    void SetExitPoint(const platform::Vector3& point) { m_exitPoint = point; }
    const platform::Vector3& SafePoint() const { return m_safePoint; }
    void SetSafePoint(const platform::Vector3& point) { m_safePoint = point; }
    // Told at the end whether the exit completed.
    const std::function<void(bool)>& Callback() const { return m_callback; }
    void SetCallback(std::function<void(bool)> callback) { m_callback = std::move(callback); }
    float TravelTime() const { return m_travelTime; }
    void SetTravelTime(float seconds) { m_travelTime = seconds; }

    // Also a travel record, the same leaving flag, each point within a
    // squared distance of 1e-10 and travel times within 0.01 s.
    bool IsEqualTo(const SequenceParam* other) const override;
    void Recycle(bool recycleAll) override;

private:
    bool m_isLeaving = true;
    platform::Vector3 m_entryPoint;
    platform::Vector3 m_exitPoint;
    platform::Vector3 m_safePoint;
    std::function<void(bool)> m_callback;
    float m_travelTime = 0.0f;
};

// State block: the generic bytes only. Everything beyond the base work
// happens only for the local player; a remote copy just runs and ends.
class TravelSequence : public Sequence<TravelSequenceParam> {
public:
    enum class State : int32_t {
        TravelToExitPoint = 0,
        TravelToSafePoint = 1,
        TravelToEntryPoint = 2
    };

    static constexpr float THRESH = 0.15f;
    static constexpr float ABORT_TIME = 0.25f;
    static constexpr float SAFETY_TIMER = 3.0f;
    static constexpr float SAFETY_TIMER2 = 5.0f;
    static constexpr float SPEED = 3.0f;

    void SetOwner(platform::GameObject* owner) override;
    void Play(int sequencePlayId, std::shared_ptr<TravelSequenceParam> sequenceParam,
              SequencePlayer* sequencePlayer) override;
    // Suspended, timers included, while automatic play runs.
    void Update() override;
    // Tells the callback whether the exit completed. A completed exit keeps
    // the interface hidden and melee locked for the scene change; every
    // other end gives both back and reattaches the camera target.
    void End(SequenceEndModes endMode) override;
    void RegisterSteps() override {}

    void Serialize(platform::BinaryWriter& writer) const override;
    SequenceState Deserialize(platform::BinaryReader& reader) const override;
    using StepSequence::Deserialize;

    // The exit point in TravelToExitPoint, the entry point in
    // TravelToEntryPoint, the safe point otherwise.
    platform::Vector3 GetTargetPoint() const;

    State CurrentState() const { return m_state; }
    bool Aborted() const { return m_aborted; }
    float SafetyTimer() const { return m_safetyTimer; }
    float TimeLeft() const { return m_timer; }
    float AbortTimer() const { return m_abortTimer; }

private:
    bool IsLocalPlayer() const;
    // The way to the target point, horizontal, its length capped at 1 m; on
    // the way to the entry point blended toward the stick.
    platform::Vector3 MovementVector() const;
    void Abort();
    void LockInput(bool lock);
    void ToggleTransitionCamera(bool toggle) const;
    void ReconnectCameraTargetIfDetached();
    void ToggleVirtualCamera(bool toggle);

    State m_state = State::TravelToExitPoint;
    platform::Ref<BaseMovementController> m_movementController;
    platform::Ref<Survivor> m_survivor;
    platform::Ref<AutoplayAI> m_autoplayAI;
    platform::Ref<InputController> m_inputController;
    platform::Ref<platform::Transform> m_transform;
    platform::Vector3 m_entryPoint;
    platform::Vector3 m_exitPoint;
    platform::Vector3 m_safePoint;
    platform::Vector3 m_direction;
    platform::Vector3 m_inputDirection;
    platform::Vector3 m_lastPosition;
    float m_duration = 0.0f;
    float m_timer = 0.0f;
    float m_abortTimer = 0.0f;
    float m_safetyTimer = 0.0f;
    int m_stuckFrameCount = 0;
    bool m_isLeaving = false;
    bool m_aborted = false;
    bool m_arrived = false;
    bool m_isAborting = false;
    bool m_isLocked = false;
    bool m_cameraTransition = false;
    bool m_cameraOff = false;
    bool m_cameraOff2 = false;
    bool m_cameraDisconnected = false;
    std::function<void(bool)> m_callback;
    // The live virtual camera's object, taken at the first switch of a play.
    platform::Ref<platform::GameObject> m_vCamObject;
};

}  // namespace game
