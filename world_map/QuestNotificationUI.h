// The HUD's quest banners: "new quest" when a quest is discovered and "quest
// completed" when one is done, each a timeline of its own length, played
// when the HUD's notification queue gives it its turn.
#pragma once

#include "platform/object/Component.h"
#include "platform/playables/PlayableDirector.h"
#include "platform/ui/Text.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class QuestSO;

enum class QuestNotificationUITypes : int { NewQuest = 0, QuestComplete = 1 };

class QuestNotificationUI : public platform::Component {
public:
    // Shows the banner with the quest's title and plays its timeline from
    // the start.
    void PlayNewQuestDiscovered(const QuestSO* quest);
    void PlayQuestCompleted(const QuestSO* quest);
    // The banner's timeline length in seconds; 0 without one.
    float GetTimeLenght(QuestNotificationUITypes type) const;

    platform::PlayableDirector* Director(QuestNotificationUITypes type) const;
    void SetDirectors(platform::PlayableDirector* newQuest,
                      platform::PlayableDirector* questCompleted);

    void Awake() override;
    // Fields "m_newQuestDirector", "m_questCompletedDirector" and
    // "m_questTitle" (a text; paths below the banner), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_newQuestDirector, "m_newQuestDirector");
        f(m_questCompletedDirector, "m_questCompletedDirector");
        f(m_questTitle, "m_questTitle");
    }
    void Play(QuestNotificationUITypes type, const QuestSO* quest);

    WidgetPart<platform::PlayableDirector> m_newQuestDirector;
    WidgetPart<platform::PlayableDirector> m_questCompletedDirector;
    WidgetPart<platform::Text> m_questTitle;
};

}  // namespace game
