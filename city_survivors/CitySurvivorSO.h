// The survivor item: its object template is the survivor actor of the city
// and its look asset dresses it. Loot, radios and the commander screens
// refer to it by ItemIds (CitySurvivorMale1..3, CitySurvivorFemale1..3).
#pragma once

#include "items/definitions/GameItemSO.h"

namespace game {

class NPCSurvivorSkinConfigsSO;

class CitySurvivorSO : public GameItemSO {
public:
    // "m_npcSurvivorSkinConfigsSO": the key of the look asset, optional.
    void Deserialize(platform::JsonReader& reader) override;

    // Null when the item has none.
    const NPCSurvivorSkinConfigsSO* NpcSurvivorSkinConfigsSO() const {
        return m_npcSurvivorSkinConfigsSO;
    }
    void SetNpcSurvivorSkinConfigsSO(const NPCSurvivorSkinConfigsSO* looks) {
        m_npcSurvivorSkinConfigsSO = looks;
    }

private:
    const NPCSurvivorSkinConfigsSO* m_npcSurvivorSkinConfigsSO = nullptr;
};

}  // namespace game
