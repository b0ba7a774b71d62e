#include "world_map/DialogController.h"

#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(DialogController);

void DialogController::Initialize() {
    ForEachPart(PartResolver(*this));
    platform::GameObject* bubble = m_dialogBubble.Get();
    if (bubble == nullptr) {
        platform::Debug::LogError(INIT_ERROR);
        m_initialized = false;
        return;
    }
    bubble->SetActive(false);
    m_initialized = true;
}

bool DialogController::ShowDialog(bool hideWhenTimeEnd, bool introMode,
                                  std::vector<DialogData> lines) {
    if (!m_initialized || lines.empty())
        return false;
    m_lines = std::move(lines);
    m_lineIndex = 0;
    m_hideWhenTimeEnd = hideWhenTimeEnd;
    m_introMode = introMode;
    ShowLine();
    return true;
}

void DialogController::HideDialog() {
    m_lines.clear();
    m_lineIndex = 0;
    if (platform::GameObject* bubble = m_dialogBubble.Get())
        bubble->SetActive(false);
}

bool DialogController::IsShowing() const {
    const platform::GameObject* bubble = m_dialogBubble.Get();
    return bubble != nullptr && bubble->activeSelf();
}

const DialogData* DialogController::CurrentLine() const {
    return m_lineIndex < m_lines.size() ? &m_lines[m_lineIndex] : nullptr;
}

void DialogController::SetParts(platform::GameObject* bubble, platform::Text* text,
                                platform::GameObject* speechIcon,
                                platform::GameObject* thoughtIcon) {
    m_dialogBubble.Set(bubble);
    m_dialogText.Set(text);
    m_speechIcon.Set(speechIcon);
    m_thoughtIcon.Set(thoughtIcon);
}

void DialogController::ShowLine() {
    const DialogData* line = CurrentLine();
    m_lineTime = 0.0f;
    if (line == nullptr)
        return;
    if (platform::GameObject* bubble = m_dialogBubble.Get())
        bubble->SetActive(true);
    const std::string shown = line->DisplayText();
    if (platform::Text* text = m_dialogText.Get())
        text->SetText(shown);
    if (platform::GameObject* icon = m_speechIcon.Get())
        icon->SetActive(line->m_mode == DialogMode::Speech);
    if (platform::GameObject* icon = m_thoughtIcon.Get())
        icon->SetActive(line->m_mode == DialogMode::Thought);
    LineShown.Invoke(gameObject()->name(), shown);
}

void DialogController::Update() {
    const DialogData* line = CurrentLine();
    if (line == nullptr)
        return;
    m_lineTime += platform::Time::deltaTime();
    if (m_lineTime < line->m_duration)
        return;
    if (m_lineIndex + 1 < m_lines.size()) {
        ++m_lineIndex;
        ShowLine();
        return;
    }
    if (m_hideWhenTimeEnd) {
        HideDialog();
    } else {
        // The last line stays on the bubble; nothing is left to time.
        m_lineIndex = m_lines.size();
    }
}

void DialogController::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

}  // namespace game
