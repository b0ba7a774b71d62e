// What the firearm tests and benches share: the stats a ranged weapon's item
// definition carries, starting from a plain rifle that each fixture changes
// where its weapon differs, the stat types' definitions those stats name,
// and the ranged weapon's item definition around them.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game::testing {

// A ranged weapon's stats as its item definition lists them, in order.
class RangedWeaponStats {
public:
    // A plain rifle: a 30-round magazine, one-shot bursts 0.1 s apart with no
    // pause after them, a 2 s reload, 10 damage, a doubled critical hit and
    // a narrow spread.
    RangedWeaponStats()
        : m_stats{{"CriticalDamage", 2.0f},
                  {"SpreadDefaultAngle", 1.0f},
                  {"NumberOfShotsPerMaxSpread", 5.0f},
                  {"AimAmplitude", 1.0f},
                  {"ReloadTime", 2.0f},
                  {"ShootRatio", 0.0f},
                  {"ConsecutiveCritics", 1.0f},
                  {"PointBlankDamageMultiplier", 1.0f},
                  {"ProjectilesPerShot", 1.0f},
                  {"ExtraSpreadMultiplierByDistance", 0.0f},
                  {"MaxAdditionalSpread", 3.0f},
                  {"AmmoQuantity", 30.0f},
                  {"ShotCount", 1.0f},
                  {"TimeBetweenShotsInABurst", 0.1f},
                  {"ShakeForce", 1.0f},
                  {"Damage", 10.0f},
                  {"StoppingPower", 1.0f},
                  {"Durability", 1.0f}} {}

    // Gives the stat `name` the value, adding it at the end when the weapon
    // has none yet.
    RangedWeaponStats& Set(std::string_view name, float value) {
        for (auto& [stat, current] : m_stats)
            if (stat == name) {
                current = value;
                return *this;
            }
        m_stats.emplace_back(name, value);
        return *this;
    }
    // Every stat the weapon has at the one value.
    RangedWeaponStats& SetAll(float value) {
        for (auto& stat : m_stats)
            stat.second = value;
        return *this;
    }
    // The weapon without these stats.
    RangedWeaponStats& Without(std::initializer_list<std::string_view> names) {
        for (std::string_view name : names)
            std::erase_if(m_stats, [&](const auto& stat) { return stat.first == name; });
        return *this;
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& stat : m_stats)
            names.push_back(stat.first);
        return names;
    }
    // The members of the item definition's "m_serializableActorStats".
    std::string Json() const {
        std::string text;
        for (const auto& [name, value] : m_stats) {
            char number[32];
            std::snprintf(number, sizeof number, "%.9g", static_cast<double>(value));
            text += (text.empty() ? "" : ", ") + std::string(R"({ "m_actorStatSo": "stats/)") +
                    name + R"(", "m_baseValue": )" + number + " }";
        }
        return text;
    }

private:
    std::vector<std::pair<std::string, float>> m_stats;
};

// A definitions file ("definitions/stats/<file>.json") holding a stat type
// of each name; `maxValue` above zero bounds their totals (a stat type
// without one clamps a modified total to zero).
inline std::string StatTypesFile(const std::vector<std::string>& names, float maxValue = 0.0f) {
    std::string text = R"({ "assets": [ )";
    for (const std::string& name : names) {
        text += (&name == names.data() ? "" : ", ") + std::string(R"({ "id": ")") + name +
                R"(", "type": "ActorStatSO", "m_actorStatType": ")" + name + "\"";
        if (maxValue > 0.0f)
            text += R"(, "m_maxValue": )" + std::to_string(maxValue);
        text += " }";
    }
    return text + " ] }";
}

// A ranged weapon's item definition: its id, subtype, stats and any further
// fields (JSON members, each led by a comma).
inline std::string RangedWeaponItem(std::string_view id, std::string_view subType,
                                    const RangedWeaponStats& stats, std::string_view fields = "") {
    return std::string(R"({ "type": "RangeWeaponSO", "m_id": ")") + std::string(id) +
           R"(", "m_category": "Weapon", "m_weaponType": "Ranged", "m_subType": ")" +
           std::string(subType) + R"(", "m_maxStackPerSlot": 1)" + std::string(fields) +
           R"(, "m_serializableActorStats": [ )" + stats.Json() + " ] }";
}

}  // namespace game::testing
