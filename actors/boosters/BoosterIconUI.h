// One booster's icon in the HUD's survivor panel, whose radial fill empties
// as the booster runs out. A copy is free while its object is inactive.
#pragma once

#include "actors/boosters/BoosterController.h"
#include "actors/boosters/BoosterSO.h"
#include "actors/boosters/PriorityIconUI.h"
#include "platform/ui/Graphic.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class BoosterIconUI : public PriorityIconUI {
public:
    // Fill 0, the record of `owner`, its icon and type; the caller activates
    // the icon. The record is read only while its controller lives: the
    // controller reuses its records and frees them only when it goes.
    void SetBooster(const BoosterData& booster, BoosterController* owner);

    const BoosterData* Booster() const { return m_boosterData; }
    BoosterTypes BoosterType() const { return m_boosterType; }
    platform::Image* Sprite() const { return m_sprite.Get(); }
    platform::Image* FillImage() const { return m_fillImage.Get(); }
    void SetImages(platform::Image* sprite, platform::Image* fill) {
        m_sprite.Set(sprite);
        m_fillImage.Set(fill);
    }

    // The fill follows the booster's remaining share of its duration.
    void Update() override;

    // "m_sprite", "m_fillImage": paths below the icon; "m_priority".
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_sprite, "m_sprite");
        f(m_fillImage, "m_fillImage");
    }

    WidgetPart<platform::Image> m_sprite;
    WidgetPart<platform::Image> m_fillImage;
    const BoosterData* m_boosterData = nullptr;
    platform::Ref<BoosterController> m_owner;
    BoosterTypes m_boosterType = BoosterTypes::None;
};

}  // namespace game
