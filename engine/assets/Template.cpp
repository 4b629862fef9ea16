/*
 * Turns the JSON of an object tree into a flat list of nodes, then builds live objects from that
 * list. Parsing goes from the root down, so a parent's node comes before its children's; a nested
 * template is copied in with its indices shifted, and then the overrides written beside it are
 * applied. Component fields stay as layers of JSON until instantiation, which first creates
 * objects and components under an inactive root and then reads the layers, because a reference may
 * name an object created later. Nodes refer to each other by index, since the list can move in
 * memory as it grows.
 */
#include "engine/assets/Template.h"

#include <optional>
#include <set>

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/ObjectRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Object properties that a node, and an override entry, may set.
const std::set<std::string, std::less<>> OBJECT_KEYS = {"name",     "tag",      "layer", "active",
                                                        "position", "rotation", "scale"};

// The strict key checks below let this key through, so a note can stand beside an object's
// properties without failing as an unknown key.
bool IsComment(const std::string& key) {
    return key == "$comment";
}

// An object path one level down.
std::string Join(const std::string& parentPath, const std::string& name) {
    // A root has an empty parent path, so its own path is just its name, without a leading slash.
    return parentPath.empty() ? name : parentPath + "/" + name;
}

// The last part of an asset path: "Level12" for "Levels/Level12".
std::string BaseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// Turns the JSON of one template file into nodes, copying nested templates in.
class TemplateParser {
public:
    // Both references are kept, so the result and the loader must outlive the parser; Parse keeps
    // it as a local for that one call.
    TemplateParser(Template& result, const Template::NestedLoader& loadNested)
        : _t(result), _loadNested(loadNested) {}

    // Parses a node written at `objectPath` (its parent's path, then its name) under `parent`.
    int ParseNode(const nlohmann::json& j, int parent, const std::string& parentPath,
                  const std::string& defaultName) {
        // The node has no name yet, so the fault is placed at the parent's path.
        if (!j.is_object()) {
            Fail(parentPath, "", "expected an object");
        }
        std::string name = defaultName;
        const auto givenName = j.find("name");
        if (givenName != j.end()) {
            name = ReadValue<std::string>(*givenName, parentPath, "name");
        }

        int index = -1;
        if (auto nested = j.find("template"); nested != j.end()) {
            // The final name is known only after the nested template is loaded, so faults until
            // then use a provisional path: the written or default name, else the last part of the
            // template path. The is_string() test guards get(), which would throw the JSON
            // library's own error for another type.
            const std::string tentative = Join(
                parentPath,
                name.empty() && nested->is_string() ? BaseName(nested->get<std::string>()) : name);
            if (!nested->is_string()) {
                Fail(tentative, "template", "expected a template path");
            }
            // Keys are checked before the nested template is loaded, so a misspelt key fails at
            // once. "overrides" is accepted here but not for a plain object, which has nothing
            // copied in to override.
            for (const auto& [key, value] : j.items()) {
                if (key != "template" && key != "overrides" && key != "components" &&
                    key != "children" && !OBJECT_KEYS.contains(key) && !IsComment(key)) {
                    Fail(tentative, key, "unknown key of a nested template");
                }
            }
            index = CopyNested(nested->get<std::string>(), parent, tentative);
            // A nested instance keeps the nested template's name unless it is renamed here.
            if (!name.empty()) {
                _t._nodes[index].name = name;
            }
        } else {
            if (name.empty()) {
                name = "GameObject";
            }
            // The new node's index is the list's size before it is added. AddDepth must run just
            // before the node is appended, so that depths and nodes keep the same indices.
            index = static_cast<int>(_t._nodes.size());
            AddDepth(parent, Join(parentPath, name));
            _t._nodes.emplace_back();
            _t._nodes[index].name = name;
            _t._nodes[index].parent = parent;
            _t._nodes[index].file = _t._file;
            _t._nodes[index].objectPath = Join(parentPath, name);
            if (parent >= 0) {
                // Looked up by index after emplace_back, because growing the list may have moved
                // the parent and left an earlier reference to it dangling.
                _t._nodes[parent].children.push_back(index);
            }
            for (const auto& [key, value] : j.items()) {
                if (key != "components" && key != "children" && !OBJECT_KEYS.contains(key) &&
                    !IsComment(key)) {
                    Fail(Join(parentPath, name), key, "unknown key of an object");
                }
            }
        }
        // Built again from the node's name, because a nested instance without a name of its own
        // has just taken the one from its template.
        const std::string path = Join(parentPath, _t._nodes[index].name);
        SetObjectProperties(index, j, path);
        // Overrides go before the components and children written here, so they can reach just
        // what came from the nested template, not what this object adds to it.
        if (auto it = j.find("overrides"); it != j.end()) {
            ApplyOverrides(index, *it, path);
        }
        if (auto it = j.find("components"); it != j.end()) {
            ParseComponents(index, *it, path);
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) {
                Fail(path, "children", "expected a list of objects");
            }
            for (const nlohmann::json& child : *it) {
                // A child has no default name: a plain one becomes "GameObject", and a nested
                // instance keeps its template's name.
                ParseNode(child, index, path, "");
            }
        }
        return index;
    }

