/*
 * Shows one task at a time and turns taps on its two buttons into events that carry the entry
 * itself. Initialize stores the task, finds the widgets, hooks up the buttons and sets the icon
 * and name, which depend on the item alone; Refresh redraws what changes as the task advances and
 * can be called again and again. With no task the texts are emptied and both buttons hidden. The
 * buttons being listened to are remembered apart from the found widgets, so binding can be
 * repeated and later undone.
 */
#include "screens/CraftingTaskUI.h"

#include <algorithm>
#include <utility>

#include "core/timing/DateTimeUtils.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/localization/VantorLocalization.h"

namespace game {

REGISTER_COMPONENT(CraftingTaskUI);

void CraftingTaskUI::Initialize(TaskDataPtr task) {
    // Awake does the same two steps, so the entry can be filled whichever of the two runs first.
    ForEachPart(PartResolver(*this));
    BindButtons();
    m_task = std::move(task);
    const ItemDatabase* database = ItemDatabase::Instance();
    const GameItemSO* item =
        m_task != nullptr && database != nullptr ? database->GetItem(m_task->targetId) : nullptr;
    if (platform::Image* icon = m_icon.Get())
        icon->SetSprite(item != nullptr ? item->Icon() : std::string());
    if (platform::Text* name = m_name.Get())
        name->SetText(item != nullptr ? VantorLocalization::Get(item->NameKey()) : std::string());
    Refresh();
}

void CraftingTaskUI::Refresh() {
    const TaskData* task = m_task.get();
    // Without a task both flags are false, which also hides the two buttons below.
    const bool waiting = task != nullptr && task->status == TaskStatus::Pending;
    const bool running = task != nullptr && task->status == TaskStatus::Progress;
    if (platform::Text* quantity = m_quantity.Get())
        quantity->SetText(task != nullptr
                              ? std::string("x").append(std::to_string(task->targetQuantity))
                              : std::string());
    if (platform::Text* state = m_state.Get()) {
        std::string text;
        if (waiting)
            text = VantorLocalization::Get(WAITING_KEY);
        else if (running)
            // The task's own count, which never reaches 0 s while it runs.
            text = DateTimeUtils::FormatTime(std::max(m_task->GetRemainingSeconds(), 0));
        else if (task != nullptr)
            text = VantorLocalization::Get(DONE_KEY);
        state->SetText(std::move(text));
    }
    if (VantorButton* skip = m_skipButton.Get())
        skip->gameObject()->SetActive(waiting || running);
    if (VantorButton* cancel = m_cancelButton.Get())
        cancel->gameObject()->SetActive(waiting || running);
}

void CraftingTaskUI::Awake() {
    ForEachPart(PartResolver(*this));
    BindButtons();
}

void CraftingTaskUI::OnDestroy() {
    // The bound references are used here, not the widget parts, because they name the buttons that
    // were really subscribed.
    if (VantorButton* skip = m_boundSkip.Get())
        skip->OnClickEvent.Unsubscribe(this, &CraftingTaskUI::SkipClicked);
    if (VantorButton* cancel = m_boundCancel.Get())
        cancel->OnClickEvent.Unsubscribe(this, &CraftingTaskUI::CancelClicked);
    m_boundSkip.Reset();
    m_boundCancel.Reset();
}

void CraftingTaskUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

void CraftingTaskUI::BindButtons() {
    VantorButton* skip = m_skipButton.Get();
    // Awake and every Initialize come through here. Subscribing only when the button differs from
    // the bound one keeps a single tap from raising the event twice.
    if (skip != nullptr && m_boundSkip.Get() != skip) {
        skip->OnClickEvent.Subscribe(this, &CraftingTaskUI::SkipClicked);
        m_boundSkip = skip;
    }
    VantorButton* cancel = m_cancelButton.Get();
    if (cancel != nullptr && m_boundCancel.Get() != cancel) {
        cancel->OnClickEvent.Subscribe(this, &CraftingTaskUI::CancelClicked);
        m_boundCancel = cancel;
    }
}

// Skip and cancel apply only to a task that waits or runs, whatever the
// buttons show.
bool CraftingTaskUI::CanAct() const {
    // The status may have moved on since the last Refresh, so a tap on a button still shown for a
    // finished task is dropped.
    return m_task != nullptr &&
           (m_task->status == TaskStatus::Pending || m_task->status == TaskStatus::Progress);
}

void CraftingTaskUI::SkipClicked(platform::GameObject* /*source*/) {
    if (CanAct())
        OnSkipClicked.Invoke(this);
}

void CraftingTaskUI::CancelClicked(platform::GameObject* /*source*/) {
    if (CanAct())
        OnCancelClicked.Invoke(this);
}

}  // namespace game
