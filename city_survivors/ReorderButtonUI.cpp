/*
 * Switches a sort button between a selected look with a turned arrow and an unselected look
 * without one. Both paths resolve the widget parts first, stop if there is no arrow, and then
 * colour whichever parts exist. The button does not remember a direction; whoever owns the columns
 * sets it again.
 */
#include "city_survivors/ReorderButtonUI.h"

#include "platform/codec/JsonReader.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(ReorderButtonUI);

// Only stores the colours; they show at the next SetArrowUp, SetArrowDown or DisableArrow.
void ReorderButtonUI::SetColors(platform::Color selectedBg, platform::Color selectedIcon,
                                platform::Color unselectedBg, platform::Color unselectedIcon) {
    m_selectedBgColor = selectedBg;
    m_selectedIconColor = selectedIcon;
    m_unselectedBgColor = unselectedBg;
    m_unselectedIconColor = unselectedIcon;
}

void ReorderButtonUI::ShowArrow(float zDegrees) {
    ForEachPart(PartResolver(*this));
    platform::GameObject* arrow = m_arrow.Get();
    // The arrow is tested before any colouring, so a button without one keeps its look entirely.
    if (arrow == nullptr)
        return;
    if (platform::Image* background = m_backgroundImage.Get())
        background->SetColor(m_selectedBgColor);
    if (platform::Image* icon = m_iconImage.Get())
        icon->SetColor(m_selectedIconColor);
    if (platform::Text* text = m_text.Get())
        text->SetColor(m_selectedIconColor);
    arrow->SetActive(true);
    // The angle is absolute, so going from up to down gives -90 degrees, not 90 - 90 = 0.
    arrow->transform()->SetLocalEulerAngles(platform::Vector3(0.0f, 0.0f, zDegrees));
}

void ReorderButtonUI::SetArrowUp() {
    ShowArrow(90.0f);
}

void ReorderButtonUI::SetArrowDown() {
    ShowArrow(-90.0f);
}

void ReorderButtonUI::DisableArrow() {
    ForEachPart(PartResolver(*this));
    platform::GameObject* arrow = m_arrow.Get();
    if (arrow == nullptr)
        return;
    if (platform::Image* background = m_backgroundImage.Get())
        background->SetColor(m_unselectedBgColor);
    if (platform::Image* icon = m_iconImage.Get())
        icon->SetColor(m_unselectedIconColor);
    if (platform::Text* text = m_text.Get())
        text->SetColor(m_unselectedIconColor);
    arrow->SetActive(false);
}

void ReorderButtonUI::OnEnable() {
    VantorButton::OnEnable();
    // This runs on every enable, so a direction set earlier is lost when the button is hidden and
    // shown again. Set the arrow after enabling.
    DisableArrow();
}

void ReorderButtonUI::PrepareButton() {
    VantorButton::PrepareButton();
    ForEachPart(PartResolver(*this));
}

void ReorderButtonUI::Deserialize(platform::JsonReader& reader) {
    VantorButton::Deserialize(reader);
    ForEachPart(PartReader(reader));
    reader.Optional("m_selectedBgColor", m_selectedBgColor);
    reader.Optional("m_selectedIconColor", m_selectedIconColor);
    reader.Optional("m_unselectedBgColor", m_unselectedBgColor);
    reader.Optional("m_unselectedIconColor", m_unselectedIconColor);
}

}  // namespace game
