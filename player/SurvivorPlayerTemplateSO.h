// A developer definition asset that overwrites the main local player's data
// during the player initialisation: a fixed name, equipment and look, so a
// scene can be tried with a known survivor.
#pragma once

#include <cstdint>
#include <string>

#include "items/inventory/Inventory.h"
#include "platform/assets/ScriptableObject.h"

namespace game {

class PlayerCustomizationLibrarySO;
class SurvivorPlayer;

class SurvivorPlayerTemplateSO : public platform::ScriptableObject {
public:
    enum class OverrideModes : int32_t { None = 0, Always = 1, OnlyFirstTime = 2 };
    enum class PlayerNameModes : int32_t { CustomName = 0, DeviceName = 1 };

    // The localization key of the default survivor name.
    static constexpr const char* SURVIVOR_KEY = "SURVIVOR_KEY";

    SurvivorPlayerTemplateSO();

    // Acts in mode Always, or OnlyFirstTime for a player whose initial city
    // was never built: resets the player when asked, then takes the name,
    // the equipment slot by slot (unarmed-fist slots only when empty slots
    // are forced) and, when asked, the look indices the library knows. A
    // local player is then written into the save manager's game data, so
    // the next save stores the injected state.
    void InjectPlayerData(SurvivorPlayer& playerToModify) const;

    OverrideModes OverrideMode() const { return m_overrideMode; }
    const Inventory& Equipment() const { return m_equipment; }

    // "m_playerCustomizationLibrary" (key), "m_overrideMode",
    // "m_playerNameMode" (names), "m_customPlayerName", "m_forceReset",
    // "m_forceEmptySlots", "m_overrideVisualConfig", "m_beardIndex",
    // "m_hairIndex", "m_hairColor", "m_skinColor", and "m_equipment" (an
    // inventory as inventory templates write it); all optional.
    void Deserialize(platform::JsonReader& reader) override;

    const PlayerCustomizationLibrarySO* m_playerCustomizationLibrary = nullptr;
    OverrideModes m_overrideMode = OverrideModes::None;
    Inventory m_equipment;
    PlayerNameModes m_playerNameMode = PlayerNameModes::CustomName;
    std::string m_customPlayerName;
    bool m_forceReset = false;
    bool m_forceEmptySlots = false;
    bool m_overrideVisualConfig = false;
    int m_beardIndex = 0;
    int m_hairIndex = 0;
    int m_hairColor = 0;
    int m_skinColor = 0;
};

}  // namespace game
