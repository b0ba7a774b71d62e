// One entry of the crafting window's task list: the item a task makes, its
// units, how far it is (waiting, the time left while it runs, done) and the
// buttons that skip or cancel it. The window owns the actions; the entry
// only tells it which task was tapped.
#pragma once

#include <string>

#include "items/tasks/TaskData.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class CraftingTaskUI : public platform::Component {
public:
    // The state texts (localization keys); a running task shows its time
    // left instead.
    static constexpr const char* WAITING_KEY = "CRAFTING_TASK_WAITING";
    static constexpr const char* DONE_KEY = "CRAFTING_TASK_DONE";

    // Raised with the entry whose skip or cancel button was tapped.
    platform::Event<CraftingTaskUI*> OnSkipClicked;
    platform::Event<CraftingTaskUI*> OnCancelClicked;

    // Shows the task (shared with the task manager, which may drop it
    // first) and redraws it.
    void Initialize(TaskDataPtr task);
    // Redraws the units, the state and which buttons apply: skip while the
    // task waits or runs, cancel until it is done.
    void Refresh();
    const TaskDataPtr& Task() const { return m_task; }

    platform::Image* Icon() const { return m_icon.Get(); }
    platform::Text* NameText() const { return m_name.Get(); }
    platform::Text* QuantityText() const { return m_quantity.Get(); }
    platform::Text* StateText() const { return m_state.Get(); }
    VantorButton* SkipButton() const { return m_skipButton.Get(); }
    VantorButton* CancelButton() const { return m_cancelButton.Get(); }

    void Awake() override;
    void OnDestroy() override;
    // "m_icon", "m_name", "m_quantity", "m_state", "m_skipButton" and
    // "m_cancelButton" (paths below the entry), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_icon, "m_icon");
        f(m_name, "m_name");
        f(m_quantity, "m_quantity");
        f(m_state, "m_state");
        f(m_skipButton, "m_skipButton");
        f(m_cancelButton, "m_cancelButton");
    }
    void BindButtons();
    bool CanAct() const;
    void SkipClicked(platform::GameObject* source);
    void CancelClicked(platform::GameObject* source);

    TaskDataPtr m_task;
    WidgetPart<platform::Image> m_icon;
    WidgetPart<platform::Text> m_name;
    WidgetPart<platform::Text> m_quantity;
    WidgetPart<platform::Text> m_state;
    WidgetPart<VantorButton> m_skipButton;
    WidgetPart<VantorButton> m_cancelButton;
    platform::Ref<VantorButton> m_boundSkip;
    platform::Ref<VantorButton> m_boundCancel;
};

}  // namespace game
