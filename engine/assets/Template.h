#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/ComponentTypes.h"

namespace engine {

class GameObject;
class Transform;
class World;

// A template parsed once from its JSON file: the object tree it describes, with nested
// templates copied in and their overrides kept as extra field layers. Instantiating builds a
// fresh tree from this description, so instantiating again never rereads the file.
class Template {
public:
    // Designer field values for one component, as written in one place. A component's fields
    // are the template's own values followed by the overrides of the templates that nest it.
    struct FieldLayer {
        nlohmann::json fields;  // {"size": [1, 2, 1], ...}
        std::string file;       // the file that wrote these values
        std::string objectPath; // the object's path as that file sees it, for messages
        int refRoot = 0;        // node that object paths in these values start from
    };

    struct ComponentPart {
        std::string type; // registered component name
        const ComponentTypes::Info* info = nullptr;
        std::vector<FieldLayer> layers;
        bool enabled = true; // "enabled": false starts the component switched off
    };

    struct Node {
        std::string name;
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        int parent = -1;           // index in nodes(); -1 for the root
        std::vector<int> children; // in sibling order
        std::vector<ComponentPart> components;
        std::string file;       // where the node was written
        std::string objectPath; // "Level/Enemies/Enemy3" as that file sees it
    };

    // Loads nested templates by path for the parser; throws AssetError when there is none.
    using NestedLoader = std::function<std::shared_ptr<const Template>(
        const std::string& path, const std::string& file, const std::string& objectPath)>;

    // Parses the JSON of the template at `path`; throws AssetError for structural faults
    // (unknown keys or components, overrides of objects that do not exist).
    static std::shared_ptr<Template> Parse(const std::string& path, const nlohmann::json& source,
                                           const NestedLoader& loadNested);

    const std::string& path() const { return _path; }         // "Characters/Player"
    const std::string& file() const { return _file; }         // "Characters/Player.json"
    const std::vector<Node>& nodes() const { return _nodes; } // the root first

    // Builds the tree in `world` under `parent`, at the given world pose when one is given (else
    // at the template's own local pose), reads every component's fields and binds its object
    // references inside the new instance. When `wake` is set the root is then activated as the
    // template says, which runs Awake and OnEnable for the tree, parents first, before this
    // returns; a check builds without waking. On a fault nothing is left in the world and an
    // AssetError naming the file, object and field is thrown.
    GameObject* Instantiate(World& world, GameObject* parent, const glm::vec3* position,
                            const glm::quat* rotation, bool wake = true) const;

    // The node at a path below another ("Model/Gun"; "." or "" for the node itself), or -1.
    int FindNode(int from, const std::string& path) const;

private:
    friend class TemplateParser;

    std::string _path;
    std::string _file;
    std::vector<Node> _nodes;
};

} // namespace engine
