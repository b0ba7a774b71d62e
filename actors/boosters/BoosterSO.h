// The data of a timed booster as item definitions carry it: the booster
// definition's own fields and the grant (which booster, for how long, how
// strong) that a consumable gives. The booster kinds and their logic build on
// these.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "actors/boosters/BaseBoosterLogic.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/codec/JsonReader.h"

namespace game {

// At most one active booster per type; a saved booster finds its definition by it.
enum class BoosterTypes : int32_t {
    None = 0,
    Speed = 1,
    Vital = 2,
    Condition = 3,
    Regeneration = 4
};
inline constexpr std::pair<std::string_view, BoosterTypes> kBoosterTypesNames[] = {
    {"None", BoosterTypes::None},
    {"Speed", BoosterTypes::Speed},
    {"Vital", BoosterTypes::Vital},
    {"Condition", BoosterTypes::Condition},
    {"Regeneration", BoosterTypes::Regeneration},
};

// The name of a type as logs and saves write it.
std::string_view BoosterTypeName(BoosterTypes type);

// Registered only through its kinds.
class BoosterSO : public platform::ScriptableObject {
public:
    // A new logic object bound to this definition. A kind without an effect
    // of its own gets a logic that does nothing.
    virtual std::unique_ptr<BaseBoosterLogic> GetNewBoosterLogic() const {
        return std::make_unique<BoosterLogic<BoosterSO>>(*this);
    }

    void Deserialize(platform::JsonReader& reader) override {
        reader.Optional("m_icon", m_icon);
        reader.RequiredEnum("m_boosterType", m_boosterType, kBoosterTypesNames);
        reader.Optional("m_runningInBackground", m_runningInBackground);
        reader.Optional("m_nameKey", m_nameKey);
    }

    std::string m_icon;
    BoosterTypes m_boosterType = BoosterTypes::None;
    bool m_runningInBackground = false;
    std::string m_nameKey;
};

// One grant of a booster.
struct SerializableBooster {
    const BoosterSO* m_boosterSO = nullptr;
    float m_effectDuration = 0.0f;  // seconds
    // For regeneration, the health restored over the whole duration.
    float m_totalEffectValue = 0.0f;

    // "m_boosterSO" (a definition key) and "m_effectDuration" (finite, above
    // 0), both required; "m_totalEffectValue". True when all read cleanly.
    bool Deserialize(platform::JsonReader& reader);
};

}  // namespace game
