/*
 * Picks and plays the particle burst and sound of a hit from a table indexed by hit type, material
 * pair and intensity. PlayFX asks GetFX for the entry, and GetFX reads the definition asset
 * through GetHitMaterials and GetMaterialIndex, moving to more general pairs when the exact one
 * has no usable effects. Both lookups go by position, so the order of the entries in the asset
 * matters, not the types and materials written in them. Awake registers the single instance that
 * Instance() returns, and OnDestroy clears it. PlayFX also keeps the counter and time that limit
 * how many sounds a burst of hits makes.
 */
#include "combat/FXHitLibrary.h"

#include <algorithm>

#include "combat/FXHitColliderMaterial.h"
#include "core/effects/ParticleSystemManager.h"
#include "core/pools/Prefabs.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {
namespace {
platform::Ref<FXHitLibrary> s_instance;

std::string NameOf(FXHitTypes type) {
    for (const auto& [name, value] : EnumNames(FXHitTypes{})) {
        if (value == type)
            return std::string(name);
    }
    // A value without a name is written as its number, so a log line still tells which value it
    // was.
    return std::to_string(static_cast<int>(type));
}

std::string NameOf(FXMaterials material) {
    for (const auto& [name, value] : EnumNames(FXMaterials{})) {
        if (value == material)
            return std::string(name);
    }
    return std::to_string(static_cast<int>(material));
}
}  // namespace

REGISTER_COMPONENT(FXHitColliderMaterial);
REGISTER_COMPONENT(FXHitLibrary);
REGISTER_ASSET(FXHitLibrarySO);

void FXHitColliderMaterial::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_fxMaterial", m_fxMaterial, EnumNames(FXMaterials{}));
}

bool MaterialPair::IsValid() const {
    // The emptiness check must come first, since front() on an empty vector is undefined. Later
    // intensities aren't examined, so a valid pair may still hold a heavy entry without particles.
    return !m_intensityFxs.empty() && !m_intensityFxs.front().m_particles.empty() &&
           m_intensityFxs.front().m_audioCue.GetAudioCueSO() != nullptr;
}

const std::vector<MaterialPair>& FXHitLibrarySO::GetHitMaterials(FXHitTypes hitType) const {
    // The function returns a reference, so the empty result has to outlive the call; hence a
    // static.
    static const std::vector<MaterialPair> kNone;
    if (m_hitTypes.empty())
        return kNone;
    // Hit types count from 1 and the table from 0: Slash, which is 2, reads entry 1. None becomes
    // -1 and takes the error path below, which hands out the last entry.
    const int position = static_cast<int>(hitType) - 1;
    if (position < 0 || position >= static_cast<int>(m_hitTypes.size())) {
        platform::Debug::LogError(
            platform::Format("[ERROR] FXHitType {0} with index {1} is out of range: {2}",
                             NameOf(hitType), position, m_hitTypes.size()));
        return m_hitTypes.back().m_materialPairs;
    }
    return m_hitTypes[static_cast<size_t>(position)].m_materialPairs;
}

int FXHitLibrarySO::GetMaterialIndex(FXMaterials material1, FXMaterials material2) {
    if (material1 == FXMaterials::None)
        material1 = FXMaterials::Default;
    if (material2 == FXMaterials::None)
        material2 = FXMaterials::Default;
    // Only the striking side is changed. Flesh as material2 keeps its own pairs, so Metal on Flesh
    // is (3,4), while Flesh on Metal is looked up as (2,3).
    if (material1 == FXMaterials::Flesh)
        material1 = FXMaterials::Wood;
    const int lo = std::min(static_cast<int>(material1), static_cast<int>(material2));
    const int hi = std::max(static_cast<int>(material1), static_cast<int>(material2));
    // The pairs lie in rows by the lower material, with rows of 5, 4, 3, 2 and 1 entries. The loop
    // and the final hi - 1 together skip the earlier rows: for (3,4) the loop adds 4 + 3, and 7 +
    // 4 - 1 gives 10, the second entry of the third row.
    int index = 0;
    for (int term = 0; term < lo - 1; ++term)
        index += 4 - term;
    return index + hi - 1;
}

