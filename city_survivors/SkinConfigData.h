// A city survivor's look as six indexes into the look tables: visual preset,
// clothing, skin, hair and beard, blend shape and scale. Copied by value.
#pragma once

namespace game {

struct SkinConfigData {
    int m_indexVisualPreset = 0;
    int m_indexClothing = 0;
    int m_indexSkin = 0;
    int m_indexHairBear = 0;
    int m_indexBlendShape = 0;
    int m_scaleIndex = 0;
};

}  // namespace game
