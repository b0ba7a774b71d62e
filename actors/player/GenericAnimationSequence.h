// Plays one named, timed body animation on an actor (eating, searching,
// crafting at a bench...) as a sequence: one step per animation, with an
// optional movement lock, a sound, and a completion callback told the outcome.
//
// State block fields after the generic three bytes (see Sequence.h):
//   4  u16  Duration over [0, 10] s (low-precision float)
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/sequences/Sequence.h"
#include "core/timing/Timer.h"
#include "platform/time/DateTime.h"
#include "presentation/AudioCue.h"

namespace platform {
class Animator;
}

namespace game {

class AnimatorHelper;
class BaseMovementController;
class EquipmentHelper;
class HumanAnimatorHelper;
class InputController;
class ServerEntity;
class Survivor;
class GenericAnimationSequence;

class GenericAnimationSequenceParam : public SequenceParam {
public:
    using Callback = std::function<void(bool)>;

    explicit GenericAnimationSequenceParam(SequenceTypes type = SequenceTypes::GenericAnim)
        : SequenceParam(type) {}

    const std::string& AnimationName() const { return m_animationName; }
    void SetAnimationName(std::string name) { m_animationName = std::move(name); }
    const Callback& GetCallback() const { return m_callback; }
    void SetCallback(Callback callback) { m_callback = std::move(callback); }
    // Wished length in seconds; the step plays at least its own minimum.
    float Duration() const { return m_duration; }
    void SetDuration(float duration) { m_duration = duration; }
    // Carried with the request; the sequence does not show it.
    const std::string& TaskIcon() const { return m_taskIcon; }
    void SetTaskIcon(std::string icon) { m_taskIcon = std::move(icon); }
    // The step to play when no name matches (remote copies); -1 for none.
    int StepIndex() const { return m_stepIndex; }
    void SetStepIndex(int stepIndex) { m_stepIndex = stepIndex; }
    bool ShowProgressBar() const { return m_showProgressBar; }
    void SetShowProgressBar(bool show) { m_showProgressBar = show; }

    // Any other record counts as equal, so a repeated request always meets
    // the running one and is offered to it as a merge.
    bool IsEqualTo(const SequenceParam* /*sequenceParam*/) const override { return true; }

    // Everything but StepIndex, in one call.
    void OverrideParams(SequenceTypes sequenceType, std::string animation, float duration,
                        bool showProgressBar, std::string icon, Callback callback);

private:
    std::string m_animationName;
    Callback m_callback;
    float m_duration = 0.0f;
    std::string m_taskIcon;
    int m_stepIndex = -1;
    bool m_showProgressBar = false;
};

class GenericAnimationStep : public SequenceStep<GenericAnimationSequenceParam> {
public:
    enum class TriggerType : int32_t { None = 0, Generic = 1, Vital = 2, Contextual = 3 };
    enum class MaskType : int32_t { None = 0, UpperBody = 1 };

    struct AdvancedSettings {
        bool m_canAbort = true;
        bool m_taskSeenByAll = false;
        // The timer counts unscaled time and the time spent in the background.
        bool m_taskIsUTC = false;
        bool m_showFloatingBar = true;
        float m_blendInTime = 0.2f;
        float m_blendOutTime = 0.25f;
        std::string m_defaultTaskIcon;
        AudioCue m_audioCue;
    };

    static constexpr float TRANSITION = 0.25f;
    static constexpr float MOV_AXIS_SQR_THRESHOLD = 0.5f;
    static constexpr int FRAMES_PRESSING_INPUT = 10;
    static const int FINISHED_GENERIC;
    static const int FINISHED_VITAL;
    static const int FINISHED_CONTEXTUAL;

    const std::string& AnimationName() const { return m_animationName; }
    TriggerType GetTriggerType() const { return m_triggerType; }
    float MinAnimTime() const { return m_minAnimTime; }
    const Timer& GetTimer() const { return m_timer; }
    bool IsLocked() const { return m_isLocked; }

    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    void Start() override;
    void End(SequenceEndModes endMode) override;
    void Update() override;

