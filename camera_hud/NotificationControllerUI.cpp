/*
 * Turns level-up and quest callbacks into queued actions and lets the per-frame update start them
 * one at a time. Each callback reads its banner's length when the event arrives and hands it to
 * Enqueue with the action; Update takes the oldest element once the shared timer has run out and
 * reloads the timer from that length. Start resolves the widgets before it launches the coroutine
 * that subscribes, and OnDestroy unsubscribes.
 */
#include "camera_hud/NotificationControllerUI.h"

#include <utility>

#include "actors/progress/LevelUpUI.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/SurvivorPlayer.h"
#include "world_map/QuestManager.h"
#include "world_map/QuestNotificationUI.h"

namespace game {

REGISTER_COMPONENT(NotificationControllerUI);

NotificationControllerUI::NotificationControllerUI() = default;

void NotificationControllerUI::OnLevelUp(int /*oldLevel*/, int newLevel, PointsData pointsData) {
    LevelUpUI* banner = m_levelUpUI.Get();
    // A missing banner counts as length 0 but still takes a place in the queue: its action does
    // nothing, and the next banner waits just the pause.
    const float lenght = banner != nullptr ? banner->GetTimeLenght() : 0.0f;
    platform::Ref<LevelUpUI> ref = banner;
    Enqueue(
        [ref, newLevel, pointsData] {
            if (LevelUpUI* ui = ref.Get())
                ui->LevelUp(newLevel, pointsData);
        },
        lenght);
}

void NotificationControllerUI::ExperienceAdded(float /*expAdded*/, float /*totalExp*/) {}

void NotificationControllerUI::NewQuestDiscovered(const QuestSO* quest) {
    QuestNotificationUI* banner = m_questNotificationUI.Get();
    const float lenght =
        banner != nullptr ? banner->GetTimeLenght(QuestNotificationUITypes::NewQuest) : 0.0f;
    platform::Ref<QuestNotificationUI> ref = banner;
    Enqueue(
        [ref, quest] {
            // Looked up again when the turn comes, because the banner may have gone while the
            // event waited.
            if (QuestNotificationUI* ui = ref.Get())
                ui->PlayNewQuestDiscovered(quest);
        },
        lenght);
}

void NotificationControllerUI::QuestCompleted(const QuestSO* quest) {
    QuestNotificationUI* banner = m_questNotificationUI.Get();
    const float lenght =
        banner != nullptr ? banner->GetTimeLenght(QuestNotificationUITypes::QuestComplete) : 0.0f;
    platform::Ref<QuestNotificationUI> ref = banner;
    Enqueue(
        [ref, quest] {
            if (QuestNotificationUI* ui = ref.Get())
                ui->PlayQuestCompleted(quest);
        },
        lenght);
}

void NotificationControllerUI::SetBanners(LevelUpUI* levelUpUI,
                                          QuestNotificationUI* questNotificationUI) {
    m_levelUpUI.Set(levelUpUI);
    m_questNotificationUI.Set(questNotificationUI);
}

void NotificationControllerUI::Start() {
    m_levelUpUI.Resolve(*this, "m_levelUpUI");
    m_questNotificationUI.Resolve(*this, "m_questNotificationUI");
    StartCoroutine(WaitForMainPlayer());
}

platform::Routine NotificationControllerUI::WaitForMainPlayer() {
    while (SurvivorPlayer::MainLocalPlayer() == nullptr)
        co_await platform::NextFrame();
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    // Kept so that OnDestroy unsubscribes from this same player, even if another has become the
    // main one.
    m_survivorPlayer = player;
    player->AddLevelUpListener(this);
    // Looked up once: with no quest manager at this moment, the coroutine ends without subscribing
    // to quest events.
    if (QuestManager* quests = QuestManager::Instance())
        quests->AddListener(this);
}

void NotificationControllerUI::Update() {
    if (m_timer.HasFinished()) {
        // The timer stays finished while idle, so an event after a quiet spell starts in the next
        // update without a pause.
        if (m_queue.empty())
            return;
        QueueElement element = std::move(m_queue.front());
        m_queue.pop();
        // With the default pause, a 2 s banner sets 2.5 s. The countdown begins one frame later,
        // because this branch returns before the timer is updated.
        m_timer.SetTime(m_offsetBetweenAnimations + element.Lenght());
        if (element.Action())
            element.Action()();
        return;
    }
    m_timer.Update(platform::Time::deltaTime());
}

void NotificationControllerUI::OnDestroy() {
    if (SurvivorPlayer* player = m_survivorPlayer.Get())
        player->RemoveLevelUpListener(this);
    if (QuestManager* quests = QuestManager::Instance())
        quests->RemoveListener(this);
}

void NotificationControllerUI::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_offsetBetweenAnimations", m_offsetBetweenAnimations);
    m_levelUpUI.Read(reader, "m_levelUpUI");
    m_questNotificationUI.Read(reader, "m_questNotificationUI");
}

void NotificationControllerUI::Enqueue(std::function<void()> action, float lenght) {
    m_queue.emplace(std::move(action), lenght);
}

}  // namespace game
