/*
 * Keeps the local pose as the source of truth and derives the world pose from it on demand. Local
 * setters store their value and call Invalidate, which marks the subtree; world reads go through
 * Refresh, which brings the ancestors up to date first. World setters convert their value into the
 * parent's space and end in the local setters. Parent and child links live in GameObject, and
 * changes of parent are carried out by World.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

namespace {

constexpr float TINY = 1e-6f;

// A unit quaternion; a zero or broken one (from bad data) counts as no rotation.
glm::quat Normalized(const glm::quat& q) {
    float length = glm::length(q);
    // The negated test also catches a NaN length, for which a plain length <= TINY would be false.
    if (!(length > TINY) || !std::isfinite(length)) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    return q / length;
}

} // namespace

Transform::Transform() = default;

// Marks this subtree out of date. A dirty transform has only dirty descendants, so the walk
// stops at the first one already dirty.
void Transform::Invalidate() {
    if (_dirty) {
        return;
    }
    _dirty = true;
    // Moves on only when a clean transform turns dirty; further changes before the next Refresh
    // leave it as it is.
    ++s_worldPoseEpoch;
    for (const auto& child : _gameObject->_children) {
        child->_transform->Invalidate();
    }
}

// Recomputes the world pose from the parent's (brought up to date first) and the local pose.
void Transform::Refresh() const {
    if (!_dirty) {
        return;
    }
    // Applied right to left: scale, then rotation, then translation. With scale 2, no rotation and
    // position (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) *
                      glm::mat4_cast(_localRotation) * glm::scale(glm::mat4(1.0f), _localScale);
    const GameObject* parent = _gameObject != nullptr ? _gameObject->_parent : nullptr;
    if (parent != nullptr) {
        const Transform& up = *parent->_transform;
        // Must come before the reads below. It also leaves every ancestor clean before this
        // transform becomes clean, which keeps the rule that a dirty transform has only dirty
        // descendants.
        up.Refresh();
        _localToWorld = up._localToWorld * local;
        // Normalizing at each level keeps rounding errors from building up down a deep hierarchy.
        _worldRotation = glm::normalize(up._worldRotation * _localRotation);
        _lossyScale = up._lossyScale * _localScale;
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
        _lossyScale = _localScale;
    }
    _dirty = false;
    ++_poseVersion;
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    _localPosition = position;
    Invalidate();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    // Stored rotations are kept at unit length here, because Refresh copies a root's local
    // rotation into its world rotation without normalizing it.
    _localRotation = Normalized(rotation);
    Invalidate();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    _localScale = scale;
    Invalidate();
}

glm::vec3 Transform::localEulerAngles() const {
    return Mathf::ToEuler(_localRotation);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(Mathf::Euler(degrees));
}

// Sets both fields before one Invalidate.
void Transform::SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    _localPosition = position;
    _localRotation = Normalized(rotation);
    Invalidate();
}

glm::vec3 Transform::position() const {
    Refresh();
    // The fourth column of the matrix is the translation, which is the world position.
    return glm::vec3(_localToWorld[3]);
}

void Transform::SetPosition(const glm::vec3& position) {
    Transform* up = parent();
    // For an unrotated parent at (10, 0, 0) with scale 2, the world position (14, 0, 0) becomes
    // the local position (2, 0, 0).
    SetLocalPosition(up != nullptr ? up->InverseTransformPoint(position) : position);
}

glm::quat Transform::rotation() const {
    Refresh();
    return _worldRotation;
}

void Transform::SetRotation(const glm::quat& rotation) {
    Transform* up = parent();
    // World rotation is parent * local, so local is inverse(parent) * world; the order of the
    // factors matters.
    SetLocalRotation(up != nullptr ? glm::inverse(up->rotation()) * rotation : rotation);
}

glm::vec3 Transform::eulerAngles() const {
    return Mathf::ToEuler(rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(Mathf::Euler(degrees));
}

// Both conversions depend on the parent alone, so neither call disturbs the other's result.
void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::lossyScale() const {
    Refresh();
    return _lossyScale;
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

void Transform::SetForward(const glm::vec3& direction) {
    SetRotation(Mathf::LookRotation(direction));
}

const glm::mat4& Transform::localToWorldMatrix() const {
    Refresh();
    return _localToWorld;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    // Inverted anew on each call, not cached; code that converts many points should keep the
    // result.
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
    return rotation() * direction;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(rotation()) * direction;
}

glm::vec3 Transform::TransformVector(const glm::vec3& vector) const {
    // The 3x3 part leaves out the translation, so moving the object does not change the result.
    return glm::mat3(localToWorldMatrix()) * vector;
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& vector) const {
    return glm::inverse(glm::mat3(localToWorldMatrix())) * vector;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 direction = target - position();
    if (glm::length(direction) < TINY) {
        return; // looking at its own position: no direction to turn to
    }
    SetRotation(Mathf::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) {
    LookAt(target.position(), worldUp);
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    glm::quat turn = Mathf::Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left (below) about
        // the world's. For an object already turned +90 degrees about Y, a Self turn about Z goes
        // about world +X.
        SetLocalRotation(_localRotation * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    glm::quat turn = Mathf::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        SetLocalRotation(_localRotation * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat turn = Mathf::AngleAxis(degrees, axis);
    // Swings the offset from the pivot, then turns the object by the same amount. Around the
    // origin, +90 degrees about Y takes (0, 0, 1) to (1, 0, 0).
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

void Transform::Translate(const glm::vec3& offset, Space space) {
    // The offset is a world distance in both spaces: SetPosition undoes the parent's scale, so a
    // child of a parent scaled by 2 still moves by the full offset.
    SetPosition(position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

Transform* Transform::parent() const {
    const GameObject* up = _gameObject->_parent;
    return up != nullptr ? up->_transform : nullptr;
}

Transform& Transform::root() {
    Transform* top = this;
    while (Transform* up = top->parent()) {
        top = up;
    }
    return *top;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    // Reparent moves the ownership, rewrites the local pose if asked and invalidates the subtree,
    // so nothing is marked here.
    _gameObject->world().Reparent(*_gameObject, parent != nullptr ? parent->_gameObject : nullptr,
                                  keepWorldPose);
}

std::size_t Transform::childCount() const {
    return _gameObject->_children.size();
}

Transform* Transform::GetChild(std::size_t index) const {
    GameObject* child = _gameObject->GetChild(index);
    return child != nullptr ? child->_transform : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = _gameObject->Find(path);
    return found != nullptr ? found->_transform : nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starting at this transform makes it count as its own child; Reparent relies on that to
    // refuse putting an object under itself.
    for (const Transform* t = this; t != nullptr; t = t->parent()) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

std::size_t Transform::siblingIndex() const {
    const auto& siblings = _gameObject->_world->SiblingsOf(*_gameObject);
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == _gameObject) {
            return i;
        }
    }
    return 0; // an object being destroyed has left its siblings
}

void Transform::SetSiblingIndex(std::size_t index) {
    auto& siblings = _gameObject->_world->SiblingsOf(*_gameObject);
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& s) { return s.get() == _gameObject; });
    // A detached object gets an empty sibling list and leaves here, so size() - 1 below cannot
    // wrap around.
    if (it == siblings.end()) {
        return;
    }
    std::size_t from = static_cast<std::size_t>(it - siblings.begin());
    std::size_t to = std::min(index, siblings.size() - 1);
    // Rotating only the range between the two places keeps the order of the other siblings. In [A,
    // B, C, D], moving 0 to 2 gives [B, C, A, D], and moving 3 to 1 gives [A, D, B, C].
    if (from < to) {
        std::rotate(siblings.begin() + static_cast<std::ptrdiff_t>(from),
                    siblings.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                    siblings.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    } else if (to < from) {
        std::rotate(siblings.begin() + static_cast<std::ptrdiff_t>(to),
                    siblings.begin() + static_cast<std::ptrdiff_t>(from),
                    siblings.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    }
    if (from != to) {
        // Comes last because the OnHierarchyMoved hooks may reorder the siblings again or destroy
        // this object.
        _gameObject->_world->NotifyHierarchyMoved(*_gameObject);
    }
}

void Transform::SetAsLastSibling() {
    // The size is one past the last index; SetSiblingIndex clamps it.
    SetSiblingIndex(_gameObject->_world->SiblingsOf(*_gameObject).size());
}

void Transform::DetachChildren() {
    // SetParent removes each child from _children and runs hooks that may destroy others, so the
    // loop works on a copy of Refs and skips those that no longer resolve.
    std::vector<Ref<GameObject>> children;
    for (const auto& child : _gameObject->_children) {
        children.emplace_back(child.get());
    }
    for (const Ref<GameObject>& child : children) {
        if (GameObject* object = child.get()) {
            object->_transform->SetParent(nullptr, true);
        }
    }
}

std::uint64_t Transform::poseVersion() const {
    // The version moves on in Refresh, not when a setter runs, so a pending change has to be taken
    // in before reading it.
    Refresh();
    return _poseVersion;
}

} // namespace engine
