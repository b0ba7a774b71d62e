// The look options of the player's survivor: skin colours (each with the
// colour the UI shows for it), male hairs and beards, female hairs and hair
// colours. Their counts size the player configuration's selectors; the
// entries name the model parts the visual model is built with.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/ScriptableObject.h"
#include "platform/math/Color.h"

namespace game {

class PlayerCustomizationLibrarySO : public platform::ScriptableObject {
public:
    struct SkinColor {
        platform::Color color;
        platform::Color uiColor;
    };

    int SkinColorCount() const { return static_cast<int>(m_skinColors.size()); }
    int MaleHairCount() const { return static_cast<int>(m_maleHairs.size()); }
    int MaleBeardCount() const { return static_cast<int>(m_maleBeards.size()); }
    int FemaleHairCount() const { return static_cast<int>(m_femaleHairs.size()); }
    int HairColorCount() const { return static_cast<int>(m_hairColors.size()); }

    // The UI colour of a skin; out of range logs an error and gives the
    // last entry's (white without entries).
    platform::Color GetSkinColorForUI(int index) const;
    // False for an index out of range, which logs an error and gives the
    // last entry (white without entries).
    bool GetHairColor(int index, platform::Color& hairColor) const;

    // Fields: "m_skinColors" (objects with "m_color" and "m_uiColor"),
    // "m_maleHairs", "m_maleBeards", "m_femaleHairs" (model part names),
    // "m_hairColors" (objects with "m_color"); all optional.
    void Deserialize(platform::JsonReader& reader) override;

    std::vector<SkinColor> m_skinColors;
    std::vector<std::string> m_maleHairs;
    std::vector<std::string> m_maleBeards;
    std::vector<std::string> m_femaleHairs;
    std::vector<platform::Color> m_hairColors;
};

}  // namespace game
