// Dresses a survivor model placed in a scene (a menu backdrop, a cinematic)
// with a look from a look asset when it starts: a random one, or the fixed
// look it was given.
#pragma once

#include "city_survivors/SkinConfigData.h"
#include "platform/object/Component.h"

namespace game {

class NPCSurvivorSkinConfigsSO;

class QuickSurvivorSkinPreset : public platform::Component {
public:
    // All optional: "m_skinConfigsSo" (a look asset key), "m_useRandom",
    // "m_skinConfigData" (the six indices by their field names).
    void Deserialize(platform::JsonReader& reader) override;
    void Start() override;

    // Looks for a skinned mesh on the object or its children; without one,
    // or without a look asset, nothing changes.
    void ChangeColor();

    void SetSkinConfigsSo(const NPCSurvivorSkinConfigsSO* looks) { m_skinConfigsSo = looks; }
    void SetUseRandom(bool useRandom) { m_useRandom = useRandom; }
    void SetSkinConfigData(const SkinConfigData& look) { m_skinConfigData = look; }

private:
    const NPCSurvivorSkinConfigsSO* m_skinConfigsSo = nullptr;
    bool m_useRandom = false;
    SkinConfigData m_skinConfigData;
};

}  // namespace game