private:
    // Being noreturn, it lets the code after a failed check rely on that check, as ParseComponents
    // does when it stores the component info.
    [[noreturn]] void Fail(const std::string& objectPath, const std::string& field,
                           const std::string& reason) const {
        throw AssetError(_t._file, objectPath, field, reason);
    }

    // Records the depth of the node about to be added under `parent`. Nested templates add their
    // trees below a node, so the bound of one file's JSON does not bound the tree: objects past
    // the limit are a fault, and the builder, activation and destruction that recurse down the
    // tree stay within it.
    void AddDepth(int parent, const std::string& objectPath) {
        // A root without a parent has depth 1 and its child depth 2; a nested root put under a
        // node of depth 3 gets 4. The parent's depth must already be recorded, which holds because
        // parents are added before their children. A depth equal to the limit is still accepted.
        const int depth = parent < 0 ? 1 : _depths[static_cast<std::size_t>(parent)] + 1;
        if (depth > JsonText::MAX_DEPTH) {
            Fail(objectPath, "",
                 "objects nested deeper than " + std::to_string(JsonText::MAX_DEPTH) + " levels");
        }
        _depths.push_back(depth);
    }

    // Reads a single value outside any component, handing the reader the file, object path and
    // field as its context.
    template <class T>
    T ReadValue(const nlohmann::json& j, const std::string& objectPath, const std::string& field) {
        T value{};
        JsonFieldReader reader(j, {_t._file, objectPath, field});
        reader.ReadValue(value);
        return value;
    }

    // name, tag, layer (by name or number), active and the local pose, where written.
    void SetObjectProperties(int index, const nlohmann::json& j, const std::string& path) {
        // This reference stays valid because nothing in this method adds nodes. Properties that
        // are not written keep their values, so an override changes just what it names.
        Template::Node& node = _t._nodes[index];
        if (auto it = j.find("name"); it != j.end()) {
            node.name = ReadValue<std::string>(*it, path, "name");
        }
        if (auto it = j.find("tag"); it != j.end()) {
            node.tag = ReadValue<std::string>(*it, path, "tag");
        }
        if (auto it = j.find("layer"); it != j.end()) {
            if (it->is_string()) {
                node.layer = Layers::NameToLayer(it->get<std::string>());
                // A negative result marks an unknown name. Both forms end as a number, and a
                // written number must lie in 0..31.
                if (node.layer < 0) {
                    Fail(path, "layer", "unknown layer \"" + it->get<std::string>() + "\"");
                }
            } else {
                node.layer = ReadValue<int>(*it, path, "layer");
                if (node.layer < 0 || node.layer > 31) {
                    Fail(path, "layer", "layer " + it->dump() + " out of range 0..31");
                }
            }
        }
        if (auto it = j.find("active"); it != j.end()) {
            node.active = ReadValue<bool>(*it, path, "active");
        }
        if (auto it = j.find("position"); it != j.end()) {
            node.position = ReadValue<glm::vec3>(*it, path, "position");
        }
        if (auto it = j.find("rotation"); it != j.end()) {
            node.rotation = ReadValue<glm::quat>(*it, path, "rotation");
        }
        if (auto it = j.find("scale"); it != j.end()) {
            // A single number scales evenly: 2 becomes (2, 2, 2).
            if (it->is_number()) {
                node.scale = glm::vec3(ReadValue<float>(*it, path, "scale"));
            } else {
                node.scale = ReadValue<glm::vec3>(*it, path, "scale");
            }
        }
    }

    void ParseComponents(int index, const nlohmann::json& list, const std::string& path) {
        if (!list.is_array()) {
            Fail(path, "components", "expected a list of components");
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const nlohmann::json& c = list[i];
            std::string where = "components[" + std::to_string(i) + "]";
            if (!c.is_object()) {
                Fail(path, where, "expected a component {\"$type\": \"Name\", fields...}");
            }
            auto type = c.find("$type");
            if (type == c.end() || !type->is_string()) {
                Fail(path, where, "a component needs \"$type\"");
            }
            const std::string name = type->get<std::string>();
            const ComponentTypes::Info* info = ComponentTypes::Find(name);
            if (!info) {
                Fail(path, where, "unknown component \"" + name + "\"");
            }
            // Copied because TakeEnabled removes a key and the source JSON is const.
            nlohmann::json fields = c;
            const std::optional<bool> enabled = TakeEnabled(fields, path, name);
            // The first layer holds the fields as written here. Its last value, 0, is the node
            // from which its references are resolved: the root of this template, until CopyNested
            // shifts it. A component is enabled unless it says otherwise.
            _t._nodes[index].components.push_back(
                {name, info, {{std::move(fields), _t._file, path, 0}}, enabled.value_or(true)});
        }
    }

    // Takes the component's "enabled" switch out of its fields (it is not a field of the
    // component's own), when written.
    std::optional<bool> TakeEnabled(nlohmann::json& fields, const std::string& path,
                                    const std::string& type) {
        // Works on the caller's own copy and gives nullopt when the key is absent, so that an
        // override can tell "not written" from false.
        auto it = fields.find("enabled");
        if (it == fields.end()) {
            return std::nullopt;
        }
        if (!it->is_boolean()) {
            Fail(path, type + ".enabled", "expected true or false");
        }
        const bool enabled = it->get<bool>();
        fields.erase(it);
        return enabled;
    }

    // Appends the nodes of a nested template below `parent`, shifting its indices; gives the
    // index of its root.
    int CopyNested(const std::string& nestedPath, int parent, const std::string& path) {
        std::shared_ptr<const Template> nested = _loadNested(nestedPath, _t._file, path);
        // The nested root lands at this index and the rest follow in order. With 3 nodes already
        // present, nested node 0 becomes 3, its child list [1] becomes [4], and that child's
        // parent 0 becomes 3.
        const int offset = static_cast<int>(_t._nodes.size());
        for (const Template::Node& source : nested->_nodes) {
            // A copy, so overrides applied here leave the loaded template as it was. The node
            // keeps its own file and object path, so later faults still point to where it was
            // written.
            Template::Node node = source;
            node.parent = source.parent < 0 ? parent : source.parent + offset;
            AddDepth(node.parent, path);
            for (int& child : node.children) {
                child += offset;
            }
            for (Template::ComponentPart& part : node.components) {
                for (Template::FieldLayer& layer : part.layers) {
                    // References written in the nested template go on being resolved from its own
                    // root, wherever that root now sits in the larger tree.
                    layer.refRoot += offset;
                }
            }
            _t._nodes.push_back(std::move(node));
        }
        // The copied nodes already list their own children; what is missing is the link from the
        // outer parent to the nested root.
        if (parent >= 0) {
            _t._nodes[parent].children.push_back(offset);
        }
        return offset;
    }

    // {"Model/Gun": {"active": false, "Weapon": {"damage": 5}}, ".": {...}}: object properties
    // and component fields of objects inside the nested instance.
    void ApplyOverrides(int root, const nlohmann::json& overrides, const std::string& rootPath) {
        if (!overrides.is_object()) {
            Fail(rootPath, "overrides", "expected {\"child/path\": {...}}");
        }
        for (const auto& [target, entry] : overrides.items()) {
            const std::string where = "overrides[\"" + target + "\"]";
            // Paths start at the nested instance's root, and "" or "." means that root itself.
            int index = _t.FindNode(root, target);
            if (index < 0) {
                Fail(rootPath, where, "no object \"" + target + "\" in the nested template");
            }
            if (!entry.is_object()) {
                Fail(rootPath, where, "expected {\"property\" or \"Component\": ...}");
            }
            const std::string objectPath =
                target.empty() || target == "." ? rootPath : Join(rootPath, target);
            SetObjectProperties(index, entry, objectPath);
            for (const auto& [key, fields] : entry.items()) {
                if (OBJECT_KEYS.contains(key) || IsComment(key)) {
                    continue;
                }
                if (!ComponentTypes::Find(key)) {
                    Fail(objectPath, key, "unknown component \"" + key + "\"");
                }
                Template::ComponentPart* part = nullptr;
                // With several components of one type on an object, the first is the one
                // overridden. An override cannot add a component; a type the object lacks is a
                // fault.
                for (Template::ComponentPart& candidate : _t._nodes[index].components) {
                    if (candidate.type == key) {
                        part = &candidate;
                        break;
                    }
                }
                if (!part) {
                    Fail(objectPath, key, "the object has no " + key + " to override");
                }
                if (!fields.is_object()) {
                    Fail(objectPath, key, "expected the fields to override");
                }
                nlohmann::json values = fields;
                // The condition tests whether the switch was written, not its value, so "enabled":
                // false gets through and turns the component off.
                if (const std::optional<bool> enabled = TakeEnabled(values, objectPath, key)) {
                    part->enabled = *enabled;
                }
                // Added after the existing layers, so it is read last and its fields replace
                // earlier ones, while fields it omits keep their values. Its references start at
                // the root of the template that wrote the override, not at the nested root.
                part->layers.push_back({std::move(values), _t._file, objectPath, 0});
            }
        }
    }

    Template& _t;
    const Template::NestedLoader& _loadNested;
    std::vector<int> _depths; // of each node of _t, the root being 1
};

