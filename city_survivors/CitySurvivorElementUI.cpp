/*
 * Fills one row of a survivor list and turns its clicks into actions. Initialize hands the row a
 * survivor and a player, which it only points to, and the row then shows either that survivor or
 * its empty state. A click on the select button asks the factory manager to switch the survivor,
 * then redraws the row from the flag that resulted and tells the listener and the survivors
 * manager. The info button opens the survivor's configuration window. Widgets are looked up once,
 * on first need, and each one may be absent.
 */
#include "city_survivors/CitySurvivorElementUI.h"

#include <string>

#include "city/CityData.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorFactoryManager.h"
#include "city_survivors/CitySurvivorsManager.h"
#include "city_survivors/ColorPaletteSO.h"
#include "core/util/KQZ_Extensions.h"
#include "items/definitions/ItemDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "screens/ProgressBarBlockingUI.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/toasts/ImportantInfoMessageManager.h"
#include "ui/widgets/OptionalParts.h"
#include "ui/widgets/TextCase.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

REGISTER_COMPONENT(CitySurvivorElementUI);

namespace {

// Null when there is no item database or it has no palette; callers then fall back to white.
const ColorPaletteSO* ElementRowPalette() {
    const ItemDatabase* database = ItemDatabase::Instance();
    return database != nullptr ? database->GameColors() : nullptr;
}

void SetElementRowText(platform::Text* text, const std::string& value, platform::Color color) {
    if (text == nullptr)
        return;
    text->SetText(value);
    text->SetColor(color);
}

}  // namespace

// Awake, Initialize and Active all call this, whichever comes first. The flag keeps the later
// calls from appending the bed images to the list a second time.
void CitySurvivorElementUI::ResolveParts() {
    if (m_partsResolved)
        return;
    m_partsResolved = true;
    ForEachPart(PartResolver(*this));
    for (const std::string& path : m_bedSpaceImagePaths) {
        if (auto* image = FindWidgetPart<platform::Image>(*this, path, "m_bedSpaceImages"))
            m_bedSpaceImages.emplace_back(image);
    }
}

// May be called again on the same row to show another survivor, so whatever the previous one could
// have left behind is overwritten or reset here.
void CitySurvivorElementUI::Initialize(ICitySurvivorDataListener* listener,
                                       CitySurvivorData* citySurvivorData,
                                       SurvivorPlayer* survivorPlayer) {
    ResolveParts();
    BindButtons(true);
    m_listener = listener;
    m_citySurvivorData = citySurvivorData;
    m_survivorPlayer = survivorPlayer;
    // Either one missing turns the row into an empty one. If both are missing, only the survivor
    // is reported.
    if (citySurvivorData == nullptr || survivorPlayer == nullptr) {
        platform::Debug::LogError(citySurvivorData == nullptr
                                      ? "[ERROR] City survivor data can not be null."
                                      : "[ERROR] Survivor Player can not be null.");
        Clear();
        return;
    }
    const CitySurvivorData& survivor = *citySurvivorData;
    // The text key is the profession's name in upper case plus a suffix: Doctor looks up
    // DOCTOR_KEY.
    SetText(m_professionText.Get(),
            VantorLocalization::Get(
                ToUpperInvariant(KQZ_Extensions::NameOf(survivor.ProfessionType()) + "_KEY")));
    SetText(m_nameText.Get(), survivor.Name());
    if (ProgressBarBlockingUI* stars = m_starsBar.Get())
        stars->SetPoints(static_cast<int>(survivor.Rarity()), 0);

    // A survivor's list holds only the attributes it has, so all four texts are first set to a
    // dash. Without this, a reused row would keep the previous survivor's numbers for the
    // attributes this one lacks.
    for (platform::Text* text : {m_craftingText.Get(), m_militaryText.Get(),
                                 m_intelligenceText.Get(), m_survivalText.Get()})
        SetElementRowText(text, "-", m_emptyColor);
    const ColorPaletteSO* palette = ElementRowPalette();
    const platform::Color pointsColor =
        palette != nullptr ? palette->GetAttributesPointsColor(false) : platform::Color::white();
    // An entry with 0 points is shown as "0" in the points colour, unlike a missing attribute,
    // which keeps its dash.
    for (const AttributePoints& points : survivor.AttributePointsList()) {
        platform::Text* text = nullptr;
        switch (points.CitySurvivorAttributeType()) {
            case CitySurvivorAttributeTypes::Survival:
                text = m_survivalText.Get();
                break;
            case CitySurvivorAttributeTypes::Military:
                text = m_militaryText.Get();
                break;
            case CitySurvivorAttributeTypes::Intelligence:
                text = m_intelligenceText.Get();
                break;
            case CitySurvivorAttributeTypes::Crafting:
                text = m_craftingText.Get();
                break;
            case CitySurvivorAttributeTypes::None:
                platform::Debug::LogError("[ERROR] CitySurvivorAttributeTypes can not be NONE.");
                // Skips to the next entry, as there is no text to write for this one.
                continue;
        }
        SetElementRowText(text, std::to_string(points.Points()), pointsColor);
    }

    SetShown(m_checkImage.Get(), survivor.Active());
    RefreshThumbnailBg();
    Active(true);
    SetBgColor();
}

void CitySurvivorElementUI::Active(bool active) {
    ResolveParts();
    SetShown(m_content.Get(), active);
    SetShown(m_empty.Get(), !active);
}

// Forgets the survivor before showing the empty state; the click handlers test that pointer, so an
// empty row ignores clicks.
void CitySurvivorElementUI::Clear() {
    m_citySurvivorData = nullptr;
    Active(false);
}

