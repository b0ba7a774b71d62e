#include "actors/progress/SkillUtils.h"

#include "actors/progress/SkillSO.h"
#include "actors/stats/ActorStatModule.h"
#include "items/definitions/InventoryItemSO.h"

namespace game {

void SkillUtils::ApplySkillsToItem(ActorStatModule& itemStats, ItemIds item,
                                   std::span<const SkillSO* const> skills) {
    itemStats.ResetAllModifiersWithContext(ActorStatModifierType::Skill);
    for (const SkillSO* skill : skills) {
        if (skill != nullptr && skill->AffectsEquippedItemStats() && skill->AffectsItem(item))
            itemStats.AddModifiers(skill->Modifiers(), ActorStatModifierType::Skill);
    }
}

void SkillUtils::ApplySkills(ActorStatModule& survivorStats,
                             std::span<const EquippedItemStats> equippedItems,
                             std::span<const SkillSO* const> skills, bool isLocalPlayer) {
    survivorStats.ResetAllModifiersWithContext(ActorStatModifierType::Skill);
    for (const EquippedItemStats& equipped : equippedItems) {
        if (equipped.m_statModule != nullptr)
            ApplySkillsToItem(*equipped.m_statModule, equipped.m_itemId, skills);
    }
    for (const SkillSO* skill : skills) {
        if (skill == nullptr || skill->Type() == SkillType::None ||
            skill->AffectsEquippedItemStats())
            continue;
        survivorStats.AddModifiers(skill->Modifiers(), ActorStatModifierType::Skill);
    }
    if (!isLocalPlayer)
        return;
    InventoryItemSO::SetExtraStackSize(0);
    if (const ActorStat* bonus = survivorStats.GetActorStat(ActorStatTypes::StackSizeBonus, false))
        InventoryItemSO::SetExtraStackSize(static_cast<int>(bonus->TotalValue()));
}

}  // namespace game
