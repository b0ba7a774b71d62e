// The HUD's row of active-booster icons: listens to the survivor's booster
// controller and shows, hides and reuses copies of one template icon, kept
// in priority order with the other info icons.
#pragma once

#include <string>
#include <vector>

#include "actors/boosters/BoosterController.h"
#include "actors/boosters/BoosterIconUI.h"
#include "actors/boosters/IBoosterListener.h"
#include "actors/boosters/ReorderInfoIconController.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class GameObject;
}

namespace game {

class BoosterBarUI : public platform::Component, public IBoosterListener {
public:
    static constexpr size_t ICONS_CAPACITY = 10;
    static constexpr int INITIAL_COPIES = 2;

    // Hides the template and makes the first copies, reorders the info
    // icons, takes the root's booster controller and, while the bar is
    // active, subscribes (hearing at once of every running booster). Logs and
    // stays uninitialised without a reorder controller or a booster controller.
    void Initialize(platform::GameObject& root);
    bool Initialized() const { return m_initialized; }

    // Shows the booster in a free copy, after hiding the icons of its type.
    void BoosterAdded(BoosterController& controller, BoosterData& booster) override;
    // The icon's fill follows the restarted clock by itself.
    void BoosterMerged(BoosterController& controller, BoosterData& booster) override;
    // Hides every visible icon of the booster's type.
    void BoosterRemoved(BoosterController& controller, BoosterData& booster) override;

    // The scene's template icon, and the object template its copies are
    // made from (the engine copies objects only from templates).
    void SetTemplate(BoosterIconUI* icon, std::string templateId);
    void SetReorderInfoIconController(ReorderInfoIconController* controller);
    const std::vector<platform::Ref<BoosterIconUI>>& BoosterIcons() const {
        return m_boosterIconsUI;
    }

    // "m_reorderInfoIconController", "m_boosterIconUITemplate": paths below
    // the bar's object; "m_boosterIconUITemplateId": the copies' template.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void Subscribe(bool subscribe);
    BoosterIconUI* MakeCopy();
    BoosterIconUI* TakeFreeIcon();
    void HideIconsOfType(const BoosterData& booster);
    void ReorderIcons();

    platform::Ref<ReorderInfoIconController> m_reorderInfoIconController;
    platform::Ref<BoosterIconUI> m_boosterIconUITemplate;
    std::string m_boosterIconUITemplateId;
    platform::Ref<BoosterController> m_boosterController;
    bool m_subscribed = false;
    std::vector<platform::Ref<BoosterIconUI>> m_boosterIconsUI;
    bool m_initialized = false;
    std::string m_reorderPath;
    std::string m_templatePath;
};

}  // namespace game
