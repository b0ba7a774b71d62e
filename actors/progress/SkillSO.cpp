#include "actors/progress/SkillSO.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include "actors/stats/ActorStatUtils.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/WeaponSO.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"

namespace game {

REGISTER_ASSET(SkillSO);
REGISTER_ASSET(WeaponSkillSO);

namespace {

template <class E>
void ReadEnumNumbers(platform::JsonReader& reader, std::string_view key, std::vector<E>& out) {
    std::vector<int32_t> numbers;
    if (!reader.Optional(key, numbers))
        return;
    out.clear();
    for (int32_t number : numbers)
        out.push_back(static_cast<E>(number));
}

template <class E>
bool Contains(const std::vector<E>& values, E value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

std::string SkillSO::ResourceName() const {
    return std::string(PREFIX) + platform::ToString(m_atlasIndex, "00");
}

bool SkillSO::AffectsItem(ItemIds) const {
    return m_affectsEquippedItemStats;
}

std::string SkillSO::GetValueString() const {
    if (!m_customValueString.empty())
        return m_customValueString;
    if (m_statsModifiers.empty() || m_statsModifiers.front() == nullptr)
        return {};
    const ActorStatModifier& first = *m_statsModifiers.front();
    float value = first.m_value;
    if (first.m_actorStatOperator == ActorStatOperators::BaseMultiplication)
        value = std::fabs(value - 1.0f);
    if (m_isPercentage)
        value = std::nearbyint(value * 100.0f);  // the default rounding mode: halves to even
    std::string text = value > 0.0f ? "+" : "";
    text += platform::ToString(value);
    if (m_isPercentage)
        text += "%";
    return text;
}

void SkillSO::Deserialize(platform::JsonReader& reader) {
    // Ids outside their enums are refused: the skill database sizes its
    // table by the largest id.
    auto readId = [&reader](std::string_view field, int32_t lowest, int32_t highest, auto& out) {
        int32_t number = 0;
        if (!reader.Optional(field, number))
            return;
        if (number < lowest || number > highest) {
            reader.Error(field, "no such id: " + std::to_string(number));
            return;
        }
        out = static_cast<std::remove_reference_t<decltype(out)>>(number);
    };
    readId("m_type", -1, static_cast<int32_t>(SkillType::Commando3), m_type);
    readId("m_familyType", 0, static_cast<int32_t>(SkillFamilyType::Tactical), m_familyType);
    readId("m_typeGrouped", -1, static_cast<int32_t>(SkillTypeGrouped::Commando), m_typeGrouped);
    reader.Optional("m_icon", m_icon);
    reader.Optional("m_screenshot", m_screenshot);
    reader.Optional("m_atlasIndex", m_atlasIndex);
    reader.Optional("m_spriteIndex", m_spriteIndex);
    ActorStatUtils::ReadModifiers(reader, "m_statsModifiers", m_statsModifiers);
    reader.Optional("m_affectsEquippedItemStats", m_affectsEquippedItemStats);
    reader.Optional("m_nameKey", m_nameKey);
    reader.Optional("m_descKey", m_descKey);
    reader.Optional("m_skillPointCost", m_skillPointCost);
    reader.Optional("m_isPercentage", m_isPercentage);
    reader.Optional("m_customValueString", m_customValueString);
}

bool WeaponSkillSO::AffectsItem(ItemIds item) const {
    if (Contains(m_alwaysAffectTheseItems, item))
        return true;
    const ItemDatabase* database = ItemDatabase::Instance();
    const WeaponSO* weapon = database != nullptr ? database->GetItem<WeaponSO>(item) : nullptr;
    if (weapon == nullptr)
        return false;
    if (!Contains(m_weaponTypes, weapon->WeaponType()))
        return false;
    switch (weapon->WeaponType()) {
        case WeaponType::Ranged: {
            const auto* ranged = dynamic_cast<const RangeWeaponSO*>(weapon);
            if (ranged == nullptr)
                return false;
            return m_rangedWeaponTypes.empty() || Contains(m_rangedWeaponTypes, ranged->SubType());
        }
        case WeaponType::Melee: {
            const auto* melee = dynamic_cast<const MeleeWeaponSO*>(weapon);
            if (melee == nullptr)
                return false;
            return m_meleeWeaponTypes.empty() || Contains(m_meleeWeaponTypes, melee->SubType());
        }
        default:
            return true;
    }
}

void WeaponSkillSO::Deserialize(platform::JsonReader& reader) {
    SkillSO::Deserialize(reader);
    ReadEnumNumbers(reader, "m_weaponTypes", m_weaponTypes);
    ReadEnumNumbers(reader, "m_meleeWeaponTypes", m_meleeWeaponTypes);
    ReadEnumNumbers(reader, "m_rangedWeaponTypes", m_rangedWeaponTypes);
    ReadEnumNumbers(reader, "m_alwaysAffectTheseItems", m_alwaysAffectTheseItems);
}

}  // namespace game
