// Gathering with a tool (felling, mining): the survivor takes the tool of the
// source's family in hand, plays the tool's gathering animation and hits the
// source on each animation hit event; the tool wears with each use and a tool
// that breaks hands over to the interruption that breaks it.
#pragma once

#include <memory>

#include "actors/actions/GatheringAnimationsAction.h"
#include "actors/player/InterruptSequence.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/Sequence.h"
#include "actors/sequences/SequencePlayer.h"
#include "needs/ContextualActionSequenceParam.h"
#include "needs/GatherSourceWithHealth.h"
#include "needs/IStepWithExitAnimation.h"
#include "needs/ToolItem.h"
#include "needs/ToolItemSO.h"
#include "platform/object/Object.h"
#include "player/EquipmentHelper.h"
#include "player/Survivor.h"

namespace game {

class ActionControllerPlayer;
class ActorStat;
class AnimationNotifier;
class BaseMovementController;

class GatherWithToolStep : public SequenceStep<ContextualActionSequenceParam>,
                           public IStepWithExitAnimation {
public:
    static constexpr std::string_view EXPERIENCE_SOURCE = "GATHER_WITH_TOOL";

    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    // Locks the survivor's look and loads the tool into its hand.
    void Start() override;
    void End(SequenceEndModes endMode) override;

    bool HasStartedToExit() const override { return m_startedToExit; }
    void StartExit(bool startToExit) override;

    void SetGatherSource(GatherSourceWithHealth* source) { m_gatherSourceWithHealth = source; }
    void SetGatherTool(const ToolItemSO* tool) { m_toolItemSo = tool; }
    GatherSourceWithHealth* GatherSource() const { return m_gatherSourceWithHealth.Get(); }
    ToolItem* Tool() const { return m_tool.Get(); }
    int LoadAssetRequestId() const { return m_loadAssetRequestId; }

    // The tool's load answers here; without a tool the step ends with Error.
    void ToolLoadedCallback(ToolItem* tool, bool success);
    void StarWithToolLoaded(ToolItem* tool);
    // The animation's hit event: one use of the tool on the source.
    void Hit();
    // The animation's end: Success (counted only once the source is used up).
    void AnimationFinished();

    std::string m_gatheringAnimationsActionPrefab = "GatheringAnimationsAction";

private:
    bool IsLocalSurvivor() const;
    void Unsubscribe();

    std::shared_ptr<InterruptSequenceParam> m_interruptSequenceParam =
        std::make_shared<InterruptSequenceParam>();
    GatherActionParameter m_gatherActionParameter;
    platform::Ref<GatheringAnimationsAction> m_gatheringAnimationsActionInstance;
    platform::Ref<ToolItem> m_tool;
    // A definition of the item database, not owned.
    const ToolItemSO* m_toolItemSo = nullptr;
    platform::Ref<ActionControllerPlayer> m_actionControllerPlayer;
    platform::Ref<AnimationNotifier> m_animationNotifier;
    platform::Ref<Survivor> m_survivor;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    platform::Ref<BaseMovementController> m_baseMovementController;
    platform::Ref<GatherSourceWithHealth> m_gatherSourceWithHealth;
    platform::Ref<ActorStateSwitcher> m_actorStateSwitcher;
    int m_loadAssetRequestId = -1;
    // Stats of the owner's module, which outlives the step's use of them.
    ActorStat* m_gatherMiningSpeed = nullptr;
    ActorStat* m_gatherCutSpeed = nullptr;
    bool m_startedToExit = false;
    bool m_subscribed = false;
    bool m_movementOff = false;
    bool m_refreshLocked = false;
    bool m_loadPending = false;
};

}  // namespace game
