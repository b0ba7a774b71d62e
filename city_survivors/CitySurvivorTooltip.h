// The commander view's card of the selected survivor: its portrait, name,
// profession on its rarity colour, rarity stars, weapon and armour with
// their attack and armour values, its four attribute points and the
// identity line of its passport.
#pragma once

#include <cstdint>
#include <string>

#include "city_survivors/CitySurvivorAttributeElementUI.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "presentation/CitySurvivorThumbnail.h"
#include "screens/ProgressBarBlockingUI.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class CitySurvivorData;

class CitySurvivorTooltip : public platform::Component {
public:
    static constexpr size_t BUILDER_CAPACITY = 255;

    // Shows the tooltip filled with the survivor (owned by the city).
    void Initialize(CitySurvivorData* survivor);
    // Hides the tooltip.
    void Close();
    // The identity line of the shown survivor among the main local player's
    // city survivors.
    void RefreshLargeCodeText();
    // Every attribute element cleared.
    void ResetPoints();
    // The shown survivor's namesakes in the main local player's city.
    int GetTocayosCount() const;
    // The survivor's passport code, as the presentation window shows it.
    static std::string GenerateDni(int32_t seed);

    CitySurvivorData* Survivor() const { return m_survivor; }
    platform::Text* NameText() const { return m_nameText.Get(); }
    platform::Text* ProfessionText() const { return m_professionText.Get(); }
    platform::Image* ProfessionBackground() const { return m_professionBackground.Get(); }
    platform::Image* ThumbnailBackground() const { return m_thumbnailBackground.Get(); }
    ProgressBarBlockingUI* StarsBar() const { return m_starsBar.Get(); }
    platform::Image* WeaponImage() const { return m_weaponImage.Get(); }
    platform::GameObject* WeaponPlaceholder() const { return m_weaponPlaceholder.Get(); }
    platform::Image* ArmorImage() const { return m_armorImage.Get(); }
    platform::GameObject* ArmorPlaceholder() const { return m_armorPlaceholder.Get(); }
    platform::Text* AttackText() const { return m_attackText.Get(); }
    platform::Text* ArmorText() const { return m_armorText.Get(); }
    platform::Text* LargeCodeText() const { return m_largeCodeText.Get(); }
    CitySurvivorAttributeElementUI* CraftingElement() const { return m_crafting.Get(); }
    CitySurvivorAttributeElementUI* MilitaryElement() const { return m_military.Get(); }
    CitySurvivorAttributeElementUI* SurvivalElement() const { return m_survival.Get(); }
    CitySurvivorAttributeElementUI* IntelligenceElement() const { return m_intelligence.Get(); }

    void Awake() override;
    // Paths below the tooltip, all optional: "m_nameText",
    // "m_professionText", "m_professionBackground", "m_thumbnailBackground",
    // "m_starsBar", "m_thumbnail", "m_weaponImage", "m_weaponPlaceholder",
    // "m_armorImage", "m_armorPlaceholder", "m_attackText", "m_armorText",
    // "m_crafting", "m_military", "m_survival", "m_intelligence",
    // "m_largeCodeText".
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_nameText, "m_nameText");
        f(m_professionText, "m_professionText");
        f(m_professionBackground, "m_professionBackground");
        f(m_thumbnailBackground, "m_thumbnailBackground");
        f(m_starsBar, "m_starsBar");
        f(m_thumbnail, "m_thumbnail");
        f(m_weaponImage, "m_weaponImage");
        f(m_weaponPlaceholder, "m_weaponPlaceholder");
        f(m_armorImage, "m_armorImage");
        f(m_armorPlaceholder, "m_armorPlaceholder");
        f(m_attackText, "m_attackText");
        f(m_armorText, "m_armorText");
        f(m_crafting, "m_crafting");
        f(m_military, "m_military");
        f(m_survival, "m_survival");
        f(m_intelligence, "m_intelligence");
        f(m_largeCodeText, "m_largeCodeText");
    }
    void ShowEquipment();
    void ShowAttributes();
    void ShowProfession();

    WidgetPart<platform::Text> m_nameText;
    WidgetPart<platform::Text> m_professionText;
    WidgetPart<platform::Image> m_professionBackground;
    WidgetPart<platform::Image> m_thumbnailBackground;
    WidgetPart<ProgressBarBlockingUI> m_starsBar;
    WidgetPart<CitySurvivorThumbnail> m_thumbnail;
    WidgetPart<platform::Image> m_weaponImage;
    WidgetPart<platform::GameObject> m_weaponPlaceholder;
    WidgetPart<platform::Image> m_armorImage;
    WidgetPart<platform::GameObject> m_armorPlaceholder;
    WidgetPart<platform::Text> m_attackText;
    WidgetPart<platform::Text> m_armorText;
    WidgetPart<CitySurvivorAttributeElementUI> m_crafting;
    WidgetPart<CitySurvivorAttributeElementUI> m_military;
    WidgetPart<CitySurvivorAttributeElementUI> m_survival;
    WidgetPart<CitySurvivorAttributeElementUI> m_intelligence;
    WidgetPart<platform::Text> m_largeCodeText;
    // Owned by the city; valid while the commander view shows it.
    CitySurvivorData* m_survivor = nullptr;
    std::string m_builder;
};

}  // namespace game
