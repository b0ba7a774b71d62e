// The scene's one hit-effect player: every hit shows a particle burst and
// plays a sound chosen by the kind of hit, its intensity and the pair of
// materials that meet. Its table is the definition asset FXHitLibrarySO.
#pragma once

#include <string>
#include <vector>

#include "combat/DamageEnums.h"
#include "combat/DamageGroups.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "presentation/AudioCue.h"

namespace platform {
class GameObject;
}

namespace game {

// The effects of one intensity: a sound and the particle effects (template
// ids) one of which is emitted.
struct IntensityFXs {
    mutable AudioCue m_audioCue;
    std::vector<std::string> m_particles;
};

struct MaterialPair {
    std::string m_name;
    // No effects of its own: falls back without a warning.
    bool m_dontUse = false;
    FXMaterials m_material1 = FXMaterials::Default;
    FXMaterials m_material2 = FXMaterials::Default;
    // Index 0 Normal, 1 Heavy.
    std::vector<IntensityFXs> m_intensityFxs;

    // At least one intensity, whose first has a particle effect and a sound.
    bool IsValid() const;
};

// One entry per hit type, from Blunt (1) to NoEffects (6), each with the 15
// unordered pairs of the five real materials.
struct HitType {
    std::string m_name;
    FXHitTypes m_fxHitType = FXHitTypes::None;
    std::vector<MaterialPair> m_materialPairs;
};

class FXHitLibrarySO : public platform::ScriptableObject {
public:
    // The pairs of the hit type; out of range: logged, the last entry.
    const std::vector<MaterialPair>& GetHitMaterials(FXHitTypes hitType) const;
    // None counts as Default, and Flesh striking counts as Wood; the order
    // of the two does not matter: (1,1) 0, (1,5) 4, (2,2) 5 ... (5,5) 14.
    static int GetMaterialIndex(FXMaterials material1, FXMaterials material2);

    // "m_hitTypes": [{ "m_name", "m_fxHitType", "m_materialPairs": [{ "m_name",
    // "m_dontUse", "m_material1", "m_material2", "m_intensityFxs": [{
    // "m_audioCue", "m_particles" }] }] }].
    void Deserialize(platform::JsonReader& reader) override;

    std::vector<HitType> m_hitTypes;
};

class FXHitLibrary : public platform::Component {
public:
    static constexpr FXHitTypes DEFAULT_HIT_TYPE = FXHitTypes::Blunt;
    static constexpr float TIME_BETWEEN_SOUNDS_FXS = 0.1f;

    // The registered library; null when the scene has none.
    static FXHitLibrary* Instance();

    // Plays the effect of the hit at `position`, turned by `direction`; the
    // sound goes to the creatures' hearing with `damageGroup`. Sounds of a
    // hail of hits are limited; particles are not.
    void PlayFX(platform::GameObject* hitObject, FXHitTypes fxHit, FXHitIntensities fxHitIntensity,
                FXMaterials material1, FXMaterials material2, const platform::Vector3& position,
                const platform::Vector3& direction, DamageGroups damageGroup);
    // The effects for the hit, with the fallbacks to the default pair and to
    // Blunt; null without a table.
    const IntensityFXs* GetFX(platform::GameObject* hitObject, FXHitTypes fxHit,
                              FXHitIntensities fxHitIntensity, FXMaterials material1,
                              FXMaterials material2) const;

    // Fields: "m_fxHitLibrary" (a definition key), "m_preCacheParticles",
    // "m_maxSimultaneousSounds".
    void Deserialize(platform::JsonReader& reader) override;
    void SetLibrary(const FXHitLibrarySO* library) { m_fxHitLibrary = library; }
    // Registers itself, or removes its own object when a library is
    // registered. With m_preCacheParticles every effect of the table is
    // cached up front, so no hit makes a new effect object.
    void Awake() override;
    void OnDestroy() override;

private:
    const FXHitLibrarySO* m_fxHitLibrary = nullptr;  // shared definition, not owned
    bool m_preCacheParticles = false;
    int m_maxSimultaneousSounds = 3;
    float m_soundFXHitTime = 0.0f;
    int m_soundFXPlayCount = 0;
};

}  // namespace game
