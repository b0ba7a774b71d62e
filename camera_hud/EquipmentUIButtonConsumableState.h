// The consumable look of an equipment button: the item's icon and count, and
// while its cooldown family runs, a draining image and the time left in
// place of the count, with icon and count faded.
#pragma once

#include "items/definitions/ItemEnums.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class InventoryItemSO;
class Survivor;
class SurvivorInventoryUser;

class EquipmentUIButtonConsumableState : public platform::Component {
public:
    static constexpr platform::Color FADE = platform::Color(0.5f, 0.5f, 0.5f, 0.35f);

    // Shows the item and its count ("x" and the quantity) and follows its
    // cooldown family through the survivor's inventory user.
    void Refresh(const InventoryItemSO* item, int quantity, Survivor* survivor);
    // Once per frame.
    void UpdateCooldown();

    ItemFamilyType FamilyType() const { return m_familyType; }
    platform::Image* Icon() const { return m_icon.Get(); }
    platform::Text* Quantity() const { return m_quantity.Get(); }
    platform::Image* Cooldown() const { return m_cooldown.Get(); }
    platform::Text* TimerText() const { return m_timer.Get(); }
    void SetParts(platform::Image* icon, platform::Text* quantity, platform::Image* cooldown,
                  platform::Text* timer);

    // Fields "m_icon", "m_quantity", "m_cooldown", "m_timer" (paths).
    void Deserialize(platform::JsonReader& reader) override;
    // Resolves the parts; the count shows and the time left is hidden.
    void Awake() override;
    void Update() override { UpdateCooldown(); }

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_icon, "m_icon");
        f(m_quantity, "m_quantity");
        f(m_cooldown, "m_cooldown");
        f(m_timer, "m_timer");
    }

    WidgetPart<platform::Image> m_icon;
    WidgetPart<platform::Text> m_quantity;
    WidgetPart<platform::Image> m_cooldown;
    WidgetPart<platform::Text> m_timer;
    ItemFamilyType m_familyType = ItemFamilyType::None;
    platform::Ref<SurvivorInventoryUser> m_user;
    float m_cooldownDuration = 0.0f;
};

}  // namespace game
