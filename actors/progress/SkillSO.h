// A skill of the skill tree: a permanent bonus bought with skill points that
// carries stat modifiers for the survivor or, for skills that improve
// equipment, for the equipped items they affect.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "actors/progress/SkillTypes.h"
#include "actors/stats/ActorStatModifier.h"
#include "items/definitions/ItemEnums.h"
#include "items/definitions/ItemIds.h"
#include "platform/assets/ScriptableObject.h"

namespace game {

class SkillSO : public platform::ScriptableObject {
public:
    static constexpr std::string_view PREFIX = "SkillScreenshotAtlas";

    SkillType Type() const { return m_type; }
    SkillFamilyType FamilyType() const { return m_familyType; }
    SkillTypeGrouped TypeGrouped() const { return m_typeGrouped; }
    const std::string& Icon() const { return m_icon; }
    const std::string& Screenshot() const { return m_screenshot; }
    int SpriteIndex() const { return m_spriteIndex; }
    const std::vector<ActorStatModifierPtr>& Modifiers() const { return m_statsModifiers; }
    bool AffectsEquippedItemStats() const { return m_affectsEquippedItemStats; }
    const std::string& NameKey() const { return m_nameKey; }
    const std::string& DescKey() const { return m_descKey; }
    int Cost() const { return m_skillPointCost; }

    // The sprite atlas holding the preview: the prefix and the atlas index
    // with at least two digits.
    std::string ResourceName() const;
    // Whether the skill's modifiers go to an equipped item of that id; the
    // base answers AffectsEquippedItemStats for every item.
    virtual bool AffectsItem(ItemIds item) const;
    // The skill tree's value text: the custom text, else the first
    // modifier's value as "+15%" or "+2"; empty when there is nothing to show.
    std::string GetValueString() const;

    // Every field optional: "m_type", "m_familyType", "m_typeGrouped" (numbers),
    // "m_icon", "m_screenshot", "m_atlasIndex", "m_spriteIndex",
    // "m_statsModifiers": [{"m_actorStatType", "m_actorStatOperator", "m_value"}],
    // "m_affectsEquippedItemStats", "m_nameKey", "m_descKey", "m_skillPointCost",
    // "m_isPercentage", "m_customValueString".
    void Deserialize(platform::JsonReader& reader) override;

    SkillType m_type = SkillType::None;
    SkillFamilyType m_familyType = SkillFamilyType::None;
    SkillTypeGrouped m_typeGrouped = SkillTypeGrouped::None;
    std::string m_icon;
    std::string m_screenshot;
    int m_atlasIndex = 1;
    int m_spriteIndex = 0;
    std::vector<ActorStatModifierPtr> m_statsModifiers;
    bool m_affectsEquippedItemStats = false;
    std::string m_nameKey;
    std::string m_descKey;
    int m_skillPointCost = 0;
    bool m_isPercentage = true;
    std::string m_customValueString;
};

// A skill that improves weapons: by weapon type and sub-type, and always the
// listed items.
class WeaponSkillSO : public SkillSO {
public:
    // Needs the item database for everything but the always-affected items.
    bool AffectsItem(ItemIds item) const override;

    // Adds, all optional and as numbers: "m_weaponTypes", "m_meleeWeaponTypes",
    // "m_rangedWeaponTypes", "m_alwaysAffectTheseItems".
    void Deserialize(platform::JsonReader& reader) override;

    std::vector<WeaponType> m_weaponTypes;
    std::vector<MeleeWeaponType> m_meleeWeaponTypes;
    std::vector<RangedWeaponType> m_rangedWeaponTypes;
    std::vector<ItemIds> m_alwaysAffectTheseItems;
};

}  // namespace game
