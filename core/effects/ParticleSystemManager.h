// Short one-shot effects without per-use instantiation: one live copy of each
// effect template, parked inactive under the manager, is moved to where the
// effect is wanted and played or emitted into. Particles already emitted stay
// where they were born, so one copy serves any number of overlapping uses.
// The scene change empties it.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace platform {
class ObjectTemplate;
class ParticleSystem;
class Routine;
}  // namespace platform

namespace game {

class ParticleBurstQuantity;

class ParticleSystemManager : public platform::Component {
public:
    // One cached effect.
    struct ParticleCacheData {
        platform::Ref<platform::GameObject> instantiatedObject;
        // Of the copy and its children, the copy first, depth first.
        std::vector<platform::Ref<ParticleBurstQuantity>> burstQuantity;
        // Per burst component, the particle system on its object (or none).
        std::vector<platform::Ref<platform::ParticleSystem>> cachedParticleSystem;
        platform::Ref<platform::Transform> cachedTransform;
        platform::Quaternion originalRotation;
        // The manager made the copy (it was not handed over instantiated).
        bool ownedCopy = false;
    };

    // The registered manager; else the first one found in the loaded scenes;
    // else one made from the template "ParticleSystemManager". Null, with an
    // error, when that template is missing.
    static ParticleSystemManager* Instance();

    // Prepares the effect's switched-off copy: the effect itself when it is
    // already instantiated, otherwise a copy of its prefab (or of the debug
    // effect when one is set) under the manager. Null when already cached.
    platform::GameObject* CacheParticleSystem(platform::GameObject* effect,
                                              bool alreadyInstantiated = false);

    // Plays the effect's first system (with its children) at the end of the
    // frame. Without a direction the cached orientation is used.
    void Play(platform::GameObject* effect, const platform::Vector3& position, bool autoCache);
    void Play(platform::GameObject* effect, const platform::Vector3& position,
              const platform::Vector3& direction, bool autoCache);
    void Play(platform::GameObject* effect, const platform::Vector3& position,
              const platform::Vector3& direction, bool useDefaultRotation, bool autoCache);

    // Emits into every system of the effect at once: `quantity` particles
    // each, or with quantity 0 each burst component's own, by its probability.
    void Emit(platform::GameObject* effect, const platform::Vector3& position, bool autoCache);
    void Emit(platform::GameObject* effect, const platform::Vector3& position,
              const platform::Vector3& direction, bool autoCache);
    void Emit(platform::GameObject* effect, const platform::Vector3& position, int quantity,
              bool autoCache);
    void Emit(platform::GameObject* effect, const platform::Vector3& position,
              const platform::Vector3& direction, int quantity, bool autoCache);
    void Emit(platform::GameObject* effect, const platform::Vector3& position,
              const platform::Vector3& direction, int quantity, bool useDefaultRotation,
              bool autoCache);

    // Destroys the objects of the cached systems, and the copies the manager
    // made, and forgets every effect.
    void CleanUp();

    // Keyed by the effect's instance id.
    const std::unordered_map<int, ParticleCacheData>& ParticleObjectReferences() const {
        return m_particleObjectReferences;
    }
    // When set, every effect cached from then on is a copy of this prefab.
    platform::GameObject* DebugParticle();
    void SetDebugParticle(platform::GameObject* prefab);

    // Fields: debugParticle (a template id).
    void Deserialize(platform::JsonReader& reader) override;
    // The first manager registers itself; a later one does not replace it.
    void Awake() override;
    void OnDestroy() override;

private:
    // The effect's cache entry, made now when missing; null without an effect.
    ParticleCacheData* PrepareUse(platform::GameObject* effect, const platform::Vector3& position,
                                  const platform::Vector3& direction, bool useDefaultRotation,
                                  bool autoCache);
    static platform::Routine PlayAtEndOfFrame(platform::Ref<platform::ParticleSystem> system);

    std::unordered_map<int, ParticleCacheData> m_particleObjectReferences;
    platform::Ref<platform::GameObject> m_debugParticle;
    std::shared_ptr<const platform::ObjectTemplate> m_debugParticleTemplate;

    static inline platform::Ref<ParticleSystemManager> s_instance;
};

}  // namespace game
