#include "ui/widgets/ArraySelectorUI.h"

#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/VantorText.h"

namespace game {

REGISTER_COMPONENT(ArraySelectorUI);

void ArraySelectorUI::Initialize(std::string_view titleKey, int numElements, int initialIndex) {
    if (VantorText* title = m_titleLabel.Get())
        title->SetText(VantorLocalization::Get(titleKey));
    m_currentIndex = initialIndex;
    m_numElements = numElements;
    RefreshVisualContent();
}

void ArraySelectorUI::Toggle(bool toggle) {
    if (platform::Transform* on = m_enabledState.Get())
        on->gameObject()->SetActive(toggle);
    if (platform::Transform* off = m_disabledState.Get())
        off->gameObject()->SetActive(!toggle);
}

void ArraySelectorUI::StepForward() {
    Step(1);
}

void ArraySelectorUI::StepBack() {
    Step(-1);
}

void ArraySelectorUI::Step(int delta) {
    // With no elements every wrap lands on -1, an index no owner can show.
    if (m_numElements <= 0)
        return;
    m_currentIndex += delta;
    if (m_currentIndex > m_numElements - 1)
        m_currentIndex = 0;
    else if (m_currentIndex < 0)
        m_currentIndex = m_numElements - 1;
    RefreshVisualContent();
    SelectionChanged.Invoke(m_currentIndex);
}

void ArraySelectorUI::RefreshVisualContent() {
    if (VantorText* label = m_currentAndTotalLabel.Get())
        label->SetText(platform::Format("{0}/{1}", m_currentIndex + 1, m_numElements));
    if (platform::Image* image = m_selectedElementImage.Get()) {
        image->SetSprite(m_originalSprite);
        image->SetColor(m_originalColor);
    }
}

void ArraySelectorUI::OnForward(platform::GameObject* /*source*/) {
    StepForward();
}

void ArraySelectorUI::OnBack(platform::GameObject* /*source*/) {
    StepBack();
}

void ArraySelectorUI::SetParts(VantorText* title, VantorButton* left, VantorButton* main,
                               VantorButton* right, platform::Image* image,
                               VantorText* currentAndTotal) {
    m_titleLabel.Set(title);
    m_leftButton.Set(left);
    m_mainButton.Set(main);
    m_rightButton.Set(right);
    m_selectedElementImage.Set(image);
    m_currentAndTotalLabel.Set(currentAndTotal);
}

void ArraySelectorUI::SetStates(platform::GameObject* enabledState,
                                platform::GameObject* disabledState) {
    m_enabledState.Set(enabledState != nullptr ? enabledState->transform() : nullptr);
    m_disabledState.Set(disabledState != nullptr ? disabledState->transform() : nullptr);
}

void ArraySelectorUI::Awake() {
    ForEachPart(PartResolver(*this));
    if (platform::Image* image = m_selectedElementImage.Get()) {
        m_originalSprite = image->sprite();
        m_originalColor = image->color();
    }
    if (VantorButton* left = m_leftButton.Get())
        left->OnClickEvent.Subscribe(this, &ArraySelectorUI::OnBack);
    if (VantorButton* main = m_mainButton.Get())
        main->OnClickEvent.Subscribe(this, &ArraySelectorUI::OnForward);
    if (VantorButton* right = m_rightButton.Get())
        right->OnClickEvent.Subscribe(this, &ArraySelectorUI::OnForward);
}

void ArraySelectorUI::OnDisable() {
    SelectionChanged.Clear();
}

void ArraySelectorUI::OnDestroy() {
    if (VantorButton* left = m_leftButton.Get())
        left->OnClickEvent.Unsubscribe(this, &ArraySelectorUI::OnBack);
    if (VantorButton* main = m_mainButton.Get())
        main->OnClickEvent.Unsubscribe(this, &ArraySelectorUI::OnForward);
    if (VantorButton* right = m_rightButton.Get())
        right->OnClickEvent.Unsubscribe(this, &ArraySelectorUI::OnForward);
}

void ArraySelectorUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

}  // namespace game
