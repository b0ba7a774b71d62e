// A shortcut gate: a survivor of at least the gate's player level opens it
// through the gate's networked interactive entity, so every device of a match
// sees it open; the opener keeps the opening as a world-map unlock, and the
// gate stays open in that player's later visits of the mission.
#pragma once

#include <string_view>

#include "core/errors/ErrorRegistry.h"
#include "creatures/ILevelObject.h"
#include "needs/IContextualActionTarget.h"
#include "platform/animation/Animator.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/routine/Routine.h"
#include "presentation/AudioCue.h"
#include "realtime/InteractiveEntity.h"
#include "save/ProgressRecords.h"

namespace game {

class GateDoorController : public platform::Component,
                           public IContextualActionTarget,
                           public ILevelObject {
public:
    enum class GateSate : int32_t { Closed = 0, Opened = 1, Opening = 2 };

    static constexpr std::string_view TO_OPEN_ANIMATOR_TRIGGER = "ToOpen";
    static constexpr float TIME_TO_DISABLE_ANIMATOR_AFTER_DOOR_OPEN = 1.8f;
    static constexpr std::string_view LEVEL_ERROR = "GATE_LEVEL_ERROR";

    // ---- IContextualActionTarget
    bool CanBeInteracted(const ContextualActionUser* /*user*/) const override {
        return m_currentGateState == GateSate::Closed;
    }
    // Error 0, with the localised level error, for a survivor below the
    // gate's player level; the error sound plays and the panel shows the
    // failure. Anything but a survivor gets no error.
    const ErrorRegistry& CheckForErrorsBeforeTriggered(platform::GameObject* who) override;
    // ShortcutGate only.
    bool BindWithContextualActionSource(ContextualActionTypes type) const override {
        return type == ContextualActionTypes::ShortcutGate;
    }
    void InteractionWithSourceStarted(ContextualActionUser* /*user*/) override {}
    void InteractionWithSourceFinished(ContextualActionUser* /*user*/, bool /*success*/) override {}
    void ReadyToStartInteraction(ContextualActionSource* /*source*/,
                                 ContextualActionUser* /*user*/) override {}

    // Opening is refused while opened or opening, closing while closed.
    bool Toggle(bool option, bool instant);
    bool OpenInstant() { return Toggle(true, true); }
    bool Close() { return Toggle(false, true); }
    // The interactive entity's result: a completion opens the gate, and the
    // completion of this device's player stores the unlock for the active
    // mission's node and autosaves; a completion in the past opens at once.
    void OnInteractionResult(InteractiveEntity::InteractionResult result, int clientUserId,
                             int serverUserId);

    // ---- ILevelObject. A gate the main local player opened before (in its
    // own mission record, not a squad member's) opens at once, its entity
    // completed.
    void Initialize(int index, const MissionConfig* missionConfig, MissionData* missionData,
                    LevelConfigData* levelConfigData) override;
    bool IsInitialized() const override { return m_initialized; }

    GateSate CurrentGateState() const { return m_currentGateState; }
    MissionUnlockTypes UnlockType() const { return m_unlockType; }
    void SetUnlockType(MissionUnlockTypes type) { m_unlockType = type; }
    int PlayerLevelToUnlock() const { return m_playerLevelToUnlock; }
    void SetPlayerLevelToUnlock(int level) { m_playerLevelToUnlock = level; }
    void SetParts(platform::Animator* animator, platform::Animator* panelAnimator,
                  platform::GameObject* objectToToggleOnActivation, platform::GameObject* collider,
                  platform::GameObject* miniMapIcon);
    AudioCue& SoundOnOpen() { return m_soundOnOpen; }
    AudioCue& SoundOnError() { return m_soundOnError; }

    // Fields, all optional: "m_playerLevelToUnlock", "m_unlockType" (a
    // MissionUnlockTypes name), "m_animator", "m_panelAnimator" (paths of
    // objects with an animator), "m_objectToToggleOnActivation",
    // "m_collider", "m_miniMapIcon" (paths), "m_soundOnOpen",
    // "m_soundOnError" (audio cue keys).
    void Deserialize(platform::JsonReader& reader) override;
    // Hides the activation object, checks the unlock type and binds the
    // required interactive entity.
    void Awake() override;
    // A gate that nothing opened yet shows itself closed.
    void Start() override;
    void OnDestroy() override;

private:
    void ChangeState(GateSate state);
    platform::Routine DelayedStep();
    void PlayPanel(std::string_view state);

    ErrorRegistry m_errors;
    int m_playerLevelToUnlock = 0;
    platform::Ref<platform::Animator> m_animator;
    platform::Ref<platform::Animator> m_panelAnimator;
    platform::Ref<platform::GameObject> m_objectToToggleOnActivation;
    platform::Ref<platform::GameObject> m_collider;
    MissionUnlockTypes m_unlockType = MissionUnlockTypes::None;
    AudioCue m_soundOnOpen;
    AudioCue m_soundOnError;
    platform::Ref<platform::GameObject> m_miniMapIcon;
    platform::Ref<InteractiveEntity> m_interactiveEntity;
    GateSate m_currentGateState = GateSate::Closed;
    bool m_initialized = false;
    bool m_stateShown = false;
    platform::Coroutine m_delayedStep;

    std::string m_animatorPath;
    std::string m_panelAnimatorPath;
    std::string m_objectToToggleOnActivationPath;
    std::string m_colliderPath;
    std::string m_miniMapIconPath;
};

}  // namespace game
