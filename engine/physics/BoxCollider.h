#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box, size along the object's own axes, centred at `center` in the object's space.
class BoxCollider : public Collider {
public:
    const glm::vec3& center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    const glm::vec3& size() const { return _size; }
    void SetSize(const glm::vec3& size); // negative components count as their size

    Bounds bounds() const override;
    bool Contains(const glm::vec3& point) const override;
    void Reflect(Reflector& reflector) override;

private:
    glm::vec3 _center{0.0f};
    glm::vec3 _size{1.0f};
};

} // namespace engine
