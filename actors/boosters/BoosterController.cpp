#include "actors/boosters/BoosterController.h"

#include <algorithm>

#include "items/tasks/TimeManager.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(BoosterController);

BoosterController::BoosterController() {
    m_poolBoostersData.reserve(POOL_CAPACITY);
    m_ownBoostersData.reserve(POOL_CAPACITY);
    m_boosterListeners.reserve(POOL_CAPACITY);
}

void BoosterController::Initialize(BoosterDataList* boostersData) {
    if (boostersData == nullptr)
        return;
    m_boostersData = boostersData;
    if (m_poolBoostersData.empty()) {
        for (int i = 0; i < POOL_CAPACITY; ++i)
            m_poolBoostersData.push_back(std::make_unique<BoosterData>());
    }
    for (const std::unique_ptr<BoosterData>& booster : *m_boostersData) {
        if (booster == nullptr)
            continue;
        booster->m_hasFinished = false;
        if (booster->m_boosterLogic != nullptr)
            booster->m_boosterLogic->StartAction(*gameObject(), *booster);
    }
    m_initialized = true;
    if (m_skipBoostersAtStart)
        return;
    for (const SerializableBooster& booster : m_boostersAtStart)
        ApplyBooster(booster);
    for (const std::unique_ptr<BoosterData>& booster : *m_boostersData) {
        if (booster != nullptr)
            platform::Debug::Log(BoosterTypeName(booster->m_boosterType));
    }
}

void BoosterController::ApplyBoosters(std::span<const SerializableBooster> boosters) {
    for (const SerializableBooster& booster : boosters)
        ApplyBooster(booster);
}

void BoosterController::ApplyBooster(const SerializableBooster& grant) {
    // Before Initialize there is no record to fill and no owner list to
    // keep it in, so nothing is granted.
    if (!m_initialized || grant.m_boosterSO == nullptr)
        return;
    const BoosterSO& definition = *grant.m_boosterSO;
    const platform::DateTime now = NakamaSessionManager::UtcNow();
    const platform::DateTime endDate = now.AddSeconds(grant.m_effectDuration);

    if (BoosterData* active = FindBooster(definition.m_boosterType)) {
        // The new duration replaces what was left; the total value stays.
        active->m_effectDuration = grant.m_effectDuration;
        active->m_remainingTime = grant.m_effectDuration;
        active->m_endDate = endDate;
        if (active->m_boosterLogic != nullptr)
            active->m_boosterLogic->MergeAction(*gameObject(), *active);
        for (IBoosterListener* listener : std::vector(m_boosterListeners))
            listener->BoosterMerged(*this, *active);
        platform::Debug::Log(platform::Format("<color=orange>{0} Merged</color>",
                                              BoosterTypeName(active->m_boosterType)));
        return;
    }

    std::unique_ptr<BoosterData> record = TakeSpareRecord();
    BoosterData& booster = *record;
    booster.m_boosterLogic = definition.GetNewBoosterLogic();
    booster.m_boosterType = definition.m_boosterType;
    booster.m_totalBoosterValue = grant.m_totalEffectValue;
    booster.m_effectDuration = grant.m_effectDuration;
    booster.m_remainingTime = grant.m_effectDuration;
    booster.m_runInBackground = definition.m_runningInBackground;
    booster.m_endDate = endDate;
    booster.m_hasFinished = false;
    if (booster.m_boosterLogic != nullptr)
        booster.m_boosterLogic->StartAction(*gameObject(), booster);
    m_boostersData->push_back(std::move(record));
    for (IBoosterListener* listener : std::vector(m_boosterListeners))
        listener->BoosterAdded(*this, booster);
    platform::Debug::Log(platform::Format("<color=orange>{0} Added</color>",
                                          BoosterTypeName(booster.m_boosterType)));
}

void BoosterController::AddListener(IBoosterListener* listener) {
    if (listener == nullptr)
        return;
    if (std::find(m_boosterListeners.begin(), m_boosterListeners.end(), listener) !=
        m_boosterListeners.end()) {
        platform::Debug::LogError("Duplicated listener.");
        return;
    }
    m_boosterListeners.push_back(listener);
    for (size_t i = 0; i < m_boostersData->size(); ++i) {
        if (BoosterData* booster = (*m_boostersData)[i].get())
            listener->BoosterAdded(*this, *booster);
    }
}

