/*
 * Registers the particle component under the name templates use for it.
 */
#include "engine/particles/ParticleTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

void RegisterParticleTypes() {
    RegisterComponent<ParticleSystem>("ParticleSystem");
}

} // namespace engine
