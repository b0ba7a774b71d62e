// The survivor's timed boosters: grants become active boosters (one per
// type; a new grant of an active type restarts it), each counts down in frame
// time or, running in the background, against an end date in server time,
// and ends; listeners hear of every addition, merge and removal.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "actors/boosters/BoosterData.h"
#include "actors/boosters/BoosterSO.h"
#include "actors/boosters/IBoosterListener.h"
#include "core/errors/IRecyclable.h"
#include "platform/object/Component.h"

namespace game {

using BoosterDataList = std::vector<std::unique_ptr<BoosterData>>;

class BoosterController : public platform::Component, public IRecyclable {
public:
    static constexpr int POOL_CAPACITY = 10;

    BoosterController();

    // Adopts the player record's list as the active list (null: nothing
    // happens). The list must outlive the controller or its next Recycle.
    // Restored boosters start again (their effects are re-applied); the start
    // grants follow unless skipped.
    void Initialize(BoosterDataList* boostersData);
    // Refused (nothing happens) before Initialize and for a grant without a
    // definition.
    void ApplyBooster(const SerializableBooster& booster);
    void ApplyBoosters(std::span<const SerializableBooster> boosters);

    // A listener must be removed before it goes away. A new one hears at once
    // of every active booster; a duplicate is refused with an error log.
    void AddListener(IBoosterListener* listener);
    bool RemoveListener(IBoosterListener* listener);

    const BoosterDataList& BoostersData() const { return *m_boostersData; }
    const std::vector<IBoosterListener*>& BoosterListeners() const { return m_boosterListeners; }
    bool Initialized() const { return m_initialized; }
    // The spare records.
    size_t PoolSize() const { return m_poolBoostersData.size(); }

    // Uninitialised, the active list emptied; the boosters are dropped, not
    // ended: their effects are not undone and nobody is told.
    void Recycle(bool recycleAll) override;

    // Counts every active booster down while the server clock exists.
    void Update() override;

    void SetSkipBoostersAtStart(bool skip) { m_skipBoostersAtStart = skip; }
    void SetBoostersAtStart(std::vector<SerializableBooster> boosters) {
        m_boostersAtStart = std::move(boosters);
    }

    // "m_skipBoostersAtStart", "m_boostersAtStart": [{"m_boosterSO" (key),
    // "m_effectDuration" (seconds above 0), "m_totalEffectValue"}].
    void Deserialize(platform::JsonReader& reader) override;

private:
    BoosterData* FindBooster(BoosterTypes type) const;
    std::unique_ptr<BoosterData> TakeSpareRecord();
    // Out of the active list, listeners told, record back to the spares.
    void RemoveBooster(BoosterData& booster);

    std::vector<std::unique_ptr<BoosterData>> m_poolBoostersData;
    // The active list: the controller's own until Initialize adopts the
    // player record's.
    BoosterDataList m_ownBoostersData;
    BoosterDataList* m_boostersData = &m_ownBoostersData;
    std::vector<IBoosterListener*> m_boosterListeners;
    std::vector<SerializableBooster> m_boostersAtStart;
    bool m_skipBoostersAtStart = true;
    bool m_initialized = false;
};

}  // namespace game