std::shared_ptr<Template> Template::Parse(const std::string& path, const nlohmann::json& source,
                                          const NestedLoader& loadNested) {
    auto result = std::make_shared<Template>();
    result->_path = path;
    // Set before parsing, because nodes, field layers and faults all take the file name from here.
    result->_file = path + ".json";
    TemplateParser parser(*result, loadNested);
    // The root is named after the file unless it has a "name": "Levels/Level12" gives "Level12".
    // This holds even when the root is itself a nested instance, as the default name is not empty.
    parser.ParseNode(source, -1, "", BaseName(path));
    return result;
}

// Walks child names from a node; the first child of a name wins, as in GameObject::Find.
int Template::FindNode(int from, const std::string& path) const {
    int index = from;
    std::size_t start = 0;
    if (path.empty() || path == ".") {
        return from;
    }
    // For "Model/Gun" the first round finds "Model" and moves start to 6, and the second finds
    // "Gun" and stops. The <= lets a trailing slash count as one more, empty name, so "Model/"
    // does not quietly match "Model".
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        int found = -1;
        for (int child : _nodes[index].children) {
            if (_nodes[child].name == part) {
                found = child;
                break;
            }
        }
        if (found < 0) {
            return -1;
        }
        // The search goes on below this child alone: if two siblings are called "Model", a "Gun"
        // under the second is not found.
        index = found;
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return index;
}