    // Takes a repeated request for the same animation: a step with a trigger
    // type restarts its timer; the old callback is told false and replaced.
    bool TryMerge(GenericAnimationSequenceParam& param);
    // False on pause or focus loss, true when the app runs in front again.
    void SetFocusedAndRunning(bool focusedAndRunning);

    // Fields: "name" (step name), "m_animationName", "m_triggerType",
    // "m_maskType", "m_lockMovement", "m_minAnimTime", "m_advanced" (object
    // of the AdvancedSettings fields; "m_audioCue" a cue definition key).
    void Deserialize(platform::JsonReader& reader);

private:
    int Trigger() const;
    void PlayAnimation();
    bool AbortByMoving();
    void LockMovement();
    void UnlockMovement();
    void PlaySound();
    void StopSound();
    void SetTrigger();

    std::string m_animationName;
    TriggerType m_triggerType = TriggerType::None;
    MaskType m_maskType = MaskType::None;
    bool m_lockMovement = false;
    float m_minAnimTime = 1.0f;
    AdvancedSettings m_advanced;

    Timer m_timer;
    bool m_isLocked = false;
    bool m_isAudioPlaying = false;
    bool m_isBlendingOut = false;
    int m_framesPressingInput = 0;
    int m_animId = -1;
    float m_extraElapsed = 0.0f;
    platform::DateTime m_pausedAt;
    GenericAnimationSequenceParam::Callback m_callback;
    GenericAnimationSequence* m_animationSequence = nullptr;
};

class GenericAnimationSequence : public Sequence<GenericAnimationSequenceParam> {
public:
    void SetOwner(platform::GameObject* owner) override;
    void End(SequenceEndModes endMode) override;
    void Serialize(platform::BinaryWriter& writer) const override;
    SequenceState Deserialize(platform::BinaryReader& reader) const override;
    void Play(int sequencePlayId, std::shared_ptr<GenericAnimationSequenceParam> sequenceParam,
              SequencePlayer* sequencePlayer) override;
    void StepEnded(SequenceStepBase* step, SequenceEndModes endMode) override;
    void RegisterSteps() override;

    // The first step named `name`, else the first playing an animator state
    // of that name; null for none.
    GenericAnimationStep* GetStepForAnimation(const std::string& name) const;
    bool HasAnim(const std::string& name) const { return GetStepForAnimation(name) != nullptr; }
    bool TryMerge(GenericAnimationSequenceParam& param);
    // Fades the aim and grab-weapon inverse kinematics out; the actors of
    // this build carry neither, so there is nothing to fade yet.
    void DisableIK() {}

    bool IsManagedLocally() const;
    EquipmentHelper* Equipment() const;
    InputController* Input() const;
    game::Survivor* Survivor() const;
    BaseMovementController* Movement() const;
    platform::Animator* Animator() const;
    void SetAnimator(platform::Animator* animator);
    HumanAnimatorHelper* HumanHelper() const;

    using StepSequence::Deserialize;
    // The template's settings and "m_animationSteps", an array of steps.
    void Deserialize(platform::JsonReader& reader) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    void PassFocus(bool focusedAndRunning);

    std::vector<std::unique_ptr<GenericAnimationStep>> m_animationSteps;
    platform::Ref<AnimatorHelper> m_helper;
    platform::Ref<HumanAnimatorHelper> m_humanHelper;
    platform::Ref<platform::Animator> m_animator;
    platform::Ref<ServerEntity> m_serverEntity;
    platform::Ref<game::Survivor> m_survivor;
    platform::Ref<BaseMovementController> m_movement;
    platform::Ref<EquipmentHelper> m_equipment;
    platform::Ref<InputController> m_input;
};

}  // namespace game
