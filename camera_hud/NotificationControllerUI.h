// Plays the HUD's large announcements one after the other: the level-up
// banner and the new-quest and quest-completed banners. What arrives while a
// banner shows waits in arrival order; each banner gets its own length plus
// a fixed pause before the next one starts.
#pragma once

#include <functional>
#include <queue>

#include "core/timing/Timer.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "player/ILevelUpListener.h"
#include "player/PointsData.h"
#include "ui/widgets/WidgetPaths.h"
#include "world_map/IQuestManagerListener.h"

namespace game {

class LevelUpUI;
class QuestNotificationUI;
class SurvivorPlayer;

class NotificationControllerUI : public platform::Component,
                                 public ILevelUpListener,
                                 public IQuestManagerListener {
public:
    // One waiting banner: what starts it and how long it shows.
    class QueueElement {
    public:
        QueueElement() = default;
        QueueElement(std::function<void()> action, float lenght)
            : m_action(std::move(action)), m_lenght(lenght) {}
        const std::function<void()>& Action() const { return m_action; }
        float Lenght() const { return m_lenght; }

    private:
        std::function<void()> m_action;
        float m_lenght = 0.0f;
    };

    NotificationControllerUI();

    void OnLevelUp(int oldLevel, int newLevel, PointsData pointsData) override;
    // Experience alone announces nothing.
    void ExperienceAdded(float expAdded, float totalExp) override;
    void NewQuestDiscovered(const QuestSO* quest) override;
    void QuestCompleted(const QuestSO* quest) override;

    // Seconds between the end of one banner and the start of the next.
    float OffsetBetweenAnimations() const { return m_offsetBetweenAnimations; }
    void SetOffsetBetweenAnimations(float seconds) { m_offsetBetweenAnimations = seconds; }
    LevelUpUI* GetLevelUpUI() const { return m_levelUpUI.Get(); }
    QuestNotificationUI* GetQuestNotificationUI() const { return m_questNotificationUI.Get(); }
    void SetBanners(LevelUpUI* levelUpUI, QuestNotificationUI* questNotificationUI);
    // The main local player listened to; null until one exists.
    SurvivorPlayer* GetSurvivorPlayer() const { return m_survivorPlayer.Get(); }
    // Banners waiting for their turn.
    size_t QueuedCount() const { return m_queue.size(); }

    // Waits frame by frame for the main local player, then listens to its
    // level-ups and to the quest manager.
    void Start() override;
    // Starts the oldest waiting banner once the previous one and its pause
    // are over; otherwise the pause runs on by the frame time.
    void Update() override;
    void OnDestroy() override;
    // Fields: "m_offsetBetweenAnimations" (seconds), "m_levelUpUI",
    // "m_questNotificationUI" (paths below the controller), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    platform::Routine WaitForMainPlayer();
    void Enqueue(std::function<void()> action, float lenght);

    float m_offsetBetweenAnimations = 0.5f;
    WidgetPart<LevelUpUI> m_levelUpUI;
    WidgetPart<QuestNotificationUI> m_questNotificationUI;
    platform::Ref<SurvivorPlayer> m_survivorPlayer;
    std::queue<QueueElement> m_queue;
    Timer m_timer{0.0f};
};

}  // namespace game
