// The quest log (window kind 31, opened without parameters): the current
// story's title, its discovered quests with their progress, and the button
// that claims a finished quest's reward.
#pragma once

#include <string>

#include "platform/object/Object.h"
#include "platform/ui/Text.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace game {

class QuestSO;
class StorySO;

class QuestSystemWindow : public Window {
public:
    QuestSystemWindow();

    void Open(bool playSound) override;
    void Close(WindowCloseModes closeMode) override;

    // The story shown: the first one not completed with a discovered quest;
    // null when there is none.
    const StorySO* CurrentStory() const;
    // The first finished, unclaimed quest of the current story; null for none.
    const QuestSO* QuestToClaim() const;
    // Fills the title, one line per discovered quest ("title quantity/target",
    // claimed ones marked "[OK]") and shows the claim button when a quest
    // waits to be claimed.
    void Refresh();
    // The claim button's release: claims QuestToClaim, then refreshes the
    // window and the quest log's mark.
    void ClaimQuest(platform::GameObject* source);

    platform::Text* StoryTitle() const { return m_storyTitle.Get(); }
    platform::Text* QuestList() const { return m_questList.Get(); }
    VantorButton* ClaimButton() const { return m_claimButton.Get(); }

    void Awake() override;
    // The window's fields, and "m_storyTitle", "m_questList", "m_claimButton"
    // (paths below the window), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_storyTitle, "m_storyTitle");
        f(m_questList, "m_questList");
        f(m_claimButton, "m_claimButton");
    }
    void BindClaim(bool bind);

    WidgetPart<platform::Text> m_storyTitle;
    WidgetPart<platform::Text> m_questList;
    WidgetPart<VantorButton> m_claimButton;
    platform::Ref<VantorButton> m_boundClaim;
};

}  // namespace game
