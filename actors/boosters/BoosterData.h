// One active booster of an actor: its type, its clock (remaining time, or an
// end date when it runs in the background) and its logic. The records sit in
// the player's record and are saved with it; the logic is not saved but made
// anew from the item database's definition of the type on loading.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "actors/boosters/BaseBoosterLogic.h"
#include "actors/boosters/BoosterSO.h"
#include "core/data/ISerializable.h"
#include "platform/time/DateTime.h"
#include "save/ISerialize.h"

namespace game {

class BoosterData : public ISerializable, public ISerialize {
public:
    BoosterTypes BoosterType() const { return m_boosterType; }
    const platform::DateTime& EndDate() const { return m_endDate; }
    // The definition's icon; empty without logic.
    std::string Icon() const;
    float EffectDuration() const { return m_effectDuration; }
    float TotalBoosterValue() const { return m_totalBoosterValue; }
    float RemainingTime() const { return m_remainingTime; }
    bool RunInBackground() const { return m_runInBackground; }
    BaseBoosterLogic* BoosterLogic() const { return m_boosterLogic.get(); }
    bool HasFinished() const { return m_hasFinished; }

    // (effect duration - remaining) / effect duration; 1 without a duration.
    float GetProgress() const;
    float GetInverseProgress() const { return 1.0f - GetProgress(); }

    // The saved fields: type, total value, effect duration, background flag,
    // then the end date (background) or the remaining time (any other).
    std::string ToJson() const override;
    // Reads the saved fields; the logic is left empty (see RestoreLogic).
    bool FromJson(std::string_view jsonString) override;
    // After loading: a new logic from the definition the item database gives
    // for the type; none (a booster that is skipped) when it gives none.
    void RestoreLogic(const BoosterSO* definition);

    // The save record: the type (byte), the total value and the effect
    // duration (Singles), the background flag, then the end date as Int64
    // ticks (background) or the remaining time as a Single (any other).
    void Serialize(platform::BinaryWriter& writer) const override;
    // Reads the same fields, then makes the logic anew from the item
    // database's definition of the type (none without a database).
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

private:
    friend class BoosterController;

    BoosterTypes m_boosterType = BoosterTypes::None;
    platform::DateTime m_endDate;
    float m_totalBoosterValue = 0.0f;
    float m_effectDuration = 0.0f;
    float m_remainingTime = 0.0f;
    bool m_runInBackground = false;
    std::unique_ptr<BaseBoosterLogic> m_boosterLogic;
    bool m_hasFinished = false;
};

}  // namespace game
