#include "actors/stats/ActorStatModule.h"

#include "actors/stats/ActorStatUtils.h"

#include <string>
#include <utility>

#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(ActorStatModule);

namespace {

const char* const NULL_MODIFIER = "Actor Stat Modifier can not be null.";
const char* const EMPTY_LIST = "The list can not be null or count 0.";

std::string NoStatForModifier(ActorStatTypes type) {
    return platform::Format("There isn't an actor stat for the modifier {0}", ToString(type));
}

}  // namespace

std::string ActorStatModule::ObjectName() const {
    return gameObject() != nullptr ? gameObject()->name() : std::string();
}

void ActorStatModule::Initialize(const std::vector<SerializableActorStats>* stats,
                                 const std::vector<ActorStatModifierPtr>* startModifiers) {
    if (m_initialized) {
        platform::Debug::Log("Actor stats is already initialized.");
        return;
    }
    if (stats != nullptr) {
        m_actorStats.resize(stats->size());
        for (size_t i = 0; i < stats->size(); ++i) {
            if (m_actorStats[i] != nullptr)
                m_actorStats[i]->UpdateData((*stats)[i]);
            else
                m_actorStats[i] = std::make_unique<ActorStat>((*stats)[i]);
        }
    }
    if (startModifiers != nullptr) {
        m_actorStatModifiersAtStart = *startModifiers;
        m_skipActorStatModifiersAtStart = false;
    } else if (m_skipActorStatModifiersAtStart) {
        m_initialized = true;
        return;
    }
    AddModifiers(m_actorStatModifiersAtStart, ActorStatModifierType::Default);
    m_initialized = true;
}

void ActorStatModule::CustomInitialize(const std::vector<SerializableActorStats>* stats,
                                       const std::vector<ActorStatModifierPtr>* startModifiers) {
    m_initialized = false;
    Initialize(stats, startModifiers);
}

bool ActorStatModule::AddModifiers(std::span<const ActorStatModifierPtr> modifiers,
                                   ActorStatModifierType context) {
    bool added = false;
    for (const auto& stat : m_actorStats) {
        if (stat->ActorStatSo() == nullptr) {
            platform::Debug::LogError("[ERROR] Null ActorStatSO assigned in " + ObjectName());
            continue;
        }
        bool changed = false;
        for (const ActorStatModifierPtr& modifier : modifiers) {
            if (modifier == nullptr)
                continue;
            modifier->m_type = context;
            if (modifier->m_actorStatType == stat->ActorStatType() &&
                stat->AddActorStatModifier(modifier))
                changed = true;
        }
        if (changed) {
            added = true;
            m_modifiersChanged.Invoke(*stat);
        }
    }
    return added;
}

bool ActorStatModule::AddModifier(const ActorStatModifierPtr& modifier,
                                  ActorStatModifierType context) {
    if (modifier == nullptr) {
        platform::Debug::LogError(NULL_MODIFIER);
        return false;
    }
    if (modifier->m_type == ActorStatModifierType::Default)
        modifier->m_type = context;
    bool added = false;
    for (const auto& stat : m_actorStats) {
        if (stat->ActorStatSo() != nullptr && stat->ActorStatType() == modifier->m_actorStatType &&
            stat->AddActorStatModifier(modifier)) {
            added = true;
            m_modifiersChanged.Invoke(*stat);
        }
    }
    if (!added)
        platform::Debug::LogError(NoStatForModifier(modifier->m_actorStatType));
    return added;
}

bool ActorStatModule::RemoveModifier(const ActorStatModifierPtr& modifier) {
    if (modifier == nullptr) {
        platform::Debug::LogError(NULL_MODIFIER);
        return false;
    }
    bool matched = false;
    bool removed = false;
    for (const auto& stat : m_actorStats) {
        if (stat->ActorStatSo() == nullptr || stat->ActorStatType() != modifier->m_actorStatType)
            continue;
        matched = true;
        if (stat->RemoveStatModifier(modifier)) {
            removed = true;
            m_modifiersChanged.Invoke(*stat);
        }
    }
    if (!matched)
        platform::Debug::LogError(NoStatForModifier(modifier->m_actorStatType));
    return removed;
}

bool ActorStatModule::RemoveModifiers(std::span<const ActorStatModifierPtr> modifiers) {
    bool removed = false;
    for (const auto& stat : m_actorStats) {
        if (stat->ActorStatSo() == nullptr)
            continue;
        bool changed = false;
        for (const ActorStatModifierPtr& modifier : modifiers) {
            if (modifier != nullptr && modifier->m_actorStatType == stat->ActorStatType() &&
                stat->RemoveStatModifier(modifier))
                changed = true;
        }
        if (changed) {
            removed = true;
            m_modifiersChanged.Invoke(*stat);
        }
    }
    if (!removed)
        platform::Debug::Log("There isn't an actor stat for the modifiers");
    return removed;
}

