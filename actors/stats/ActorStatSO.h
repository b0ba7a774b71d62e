// The definition of one stat kind: its name and icon in stat rows, whether it
// is shown, how an item's stat of this kind merges into its owner, and the
// bounds its total is clamped to.
#pragma once

#include <string>

#include "actors/stats/ActorStatTypes.h"
#include "platform/assets/ScriptableObject.h"

namespace game {

class ActorStatSO : public platform::ScriptableObject {
public:
    // The largest finite single-precision value, the bound of a forced clamp.
    static constexpr float FLOAT_MAX = 3.4028235e38f;

    float MinValue() const { return m_forceFloatMin ? -FLOAT_MAX : m_minValue; }
    float MaxValue() const { return m_forceFloatMax ? FLOAT_MAX : m_maxValue; }

    void Deserialize(platform::JsonReader& reader) override;

    std::string m_icon;  // the sprite shown in stat rows
    std::string m_statNameKey;
    bool m_hiddenStat = false;
    ActorStatTypes m_actorStatType = ActorStatTypes::None;
    // None: an item's stat of this kind is not merged into its owner.
    ActorStatOperators m_mergeOperator = ActorStatOperators::None;
    bool m_forceFloatMax = false;
    float m_maxValue = 0.0f;
    bool m_forceFloatMin = false;
    float m_minValue = 0.0f;
    bool m_percentFormat = false;
    bool m_timeFormat = false;
};

}  // namespace game
