// One row of the survivors management window: a survivor's portrait
// background, name, profession, stars and attribute points, the check that
// says it is active, the button that switches it between active and
// inactive against the city's beds, and the button that opens its
// configuration window. A row without a survivor shows its empty state.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "screens/ProgressBarBlockingUI.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class CitySurvivorData;
class SurvivorPlayer;

// Told by a row once the city has accepted a survivor's switch.
class ICitySurvivorDataListener {
public:
    virtual ~ICitySurvivorDataListener() = default;
    virtual void CitySurvivorUpdated(CitySurvivorData* citySurvivorData, bool active) = 0;
};

class CitySurvivorElementUI : public platform::Component {
public:
    static constexpr std::string_view MAX_CS_REACHED_MSG_KEY = "MAX_CS_REACHED_MSG_KEY";

    // Shows the survivor; without a survivor or a player the row logs and
    // shows its empty state. The listener (the window that holds the row)
    // and the survivor (a record of the city's list) are not owned.
    void Initialize(ICitySurvivorDataListener* listener, CitySurvivorData* citySurvivorData,
                    SurvivorPlayer* survivorPlayer);
    // The content when true, the empty state when false.
    void Active(bool active);
    // The empty state; the row forgets its survivor.
    void Clear();
    // An inactive survivor's row shows whether a bed is free for it.
    void SetBgColor();
    // Asks the city to switch the survivor to `value`: on success the
    // listener and the city scene follow, on refusal (every bed taken) the
    // player gets "MAX_CS_REACHED_MSG_KEY".
    void UpdateCitySurvivor(bool value);

    CitySurvivorData* Survivor() const { return m_citySurvivorData; }
    platform::GameObject* Content() const { return m_content.Get(); }
    platform::GameObject* Empty() const { return m_empty.Get(); }
    VantorButton* SelectButton() const { return m_selectButton.Get(); }
    VantorButton* InfoButton() const { return m_infoButton.Get(); }
    platform::GameObject* CheckImage() const { return m_checkImage.Get(); }
    platform::Image* ThumbnailBg() const { return m_thumbnailBg.Get(); }
    platform::Text* NameText() const { return m_nameText.Get(); }
    platform::Text* ProfessionText() const { return m_professionText.Get(); }
    ProgressBarBlockingUI* StarsBar() const { return m_starsBar.Get(); }
    platform::Text* CraftingText() const { return m_craftingText.Get(); }
    platform::Text* MilitaryText() const { return m_militaryText.Get(); }
    platform::Text* IntelligenceText() const { return m_intelligenceText.Get(); }
    platform::Text* SurvivalText() const { return m_survivalText.Get(); }
    const std::vector<platform::Ref<platform::Image>>& BedSpaceImages() const {
        return m_bedSpaceImages;
    }
    platform::Color WithSpaceBg() const { return m_withSpaceBg; }
    platform::Color WithOutSpaceBg() const { return m_withOutSpaceBg; }
    platform::Color ThumbnailBgNotSelectedColor() const { return m_thumbnailBgNotSelectedColor; }
    platform::Color EmptyColor() const { return m_emptyColor; }

    void Awake() override;
    void OnDestroy() override;
    // Paths below the row, all optional: "m_content", "m_empty",
    // "m_thumbnailBg", "m_selectButton", "m_checkImage", "m_infoButton",
    // "m_nameText", "m_professionText", "m_starsBar", "m_craftingText",
    // "m_militaryText", "m_intelligenceText", "m_survivalText" and the list
    // "m_bedSpaceImages"; colours "m_withSpaceBg", "m_withOutSpaceBg",
    // "m_thumbnailBgNotSelectedColor", "m_emptyColor".
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_content, "m_content");
        f(m_empty, "m_empty");
        f(m_thumbnailBg, "m_thumbnailBg");
        f(m_selectButton, "m_selectButton");
        f(m_checkImage, "m_checkImage");
        f(m_infoButton, "m_infoButton");
        f(m_nameText, "m_nameText");
        f(m_professionText, "m_professionText");
        f(m_starsBar, "m_starsBar");
        f(m_craftingText, "m_craftingText");
        f(m_militaryText, "m_militaryText");
        f(m_intelligenceText, "m_intelligenceText");
        f(m_survivalText, "m_survivalText");
    }
    // Parts resolve when the row wakes or, for a row set up before its
    // window was first shown, on first use.
    void ResolveParts();
    void BindButtons(bool bind);
    void OnSelectClicked(platform::GameObject* source);
    void OnInfoPointerUp(platform::GameObject* source);
    void RefreshThumbnailBg();

    WidgetPart<platform::GameObject> m_content;
    WidgetPart<platform::GameObject> m_empty;
    WidgetPart<platform::Image> m_thumbnailBg;
    WidgetPart<VantorButton> m_selectButton;
    WidgetPart<platform::GameObject> m_checkImage;
    WidgetPart<VantorButton> m_infoButton;
    WidgetPart<platform::Text> m_nameText;
    WidgetPart<platform::Text> m_professionText;
    WidgetPart<ProgressBarBlockingUI> m_starsBar;
    WidgetPart<platform::Text> m_craftingText;
    WidgetPart<platform::Text> m_militaryText;
    WidgetPart<platform::Text> m_intelligenceText;
    WidgetPart<platform::Text> m_survivalText;
    std::vector<std::string> m_bedSpaceImagePaths;
    std::vector<platform::Ref<platform::Image>> m_bedSpaceImages;
    bool m_partsResolved = false;
    platform::Ref<VantorButton> m_boundSelectButton;
    platform::Ref<VantorButton> m_boundInfoButton;

    platform::Color m_withSpaceBg{0.0f, 0.0f, 0.0f, 1.0f};
    platform::Color m_withOutSpaceBg{0.0f, 0.0f, 0.0f, 1.0f};
    platform::Color m_thumbnailBgNotSelectedColor{0.0f, 0.0f, 0.0f, 1.0f};
    platform::Color m_emptyColor{0.5f, 0.5f, 0.5f, 1.0f};

    // The window that holds the row.
    ICitySurvivorDataListener* m_listener = nullptr;
    // A record of the city's list, valid while the window shows it.
    CitySurvivorData* m_citySurvivorData = nullptr;
    platform::Ref<SurvivorPlayer> m_survivorPlayer;
};

}  // namespace game
