#include "needs/GateDoorController.h"

#include <string>
#include <type_traits>
#include <vector>

#include "core/util/PeltoExtensionMethods.h"
#include "flow/LevelInitBootstrap.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "ui/localization/VantorLocalization.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionUnlockDefinitionSO.h"

namespace game {

REGISTER_COMPONENT(GateDoorController);

namespace {

template <class T>
void FindChild(const platform::Component& owner, const std::string& path, platform::Ref<T>& out) {
    if (out || path.empty())
        return;
    if (platform::Transform* child = owner.transform()->Find(path)) {
        if constexpr (std::is_same_v<T, platform::GameObject>)
            out = child->gameObject();
        else
            out = child->gameObject()->template GetComponent<T>();
    }
}

}  // namespace

void GateDoorController::SetParts(platform::Animator* animator, platform::Animator* panelAnimator,
                                  platform::GameObject* objectToToggleOnActivation,
                                  platform::GameObject* collider,
                                  platform::GameObject* miniMapIcon) {
    m_animator = animator;
    m_panelAnimator = panelAnimator;
    m_objectToToggleOnActivation = objectToToggleOnActivation;
    m_collider = collider;
    m_miniMapIcon = miniMapIcon;
    if (objectToToggleOnActivation != nullptr && m_currentGateState == GateSate::Closed)
        objectToToggleOnActivation->SetActive(false);
}

void GateDoorController::Awake() {
    FindChild(*this, m_animatorPath, m_animator);
    FindChild(*this, m_panelAnimatorPath, m_panelAnimator);
    FindChild(*this, m_objectToToggleOnActivationPath, m_objectToToggleOnActivation);
    FindChild(*this, m_colliderPath, m_collider);
    FindChild(*this, m_miniMapIconPath, m_miniMapIcon);
    if (platform::GameObject* activation = m_objectToToggleOnActivation.Get())
        activation->SetActive(false);
    if (m_unlockType == MissionUnlockTypes::None)
        platform::Debug::LogError(
            platform::Format("[ERROR] The door: {0} can't be of type unlock {1}",
                             gameObject()->name(), ToString(m_unlockType)));
    if (PeltoExtensionMethods::GetRequiredComponent(this, m_interactiveEntity))
        m_interactiveEntity->AddInteractionResultCallback(this,
                                                          &GateDoorController::OnInteractionResult);
}

void GateDoorController::Start() {
    if (!m_stateShown)
        ChangeState(GateSate::Closed);
}

void GateDoorController::OnDestroy() {
    if (InteractiveEntity* entity = m_interactiveEntity.Get())
        entity->RemoveInteractionResultCallback(this, &GateDoorController::OnInteractionResult);
}

const ErrorRegistry& GateDoorController::CheckForErrorsBeforeTriggered(platform::GameObject* who) {
    m_errors.Recycle(true);
    const Survivor* survivor = who != nullptr ? who->GetComponent<Survivor>() : nullptr;
    if (survivor == nullptr)
        return m_errors;
    const SurvivorPlayer* player = survivor->Player();
    const int level = player != nullptr ? player->Level() : 0;
    platform::Debug::Log(platform::Format("[INFO] Player level: {0} - Level to unlock: {1}", level,
                                          m_playerLevelToUnlock));
    const bool sufficed = level >= m_playerLevelToUnlock;
    if (!sufficed) {
        const std::vector<std::string> values{std::to_string(m_playerLevelToUnlock)};
        m_errors.AddError(0, VantorLocalization::Get(LEVEL_ERROR, values));
        m_soundOnError.PlaySound(transform()->position(), DamageGroups::None,
                                 HearingIntensities::None);
        PlayPanel("Interact Fail");
    }
    MerkaAnalyticsUtils::SendInteractShortcutAnalytics(
        ToString(m_unlockType), platform::SceneManager::GetActiveScene().name(), sufficed ? 1 : 0);
    return m_errors;
}

void GateDoorController::OnInteractionResult(InteractiveEntity::InteractionResult result,
                                             int /*clientUserId*/, int /*serverUserId*/) {
    using Result = InteractiveEntity::InteractionResult;
    switch (result) {
        case Result::RemotePlayerCompletedInteraction:
        case Result::LocalPlayerCanCompleteInteraction: {
            const bool toggled = Toggle(true, false);
            const LevelInitBootstrap* level = LevelInitBootstrap::Active();
            if (result != Result::LocalPlayerCanCompleteInteraction || !toggled || level == nullptr)
                break;
            const MissionConfig* mission = level->MissionConfig();
            SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
            if (mission == nullptr || player == nullptr)
                break;
            player->UserUnlockData().AddUnlockInLevel(mission->m_worldMapNodeIndex, m_unlockType);
            if (SaveGameManager* save = SaveGameManager::Instance())
                save->AutoSave(true);
            break;
        }
        case Result::InteractionOccurredInThePast:
            Toggle(true, true);
            break;
        default:
            break;
    }
}

bool GateDoorController::Toggle(bool option, bool instant) {
    if (option && m_currentGateState != GateSate::Closed)
        return false;
    if (!option && m_currentGateState == GateSate::Closed)
        return false;
    if (platform::Animator* animator = m_animator.Get())
        animator->SetEnabled(true);
    StopCoroutine(m_delayedStep);
    m_delayedStep = {};
    if (option) {
        ChangeState(instant ? GateSate::Opened : GateSate::Opening);
        if (platform::GameObject* icon = m_miniMapIcon.Get())
            icon->SetActive(false);
    } else {
        ChangeState(GateSate::Closed);
    }
    return true;
}

void GateDoorController::PlayPanel(std::string_view state) {
    if (platform::Animator* panel = m_panelAnimator.Get())
        panel->Play(state);
}

void GateDoorController::ChangeState(GateSate state) {
    m_currentGateState = state;
    m_stateShown = true;
    platform::Animator* animator = m_animator.Get();
    switch (state) {
        case GateSate::Opening:
            PlayPanel("Interact Success");
            m_soundOnOpen.PlaySound(transform()->position(), DamageGroups::None,
                                    HearingIntensities::None);
            if (animator != nullptr)
                animator->SetTrigger(TO_OPEN_ANIMATOR_TRIGGER);
            if (platform::GameObject* activation = m_objectToToggleOnActivation.Get())
                activation->SetActive(true);
            break;
        case GateSate::Opened:
            if (platform::GameObject* blocking = m_collider.Get())
                blocking->SetActive(false);
            if (animator != nullptr)
                animator->Play("Opened");
            PlayPanel("On");
            break;
        case GateSate::Closed:
            if (platform::GameObject* blocking = m_collider.Get())
                blocking->SetActive(true);
            if (animator != nullptr)
                animator->Play("Closed");
            PlayPanel("On");
            break;
    }
    // A gate whose object is off runs no routine; it shows its state and
    // waits, its animator left on.
    if (isActiveAndEnabled())
        m_delayedStep = StartCoroutine(DelayedStep());
}

platform::Routine GateDoorController::DelayedStep() {
    co_await platform::WaitForSeconds(TIME_TO_DISABLE_ANIMATOR_AFTER_DOOR_OPEN);
    if (platform::Animator* animator = m_animator.Get())
        animator->SetEnabled(false);
    if (m_currentGateState == GateSate::Opening)
        ChangeState(GateSate::Opened);
}

void GateDoorController::Initialize(int /*index*/, const MissionConfig* missionConfig,
                                    MissionData* missionData,
                                    LevelConfigData* /*levelConfigData*/) {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    const bool ownRecord = missionData == nullptr || !missionData->RemoteMissionData();
    if (ownRecord && player != nullptr && missionConfig != nullptr &&
        player->UserUnlockData().PlayerHasUnlockInLevel(missionConfig->m_worldMapNodeIndex,
                                                        m_unlockType)) {
        if (InteractiveEntity* entity = m_interactiveEntity.Get()) {
            entity->ForceSetInteractionState(InteractionStates::InteractionCompleted);
            if (!entity->RegisteredInClient())
                entity->RegisterInClient("");
            if (!entity->IsLinkedWithServer())
                entity->RegisterInServer("", false);
        }
        Toggle(true, true);
    }
    m_initialized = true;
}

void GateDoorController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_playerLevelToUnlock", m_playerLevelToUnlock);
    reader.OptionalEnum("m_unlockType", m_unlockType, MissionUnlockTypeNames());
    reader.Optional("m_animator", m_animatorPath);
    reader.Optional("m_panelAnimator", m_panelAnimatorPath);
    reader.Optional("m_objectToToggleOnActivation", m_objectToToggleOnActivationPath);
    reader.Optional("m_collider", m_colliderPath);
    reader.Optional("m_miniMapIcon", m_miniMapIconPath);
    m_soundOnOpen.Deserialize(reader, "m_soundOnOpen");
    m_soundOnError.Deserialize(reader, "m_soundOnError");
}

}  // namespace game