void FXHitLibrarySO::Deserialize(platform::JsonReader& reader) {
    reader.Array(
        "m_hitTypes",
        [&](platform::JsonReader& typeReader, size_t) {
            HitType type;
            typeReader.Optional("m_name", type.m_name);
            typeReader.OptionalEnum("m_fxHitType", type.m_fxHitType, EnumNames(FXHitTypes{}));
            typeReader.Array(
                "m_materialPairs",
                [&](platform::JsonReader& pairReader, size_t) {
                    MaterialPair pair;
                    pairReader.Optional("m_name", pair.m_name);
                    pairReader.Optional("m_dontUse", pair.m_dontUse);
                    pairReader.OptionalEnum("m_material1", pair.m_material1,
                                            EnumNames(FXMaterials{}));
                    pairReader.OptionalEnum("m_material2", pair.m_material2,
                                            EnumNames(FXMaterials{}));
                    pairReader.Array(
                        "m_intensityFxs",
                        [&](platform::JsonReader& fxReader, size_t) {
                            IntensityFXs fx;
                            fx.m_audioCue.Deserialize(fxReader, "m_audioCue");
                            fxReader.Optional("m_particles", fx.m_particles);
                            pair.m_intensityFxs.push_back(std::move(fx));
                        },
                        false);
                    type.m_materialPairs.push_back(std::move(pair));
                },
                false);
            // Entries are appended in the order of the data, and that order is what
            // GetHitMaterials indexes; m_fxHitType isn't used to sort or check them.
            m_hitTypes.push_back(std::move(type));
        },
        false);
}

FXHitLibrary* FXHitLibrary::Instance() {
    return s_instance.Get();
}

void FXHitLibrary::Deserialize(platform::JsonReader& reader) {
    std::string key;
    // A missing or empty key leaves the library without a table and reports nothing; GetFX then
    // returns null. Just a key that fails to load is an error.
    if (reader.Optional("m_fxHitLibrary", key) && !key.empty()) {
        m_fxHitLibrary = platform::AssetDatabase::Load<FXHitLibrarySO>(key, &reader.Errors());
        if (m_fxHitLibrary == nullptr)
            reader.Error("m_fxHitLibrary", "'" + key + "' couldn't be loaded");
    }
    reader.Optional("m_preCacheParticles", m_preCacheParticles);
    reader.Optional("m_maxSimultaneousSounds", m_maxSimultaneousSounds);
}

void FXHitLibrary::Awake() {
    // The first library to wake stays registered. A later one takes its whole object with it,
    // including other components there, and returns before it caches anything.
    if (s_instance && s_instance.Get() != this) {
        platform::Object::Destroy(gameObject());
        return;
    }
    s_instance = this;
    ParticleSystemManager* manager = ParticleSystemManager::Instance();
    // Caching needs the particle manager to be registered by now; otherwise it is skipped and not
    // tried again here.
    if (!m_preCacheParticles || m_fxHitLibrary == nullptr || manager == nullptr)
        return;
    for (const HitType& type : m_fxHitLibrary->m_hitTypes) {
        for (const MaterialPair& pair : type.m_materialPairs) {
            for (const IntensityFXs& fx : pair.m_intensityFxs) {
                for (const std::string& effect : fx.m_particles) {
                    if (platform::GameObject* prefab = Prefabs::Get(effect))
                        manager->CacheParticleSystem(prefab);
                }
            }
        }
    }
}

void FXHitLibrary::OnDestroy() {
    // A surplus library is destroyed too, and without this check its end would unregister the one
    // in use.
    if (s_instance.Get() == this)
        s_instance.Reset();
}

