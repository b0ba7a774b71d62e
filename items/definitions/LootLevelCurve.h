// Loot curves: turn the distance between an item's loot level and the wanted
// loot level into a weight factor, and narrow a query's loot-level range to
// where that factor is above zero.
#pragma once

#include "platform/assets/ScriptableObject.h"
#include "platform/math/AnimationCurve.h"

namespace game {

class ItemQuery;

// A keyed curve as a definition asset; by default 1 over [-1, 1].
class CurveSO : public platform::ScriptableObject {
public:
    CurveSO() : m_curve(platform::AnimationCurve::Constant(-1.0f, 1.0f, 1.0f)) {}

    float Evaluate(float progress) const { return m_curve.Evaluate(progress); }
    // The curve read with lower at -1, center at 0 and upper at 1, linear in
    // between and beyond; a bound on the wrong side of the center stands 1
    // away from it.
    float Evaluate(float x, float lowerClamp, float center, float upperClamp) const;

    // "m_curve": { "keys": [ {"time", "value", "inTangent", "outTangent"} ... ] }.
    void Deserialize(platform::JsonReader& reader) override;

    const platform::AnimationCurve& Curve() const { return m_curve; }
    void SetCurve(platform::AnimationCurve curve) { m_curve = std::move(curve); }

private:
    platform::AnimationCurve m_curve;
};

class LootLevelCurve {
public:
    LootLevelCurve() = default;
    LootLevelCurve(const CurveSO* curve, int lowerCurveWidth, int upperCurveWidth)
        : m_curve(curve), m_lowerCurveWidth(lowerCurveWidth), m_upperCurveWidth(upperCurveWidth) {}

    // 1 without a curve.
    float GetDropWeightModifier(int itemLootLevel, int desiredLootLevel) const;
    // Raises the minimum or lowers the maximum loot level of the query to the
    // curve's ends where the curve reads 0 or less. Nothing without either.
    void ClampQuery(ItemQuery* query, int lootLevel) const;

    bool Deserialize(platform::JsonReader& reader);

    const CurveSO* Curve() const { return m_curve; }
    int LowerCurveWidth() const { return m_lowerCurveWidth; }
    int UpperCurveWidth() const { return m_upperCurveWidth; }

private:
    const CurveSO* m_curve = nullptr;
    int m_lowerCurveWidth = 3;
    int m_upperCurveWidth = 3;
};

}  // namespace game