ActorStat* ActorStatModule::GetActorStat(ActorStatTypes type, bool required) {
    return const_cast<ActorStat*>(std::as_const(*this).GetActorStat(type, required));
}

const ActorStat* ActorStatModule::GetActorStat(ActorStatTypes type, bool required) const {
    for (size_t i = 0; i < m_actorStats.size(); ++i) {
        const ActorStat& stat = *m_actorStats[i];
        if (stat.ActorStatSo() == nullptr) {
            platform::Debug::LogError(platform::Format(
                "[ERROR] Null stat in StatModule in {0} at position: {1}", ObjectName(), i));
            continue;
        }
        if (stat.ActorStatType() == type)
            return &stat;
    }
    if (required) {
        platform::Debug::LogError(
            platform::Format("Actor stat {0} not found in {1}.", ToString(type), ObjectName()));
    }
    return nullptr;
}

namespace {

template <class Read>
float ReadStat(const ActorStatModule& module, ActorStatTypes type, Read read) {
    if (const ActorStat* stat = module.GetActorStat(type, true))
        return read(*stat);
    platform::Debug::LogError(platform::Format("Actor stat {0} not found.", ToString(type)));
    return 0.0f;
}

}  // namespace

float ActorStatModule::GetBaseValue(ActorStatTypes type) const {
    return ReadStat(*this, type, [](const ActorStat& s) { return s.BaseValue(); });
}

float ActorStatModule::GetTotalValue(ActorStatTypes type) const {
    return ReadStat(*this, type, [](const ActorStat& s) { return s.TotalValue(); });
}

float ActorStatModule::GetTotalValueUnclamped(ActorStatTypes type) const {
    return ReadStat(*this, type, [](const ActorStat& s) { return s.TotalValueUnclamped(); });
}

float ActorStatModule::GetTotalValueNormalized(ActorStatTypes type) const {
    return ReadStat(*this, type, [](const ActorStat& s) { return s.TotalValueNormalized(); });
}

const std::vector<ActorStatModifierPtr>* ActorStatModule::GetModifiersOfStat(
    ActorStatTypes type) const {
    if (const ActorStat* stat = GetActorStat(type, false))
        return &stat->ActorStatModifiers();
    platform::Debug::LogError(NoStatForModifier(type));
    return nullptr;
}

void ActorStatModule::ResetAllModifiers() {
    for (const auto& stat : m_actorStats) {
        if (stat->ClearAllModifiers())
            m_modifiersChanged.Invoke(*stat);
    }
    m_initialized = false;
}

void ActorStatModule::ResetAllModifiersWithInit() {
    ResetAllModifiers();
    Initialize(nullptr, nullptr);
}

void ActorStatModule::ResetAllModifiersWithContext(ActorStatModifierType context) {
    for (const auto& stat : m_actorStats) {
        if (stat->ActorStatSo() != nullptr)
            stat->ClearAllModifiersWithContext(context);
    }
}

void ActorStatModule::Recycle(bool /*recycleAll*/) {
    ResetAllModifiers();
}

void ActorStatModule::AddRandomModifier() {
    if (m_actorStatModifiersAtStart.empty()) {
        platform::Debug::LogError(EMPTY_LIST);
        return;
    }
    const int index =
        platform::Random::Range(0, static_cast<int>(m_actorStatModifiersAtStart.size()));
    const ActorStatModifierPtr& source = m_actorStatModifiersAtStart[static_cast<size_t>(index)];
    if (source != nullptr)
        AddModifier(std::make_shared<ActorStatModifier>(*source), ActorStatModifierType::Default);
}

void ActorStatModule::RemoveRandomModifier(ActorStatTypes type) {
    const ActorStat* stat = GetActorStat(type, true);
    if (stat == nullptr)
        return;
    const auto& modifiers = stat->ActorStatModifiers();
    if (modifiers.empty()) {
        platform::Debug::LogError(EMPTY_LIST);
        return;
    }
    const int index = platform::Random::Range(0, static_cast<int>(modifiers.size()));
    // A copy of the handle: the list shrinks while the record is removed.
    const ActorStatModifierPtr modifier = modifiers[static_cast<size_t>(index)];
    RemoveModifier(modifier);
}

void ActorStatModule::Deserialize(platform::JsonReader& reader) {
    std::vector<SerializableActorStats> stats;
    reader.Records("m_actorStats", stats, false);
    m_actorStats.clear();
    for (const SerializableActorStats& description : stats)
        m_actorStats.push_back(std::make_unique<ActorStat>(description));

    ActorStatUtils::ReadModifiers(reader, "m_actorStatModifiersAtStart",
                                  m_actorStatModifiersAtStart);
    reader.Optional("m_skipActorStatModifiersAtStart", m_skipActorStatModifiersAtStart);
}

}  // namespace game
