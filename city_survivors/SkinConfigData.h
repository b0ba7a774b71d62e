// A city survivor's look as six indices into its look asset: the visual
// preset, then within that preset the clothing colour set, skin tone, hair
// and beard tone, blend-shape set and scale. Held by value.
#pragma once

#include <cstdint>

namespace game {

class SkinConfigData {
public:
    SkinConfigData() = default;
    SkinConfigData(int32_t indexVisualPreset, int32_t indexClothing, int32_t indexSkin,
                   int32_t indexHairBear, int32_t indexBlendShape, int32_t scaleIndex)
        : m_indexVisualPreset(indexVisualPreset),
          m_indexClothing(indexClothing),
          m_indexSkin(indexSkin),
          m_indexHairBear(indexHairBear),
          m_indexBlendShape(indexBlendShape),
          m_scaleIndex(scaleIndex) {}

    int32_t IndexVisualPreset() const { return m_indexVisualPreset; }
    void SetIndexVisualPreset(int32_t index) { m_indexVisualPreset = index; }
    int32_t IndexClothing() const { return m_indexClothing; }
    void SetIndexClothing(int32_t index) { m_indexClothing = index; }
    int32_t IndexSkin() const { return m_indexSkin; }
    void SetIndexSkin(int32_t index) { m_indexSkin = index; }
    int32_t IndexHairBear() const { return m_indexHairBear; }
    void SetIndexHairBear(int32_t index) { m_indexHairBear = index; }
    int32_t IndexBlendShape() const { return m_indexBlendShape; }
    void SetIndexBlendShape(int32_t index) { m_indexBlendShape = index; }
    int32_t ScaleIndex() const { return m_scaleIndex; }
    void SetScaleIndex(int32_t index) { m_scaleIndex = index; }

    friend bool operator==(const SkinConfigData&, const SkinConfigData&) = default;

private:
    int32_t m_indexVisualPreset = 0;
    int32_t m_indexClothing = 0;
    int32_t m_indexSkin = 0;
    int32_t m_indexHairBear = 0;
    int32_t m_indexBlendShape = 0;
    int32_t m_scaleIndex = 0;
};

}  // namespace game
