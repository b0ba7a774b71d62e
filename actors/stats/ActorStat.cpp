#include "actors/stats/ActorStat.h"

#include <algorithm>
#include <string>

#include "actors/stats/ActorStatUtils.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"

namespace game {

bool SerializableActorStats::Deserialize(platform::JsonReader& reader) {
    std::string key;
    bool ok = reader.Required("m_actorStatSo", key);
    if (ok) {
        m_actorStatSo = platform::AssetDatabase::Load<ActorStatSO>(key, &reader.Errors());
        if (m_actorStatSo == nullptr) {
            reader.Error("m_actorStatSo", "'" + key + "' couldn't be loaded");
            ok = false;
        }
    }
    return reader.Optional("m_baseValue", m_baseValue) && ok;
}

ActorStat::ActorStat(const SerializableActorStats& description) {
    m_actorStatModifiers.reserve(10);
    m_valuesCalculated.reserve(10);
    UpdateData(description);
}

void ActorStat::UpdateData(const SerializableActorStats& description) {
    m_actorStatSo = description.m_actorStatSo;
    m_baseValue = description.m_baseValue;
    m_actorStatModifiers.clear();
    m_valuesCalculated.clear();
    m_totalValue = m_baseValue;
    m_modifiersInitialized = false;
}

ActorStatTypes ActorStat::ActorStatType() const {
    return m_actorStatSo != nullptr ? m_actorStatSo->m_actorStatType : ActorStatTypes::None;
}

float ActorStat::TotalValue() const {
    if (m_actorStatSo == nullptr)
        return m_totalValue;
    if (!m_modifiersInitialized)
        return m_baseValue;
    if (m_totalValue < m_actorStatSo->MinValue())
        return m_actorStatSo->MinValue();
    if (m_totalValue > m_actorStatSo->MaxValue())
        return m_actorStatSo->MaxValue();
    return m_totalValue;
}

float ActorStat::TotalValueUnclamped() const {
    if (m_actorStatSo != nullptr && !m_modifiersInitialized)
        return m_baseValue;
    return m_totalValue;
}

bool ActorStat::AddActorStatModifier(const ActorStatModifierPtr& modifier) {
    if (modifier == nullptr) {
        platform::Debug::LogError("Actor Stat Modifier can not be null.");
        return false;
    }
    if (modifier->m_actorStatType != ActorStatType()) {
        platform::Debug::LogError("Avoiding modifier, incompatible type.");
        return false;
    }
    m_actorStatModifiers.push_back(modifier);
    UpdateValues();
    NotifyValueChanged();
    return true;
}

bool ActorStat::RemoveStatModifier(const ActorStatModifierPtr& modifier) {
    if (modifier == nullptr) {
        platform::Debug::LogError("Actor Stat Modifier can not be null.");
        return false;
    }
    if (modifier->m_actorStatType != ActorStatType()) {
        platform::Debug::LogError("Modifier can not remove, incompatible type.");
        return false;
    }
    const auto it = std::find(m_actorStatModifiers.begin(), m_actorStatModifiers.end(), modifier);
    if (it == m_actorStatModifiers.end()) {
        platform::Debug::LogWarning(platform::Format(
            "The modifier {0} isn't applied in stat, can't be removed", ToString(ActorStatType())));
        return false;
    }
    m_actorStatModifiers.erase(it);
    UpdateValues();
    NotifyValueChanged();
    return true;
}

bool ActorStat::ClearAllModifiers() {
    const bool hadModifiers = !m_actorStatModifiers.empty();
    m_actorStatModifiers.clear();
    if (hadModifiers)
        UpdateValues();
    NotifyValueChanged();
    return hadModifiers;
}

void ActorStat::ClearAllModifiersWithContext(ActorStatModifierType context) {
    const size_t removed = std::erase_if(m_actorStatModifiers, [context](const auto& modifier) {
        return modifier->m_type == context;
    });
    if (removed == 0)
        return;
    UpdateValues();
    NotifyValueChanged();
}

void ActorStat::UpdateValues() {
    // Operators fold in their declared order; modifiers of one operator in
    // the order they were added.
    std::stable_sort(m_actorStatModifiers.begin(), m_actorStatModifiers.end(),
                     [](const ActorStatModifierPtr& a, const ActorStatModifierPtr& b) {
                         return a->m_actorStatOperator < b->m_actorStatOperator;
                     });
    m_valuesCalculated.clear();
    float current = m_baseValue;
    for (const ActorStatModifierPtr& modifier : m_actorStatModifiers) {
        float contribution = 0.0f;
        ActorStatUtils::GetCalculatedValue(*modifier, *this, current, contribution);
        // A skipped modifier still takes its slot (0), so contributions stay
        // index by index with the modifiers.
        m_valuesCalculated.push_back(contribution);
    }
    m_modifiersInitialized = true;
    m_totalValue = current;
}

bool ActorStat::CanShowStatInUI() const {
    return m_actorStatSo != nullptr && !m_actorStatSo->m_hiddenStat;
}

std::vector<float> ActorStat::GetPositiveOrNegativeCalculatedValues(bool positive) const {
    std::vector<float> values;
    const size_t count = std::min(m_actorStatModifiers.size(), m_valuesCalculated.size());
    for (size_t i = 0; i < count; ++i) {
        if (ActorStatUtils::IsPositiveModifier(*m_actorStatModifiers[i]) == positive)
            values.push_back(m_valuesCalculated[i]);
    }
    return values;
}

void ActorStat::SetOnValueChanged(std::function<void(float)> callback) {
    m_onValueChanged = std::move(callback);
    m_hasCallback = static_cast<bool>(m_onValueChanged);
}

void ActorStat::NotifyValueChanged() const {
    if (m_hasCallback)
        m_onValueChanged(TotalValue());
}

}  // namespace game
