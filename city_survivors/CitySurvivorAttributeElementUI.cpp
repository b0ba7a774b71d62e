/*
 * Shows one attribute as a number with its title, icon, type mark and points bar, in a regular or
 * a special variant. Initialize fills the element and Clear turns it into an inactive one; both
 * resolve the part references first, so they also work before Awake has run. Parts and colours
 * come from Deserialize or from SetParts and SetColors, which only store them until the next draw.
 * The drawing code tests each part for null, so a layout may leave some out.
 */
#include "city_survivors/CitySurvivorAttributeElementUI.h"

#include "city_survivors/ColorPaletteSO.h"
#include "items/definitions/ItemDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(CitySurvivorAttributeElementUI);

namespace {

// The palette's attribute colour; white without an item database or palette.
platform::Color AttributeElementPointsColor(bool isSpecial) {
    const ItemDatabase* database = ItemDatabase::Instance();
    const ColorPaletteSO* palette = database != nullptr ? database->GameColors() : nullptr;
    return palette != nullptr ? palette->GetAttributesPointsColor(isSpecial)
                              : platform::Color::white();
}

void AttributeElementSetColor(platform::Graphic* graphic, platform::Color color) {
    if (graphic != nullptr)
        graphic->SetColor(color);
}

// Switches the part's whole game object, so anything placed below it is shown or hidden along with
// it.
void AttributeElementShow(platform::Component* part, bool shown) {
    if (part != nullptr)
        part->gameObject()->SetActive(shown);
}

}  // namespace

// Draws the common look first and then, for a shop product, overrides parts of it. The order
// matters: the shop steps replace colours and text set above. Three special points on a plain
// element give "3" in the palette's special colour and a bar of (0, 3); three regular ones give a
// bar of (3, 0).
void CitySurvivorAttributeElementUI::Initialize(int points, bool isSpecial) {
    ForEachPart(PartResolver(*this));
    platform::Text* value = m_valueText.Get();
    platform::Image* typePoint = m_typePoint.Get();
    // An element may be reused after Clear or after a shop product with 0 points, both of which
    // hide the type point, so it is switched on again here.
    AttributeElementShow(value, true);
    AttributeElementShow(typePoint, true);
    if (value != nullptr)
        value->SetText(std::to_string(points));

    const platform::Color color = AttributeElementPointsColor(isSpecial);
    AttributeElementSetColor(value, color);
    AttributeElementSetColor(typePoint, color);
    AttributeElementSetColor(m_titleText.Get(), m_normalTextColor);
    AttributeElementSetColor(m_icon.Get(), m_iconRegularColor);
    if (platform::Text* code = m_typeCodeText.Get()) {
        code->SetText(isSpecial ? m_specialCode : m_normalCode);
        code->SetColor(m_typeCodeTextColor);
    }
    if (ProgressBarBlockingUI* bar = m_pointsBar.Get()) {
        // The bar gets both colours whatever the variant, since its two counts, regular first and
        // special second, are told apart by them.
        bar->Initialize(AttributeElementPointsColor(false), AttributeElementPointsColor(true));
        if (isSpecial)
            bar->SetPoints(0, points);
        else
            bar->SetPoints(points, 0);
    }
    // A plain element ends here and shows zero points as "0"; only a shop product replaces it with
    // a dash.
    if (!m_isShopProduct)
        return;
    const platform::Color iconColor = isSpecial ? m_iconSpecialColor : m_iconRegularColor;
    AttributeElementSetColor(m_icon.Get(), iconColor);
    if (points != 0) {
        AttributeElementShow(typePoint, true);
        // In the shop the number takes the icon's colour instead of the palette's.
        AttributeElementSetColor(value, iconColor);
    } else {
        // With 0 points the icon colour chosen just above is replaced, while title, type code and
        // bar keep what the common part gave them.
        AttributeElementSetColor(m_icon.Get(), m_inactiveColor);
        AttributeElementSetColor(value, m_inactiveColor);
        if (value != nullptr)
            value->SetText("-");
        AttributeElementShow(typePoint, false);
    }
}

// The type code is only recoloured, so its text from the last Initialize stays readable.
void CitySurvivorAttributeElementUI::Clear() {
    ForEachPart(PartResolver(*this));
    if (platform::Text* value = m_valueText.Get())
        value->SetText("-");
    AttributeElementSetColor(m_valueText.Get(), m_inactiveColor);
    AttributeElementSetColor(m_titleText.Get(), m_inactiveColor);
    AttributeElementSetColor(m_typePoint.Get(), m_inactiveColor);
    AttributeElementSetColor(m_typeCodeText.Get(), m_inactiveColor);
    AttributeElementSetColor(m_icon.Get(), m_inactiveColor);
    if (ProgressBarBlockingUI* bar = m_pointsBar.Get()) {
        bar->SetPoints(0, 0);
        // Done after SetPoints, so the cells end in this colour whatever the bar gave them.
        if (m_specialColorForInactiveBar)
            for (const platform::Ref<platform::Image>& cell : bar->Cells())
                AttributeElementSetColor(cell.Get(), m_barInactiveColor);
    }
    AttributeElementShow(m_typePoint.Get(), false);
}

// Does not redraw; call Initialize or Clear afterwards to show the new parts.
void CitySurvivorAttributeElementUI::SetParts(const Parts& parts) {
    m_icon.Set(parts.icon);
    m_titleText.Set(parts.titleText);
    m_valueText.Set(parts.valueText);
    m_pointsBar.Set(parts.pointsBar);
    m_typePoint.Set(parts.typePoint);
    m_typeCodeText.Set(parts.typeCodeText);
}

// Takes effect with the next Initialize or Clear. The points colour is not among these, as it
// comes from the palette in the item database.
void CitySurvivorAttributeElementUI::SetColors(const Colors& colors) {
    m_normalTextColor = colors.normalText;
    m_typeCodeTextColor = colors.typeCodeText;
    m_inactiveColor = colors.inactive;
    m_iconRegularColor = colors.iconRegular;
    m_iconSpecialColor = colors.iconSpecial;
    m_barInactiveColor = colors.barInactive;
}

void CitySurvivorAttributeElementUI::Awake() {
    ForEachPart(PartResolver(*this));
}

// The parts are only read here and resolved later: ForEachPart visits them with a reader now and
// with a resolver in Awake, Initialize and Clear.
void CitySurvivorAttributeElementUI::Deserialize(platform::JsonReader& reader) {
    platform::Component::Deserialize(reader);
    ForEachPart(PartReader(reader));
    reader.Optional("m_specialCode", m_specialCode);
    reader.Optional("m_normalCode", m_normalCode);
    reader.Optional("m_normalTextColor", m_normalTextColor);
    reader.Optional("m_typeCodeTextColor", m_typeCodeTextColor);
    reader.Optional("m_inactiveColor", m_inactiveColor);
    reader.Optional("m_iconRegularColor", m_iconRegularColor);
    reader.Optional("m_iconSpecialColor", m_iconSpecialColor);
    reader.Optional("m_barInactiveColor", m_barInactiveColor);
    reader.Optional("m_specialColorForInactiveBar", m_specialColorForInactiveBar);
    reader.Optional("m_isShopProduct", m_isShopProduct);
}

}  // namespace game
