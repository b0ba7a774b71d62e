/*
 * Runs a particle effect through its play, pause and stop states and through the births, ageing
 * and deaths of its particles. The public controls gather the systems to act on through Hierarchy
 * and change each one's flags, while Update does the work over time: it ages and removes
 * particles, turns the emission rate into whole births, fires bursts and ends or wraps the cycle.
 * Rate, bursts and Emit all create particles through Birth, which enforces the particle limit.
 * Three flags carry the state: playing outlasts emitting until the last particle has died, and
 * paused lies over both without changing them.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/codec/JsonReader.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace platform {

REGISTER_COMPONENT(ParticleSystem);

// The list is a snapshot of pointers shared by the controls, which change the systems, and by
// IsAlive, which is const; that is why the single-system branch casts const away. A system without
// an object falls back to itself alone.
std::vector<ParticleSystem*> ParticleSystem::Hierarchy(bool withChildren) const {
    std::vector<ParticleSystem*> systems;
    if (withChildren && gameObject() != nullptr) {
        gameObject()->GetComponentsInChildren(systems, true);
    } else {
        systems.push_back(const_cast<ParticleSystem*>(this));
    }
    return systems;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : Hierarchy(withChildren))
        system->PlaySelf();
}

void ParticleSystem::PlaySelf() {
    if (gameObject() == nullptr || !gameObject()->activeInHierarchy())
        return;
    // Resuming must not reach the resets below, so a system paused in mid-cycle keeps its time and
    // emission debt. One that was paused without playing falls through and starts a new cycle.
    if (m_paused) {
        m_paused = false;
        if (m_playing)
            return;
    }
    // Playing stays set after a non-looping cycle until its last particle dies, so a Play in that
    // tail is ignored.
    if (m_playing)
        return;
    m_playing = true;
    m_emitting = true;
    m_time = 0.0f;
    m_emitDebt = 0.0f;
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* system : Hierarchy(withChildren)) {
        // Particles left by StopEmitting still age and die, because Update does not look at the
        // playing flag.
        system->m_playing = false;
        system->m_emitting = false;
        system->m_paused = false;
        system->m_time = 0.0f;
        system->m_emitDebt = 0.0f;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear)
            system->m_particles.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* system : Hierarchy(withChildren))
        system->m_paused = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : Hierarchy(withChildren))
        system->m_particles.clear();
}

void ParticleSystem::Emit(int count) {
    if (count <= 0 || gameObject() == nullptr || !gameObject()->activeInHierarchy())
        return;
    Birth(count);
}

void ParticleSystem::Birth(int count) {
    // The limit may have been lowered below the living count, which would make the difference
    // negative; then there is no room.
    const int room = std::max(m_main.maxParticles - particleCount(), 0);
    count = std::min(count, room);
    if (count <= 0)
        return;
    const Vector3 position = transform()->position();
    const float lifetime = std::max(m_main.startLifetime, 0.0f);
    m_particles.insert(m_particles.end(), static_cast<size_t>(count),
                       Particle{position, lifetime, lifetime});
}

void ParticleSystem::FireBursts(float from, float to) {
    for (const Burst& burst : m_emission.bursts) {
        // The interval is half open so that a burst on the border of two frames fires in the later
        // one and not twice.
        if (burst.time < from || burst.time >= to || burst.count <= 0)
            continue;
        if (burst.probability >= 1.0f || Random::value() < burst.probability)
            Birth(burst.count);
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    for (const ParticleSystem* system : Hierarchy(withChildren)) {
        // Reads the raw flag rather than isEmitting(), so a system paused in mid-cycle still
        // counts as alive.
        if (system->m_emitting || !system->m_particles.empty())
            return true;
    }
    return false;
}

void ParticleSystem::Deserialize(JsonReader& reader) {
    if (reader.Optional("duration", m_main.duration) && m_main.duration <= 0.0f)
        reader.Error("duration", "expected a duration above 0");
    reader.Optional("loop", m_main.loop);
    if (reader.Optional("startLifetime", m_main.startLifetime) && m_main.startLifetime < 0.0f)
        reader.Error("startLifetime", "expected a lifetime of 0 or more");
    if (reader.Optional("maxParticles", m_main.maxParticles) && m_main.maxParticles < 0)
        reader.Error("maxParticles", "expected 0 or more");
    reader.Optional("playOnAwake", m_main.playOnAwake);
    if (reader.Optional("rateOverTime", m_emission.rateOverTime) && m_emission.rateOverTime < 0.0f)
        reader.Error("rateOverTime", "expected a rate of 0 or more");
    std::vector<Burst> bursts;
    if (reader.Array(
            "bursts",
            [&bursts](JsonReader& element, size_t /*index*/) {
                Burst burst;
                element.Required("time", burst.time);
                element.Required("count", burst.count);
                element.Optional("probability", burst.probability);
                if (burst.time < 0.0f)
                    element.Error("time", "expected a time of 0 or more");
                if (burst.count < 0)
                    element.Error("count", "expected 0 or more");
                // Written as a negated range so that a NaN, which fails both comparisons, is
                // rejected too.
                if (!(burst.probability >= 0.0f && burst.probability <= 1.0f))
                    element.Error("probability", "expected a probability from 0 to 1");
                bursts.push_back(burst);
            },
            false))
        m_emission.bursts = std::move(bursts);
}

void ParticleSystem::OnEnable() {
    if (m_main.playOnAwake)
        PlaySelf();
}

void ParticleSystem::OnDisable() {
    Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Update() {
    if (m_paused)
        return;
    const float dt = Time::deltaTime();
    // Ageing comes before emission, so a particle born in this frame keeps its full lifetime until
    // the next one.
    for (Particle& p : m_particles)
        p.remainingLifetime -= dt;
    std::erase_if(m_particles, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });

    if (m_emitting) {
        const float duration = std::max(m_main.duration, kMinDuration);
        // A non-looping cycle emits only for what is left of its duration.
        const float emitting = m_main.loop ? dt : std::clamp(duration - m_time, 0.0f, dt);
        // At 10 particles a second, a frame of 0.125 s adds 1.25: one particle is born and 0.25
        // stays owed. The whole part is deducted even when the limit drops births, so no backlog
        // builds up.
        m_emitDebt += std::max(m_emission.rateOverTime, 0.0f) * emitting;
        const float whole = std::floor(m_emitDebt);
        m_emitDebt -= whole;
        // Capping before the cast keeps a huge float from overflowing the int.
        Birth(static_cast<int>(std::min(whole, static_cast<float>(m_main.maxParticles))));
        const float from = m_time;
        m_time += dt;
        // A cycle's bursts fire as its time passes them; a looping system
        // that wraps fires the rest of this cycle and the start of the next.
        FireBursts(from, std::min(m_time, duration));
        if (m_time >= duration) {
            if (m_main.loop) {
                // With a duration of 1, going from 0.9 by 0.2 fires [0.9, 1), wraps to 0.1 and
                // fires [0, 0.1). Whole cycles skipped by a very long frame fire nothing.
                m_time = std::fmod(m_time, duration);
                FireBursts(0.0f, m_time);
            } else {
                m_time = duration;
                m_emitting = false;
            }
        }
    }
    if (m_playing && !m_emitting && m_particles.empty())
        m_playing = false;
}

}  // namespace platform
