// The cooldown overlay of an equipment button: while the cooldown family of
// the slot's item runs, a countdown in whole seconds and a draining image.
#pragma once

#include "core/timing/Timer.h"
#include "platform/object/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class InventoryItemSO;
class Survivor;
class SurvivorInventoryUser;

class CooldownButtonUI : public platform::Component {
public:
    // Stores the survivor's inventory user and the item; with an item, turns
    // family mode on and reads the family's cooldown.
    void Initialize(Survivor* survivor, const InventoryItemSO* item);
    // With item and user: restarts the countdown at the family's remaining
    // cooldown, in whole seconds.
    void RefreshConsumable();
    // Resets and stops the countdown, whatever the argument.
    void ToggleCooldown(bool toggle);

    bool CoolDownByFamily() const { return m_coolDownByFamily; }
    bool TimerActive() const { return m_timerActive; }
    int ActiveCooldown() const { return m_activeCooldown; }
    const InventoryItemSO* InventoryItem() const { return m_inventoryItem; }

    platform::Image* CooldownTimerImage() const { return m_cooldownTimerImage.Get(); }
    platform::Text* CooldownText() const { return m_cooldownText.Get(); }
    void SetParts(platform::Image* timerImage, platform::Text* text) {
        m_cooldownTimerImage.Set(timerImage);
        m_cooldownText.Set(text);
    }

    // Fields "m_cooldownTimerImage", "m_cooldownText" (paths), "m_coolDownByFamily".
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override { ForEachPart(PartResolver(*this)); }
    // A running countdown advances by the frame time; a stopped one in family
    // mode asks the family again, so a cooldown under a second is polled
    // every second frame until it is over.
    void Update() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_cooldownTimerImage, "m_cooldownTimerImage");
        f(m_cooldownText, "m_cooldownText");
    }

    WidgetPart<platform::Image> m_cooldownTimerImage;
    WidgetPart<platform::Text> m_cooldownText;
    bool m_coolDownByFamily = false;
    Timer m_timer;
    bool m_timerActive = false;
    int m_activeCooldown = 0;
    float m_totalCooldown = 0.0f;
    platform::Ref<SurvivorInventoryUser> m_inventoryUser;
    const InventoryItemSO* m_inventoryItem = nullptr;  // shared definition
};

}  // namespace game
