/*
 * Shows a quest banner by switching on its game object, writing the quest's title and restarting
 * the timeline chosen by the banner's type. Both public play calls end in Play, and the length
 * query picks its timeline through the same Director call, so the two agree. Deserialize reads the
 * parts and Awake resolves them; a missing title or timeline is skipped.
 */
#include "world_map/QuestNotificationUI.h"

#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/localization/VantorLocalization.h"
#include "world_map/QuestSO.h"

namespace game {

REGISTER_COMPONENT(QuestNotificationUI);

void QuestNotificationUI::PlayNewQuestDiscovered(const QuestSO* quest) {
    Play(QuestNotificationUITypes::NewQuest, quest);
}

void QuestNotificationUI::PlayQuestCompleted(const QuestSO* quest) {
    Play(QuestNotificationUITypes::QuestComplete, quest);
}

float QuestNotificationUI::GetTimeLenght(QuestNotificationUITypes type) const {
    const platform::PlayableDirector* director = Director(type);
    return director != nullptr ? static_cast<float>(director->duration()) : 0.0f;
}

// Any type other than NewQuest gets the completion timeline.
platform::PlayableDirector* QuestNotificationUI::Director(QuestNotificationUITypes type) const {
    return type == QuestNotificationUITypes::NewQuest ? m_newQuestDirector.Get()
                                                      : m_questCompletedDirector.Get();
}

void QuestNotificationUI::SetDirectors(platform::PlayableDirector* newQuest,
                                       platform::PlayableDirector* questCompleted) {
    m_newQuestDirector.Set(newQuest);
    m_questCompletedDirector.Set(questCompleted);
}

void QuestNotificationUI::Awake() {
    ForEachPart(PartResolver(*this));
}

void QuestNotificationUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

void QuestNotificationUI::Play(QuestNotificationUITypes type, const QuestSO* quest) {
    gameObject()->SetActive(true);
    // One text serves both banners, so a null quest or an empty key clears it; otherwise the
    // previous quest's title would stay.
    if (platform::Text* title = m_questTitle.Get())
        title->SetText(quest != nullptr && !quest->m_titleKey.empty()
                           ? VantorLocalization::Get(quest->m_titleKey)
                           : std::string());
    if (platform::PlayableDirector* director = Director(type)) {
        // From the start, also when a banner is still showing.
        director->Stop();
        director->Play();
    }
}

}  // namespace game
