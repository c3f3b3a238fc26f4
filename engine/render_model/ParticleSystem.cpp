// Emission (rate and bursts per cycle) and a plain Euler particle step. Particles live in a
// vector reserved to maxParticles, so a running effect allocates nothing per frame. Each system
// draws from its own generator: effects never shift the game's random sequence.
#include "engine/render_model/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/objects/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render_model/ParticleUpdater.h"

namespace engine {

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other), main(other.main), emission(other.emission), shape(other.shape) {
    // A copy (a pooled effect) is set up already: its first Play takes nothing from the heap.
    particles_.reserve(static_cast<std::size_t>(std::max(main.maxParticles, 0)));
}

void ParticleSystem::OnEnable() {
    // The room for its particles is made when it comes on (a level being built), not at its
    // first Play mid-game (an enemy's pop as it vanishes).
    particles_.reserve(static_cast<std::size_t>(std::max(main.maxParticles, 0)));
    ParticleUpdater::Instance().Add(this);
    if (main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    ParticleUpdater::Instance().Remove(this);
}

void ParticleSystem::Play() {
    if (paused_) {
        paused_ = false;
        return;
    }
    if (!playing_ || !emitting_) {
        time_ = 0.0f;
        emitCarry_ = 0.0f;
    }
    playing_ = true;
    emitting_ = true;
    particles_.reserve(static_cast<std::size_t>(std::max(main.maxParticles, 0)));
    // Bursts at the very start of the cycle come out at once.
    for (const Burst& b : emission.bursts) {
        if (b.time <= 0.0f && time_ == 0.0f) Emit(b.count);
    }
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    playing_ = false;
    emitting_ = false;
    paused_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

float ParticleSystem::NextUnit() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    Particle p;
    Vector3 dir;
    Vector3 offset;
    if (shape.kind == ShapeModule::Kind::Sphere) {
        do {
            dir = {NextUnit() * 2 - 1, NextUnit() * 2 - 1, NextUnit() * 2 - 1};
        } while (dir.sqrMagnitude() > 1.0f || dir.sqrMagnitude() < 1e-6f);
        dir = dir.normalized();
        offset = dir * (shape.radius * NextUnit());
    } else {
        const float half = Mathf::Clamp(shape.angle, 0.0f, 90.0f) * Mathf::Deg2Rad;
        const float spin = NextUnit() * 2.0f * Mathf::PI;
        const float tilt = half * std::sqrt(NextUnit());
        dir = {std::sin(tilt) * std::cos(spin), std::sin(tilt) * std::sin(spin), std::cos(tilt)};
        offset = Vector3(dir.x, dir.y, 0.0f) * shape.radius;
    }
    p.position = offset;
    p.velocity = dir * main.startSpeed;
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform().TransformPoint(offset);
        p.velocity = transform().TransformDirection(p.velocity);
    }
    p.lifetime = std::max(main.startLifetime, 1e-3f);
    p.size = main.startSize;
    p.color = main.startColor;
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    if (particles_.capacity() < static_cast<std::size_t>(std::max(main.maxParticles, 0))) {
        particles_.reserve(static_cast<std::size_t>(std::max(main.maxParticles, 0)));
    }
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Simulate(float deltaTime) {
    if (paused_ || !(deltaTime > 0.0f)) return;
    // Particles first, so ones born this frame start at age 0.
    const Vector3 gravity(0.0f, -9.81f * main.gravityModifier, 0.0f);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += deltaTime;
        if (p.age >= p.lifetime) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * deltaTime;
        p.position += p.velocity * deltaTime;
        ++i;
    }
    if (emitting_) {
        const float duration = std::max(main.duration, 1e-3f);
        float remaining = deltaTime;
        while (remaining > 0.0f && emitting_) {
            const float step = std::min(remaining, duration - time_);
            const float from = time_;
            time_ += step;
            remaining -= step;
            emitCarry_ += emission.rateOverTime * step;
            const int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
            for (const Burst& b : emission.bursts) {
                if (b.time > from && b.time <= time_) Emit(b.count);
            }
            if (time_ >= duration) {
                if (main.loop) {
                    time_ = 0.0f;
                    for (const Burst& b : emission.bursts) {
                        if (b.time <= 0.0f) Emit(b.count);
                    }
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
