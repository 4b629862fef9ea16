#pragma once

#include "engine/core/Component.h"

namespace engine {

// Counts the contact hooks its object hears: a probe for level checks, showcase scenes and
// tests, whose counts show in the scene dump.
class ContactCounter : public Component {
public:
    int triggerEnters() const { return _triggerEnters; }
    int triggerStays() const { return _triggerStays; }
    int triggerExits() const { return _triggerExits; }
    int collisionEnters() const { return _collisionEnters; }
    int collisionStays() const { return _collisionStays; }
    int collisionExits() const { return _collisionExits; }

    void OnTriggerEnter(Collider&) override { ++_triggerEnters; }
    void OnTriggerStay(Collider&) override { ++_triggerStays; }
    void OnTriggerExit(Collider&) override { ++_triggerExits; }
    void OnCollisionEnter(const Collision&) override { ++_collisionEnters; }
    void OnCollisionStay(const Collision&) override { ++_collisionStays; }
    void OnCollisionExit(const Collision&) override { ++_collisionExits; }
    void Reflect(Reflector& reflector) override;

private:
    int _triggerEnters = 0;
    int _triggerStays = 0;
    int _triggerExits = 0;
    int _collisionEnters = 0;
    int _collisionStays = 0;
    int _collisionExits = 0;
};

} // namespace engine
