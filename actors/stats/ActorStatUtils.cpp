/*
 * Folds modifiers into a running stat total, turns one module's stats into modifiers of another,
 * reads modifiers from JSON and writes the texts that stat rows show. Modifiers read or merged
 * here are later folded one at a time through GetCalculatedValue, whose contributions come back
 * through the stat's ValuesCalculated and are summed for display. CustomInitializeStatUI sits on
 * top: it picks a factor, builds the text with GetTotalValueSplitFormat and hands the result to
 * the row. The functions keep no state between calls except a default palette, so the order of
 * folding is up to the caller.
 */
#include "actors/stats/ActorStatUtils.h"

#include <cctype>
#include <cmath>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "city_survivors/ColorPaletteSO.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/WeaponSO.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/BaseStatUI.h"

namespace game {

namespace {

// Operator None ends up here as well as numbers outside the enumeration, because neither switch
// that calls this has a case for it.
void LogUnknownOperator(ActorStatOperators op) {
    platform::Debug::LogError(
        platform::Format("[ERROR]: Unknown actor stat operator, index {0}. This is "
                         "probably due to a refactor",
                         static_cast<int32_t>(op)));
}

// The item database's palette; without one, the palette's own defaults, so a
// tooltip shown before the database exists still reads.
platform::Color StatColor(bool positive) {
    const ItemDatabase* database = ItemDatabase::Instance();
    const ColorPaletteSO* palette = database != nullptr ? database->GameColors() : nullptr;
    // Built once, on the first call, and kept for the rest of the run.
    static const ColorPaletteSO defaults;
    return (palette != nullptr ? palette : &defaults)->GetStatColor(positive);
}

// Invariant case mapping: ASCII letters only.
std::string ToUpperInvariant(std::string text) {
    // The cast to unsigned char matters for bytes above 127, as in UTF-8 text: where char is
    // signed they would reach toupper as negative numbers, which is undefined behaviour.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string ToLowerInvariant(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// Works on the total so far, so modifiers must come in operator order. With base 10, Add 5 gives
// 15, BaseMultiplication 1.5 gives 20 and TotalMultiplication 2 gives 40; with the last one first,
// the same three would end at 30.
bool ActorStatUtils::GetCalculatedValue(const ActorStatModifier& modifier, const ActorStat& stat,
                                        float& current, float& contribution) {
    // Set before the checks, so that both false results leave a contribution of 0 and an unchanged
    // total.
    contribution = 0.0f;
    if (modifier.m_actorStatType != stat.ActorStatType())
        return false;
    switch (modifier.m_actorStatOperator) {
        case ActorStatOperators::Add:
            contribution = modifier.m_value;
            current += modifier.m_value;
            return true;
        case ActorStatOperators::BaseMultiplication:
            // Taken from the base, not from current: with base 10, two modifiers of 1.5 add 5 each
            // and reach 20, not 22.5.
            contribution = stat.BaseValue() * (modifier.m_value - 1.0f);
            current += contribution;
            return true;
        case ActorStatOperators::TotalMultiplication:
            current *= modifier.m_value;
            // The factor itself, not the amount gained: 20 x 2 raises the total by 20 but records
            // 2.
            contribution = modifier.m_value;
            return true;
        default:
            LogUnknownOperator(modifier.m_actorStatOperator);
            return false;
    }
}

bool ActorStatUtils::IsPositiveModifier(const ActorStatModifier& modifier) {
    if (modifier.m_actorStatOperator == ActorStatOperators::Add)
        return modifier.m_value >= 0.0f;
    // Every operator but Add lands here. A factor of exactly 1 changes nothing and counts as
    // positive, as an added 0 does.
    return modifier.m_value >= 1.0f;
}

bool ActorStatUtils::MergeActorStatsModules(ActorStatModule& mainModule,
                                            ActorStatModule& moduleToMerge,
                                            std::vector<ActorStatModifierPtr>& modifiers,
                                            std::string_view context, bool autoApplyModifiers) {
    // The old records are dropped from the list before anything is built, so a caller that still
    // has to remove them from the main module must do that before calling again.
    modifiers.clear();
    for (const auto& stat : mainModule.GetAllActorStats()) {
        if (stat->ActorStatSo() == nullptr)
            continue;
        const ActorStat* other = moduleToMerge.GetActorStat(stat->ActorStatType(), false);
        if (other == nullptr || other->ActorStatSo() == nullptr)
            continue;
        // The operator comes from the definition in the merged module, so the item's side decides
        // how its stat acts on the owner's.
        const ActorStatOperators mergeOperator = other->ActorStatSo()->m_mergeOperator;
        if (mergeOperator == ActorStatOperators::None)
            continue;
        // The total is copied as a number at this moment; later changes in the merged module do
        // not reach the modifier until the merge is done again.
        auto modifier = std::make_shared<ActorStatModifier>(stat->ActorStatType(), mergeOperator,
                                                            other->TotalValue());
        modifier->MergedActorStatsModule = &moduleToMerge;
        modifier->Context = context;
        modifiers.push_back(std::move(modifier));
    }
    // Adding waits until the loop above is over, so the main module is not changed while its stats
    // are being walked.
    if (autoApplyModifiers) {
        for (const ActorStatModifierPtr& modifier : modifiers)
            mainModule.AddModifier(modifier, ActorStatModifierType::Merged);
    }
    // Tells whether any modifier was built, not whether it was applied: it is also true with
    // autoApplyModifiers off.
    return !modifiers.empty();
}

void ActorStatUtils::ReadModifiers(platform::JsonReader& reader, std::string_view key,
                                   std::vector<ActorStatModifierPtr>& out) {
    reader.Array(
        key,
        [&out](platform::JsonReader& element, size_t) {
            // Null results are skipped, so the list gains no null pointers, but positions in it
            // need not match positions in the array.
            if (ActorStatModifierPtr modifier = ReadModifier(element))
                out.push_back(std::move(modifier));
        },
        false);
}

ActorStatModifierPtr ActorStatUtils::ReadModifier(platform::JsonReader& element) {
    std::string type;
    std::string op;
    float value = 0.0f;
    // All three fields are read before any result is tested, so one pass reports every missing
    // field instead of stopping at the first.
    const bool hasType = element.Required("m_actorStatType", type);
    const bool hasOp = element.Required("m_actorStatOperator", op);
    const bool hasValue = element.Required("m_value", value);
    if (!hasType || !hasOp || !hasValue)
        return nullptr;
    const auto parsedType = ParseActorStatType(type);
    const auto parsedOp = ParseActorStatOperator(op);
    if (!parsedType)
        element.Error("m_actorStatType", "unknown stat type '" + type + "'");
    if (!parsedOp)
        element.Error("m_actorStatOperator", "unknown operator '" + op + "'");
    // Tested only after both names had their turn, so a record with two unknown names gives two
    // errors.
    if (!parsedType || !parsedOp)
        return nullptr;
    return MakeActorStatModifier(*parsedType, *parsedOp, value);
}

// The number is shown as stored, without the x 100 that the split text applies to percentage
// stats: a total of 15 reads as 15 percent.
std::string ActorStatUtils::GetTotalValueFormat(const ActorStat& stat) {
    std::string text = platform::ToString(stat.TotalValue());
    if (stat.ActorStatType() != ActorStatTypes::Health)
        text += "%";
    return text;
}

std::string ActorStatUtils::GetTotalValueSplitFormat(const ActorStat* stat, float multiplication) {
    if (stat == nullptr)
        return "null";
    float sum = 0.0f;
    for (float contribution : stat->ValuesCalculated())
        sum += contribution;
    const float base = stat->BaseValue() * multiplication;
    std::string text;
    // A stat flagged as both percentage and time is shown as a percentage, since that flag is
    // tested first.
    if (stat->PercentFormat())
        text = platform::ToString(base * 100.0f) + "%";
    else if (stat->TimeFormat())
        text = platform::ToString(base) + "s";
    else
        text = platform::ToString(base);
    if (sum != 0.0f) {
        // The sign is written by hand and the number goes through fabs, so a sum of -3 gives one
        // minus sign, and a positive sum gets the plus that a plain number lacks.
        const bool positive = sum > 0.0f;
        text += "<color=#" + platform::ColorUtility::ToHtmlStringRGBA(StatColor(positive)) + ">";
        text += positive ? "+" : "-";
        text += platform::ToString(std::fabs(sum)) + "</color>";
    }
    return text;
}

// Factors are shown as their distance from 1: 1.5 gives 50% and 0.5 gives -50%. No plus sign is
// added.
std::string ActorStatUtils::GetValueFormat(const ActorStatModifier& modifier) {
    switch (modifier.m_actorStatOperator) {
        case ActorStatOperators::BaseMultiplication:
            return platform::ToString((modifier.m_value - 1.0f) * 100.0f) + "% base";
        case ActorStatOperators::TotalMultiplication:
            return platform::ToString((modifier.m_value - 1.0f) * 100.0f) + "% total";
        case ActorStatOperators::Add:
            return platform::ToString(modifier.m_value);
        default:
            LogUnknownOperator(modifier.m_actorStatOperator);
            return {};
    }
}

std::string ActorStatUtils::GetCalculatedValueFormat(const ActorStatModifier& modifier,
                                                     float valueCalculated) {
    const ActorStatOperators op = modifier.m_actorStatOperator;
    // For Add the calculated value is left out because GetCalculatedValue makes it equal to the
    // modifier's own value. A base factor of 1.5 that contributed 5 reads "5, 50% base".
    if (op == ActorStatOperators::BaseMultiplication ||
        op == ActorStatOperators::TotalMultiplication)
        return platform::Format("{0}, {1}", valueCalculated, GetValueFormat(modifier));
    return GetValueFormat(modifier);
}

bool ActorStatUtils::CustomInitializeStatUI(const InventoryItemSO* item, const ActorStat* stat,
                                            BaseStatUI* ui, const ActorStatModule* module,
                                            bool infoTooltip) {
    // The order counts: stat is tested for null before its definition is asked for.
    if (stat == nullptr || item == nullptr || ui == nullptr || module == nullptr ||
        stat->ActorStatSo() == nullptr) {
        platform::Debug::LogError("[ERROR] Some var is null.");
        return false;
    }
    const ActorStatSO& definition = *stat->ActorStatSo();
    float multiplication = 1.0f;
    // The cast gives null for items that are not ranged weapons, and their factor stays 1.
    if (const auto* ranged = dynamic_cast<const RangeWeaponSO*>(item)) {
        const ActorStat* projectiles =
            module->GetActorStat(ActorStatTypes::ProjectilesPerShot, true);
        // Damage is recognised by the name key of its definition, not by its stat type, so any
        // stat that uses this key is scaled.
        if (projectiles != nullptr && definition.m_statNameKey == DAMAGE_STAT_NAME_KEY)
            multiplication = projectiles->TotalValue();
        if (ranged->SubType() == RangedWeaponType::Bow &&
            stat->ActorStatType() == ActorStatTypes::AmmoQuantity && stat->TotalValue() <= 1.0f)
            return false;
    }
    const std::string name = ToUpperInvariant(VantorLocalization::Get(definition.m_statNameKey));
    std::string value;
    // With damage 10 and 8 projectiles, an info tooltip shows 10 x 8 and the projectile word,
    // other rows show 80. The split text gets 1 in the first form so that the factor is not
    // applied twice.
    if (multiplication > 1.0f && infoTooltip) {
        value = GetTotalValueSplitFormat(stat, 1.0f) + " x " + platform::ToString(multiplication) +
                " " + ToLowerInvariant(VantorLocalization::Get(PROJECTILES));
    } else {
        value = GetTotalValueSplitFormat(stat, multiplication);
    }
    // The row is first touched here, after every check that can return false.
    ui->Initialize(definition.m_icon, name, value);
    return true;
}

}  // namespace game