const IntensityFXs* FXHitLibrary::GetFX(platform::GameObject* hitObject, FXHitTypes fxHit,
                                        FXHitIntensities fxHitIntensity, FXMaterials material1,
                                        FXMaterials material2) const {
    if (m_fxHitLibrary == nullptr)
        return nullptr;
    // The object serves just to name the hit in log messages, so null is allowed and gives an
    // empty name.
    const std::string objectName = hitObject != nullptr ? hitObject->name() : std::string();
    const std::vector<MaterialPair>* pairs = &m_fxHitLibrary->GetHitMaterials(fxHit);
    if (pairs->empty())
        return nullptr;
    int index = FXHitLibrarySO::GetMaterialIndex(material1, material2);
    // A table with fewer than 15 pairs is tolerated: the index is logged and pulled back to the
    // last pair.
    if (index >= static_cast<int>(pairs->size())) {
        platform::Debug::LogError(platform::Format(
            "MaterialIndex {0} out of range. Max allowed: {1}", index, pairs->size()));
        index = static_cast<int>(pairs->size()) - 1;
    }
    const MaterialPair* pair = &(*pairs)[static_cast<size_t>(index)];
    if (!pair->IsValid()) {
        // Both kinds of unusable pair fall back; m_dontUse merely marks the gap as intended and
        // silences the warning.
        if (!pair->m_dontUse) {
            platform::Debug::LogWarning(platform::Format(
                "[WARNING] No Fxs set for hit: {0} object: {1} material1: {2} material2: {3}, "
                "fallback to default",
                NameOf(fxHit), objectName, NameOf(material1), NameOf(material2)));
        }
        // The striking material is dropped first: Metal on Concrete retries as Default on
        // Concrete, index 4. If the striker was already Default, that would be the same pair
        // again, so the struck material is dropped too and index 0 is tried.
        const FXMaterials fallback2 =
            material1 == FXMaterials::Default ? FXMaterials::Default : material2;
        const int fallbackIndex =
            std::min(FXHitLibrarySO::GetMaterialIndex(FXMaterials::Default, fallback2),
                     static_cast<int>(pairs->size()) - 1);
        pair = &(*pairs)[static_cast<size_t>(fallbackIndex)];
        if (!pair->IsValid() && !pair->m_dontUse) {
            platform::Debug::LogError(platform::Format(
                "[ERROR] FX fallback failed with material1: {0} material2: {1} with hit type: {2} "
                "in object: {3}",
                NameOf(FXMaterials::Default), NameOf(fallback2), NameOf(fxHit), objectName));
            // Last resort: the same fallback pair in the Blunt table. It isn't checked for
            // validity, so it may still turn out empty below.
            const std::vector<MaterialPair>& blunt =
                m_fxHitLibrary->GetHitMaterials(DEFAULT_HIT_TYPE);
            if (blunt.empty())
                return nullptr;
            pair = &blunt[static_cast<size_t>(
                std::min(fallbackIndex, static_cast<int>(blunt.size()) - 1))];
        }
    }
    // This must precede the clamp, whose upper bound would otherwise be -1, below its lower bound.
    if (pair->m_intensityFxs.empty())
        return nullptr;
    // Normal (1) gives 0 and Heavy (2) gives 1. None gives -1, raised to 0, and Heavy on a pair
    // with a single intensity is lowered to 0.
    const int intensity = std::clamp(static_cast<int>(fxHitIntensity) - 1, 0,
                                     static_cast<int>(pair->m_intensityFxs.size()) - 1);
    return &pair->m_intensityFxs[static_cast<size_t>(intensity)];
}

void FXHitLibrary::PlayFX(platform::GameObject* hitObject, FXHitTypes fxHit,
                          FXHitIntensities fxHitIntensity, FXMaterials material1,
                          FXMaterials material2, const platform::Vector3& position,
                          const platform::Vector3& direction, DamageGroups damageGroup) {
    if (fxHit == FXHitTypes::NoEffects)
        return;
    const IntensityFXs* fx = GetFX(hitObject, fxHit, fxHitIntensity, material1, material2);
    if (fx == nullptr)
        return;
    const float now = platform::Time::realtimeSinceStartup();
    // The window runs from its first sound, not from the latest one. With a limit of 3, hits at 0,
    // 0.03 and 0.06 seconds after it opens all sound.
    if (now - m_soundFXHitTime >= TIME_BETWEEN_SOUNDS_FXS) {
        m_soundFXPlayCount = 1;
        m_soundFXHitTime = now;
    } else {
        ++m_soundFXPlayCount;
    }
    // A muted hit restarts the window without resetting the count. After three sounds, a fourth
    // hit at 0.09 is silent and so is one at 0.15; sound returns only after a gap of at least 0.1
    // seconds.
    if (m_soundFXPlayCount > m_maxSimultaneousSounds)
        m_soundFXHitTime = now;
    else
        fx->m_audioCue.PlaySound(position, damageGroup, HearingIntensities::None);
    // Without this check the random pick below would index an empty list. The sound has been
    // handled by now, so an entry without particles can still be heard.
    if (fx->m_particles.empty())
        return;
    const std::string& effect = fx->m_particles[static_cast<size_t>(
        platform::Random::Range(0, static_cast<int>(fx->m_particles.size())))];
    ParticleSystemManager* manager = ParticleSystemManager::Instance();
    platform::GameObject* prefab = Prefabs::Get(effect);
    if (manager != nullptr && prefab != nullptr)
        manager->Emit(prefab, position, direction, true);
}

}  // namespace game
