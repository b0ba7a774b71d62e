// A particle effect, simulated headlessly: particles are born at the system's
// world position and stay where they were born when the object moves (world
// simulation space), and each lives its start lifetime in scaled frame time,
// so whether an effect is still alive is a real answer. Nothing is drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

struct Particle {
    Vector3 position;
    float startLifetime = 0.0f;
    float remainingLifetime = 0.0f;
};

class ParticleSystem : public Component {
public:
    // The engine never runs a cycle shorter than this.
    static constexpr float kMinDuration = 0.05f;

    struct MainModule {
        float duration = 5.0f;  // seconds of one emission cycle
        bool loop = true;       // cycles repeat until stopped
        float startLifetime = 5.0f;
        int32_t maxParticles = 1000;  // births beyond this are dropped
        bool playOnAwake = true;      // plays whenever the object becomes active
        bool prewarm = false;         // looks as if a cycle had run (headless: only kept)
    };
    // A number of particles born at once when a cycle reaches its time;
    // with a probability below 1 it fires only when a random value in
    // [0, 1) falls below it (one draw per firing).
    struct Burst {
        float time = 0.0f;
        int32_t count = 0;
        float probability = 1.0f;
    };
    struct EmissionModule {
        float rateOverTime = 10.0f;  // particles per second while emitting
        std::vector<Burst> bursts;   // at most one firing of each per cycle
    };

    MainModule& main() { return m_main; }
    const MainModule& main() const { return m_main; }
    EmissionModule& emission() { return m_emission; }
    const EmissionModule& emission() const { return m_emission; }

    // Starts a cycle; ignored while already playing and on an object that is
    // not active in the hierarchy. With children: the systems below it too.
    void Play(bool withChildren = true);
    // Ends emission; StopEmittingAndClear also removes the living particles.
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Freezes the system: its particles neither age nor move and nothing
    // is emitted until Play resumes it where it stopped.
    void Pause(bool withChildren = true);
    // Removes the living particles; the play state is unchanged.
    void Clear(bool withChildren = true);
    // Births `count` particles at once at the current position, playing or
    // not (the play state is unchanged); ignored on an inactive object.
    void Emit(int count);

    // Between Play and the end: Stop, or a non-looping cycle that has ended
    // and whose last particle has died.
    // Not while paused.
    bool isPlaying() const { return m_playing && !m_paused; }
    // Playing and still inside the emission cycle.
    bool isEmitting() const { return m_emitting && !m_paused; }
    bool isPaused() const { return m_paused; }
    bool isStopped() const { return !m_playing && !m_paused && m_particles.empty(); }
    // Living particles, or more to come.
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    // Seconds into the current cycle.
    float time() const { return m_time; }
    const std::vector<Particle>& GetParticles() const { return m_particles; }

    // Fields: duration, loop, startLifetime, maxParticles, playOnAwake,
    // rateOverTime.
    void Deserialize(JsonReader& reader) override;
    void OnEnable() override;
    // A switched-off effect vanishes: its particles are gone and it is stopped.
    void OnDisable() override;
    void Update() override;

private:
    // This system, then those below it (depth first), active or not.
    std::vector<ParticleSystem*> Hierarchy(bool withChildren) const;
    void PlaySelf();
    void Birth(int count);
    // The bursts whose time lies in [from, to) of the current cycle.
    void FireBursts(float from, float to);

    MainModule m_main;
    EmissionModule m_emission;
    std::vector<Particle> m_particles;
    float m_time = 0.0f;
    float m_emitDebt = 0.0f;  // fraction of a particle owed to the next frame
    bool m_playing = false;
    bool m_emitting = false;
    bool m_paused = false;
};

}  // namespace platform
