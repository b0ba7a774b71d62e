#include "items/definitions/LootLevelCurve.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "items/definitions/ItemDefinitionReader.h"
#include "items/definitions/ItemQuery.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(CurveSO);

float CurveSO::Evaluate(float x, float lowerClamp, float center, float upperClamp) const {
    const float lower = lowerClamp < center ? lowerClamp : center - 1.0f;
    const float upper = upperClamp > center ? upperClamp : center + 1.0f;
    const float d = x - center;
    const float t = d < 0.0f ? d / (center - lower) : d / (upper - center);
    return m_curve.Evaluate(t);
}

void CurveSO::Deserialize(platform::JsonReader& reader) {
    ReadAnimationCurveField(reader, "m_curve", m_curve, false);
}

float LootLevelCurve::GetDropWeightModifier(int itemLootLevel, int desiredLootLevel) const {
    if (m_curve == nullptr)
        return 1.0f;
    const float desired = static_cast<float>(desiredLootLevel);
    return m_curve->Evaluate(static_cast<float>(itemLootLevel),
                             desired - static_cast<float>(std::abs(m_lowerCurveWidth)), desired,
                             desired + static_cast<float>(std::abs(m_upperCurveWidth)));
}

void LootLevelCurve::ClampQuery(ItemQuery* query, int lootLevel) const {
    if (query == nullptr || m_curve == nullptr)
        return;
    // The curve is read at the level itself here, not normalised around it.
    const int a = lootLevel - std::abs(m_lowerCurveWidth);
    if (m_curve->Evaluate(static_cast<float>(a), -1.0f, 0.0f, 1.0f) <= 0.0f &&
        query->MinLootLevel() < a)
        query->SetMinLootLevel(a);
    const int b = lootLevel + std::abs(m_upperCurveWidth);
    if (m_curve->Evaluate(static_cast<float>(b), -1.0f, 0.0f, 1.0f) <= 0.0f &&
        query->MaxLootLevel() > b)
        query->SetMaxLootLevel(b);
}

bool LootLevelCurve::Deserialize(platform::JsonReader& reader) {
    ReadDefinitionField(reader, "m_curve", m_curve, false);
    reader.Optional("m_lowerCurveWidth", m_lowerCurveWidth);
    reader.Optional("m_upperCurveWidth", m_upperCurveWidth);
    return reader.Ok();
}

}  // namespace game
