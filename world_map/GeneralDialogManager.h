// The full-screen dialog: one dialog at a time, its lines shown one after the
// other (each for its duration, or until the player taps on), and the quests
// it was started with discovered when it ends.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Text.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class DialogData;
class DialogSO;
class QuestSO;
class SurvivorPlayer;

class GeneralDialogManager : public platform::Component {
public:
    // The registered manager, or null.
    static GeneralDialogManager* Instance() { return s_instance.Get(); }

    // Binds the dialogs to the player whose quests they discover.
    void Initialize(SurvivorPlayer* player);
    SurvivorPlayer* Player() const { return m_player.Get(); }

    // Starts the dialog; false (and nothing changes) while another runs or
    // when it has no lines. `questsToDiscover` are discovered when it ends.
    bool ActiveDialog(const DialogSO* dialog, std::vector<const QuestSO*> questsToDiscover);
    bool IsDialogActive() const { return m_dialog != nullptr; }
    const DialogSO* ActiveDialogDefinition() const { return m_dialog; }
    // The line on screen; null without a dialog.
    const DialogData* CurrentLine() const;
    // The player's tap: the next line at once, or the end after the last.
    void Next();

    // The dialog that ended, after its quests were discovered.
    platform::Event<const DialogSO*>& DialogEnded() { return m_dialogEnded; }

    // Each line as it comes on screen: the bound player's name (empty without
    // one) and the text in the player's language. For a console without a
    // screen (the runner prints it); nothing in the game depends on it.
    static inline platform::Event<std::string_view, std::string_view> LineShown;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // "m_dialogRoot" (the full-screen panel) and "m_dialogText", paths below
    // the manager, optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_dialogRoot, "m_dialogRoot");
        f(m_dialogText, "m_dialogText");
    }
    void ShowLine();
    void EndDialog();

    platform::Ref<SurvivorPlayer> m_player;
    const DialogSO* m_dialog = nullptr;
    std::vector<const QuestSO*> m_questsToDiscover;
    size_t m_lineIndex = 0;
    float m_lineTime = 0.0f;
    WidgetPart<platform::GameObject> m_dialogRoot;
    WidgetPart<platform::Text> m_dialogText;
    platform::Event<const DialogSO*> m_dialogEnded;

    static inline platform::Ref<GeneralDialogManager> s_instance;
};

}  // namespace game
