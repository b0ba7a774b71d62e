/*
 * Shows the player's progress through the current story and pays out finished quests. No quest
 * state is stored here: Refresh and ClaimQuest ask the QuestManager afresh through CurrentStory
 * and QuestToClaim, so the text and the button follow its present state. Open subscribes the claim
 * button and then fills the window, and Close drops that subscription. Without a quest manager the
 * texts stay empty and the claim button hidden.
 */
#include "world_map/QuestSystemWindow.h"

#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/localization/VantorLocalization.h"
#include "world_map/QuestLogExclamationUI.h"
#include "world_map/QuestManager.h"
#include "world_map/QuestSO.h"
#include "world_map/StorySO.h"

namespace game {

REGISTER_COMPONENT(QuestSystemWindow);

namespace {

// An empty key gives the fallback, which callers fill with the asset's own name, so an untitled
// story or quest still has a readable line.
std::string TitleOf(const std::string& key, const std::string& fallback) {
    return key.empty() ? fallback : VantorLocalization::Get(key);
}

}  // namespace

QuestSystemWindow::QuestSystemWindow() {
    SetWindowType(WindowTypes::QuestSystemWindow);
}

void QuestSystemWindow::Open(bool playSound) {
    Window::Open(playSound);
    BindClaim(true);
    Refresh();
}

void QuestSystemWindow::Close(WindowCloseModes closeMode) {
    BindClaim(false);
    Window::Close(closeMode);
}

// Walks the stories in the manager's order and passes over a completed one even though its quests
// were discovered. With the first story completed and one quest of the second discovered, the
// second is returned.
const StorySO* QuestSystemWindow::CurrentStory() const {
    const QuestManager* quests = QuestManager::Instance();
    if (quests == nullptr)
        return nullptr;
    for (const StorySO* story : quests->Stories()) {
        if (quests->IsStoryCompleted(story))
            continue;
        for (const QuestSO* quest : story->m_quests)
            if (quests->IsQuestDiscovered(quest))
                return story;
    }
    return nullptr;
}

// Follows the story's quest order: with two finished quests waiting, the earlier one is claimed
// first and the next release of the button takes the other.
const QuestSO* QuestSystemWindow::QuestToClaim() const {
    const QuestManager* quests = QuestManager::Instance();
    const StorySO* story = CurrentStory();
    if (quests == nullptr || story == nullptr)
        return nullptr;
    for (const QuestSO* quest : story->m_quests)
        if (quests->IsQuestCompleted(quest) && !quests->IsQuestRewardClaimed(quest))
            return quest;
    return nullptr;
}

void QuestSystemWindow::Refresh() {
    const QuestManager* quests = QuestManager::Instance();
    const StorySO* story = CurrentStory();
    if (platform::Text* title = m_storyTitle.Get())
        title->SetText(story != nullptr ? TitleOf(story->m_titleKey, story->name()) : "");
    if (platform::Text* list = m_questList.Get()) {
        std::string lines;
        if (story != nullptr && quests != nullptr) {
            for (const QuestSO* quest : story->m_quests) {
                if (!quests->IsQuestDiscovered(quest))
                    continue;
                if (!lines.empty())
                    lines += "\n";
                // A fractional target is rounded up: 2.5 is written as 3, where a plain cast would
                // show 2.
                lines += TitleOf(quest->m_titleKey, quest->QuestIdName()) + " " +
                         std::to_string(quests->GetQuestQuantity(quest)) + "/" +
                         std::to_string(static_cast<int>(std::ceil(quest->m_targetQuantity)));
                if (quests->IsQuestRewardClaimed(quest))
                    lines += " [OK]";
            }
        }
        list->SetText(lines);
    }
    if (VantorButton* claim = m_claimButton.Get())
        claim->gameObject()->SetActive(QuestToClaim() != nullptr);
}

void QuestSystemWindow::ClaimQuest(platform::GameObject* /*source*/) {
    QuestManager* quests = QuestManager::Instance();
    // The quest is looked up at the release and not remembered from the last Refresh, so one
    // claimed in the meantime is passed over.
    if (const QuestSO* quest = QuestToClaim(); quest != nullptr && quests != nullptr)
        quests->ClaimQuestReward(quest);
    Refresh();
    QuestLogExclamationUI::RefreshNotification();
}

// Drops the old subscription first, so binding twice leaves one handler and one release claims
// once. m_boundClaim keeps the button actually subscribed to, which is the one to unsubscribe from
// even if m_claimButton has changed since.
void QuestSystemWindow::BindClaim(bool bind) {
    if (VantorButton* bound = m_boundClaim.Get())
        bound->OnPointerUpEvent.Unsubscribe(this, &QuestSystemWindow::ClaimQuest);
    m_boundClaim.Reset();
    if (!bind)
        return;
    if (VantorButton* button = m_claimButton.Get()) {
        button->OnPointerUpEvent.Subscribe(this, &QuestSystemWindow::ClaimQuest);
        m_boundClaim = button;
    }
}

void QuestSystemWindow::Awake() {
    Window::Awake();
    ForEachPart(PartResolver(*this));
}

void QuestSystemWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

}  // namespace game