// Colours the bed images by whether this survivor could still get a bed. An active survivor
// already has one, so nothing is done for it.
void CitySurvivorElementUI::SetBgColor() {
    SurvivorPlayer* player = m_survivorPlayer.Get();
    if (player == nullptr || m_citySurvivorData == nullptr || m_citySurvivorData->Active())
        return;
    const CityData& city = player->CityData();
    const CitySurvivorFactoryManager* factory = CitySurvivorFactoryManager::Instance();
    const int beds =
        city.GetTotalBedsAvailable(factory != nullptr ? factory->BedsConfig() : nullptr);
    // A bed has to be left over, hence the strict comparison: 4 beds with 3 active survivors count
    // as space, 4 with 4 do not.
    const platform::Color color =
        beds > city.GetCitySurvivorsActiveQuantity() ? m_withSpaceBg : m_withOutSpaceBg;
    for (const platform::Ref<platform::Image>& image : m_bedSpaceImages) {
        if (platform::Image* shown = image.Get())
            shown->SetColor(color);
    }
}

// `value` is the wanted state, which the factory manager may refuse.
void CitySurvivorElementUI::UpdateCitySurvivor(bool value) {
    SurvivorPlayer* player = m_survivorPlayer.Get();
    // Kept in a local because the listener called below can give this row another survivor; the
    // manager must still hear about the one that was switched.
    CitySurvivorData* survivor = m_citySurvivorData;
    if (player == nullptr || survivor == nullptr)
        return;
    const CitySurvivorFactoryManager* factory = CitySurvivorFactoryManager::Instance();
    const bool switched =
        factory != nullptr && factory->SelectCitySurvivor(player->CityData(), *survivor, value);
    // Drawn from the survivor's own flag and not from `value`, so a refused switch leaves the
    // check mark as it was.
    SetShown(m_checkImage.Get(), survivor->Active());
    if (switched) {
        if (m_listener != nullptr)
            m_listener->CitySurvivorUpdated(survivor, value);
        if (CitySurvivorsManager* manager = CitySurvivorsManager::Instance())
            manager->CitySurvivorStatusChange(survivor);
    } else if (ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance()) {
        toasts->ShowError(MAX_CS_REACHED_MSG_KEY, true, true);
    }
    // The listener may have reopened the page on another survivor.
    if (m_citySurvivorData == survivor)
        RefreshThumbnailBg();
}

// The rarity colour is reserved for active survivors; the others share one configured colour.
void CitySurvivorElementUI::RefreshThumbnailBg() {
    platform::Image* thumbnail = m_thumbnailBg.Get();
    if (thumbnail == nullptr || m_citySurvivorData == nullptr)
        return;
    if (!m_citySurvivorData->Active()) {
        thumbnail->SetColor(m_thumbnailBgNotSelectedColor);
        return;
    }
    const ColorPaletteSO* palette = ElementRowPalette();
    thumbnail->SetColor(palette != nullptr
                            ? palette->GetSurvivorRarityColor(m_citySurvivorData->Rarity())
                            : platform::Color::white());
}

void CitySurvivorElementUI::OnSelectClicked(platform::GameObject* /*source*/) {
    if (m_citySurvivorData != nullptr)
        UpdateCitySurvivor(!m_citySurvivorData->Active());
}

void CitySurvivorElementUI::OnInfoPointerUp(platform::GameObject* /*source*/) {
    if (m_citySurvivorData == nullptr)
        return;
    Window* window = nullptr;
    WindowDirectory::OpenCitySurvivorConfigWindow(WindowOpenModes::Single, m_survivorPlayer.Get(),
                                                  m_citySurvivorData, window);
}

// Can be called repeatedly in either direction. The button that was subscribed to is remembered,
// so a second bind adds no second handler, which would switch the survivor twice per click, and
// unbinding goes to that same button.
void CitySurvivorElementUI::BindButtons(bool bind) {
    if (bind) {
        if (!m_boundSelectButton) {
            if (VantorButton* select = m_selectButton.Get()) {
                select->OnClickEvent.Subscribe(this, &CitySurvivorElementUI::OnSelectClicked);
                m_boundSelectButton = select;
            }
        }
        if (!m_boundInfoButton) {
            if (VantorButton* info = m_infoButton.Get()) {
                info->OnPointerUpEvent.Subscribe(this, &CitySurvivorElementUI::OnInfoPointerUp);
                m_boundInfoButton = info;
            }
        }
        return;
    }
    if (VantorButton* select = m_boundSelectButton.Get())
        select->OnClickEvent.Unsubscribe(this, &CitySurvivorElementUI::OnSelectClicked);
    if (VantorButton* info = m_boundInfoButton.Get())
        info->OnPointerUpEvent.Unsubscribe(this, &CitySurvivorElementUI::OnInfoPointerUp);
    m_boundSelectButton.Reset();
    m_boundInfoButton.Reset();
}

// Initialize does the same two steps, so the row works whichever of the two runs first.
void CitySurvivorElementUI::Awake() {
    ResolveParts();
    BindButtons(true);
}

// Takes the handlers off buttons that may outlive the row, so that they do not call into a
// destroyed object.
void CitySurvivorElementUI::OnDestroy() {
    BindButtons(false);
}

// Reads only the paths of the widgets; ResolveParts turns them into objects later. It walks the
// same ForEachPart list, so a part added there is both read and resolved.
void CitySurvivorElementUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("m_bedSpaceImages", m_bedSpaceImagePaths);
    reader.Optional("m_withSpaceBg", m_withSpaceBg);
    reader.Optional("m_withOutSpaceBg", m_withOutSpaceBg);
    reader.Optional("m_thumbnailBgNotSelectedColor", m_thumbnailBgNotSelectedColor);
    reader.Optional("m_emptyColor", m_emptyColor);
}

}  // namespace game
