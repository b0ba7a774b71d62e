#include "actors/stats/ActorStatUtils.h"

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"

namespace game {

bool ActorStatUtils::GetCalculatedValue(const ActorStatModifier& modifier, const ActorStat& stat,
                                        float& current, float& contribution) {
    contribution = 0.0f;
    if (modifier.m_actorStatType != stat.ActorStatType())
        return false;
    switch (modifier.m_actorStatOperator) {
        case ActorStatOperators::Add:
            contribution = modifier.m_value;
            current += modifier.m_value;
            return true;
        case ActorStatOperators::BaseMultiplication:
            contribution = stat.BaseValue() * (modifier.m_value - 1.0f);
            current += contribution;
            return true;
        case ActorStatOperators::TotalMultiplication:
            current *= modifier.m_value;
            contribution = modifier.m_value;
            return true;
        default:
            platform::Debug::LogError(
                platform::Format("[ERROR]: Unknown actor stat operator, index {0}. This is "
                                 "probably due to a refactor",
                                 static_cast<int32_t>(modifier.m_actorStatOperator)));
            return false;
    }
}

bool ActorStatUtils::IsPositiveModifier(const ActorStatModifier& modifier) {
    if (modifier.m_actorStatOperator == ActorStatOperators::Add)
        return modifier.m_value >= 0.0f;
    return modifier.m_value >= 1.0f;
}

bool ActorStatUtils::MergeActorStatsModules(ActorStatModule& mainModule,
                                            ActorStatModule& moduleToMerge,
                                            std::vector<ActorStatModifierPtr>& modifiers,
                                            std::string_view context, bool autoApplyModifiers) {
    modifiers.clear();
    for (const auto& stat : mainModule.GetAllActorStats()) {
        if (stat->ActorStatSo() == nullptr)
            continue;
        const ActorStat* other = moduleToMerge.GetActorStat(stat->ActorStatType(), false);
        if (other == nullptr || other->ActorStatSo() == nullptr)
            continue;
        const ActorStatOperators mergeOperator = other->ActorStatSo()->m_mergeOperator;
        if (mergeOperator == ActorStatOperators::None)
            continue;
        auto modifier = std::make_shared<ActorStatModifier>(stat->ActorStatType(), mergeOperator,
                                                            other->TotalValue());
        modifier->MergedActorStatsModule = &moduleToMerge;
        modifier->Context = context;
        modifiers.push_back(std::move(modifier));
    }
    if (autoApplyModifiers) {
        for (const ActorStatModifierPtr& modifier : modifiers)
            mainModule.AddModifier(modifier, ActorStatModifierType::Merged);
    }
    return !modifiers.empty();
}

ActorStatModifierPtr ActorStatUtils::ReadModifier(platform::JsonReader& element) {
    std::string type;
    std::string op;
    float value = 0.0f;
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
    if (!parsedType || !parsedOp)
        return nullptr;
    return MakeActorStatModifier(*parsedType, *parsedOp, value);
}

}  // namespace game
