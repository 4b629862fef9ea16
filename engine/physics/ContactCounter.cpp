/*
 * Exposes the counts of contact hooks to reflection under fixed field names; reading the fields
 * replaces the counts gathered so far.
 */
#include "engine/physics/ContactCounter.h"

#include "engine/core/Reflect.h"

namespace engine {

void ContactCounter::Reflect(Reflector& r) {
    r.Field("triggerEnters", _triggerEnters);
    r.Field("triggerStays", _triggerStays);
    r.Field("triggerExits", _triggerExits);
    r.Field("collisionEnters", _collisionEnters);
    r.Field("collisionStays", _collisionStays);
    r.Field("collisionExits", _collisionExits);
}

} // namespace engine