bool BoosterController::RemoveListener(IBoosterListener* listener) {
    const auto it = std::find(m_boosterListeners.begin(), m_boosterListeners.end(), listener);
    if (it == m_boosterListeners.end())
        return false;
    m_boosterListeners.erase(it);
    return true;
}

void BoosterController::Recycle(bool) {
    // Every active booster ends as it would when its time runs out (its
    // modifiers leave the owner, listeners hear of it, the record returns to
    // the spare pool); only dropping the records would leave their effects on
    // the owner for good.
    while (!m_boostersData->empty()) {
        BoosterData* booster = m_boostersData->back().get();
        if (booster == nullptr) {
            m_boostersData->pop_back();
            continue;
        }
        if (booster->m_boosterLogic != nullptr && !booster->m_hasFinished &&
            gameObject() != nullptr)
            booster->m_boosterLogic->EndAction(*gameObject(), *booster);
        booster->m_hasFinished = true;
        RemoveBooster(*booster);
    }
    m_initialized = false;
    // Hold no pointer into the owner's record once it is let go.
    m_boostersData = &m_ownBoostersData;
}

void BoosterController::Update() {
    const TimeManager* timeManager = TimeManager::Instance();
    if (timeManager == nullptr)
        return;
    const platform::DateTime now = timeManager->GetServerTime();
    const float deltaTime = platform::Time::deltaTime();

    // By index, and without stepping on after a removal, so that every
    // booster counts once in a frame in which an earlier one ends.
    size_t index = 0;
    while (index < m_boostersData->size()) {
        BoosterData* booster = (*m_boostersData)[index].get();
        if (booster == nullptr || booster->m_boosterLogic == nullptr) {
            ++index;
            continue;
        }
        if (booster->m_runInBackground)
            booster->m_remainingTime =
                static_cast<float>((booster->m_endDate - now).TotalSeconds());
        else
            booster->m_remainingTime -= deltaTime;
        booster->m_boosterLogic->UpdateAction(*gameObject(), *booster, deltaTime);
        // Ends once at most half a second remains (halves round to even).
        if (std::nearbyint(booster->m_remainingTime) <= 0.0f) {
            booster->m_boosterLogic->EndAction(*gameObject(), *booster);
            booster->m_hasFinished = true;
        }
        if (booster->m_hasFinished) {
            platform::Debug::Log(
                platform::Format("{0} has been removed.", BoosterTypeName(booster->m_boosterType)));
            RemoveBooster(*booster);
            continue;
        }
        ++index;
    }
}

void BoosterController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_skipBoostersAtStart", m_skipBoostersAtStart);
    reader.Records("m_boostersAtStart", m_boostersAtStart, false);
}

BoosterData* BoosterController::FindBooster(BoosterTypes type) const {
    for (const std::unique_ptr<BoosterData>& booster : *m_boostersData) {
        if (booster != nullptr && booster->m_boosterType == type)
            return booster.get();
    }
    return nullptr;
}

std::unique_ptr<BoosterData> BoosterController::TakeSpareRecord() {
    if (m_poolBoostersData.empty())
        return std::make_unique<BoosterData>();
    std::unique_ptr<BoosterData> record = std::move(m_poolBoostersData.back());
    m_poolBoostersData.pop_back();
    return record;
}

void BoosterController::RemoveBooster(BoosterData& booster) {
    const auto it = std::find_if(
        m_boostersData->begin(), m_boostersData->end(),
        [&](const std::unique_ptr<BoosterData>& entry) { return entry.get() == &booster; });
    if (it == m_boostersData->end())
        return;
    std::unique_ptr<BoosterData> record = std::move(*it);
    m_boostersData->erase(it);
    for (IBoosterListener* listener : std::vector(m_boosterListeners))
        listener->BoosterRemoved(*this, *record);
    record->m_boosterLogic.reset();
    m_poolBoostersData.push_back(std::move(record));
}

}  // namespace game
