#include "world_map/GeneralDialogManager.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/SurvivorPlayer.h"
#include "world_map/DialogSO.h"
#include "world_map/QuestManager.h"

namespace game {

REGISTER_COMPONENT(GeneralDialogManager);

void GeneralDialogManager::Initialize(SurvivorPlayer* player) {
    m_player = player;
}

bool GeneralDialogManager::ActiveDialog(const DialogSO* dialog,
                                        std::vector<const QuestSO*> questsToDiscover) {
    if (m_dialog != nullptr || dialog == nullptr || dialog->m_lines.empty())
        return false;
    m_dialog = dialog;
    m_questsToDiscover = std::move(questsToDiscover);
    m_lineIndex = 0;
    ShowLine();
    return true;
}

const DialogData* GeneralDialogManager::CurrentLine() const {
    if (m_dialog == nullptr || m_lineIndex >= m_dialog->m_lines.size())
        return nullptr;
    return &m_dialog->m_lines[m_lineIndex];
}

void GeneralDialogManager::Next() {
    if (m_dialog == nullptr)
        return;
    ++m_lineIndex;
    if (m_lineIndex >= m_dialog->m_lines.size())
        EndDialog();
    else
        ShowLine();
}

void GeneralDialogManager::ShowLine() {
    m_lineTime = 0.0f;
    if (platform::GameObject* root = m_dialogRoot.Get())
        root->SetActive(true);
    const DialogData* line = CurrentLine();
    if (line == nullptr)
        return;
    const std::string shown = line->DisplayText();
    if (platform::Text* text = m_dialogText.Get())
        text->SetText(shown);
    const SurvivorPlayer* player = m_player.Get();
    LineShown.Invoke(
        player != nullptr ? std::string_view(player->PlayerName()) : std::string_view(), shown);
}

void GeneralDialogManager::EndDialog() {
    const DialogSO* ended = m_dialog;
    const std::vector<const QuestSO*> quests = std::move(m_questsToDiscover);
    // Cleared first: a quest's discovery may start the next dialog.
    m_dialog = nullptr;
    m_questsToDiscover.clear();
    m_lineIndex = 0;
    if (platform::GameObject* root = m_dialogRoot.Get())
        root->SetActive(false);
    if (QuestManager* questManager = QuestManager::Instance())
        for (const QuestSO* quest : quests)
            questManager->DiscoverQuest(quest, nullptr);
    m_dialogEnded.Invoke(ended);
}

void GeneralDialogManager::Awake() {
    if (!s_instance)
        s_instance = this;
    ForEachPart(PartResolver(*this));
    if (platform::GameObject* root = m_dialogRoot.Get())
        root->SetActive(false);
}

void GeneralDialogManager::Update() {
    const DialogData* line = CurrentLine();
    if (line == nullptr)
        return;
    // Unscaled: a dialog also runs while the game is paused under it.
    m_lineTime += platform::Time::unscaledDeltaTime();
    if (m_lineTime >= line->m_duration)
        Next();
}

void GeneralDialogManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void GeneralDialogManager::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

}  // namespace game
