/*
 * Loads a look asset reference and six indices, then hands the object's skinned mesh to that asset
 * when the component starts. The setters only store their values, so after Start a change shows
 * once ChangeColor is called again.
 */
#include "city_survivors/QuickSurvivorSkinPreset.h"

#include "city_survivors/NPCSurvivorSkinConfigsSO.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(QuickSurvivorSkinPreset);

void QuickSurvivorSkinPreset::Deserialize(platform::JsonReader& reader) {
    ReadDefinitionField(reader, "m_skinConfigsSo", m_skinConfigsSo, false);
    reader.Optional("m_useRandom", m_useRandom);
    reader.Object(
        "m_skinConfigData",
        [this](platform::JsonReader& look) {
            // Indices start at 0 and the whole look is replaced, so {"m_indexSkin": 2} gives 0, 0,
            // 2, 0, 0, 0. The array order must match the constructor's arguments.
            int32_t index[6] = {};
            look.Optional("m_indexVisualPreset", index[0]);
            look.Optional("m_indexClothing", index[1]);
            look.Optional("m_indexSkin", index[2]);
            look.Optional("m_indexHairBear", index[3]);
            look.Optional("m_indexBlendShape", index[4]);
            look.Optional("m_scaleIndex", index[5]);
            m_skinConfigData =
                SkinConfigData(index[0], index[1], index[2], index[3], index[4], index[5]);
        },
        false);
}

void QuickSurvivorSkinPreset::Start() {
    ChangeColor();
}

void QuickSurvivorSkinPreset::ChangeColor() {
    auto* mesh = gameObject()->GetComponentInChildren<platform::SkinnedMeshRenderer>(true);
    if (mesh == nullptr || m_skinConfigsSo == nullptr)
        return;
    // The random branch rolls anew on each call, while the fixed one repeats the same look.
    if (m_useRandom)
        m_skinConfigsSo->ApplyRandomSkinConfig(*mesh);
    else
        m_skinConfigsSo->ApplySkin(*mesh, m_skinConfigData);
}

}  // namespace game
