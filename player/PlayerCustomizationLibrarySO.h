// The look options of the player's survivor: skin colours (each with the
// colour the UI shows for it), male hairs and beards, female hairs and hair
// colours. Their counts size the player configuration's selectors; the
// entries name the model parts the visual model is built with.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/ScriptableObject.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Color.h"
#include "player/BodyPartVisualDefinition.h"

namespace game {

class ClothesSO;

class PlayerCustomizationLibrarySO : public platform::ScriptableObject {
public:
    struct SkinColor {
        platform::Color color;
        platform::Color uiColor;
        // The tint the model's skin is drawn with; none leaves the skin as
        // the part textures have it.
        HLSColorConfigPtr tint;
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

    // True with the element at `index`; otherwise logs "[ERROR] Element with
    // index: {0} doesn't exist in {1} in the array: array" and gives the last
    // element (a default one for an empty array) and false.
    template <class T>
    bool GetEntry(const std::vector<T>& array, int index, T& result) const {
        if (index >= 0 && index < static_cast<int>(array.size())) {
            result = array[index];
            return true;
        }
        platform::Debug::LogError(platform::Format(
            "[ERROR] Element with index: {0} doesn't exist in {1} in the array: {2}", index, name(),
            "array"));
        result = array.empty() ? T() : array.back();
        return false;
    }
    // The skin's model tint, through GetEntry.
    bool GetSkinColor(int index, HLSColorConfigPtr& skinColor) const;
    // The clothes definitions of the hair and beard parts, through GetEntry
    // on the male or female hairs and on the male beards; each entry names
    // an item of the item database. None when the database lacks it.
    const ClothesSO* GetHair(int index, bool male) const;
    const ClothesSO* GetBeard(int index) const;

    // Fields: "m_skinColors" (objects with "m_color", "m_uiColor" and an
    // optional "m_tint", an HLSColorConfig),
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