GameObject* Template::Instantiate(World& world, GameObject* parent, const glm::vec3* position,
                                  const glm::quat* rotation, bool wake) const {
    // Both lists run parallel to _nodes, so that the second pass can get from a node index to its
    // live object and components.
    std::vector<GameObject*> objects(_nodes.size(), nullptr);
    std::vector<std::vector<Component*>> components(_nodes.size());

    // Objects and components first, with the root inactive so that no hook runs before every
    // field is set and every reference is bound.
    GameObject* root = world.CreateObject(_nodes[0].name, parent);
    root->SetActive(false);
    try {
        // Held in a std::function so that the lambda can call itself for the children.
        std::function<void(int, GameObject*)> build = [&](int index, GameObject* object) {
            const Node& node = _nodes[index];
            objects[index] = object;
            object->SetTag(node.tag);
            object->SetLayer(node.layer);
            // The root's own active state waits until the end; setting it here could wake the tree
            // half built.
            if (index != 0) {
                object->SetActive(node.active);
            }
            Transform& transform = object->transform();
            transform.SetLocalPosition(node.position);
            transform.SetLocalRotation(node.rotation);
            transform.SetLocalScale(node.scale);
            for (const ComponentPart& part : node.components) {
                Component* component = part.info->add(*object);
                if (!component) {
                    throw AssetError(node.file, node.objectPath, part.type,
                                     "the component could not be added");
                }
                if (!part.enabled) {
                    component->SetEnabled(false); // before any hook, so none runs for it
                }
                // Added in the order of node.components, which lets the second pass match part c
                // to component c.
                components[index].push_back(component);
            }
            for (int child : node.children) {
                build(child, world.CreateObject(_nodes[child].name, object));
            }
        };
        build(0, root);

        // Runs after the whole tree exists, because a reference may point to any node, even one
        // later in the list.
        for (std::size_t i = 0; i < _nodes.size(); ++i) {
            const Node& node = _nodes[i];
            for (std::size_t c = 0; c < node.components.size(); ++c) {
                const ComponentPart& part = node.components[c];
                // Layers are read from the innermost template outwards, so the outermost override
                // of a field has the last word.
                for (const FieldLayer& layer : part.layers) {
                    auto resolve = [&](ObjectRefBase& ref) -> std::string {
                        // An empty path means no object and clears what an earlier layer may have
                        // bound; a reference to the root itself is written ".".
                        if (ref.path().empty()) {
                            ref.Bind(nullptr);
                            return {};
                        }
                        int target = FindNode(layer.refRoot, ref.path());
                        if (target < 0) {
                            return "no object \"" + ref.path() + "\" in the template";
                        }
                        // Bind fails when the object lacks what the reference needs, such as a
                        // component of its type. The resolver reports faults as text, and an empty
                        // text means success.
                        if (!ref.Bind(objects[target])) {
                            return "\"" + ref.path() + "\" has no " + ref.targetName();
                        }
                        return {};
                    };
                    JsonFieldReader reader(layer.fields, {layer.file, layer.objectPath, part.type},
                                           resolve);
                    Component* component = components[i][c];
                    reader.ReadRecord([component](Reflector& r) { component->Reflect(r); });
                }
            }
        }
        // Applied after the local pose from the template, which it replaces; a null pointer keeps
        // the template's value.
        if (position) {
            root->transform().SetPosition(*position);
        }
        if (rotation) {
            root->transform().SetRotation(*rotation);
        }
    } catch (...) {
        // The half-built tree hangs below the root, so destroying the root removes it before the
        // error goes on to the caller.
        world.DestroyImmediate(root);
        throw;
    }
    // With wake false the root is returned inactive even if the template has it active, and the
    // caller must activate it. A root written as inactive stays so either way.
    if (wake && _nodes[0].active) {
        root->SetActive(true);
    }
    return root;
}

} // namespace engine
