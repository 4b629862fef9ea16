#pragma once

namespace engine {

// Makes "ParticleSystem" available to templates by name. Safe to call more than once.
void RegisterParticleTypes();

} // namespace engine
