#pragma once

#include <memory>

namespace engine {

class Mesh;

// A component that shows a mesh on its object: the renderer's MeshRenderer. It lets the layers
// below rendering find an object's mesh without knowing what draws it (a MeshCollider without a
// mesh of its own takes the first source's); look it up with GetComponent<MeshSource>().
class MeshSource {
public:
    virtual ~MeshSource() = default;

    virtual const std::shared_ptr<const Mesh>& mesh() const = 0; // null while it shows none
};

} // namespace engine
