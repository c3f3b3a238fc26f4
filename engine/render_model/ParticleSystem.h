// A simple particle emitter with its particles simulated on the CPU, so the effect's state
// (playing, emitting, live particles) is the same with or without a window; the front end
// draws the particles as camera-facing quads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/Sprite.h"
#include "engine/math/Color.h"
#include "engine/objects/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleSystemSimulationSpace { Local, World };

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Color color = Color::white;
};

class ParticleSystem : public Component {
public:
    struct MainModule {
        /// Seconds of one emission cycle.
        float duration = 1.0f;
        bool loop = false;
        bool playOnAwake = true;
        float startLifetime = 1.0f;
        float startSpeed = 2.0f;
        float startSize = 0.1f;
        Color startColor = Color::white;
        /// Multiplies gravity (9.81 down) acting on particles.
        float gravityModifier = 0.0f;
        int maxParticles = 200;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        /// The picture each particle shows, tinted by its colour; without one a particle is a
        /// plain square.
        std::shared_ptr<const Sprite> sprite;
    };
    struct Burst {
        float time = 0.0f;  // seconds into the cycle
        int count = 10;
    };
    struct EmissionModule {
        float rateOverTime = 10.0f;  // particles per second
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        enum class Kind { Sphere, Cone };
        Kind kind = Kind::Cone;
        float radius = 0.1f;
        float angle = 25.0f;  // cone half-angle in degrees, around the object's forward axis
    };

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;

    /// Starts (or resumes) emitting from the start of a cycle.
    void Play();
    /// Stops emitting; live particles finish their lives unless told to clear.
    void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    /// Freezes emission and particles until Play.
    void Pause();
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles at once (also when not playing).
    void Emit(int count);

    /// Between Play and Stop; a non-looping system also stops once its cycle is over and its
    /// last particle has died.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    /// Not playing and no particles left.
    bool isStopped() const { return !playing_ && particles_.empty(); }
    /// Playing or still has particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Seconds into the current cycle.
    float time() const { return time_; }

    /// Advances emission and particles; the particle updater calls it each frame.
    void Simulate(float deltaTime);

    std::string TypeName() const override { return "ParticleSystem"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float NextUnit();
    void Spawn();

    std::vector<Particle> particles_;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    std::uint32_t rng_ = 0x2545F491u;
};

}  // namespace engine
