#include "engine/anim/AnimationChannels.h"

#include "engine/anim/AnimationClip.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <optional>
#include <typeindex>

namespace engine {

namespace {

// The channel number of a suffix letter: x y z w or r g b a; -1 for anything else.
int AxisOf(std::string_view letter) {
    if (letter == "x" || letter == "r") {
        return 0;
    }
    if (letter == "y" || letter == "g") {
        return 1;
    }
    if (letter == "z" || letter == "b") {
        return 2;
    }
    if (letter == "w" || letter == "a") {
        return 3;
    }
    return -1;
}

// A curve's property split at its last dot: "tint.g" is the name "tint" and channel 1.
struct PropertyName {
    std::string name;       // the whole property when there is no dot
    int axis = -1;          // -1 when there is no suffix, or it is not a channel letter
    bool badSuffix = false; // a suffix that is not a channel letter
};

PropertyName SplitChannel(const std::string& property) {
    PropertyName split;
    split.name = property;
    const std::size_t dot = property.rfind('.');
    if (dot == std::string::npos) {
        return split;
    }
    split.name = property.substr(0, dot);
    split.axis = AxisOf(std::string_view(property).substr(dot + 1));
    split.badSuffix = split.axis < 0;
    return split;
}

// "" for the root itself, else the path as written.
std::string NormalPath(const std::string& path) {
    return path == "." ? std::string() : path;
}

// The channel a curve writes to, without its object (Resolve fills that in), or why there is
// none.
struct MadeChannel {
    std::optional<AnimationChannel> channel;
    std::string why; // when there is no channel
};

MadeChannel Refuse(std::string why) {
    return {std::nullopt, std::move(why)};
}

// The transform's local Euler angles with those above 180 read as a small negative turn, which
// blends the short way: where a rotation channel starts from.
glm::vec3 RestEuler(const Transform& transform) {
    glm::vec3 euler = transform.localEulerAngles();
    for (int i = 0; i < 3; ++i) {
        if (euler[i] > 180.0f) {
            euler[i] -= 360.0f;
        }
    }
    return euler;
}

// One axis of the transform's local position, Euler angles or scale.
MadeChannel TransformChannel(Transform& transform, const PropertyName& property) {
    static const char* const KINDS[] = {"localPosition", "localEulerAngles", "localScale"};
    static const ChannelTarget TARGETS[] = {ChannelTarget::Position, ChannelTarget::Euler,
                                            ChannelTarget::Scale};
    int kind = -1;
    for (int k = 0; k < 3; ++k) {
        if (property.name == KINDS[k]) {
            kind = k;
        }
    }
    if (kind < 0 || property.axis < 0 || property.axis > 2) {
        return Refuse("a transform curve animates localPosition, localEulerAngles or localScale "
                      "with .x, .y or .z");
    }
    AnimationChannel channel;
    channel.target = TARGETS[kind];
    channel.axis = property.axis;
    channel.component = Ref<Component>(&transform);
    const glm::vec3 rest = kind == 0   ? transform.localPosition()
                           : kind == 1 ? RestEuler(transform)
                                       : transform.localScale();
    channel.rest = rest[property.axis];
    return {std::move(channel), {}};
}

// The object's own active flag.
MadeChannel ActiveChannel(GameObject& object, const std::string& property) {
    if (property != "active" && !property.empty()) {
        return Refuse("an object curve animates \"active\"");
    }
    AnimationChannel channel;
    channel.target = ChannelTarget::Active;
    channel.rest = object.activeSelf() ? 1.0f : 0.0f;
    return {std::move(channel), {}};
}

// A colour channel or a float of the material of the object's renderer.
MadeChannel MaterialChannel(GameObject& object, const PropertyName& property) {
    Renderer* renderer = object.GetComponent<Renderer>();
    if (renderer == nullptr) {
        return Refuse("no renderer on the object for a material curve");
    }
    if (property.badSuffix) {
        return Refuse("a colour channel is .r, .g, .b or .a");
    }
    AnimationChannel channel;
    channel.component = Ref<Component>(renderer);
    channel.name = property.name;
    std::shared_ptr<Material> shared = renderer->sharedMaterial();
    if (property.axis >= 0) {
        channel.target = ChannelTarget::MaterialColor;
        channel.axis = property.axis;
        const Color color = shared ? shared->GetColor(property.name) : Color::White();
        const float rest[4] = {color.r, color.g, color.b, color.a};
        channel.rest = rest[property.axis];
    } else {
        channel.target = ChannelTarget::MaterialFloat;
        channel.rest = shared ? shared->GetFloat(property.name) : 0.0f;
    }
    return {std::move(channel), {}};
}

// One channel of a reflected field of the component; `suffix` is the property's part after the
// field's name, for the message when the field has no such channel.
MadeChannel FieldChannel(Component& component, const PropertyName& property,
                         std::string_view suffix) {
    const std::string& name = property.name;
    if (property.badSuffix) {
        return Refuse("a vector or colour channel is .x, .y, .z, .w or .r, .g, .b, .a");
    }
    std::string why;
    const AnimatedFieldKind kind = FieldAccess::Probe(component, name, why);
    if (kind == AnimatedFieldKind::None) {
        return Refuse("field \"" + name + "\" " + why);
    }
    const int channels = FieldAccess::ChannelCount(kind);
    if (channels > 1 && property.axis < 0) {
        return Refuse("field \"" + name + "\" needs a channel suffix (.x, .r, ...)");
    }
    if (channels == 1 && property.axis >= 0) {
        return Refuse("field \"" + name + "\" is a single number and takes no channel suffix");
    }
    if (property.axis >= channels) {
        return Refuse("field \"" + name + "\" has no channel " + std::string(suffix));
    }
    AnimationChannel channel;
    channel.component = Ref<Component>(&component);
    channel.target = ChannelTarget::Field;
    channel.name = name;
    channel.axis = property.axis < 0 ? 0 : property.axis;
    channel.rest = FieldAccess::Read(component, name, channel.axis);
    return {std::move(channel), {}};
}

// The enabled switch or a field of the first component of the curve's registered type.
MadeChannel ComponentChannel(GameObject& object, const ClipCurve& curve,
                             const PropertyName& property) {
    const ComponentTypes::Info* info = ComponentTypes::Find(curve.component);
    if (info == nullptr) {
        return Refuse("no component type \"" + curve.component + "\"");
    }
    Component* component = nullptr;
    for (const auto& candidate : object.components()) {
        const Component& each = *candidate;
        if (std::type_index(typeid(each)) == info->type) {
            component = candidate.get();
            break;
        }
    }
    if (component == nullptr) {
        return Refuse("no " + curve.component + " on the object");
    }
    if (curve.property == "enabled") {
        AnimationChannel channel;
        channel.component = Ref<Component>(component);
        channel.target = ChannelTarget::Enabled;
        channel.rest = component->enabled() ? 1.0f : 0.0f;
        return {std::move(channel), {}};
    }
    return FieldChannel(*component, property,
                        std::string_view(curve.property).substr(property.name.size()));
}

// The curve's channel for its kind of target: the component names the kind.
MadeChannel MakeChannel(GameObject& object, const ClipCurve& curve) {
    const PropertyName property = SplitChannel(curve.property);
    if (curve.component == "Transform") {
        return TransformChannel(object.transform(), property);
    }
    if (curve.component == "GameObject") {
        return ActiveChannel(object, curve.property);
    }
    if (curve.component == "Material") {
        return MaterialChannel(object, property);
    }
    return ComponentChannel(object, curve, property);
}

// Where a transform channel sits in its pose group: position xyz, Euler xyz, scale xyz.
int PoseSlot(const AnimationChannel& channel) {
    const int group = channel.target == ChannelTarget::Position ? 0
                      : channel.target == ChannelTarget::Euler  ? 1
                                                                : 2;
    return group * 3 + channel.axis;
}

bool IsPoseChannel(const AnimationChannel& channel) {
    return channel.target == ChannelTarget::Position || channel.target == ChannelTarget::Euler ||
           channel.target == ChannelTarget::Scale;
}

// Writes a channel that is not part of a pose group. A write may run hooks (an object switched
// off) that destroy the target: the references are asked again at every write.
void WriteChannel(const AnimationChannel& channel, float value) {
    switch (channel.target) {
    case ChannelTarget::Position:
    case ChannelTarget::Euler:
    case ChannelTarget::Scale:
        break; // written with their pose groups
    case ChannelTarget::Active:
        if (GameObject* object = channel.object.get()) {
            bool on = value > 0.5f;
            if (object->activeSelf() != on) {
                object->SetActive(on);
            }
        }
        break;
    case ChannelTarget::Enabled:
        if (Component* component = channel.component.get()) {
            bool on = value > 0.5f;
            if (component->enabled() != on) {
                component->SetEnabled(on);
            }
        }
        break;
    case ChannelTarget::Field:
        if (Component* component = channel.component.get()) {
            try {
                FieldAccess::Write(*component, channel.name, channel.axis, value);
            } catch (const std::exception& error) {
                Log::Warning("Animator: field \"" + channel.name +
                             "\" refused a value: " + error.what());
            }
        }
        break;
    case ChannelTarget::MaterialColor:
        if (auto* renderer = static_cast<Renderer*>(channel.component.get())) {
            if (std::shared_ptr<Material> material = renderer->material()) {
                Color color = material->GetColor(channel.name);
                float* parts[4] = {&color.r, &color.g, &color.b, &color.a};
                *parts[channel.axis] = value;
                material->SetColor(channel.name, color);
            }
        }
        break;
    case ChannelTarget::MaterialFloat:
        if (auto* renderer = static_cast<Renderer*>(channel.component.get())) {
            if (std::shared_ptr<Material> material = renderer->material()) {
                material->SetFloat(channel.name, value);
            }
        }
        break;
    }
}

} // namespace

// Binds each curve of a clip once and remembers the result for the clip.
const std::vector<int>& AnimationChannels::Bind(GameObject& root, const AnimationClip& clip,
                                                const std::string& clipName) {
    auto found = _clips.find(&clip);
    if (found != _clips.end()) {
        return found->second;
    }
    std::vector<int> indices;
    indices.reserve(clip.curves.size());
    for (const ClipCurve& curve : clip.curves) {
        const Binding binding = Resolve(root, curve);
        if (binding.index < 0) {
            Log::Warning("Animator on \"" + root.path() + "\": clip \"" + clipName + "\" curve " +
                         curve.path + " " + curve.component + "." + curve.property + ": " +
                         binding.why);
        }
        indices.push_back(binding.index);
    }
    return _clips.emplace(&clip, std::move(indices)).first->second;
}

// Forgets every binding (a new controller, or a rebuilt tree).
void AnimationChannels::Clear() {
    _channels.clear();
    _byKey.clear();
    _poses.clear();
    _clips.clear();
}

// Adds a channel unless one with the same key exists; gives its index.
int AnimationChannels::Add(AnimationChannel channel, const std::string& key) {
    auto found = _byKey.find(key);
    if (found != _byKey.end()) {
        return found->second;
    }
    int index = static_cast<int>(_channels.size());
    _channels.push_back(std::move(channel));
    _byKey.emplace(key, index);
    return index;
}

// The pose group of a transform, made when the transform has none yet.
int AnimationChannels::PoseOf(Transform& transform) {
    for (std::size_t p = 0; p < _poses.size(); ++p) {
        if (_poses[p].transform.get() == &transform) {
            return static_cast<int>(p);
        }
    }
    Pose group;
    group.transform = Ref<Transform>(&transform);
    group.channels.fill(-1);
    group.restEuler = RestEuler(transform);
    _poses.push_back(group);
    return static_cast<int>(_poses.size()) - 1;
}

// Finds the curve's target below the root and makes (or finds) its channel; a transform
// channel joins its transform's pose group.
AnimationChannels::Binding AnimationChannels::Resolve(GameObject& root, const ClipCurve& curve) {
    const std::string path = NormalPath(curve.path);
    GameObject* object = path.empty() ? &root : root.Find(path);
    if (object == nullptr) {
        return {-1, "no object \"" + curve.path + "\" below the animator"};
    }
    const std::string key = path + "|" + curve.component + "|" + curve.property;
    if (auto found = _byKey.find(key); found != _byKey.end()) {
        return {found->second, {}};
    }
    MadeChannel made = MakeChannel(*object, curve);
    if (!made.channel) {
        return {-1, std::move(made.why)};
    }
    AnimationChannel& channel = *made.channel;
    channel.objectPath = path;
    channel.object = Ref<GameObject>(object);
    if (!IsPoseChannel(channel)) {
        return {Add(std::move(channel), key), {}};
    }
    const int pose = PoseOf(object->transform());
    const int slot = PoseSlot(channel);
    channel.pose = pose;
    const int index = Add(std::move(channel), key);
    _poses[static_cast<std::size_t>(pose)].channels[static_cast<std::size_t>(slot)] = index;
    return {index, {}};
}

// Writes a transform's touched channels, each of position, rotation and scale in one call, so
// that the rotation is built once from all three angles.
void AnimationChannels::ApplyPose(const Pose& pose, const std::vector<float>& values,
                                  const std::vector<unsigned char>& touched) {
    Transform* transform = pose.transform.get();
    if (transform == nullptr) {
        return;
    }
    auto take = [&](int index, float& into) {
        if (index >= 0 && touched[index]) {
            into = values[index];
            return true;
        }
        return false;
    };
    glm::vec3 position = transform->localPosition();
    glm::vec3 euler = pose.restEuler;
    glm::vec3 scale = transform->localScale();
    bool movePosition = false;
    bool turn = false;
    bool resize = false;
    for (int axis = 0; axis < 3; ++axis) {
        movePosition |= take(pose.channels[axis], position[axis]);
        turn |= take(pose.channels[3 + axis], euler[axis]);
        resize |= take(pose.channels[6 + axis], scale[axis]);
    }
    if (movePosition) {
        transform->SetLocalPosition(position);
    }
    if (turn) {
        transform->SetLocalEulerAngles(euler);
    }
    if (resize) {
        transform->SetLocalScale(scale);
    }
}

// Writes the touched channels: each transform's pose once, then the other targets in order.
void AnimationChannels::Apply(const std::vector<float>& values,
                              const std::vector<unsigned char>& touched) {
    for (const Pose& pose : _poses) {
        ApplyPose(pose, values, touched);
    }
    for (std::size_t i = 0; i < _channels.size(); ++i) {
        if (touched[i]) {
            WriteChannel(_channels[i], values[i]);
        }
    }
}

} // namespace engine
