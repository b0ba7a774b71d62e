/*
 * Shows one attribute's city total as text and as a two-part bar. Initialize checks its input,
 * keeps the player and calls RefreshInfo, which asks the player's city data for the points each
 * time it runs. Later refreshes reuse the kept player, so Initialize has to succeed once before
 * them.
 */
#include "city_survivors/GlobalAttributePointsUI.h"

#include "city/CityData.h"
#include "city_survivors/ColorPaletteSO.h"
#include "city_survivors/GlobalAttributePointsData.h"
#include "core/util/KQZ_Extensions.h"
#include "items/definitions/ItemDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "screens/ProgressBarBlockingUI.h"
#include "ui/widgets/OptionalParts.h"

namespace game {

REGISTER_COMPONENT(GlobalAttributePointsUI);

void GlobalAttributePointsUI::Initialize(SurvivorPlayer* survivorPlayer) {
    // Also done in Awake; repeated so that this call does not depend on Awake having run. A
    // refused call returns before touching the kept player, so an earlier successful
    // initialisation stays in force.
    ForEachPart(PartResolver(*this));
    if (survivorPlayer == nullptr) {
        platform::Debug::LogError("[ERROR] player can not be null.");
        return;
    }
    if (m_citySurvivorAttributeTypes == CitySurvivorAttributeTypes::None) {
        platform::Debug::LogError("[ERROR] m_citySurvivorAttributeTypes can not be NONE.");
        return;
    }
    m_survivorPlayer = survivorPlayer;
    // Must be set before RefreshInfo, which refuses to run without it.
    m_initialized = true;
    RefreshInfo();
}

void GlobalAttributePointsUI::RefreshInfo() {
    SurvivorPlayer* player = m_survivorPlayer.Get();
    // The flag stays true once set, so the player reference is checked separately on each refresh.
    if (!m_initialized || player == nullptr) {
        platform::Debug::LogError(
            platform::Format("[ERROR] GlobalAttributePointsUI {0} should be initialized.",
                             KQZ_Extensions::NameOf(m_citySurvivorAttributeTypes)));
        return;
    }
    const GlobalAttributePointsData points =
        player->CityData().GetAllActivePoints(m_citySurvivorAttributeTypes);
    // The sum uses the clamped points, while m_maxPoints is only the figure shown after the slash.
    // Data built from 8 normal and 6 special points holds 6 and 6, giving "12/12" with the default
    // maximum.
    m_stringBuilder =
        platform::Format("{0}/{1}", points.NormalPoints + points.SpecialPoints, m_maxPoints);
    SetText(m_pointsText.Get(), m_stringBuilder);
    if (ProgressBarBlockingUI* bar = m_pointsBar.Get()) {
        const ItemDatabase* database = ItemDatabase::Instance();
        const ColorPaletteSO* palette = database != nullptr ? database->GameColors() : nullptr;
        // Without a palette the bar is not given colours but still gets its points.
        if (palette != nullptr)
            bar->Initialize(palette->GetAttributesPointsColor(false),
                            palette->GetAttributesPointsColor(true));
        bar->SetPoints(points.NormalPoints, points.SpecialPoints);
    }
}

void GlobalAttributePointsUI::Awake() {
    ForEachPart(PartResolver(*this));
}

void GlobalAttributePointsUI::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_citySurvivorAttributeTypes", m_citySurvivorAttributeTypes,
                        kCitySurvivorAttributeTypesNames);
    reader.Optional("m_maxPoints", m_maxPoints);
    ForEachPart(PartReader(reader));
}

}  // namespace game
