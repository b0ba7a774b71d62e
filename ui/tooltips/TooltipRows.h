// The rows tooltips are built from: the stat row of the item tooltip (a stat,
// a rarity range as stars, or a vital effect of a consumable), the stat row
// of other screens, and the material row of a quest's costs.
#pragma once

#include <string>
#include <string_view>

#include "items/definitions/ItemEnums.h"
#include "items/shop/ShopSlotUI.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "ui/widgets/BaseStatUI.h"
#include "ui/widgets/VantorText.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class InventoryItemSO;
struct VitalStateConsumable;

class ItemTooltipStatTemplate : public BaseStatUI {
public:
    // Each initialiser ends with the row shown. The icon image is enabled
    // only for an icon; the name gets " :" after it.
    void Initialize(std::string_view icon, std::string_view statName,
                    std::string_view value) override;
    // The value hidden, the stars shown from value1 to value2.
    void Initialize(std::string_view icon, std::string_view statName, Rarity value1, Rarity value2);
    // The localized "_" + state name in upper case, with ":", and the change,
    // in red when it is not at least 0.
    void Initialize(const VitalStateConsumable& vitalState);

    platform::Image* Icon() const { return m_icon.Get(); }
    VantorText* Name() const { return m_name.Get(); }
    VantorText* Value() const { return m_value.Get(); }
    ShopContentWalkieStars* WalkieStars() const { return m_walkieStars.Get(); }

    void Awake() override;
    // "m_icon", "m_name", "m_value", "m_walkieStars": paths below the row,
    // optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_icon, "m_icon");
        f(m_name, "m_name");
        f(m_value, "m_value");
        f(m_walkieStars, "m_walkieStars");
    }
    void ShowIcon(std::string_view icon);
    void ShowValue(bool valueShown);

    WidgetPart<platform::Image> m_icon;
    WidgetPart<VantorText> m_name;
    WidgetPart<VantorText> m_value;
    WidgetPart<ShopContentWalkieStars> m_walkieStars;
    std::string m_text;
};

class StatTooltip : public BaseStatUI {
public:
    static constexpr size_t TEXT_CAPACITY = 255;

    // The name, when the row has one, in upper case with ":" after it.
    void Initialize(std::string_view icon, std::string_view statName,
                    std::string_view value) override;
    // Hides the row.
    void Close();

    void Awake() override;
    // "m_statIcon", "m_statName", "m_valueText": paths below the row,
    // optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_statIcon, "m_statIcon");
        f(m_statName, "m_statName");
        f(m_valueText, "m_valueText");
    }

    WidgetPart<platform::Image> m_statIcon;
    WidgetPart<VantorText> m_statName;
    WidgetPart<VantorText> m_valueText;
    std::string m_text;
};

class QuestTooltipMaterialRowInfo : public platform::Component {
public:
    // The item's icon and localized name, and "<color=red>7</color>/10"
    // (green once the quantity reaches the target).
    void SetData(const InventoryItemSO& item, int quantity, int targetQuantity);

    VantorText* QuantityLabel() const { return m_quantityLabel.Get(); }
    // The parts, when the row is built in code.
    void SetParts(platform::Image* image, VantorText* name, VantorText* quantity) {
        m_materialImage.Set(image);
        m_materialNameLabel.Set(name);
        m_quantityLabel.Set(quantity);
    }

    void Awake() override;
    // "m_materialImage", "m_materialNameLabel", "m_quantityLabel": paths
    // below the row, optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_materialImage, "m_materialImage");
        f(m_materialNameLabel, "m_materialNameLabel");
        f(m_quantityLabel, "m_quantityLabel");
    }

    WidgetPart<platform::Image> m_materialImage;
    WidgetPart<VantorText> m_materialNameLabel;
    WidgetPart<VantorText> m_quantityLabel;
};

}  // namespace game
