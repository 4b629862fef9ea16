#include "engine/anim/AnimationChannels.h"

#include "engine/anim/AnimationClip.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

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

// Splits "name.x" into the name and the channel (-1 when there is no suffix).
void SplitChannel(const std::string& property, std::string& name, int& axis, bool& bad) {
    std::size_t dot = property.rfind('.');
    bad = false;
    axis = -1;
    name = property;
    if (dot == std::string::npos) {
        return;
    }
    name = property.substr(0, dot);
    axis = AxisOf(std::string_view(property).substr(dot + 1));
    bad = axis < 0;
}

// "" for the root itself, else the path as written.
std::string NormalPath(const std::string& path) {
    return path == "." ? std::string() : path;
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
        std::string why;
        int index = Resolve(root, curve, why);
        if (index < 0) {
            Log::Warning("Animator on \"" + root.path() + "\": clip \"" + clipName + "\" curve " +
                         curve.path + " " + curve.component + "." + curve.property + ": " + why);
        }
        indices.push_back(index);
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

// Finds the curve's target below the root and makes (or finds) its channel.
int AnimationChannels::Resolve(GameObject& root, const ClipCurve& curve, std::string& why) {
    std::string path = NormalPath(curve.path);
    GameObject* object = path.empty() ? &root : root.Find(path);
    if (object == nullptr) {
        why = "no object \"" + curve.path + "\" below the animator";
        return -1;
    }
    std::string key = path + "|" + curve.component + "|" + curve.property;
    if (auto found = _byKey.find(key); found != _byKey.end()) {
        return found->second;
    }
    AnimationChannel channel;
    channel.objectPath = path;
    channel.object = Ref<GameObject>(object);

    std::string name;
    int axis = -1;
    bool badSuffix = false;
    SplitChannel(curve.property, name, axis, badSuffix);

    if (curve.component == "Transform") {
        static const char* const KINDS[] = {"localPosition", "localEulerAngles", "localScale"};
        int kind = -1;
        for (int k = 0; k < 3; ++k) {
            if (name == KINDS[k]) {
                kind = k;
            }
        }
        if (kind < 0 || axis < 0 || axis > 2) {
            why = "a transform curve animates localPosition, localEulerAngles or localScale "
                  "with .x, .y or .z";
            return -1;
        }
        Transform& transform = object->transform();
        channel.target = kind == 0 ? ChannelTarget::Position
                                   : (kind == 1 ? ChannelTarget::Euler : ChannelTarget::Scale);
        channel.axis = axis;
        channel.component = Ref<Component>(&transform);
        glm::vec3 euler = transform.localEulerAngles();
        // Angles near 360 read back as a small negative turn, which blends the short way.
        for (int i = 0; i < 3; ++i) {
            if (euler[i] > 180.0f) {
                euler[i] -= 360.0f;
            }
        }
        const glm::vec3 rest =
            kind == 0 ? transform.localPosition() : (kind == 1 ? euler : transform.localScale());
        channel.rest = rest[axis];
        int pose = -1;
        for (std::size_t p = 0; p < _poses.size(); ++p) {
            if (_poses[p].transform.get() == &transform) {
                pose = static_cast<int>(p);
            }
        }
        if (pose < 0) {
            Pose group;
            group.transform = Ref<Transform>(&transform);
            group.channels.fill(-1);
            group.restEuler = euler;
            _poses.push_back(group);
            pose = static_cast<int>(_poses.size()) - 1;
        }
        channel.pose = pose;
        int index = Add(std::move(channel), key);
        _poses[pose].channels[kind * 3 + axis] = index;
        return index;
    }

    if (curve.component == "GameObject") {
        if (curve.property != "active" && !curve.property.empty()) {
            why = "an object curve animates \"active\"";
            return -1;
        }
        channel.target = ChannelTarget::Active;
        channel.rest = object->activeSelf() ? 1.0f : 0.0f;
        return Add(std::move(channel), key);
    }

    if (curve.component == "Material") {
        Renderer* renderer = object->GetComponent<Renderer>();
        if (renderer == nullptr) {
            why = "no renderer on the object for a material curve";
            return -1;
        }
        if (badSuffix) {
            why = "a colour channel is .r, .g, .b or .a";
            return -1;
        }
        channel.component = Ref<Component>(renderer);
        channel.name = name;
        std::shared_ptr<Material> shared = renderer->sharedMaterial();
        if (axis >= 0) {
            channel.target = ChannelTarget::MaterialColor;
            channel.axis = axis;
            Color color = shared ? shared->GetColor(name) : Color::White();
            const float rest[4] = {color.r, color.g, color.b, color.a};
            channel.rest = rest[axis];
        } else {
            channel.target = ChannelTarget::MaterialFloat;
            channel.rest = shared ? shared->GetFloat(name) : 0.0f;
        }
        return Add(std::move(channel), key);
    }

    const ComponentTypes::Info* info = ComponentTypes::Find(curve.component);
    if (info == nullptr) {
        why = "no component type \"" + curve.component + "\"";
        return -1;
    }
    Component* component = nullptr;
    for (const auto& candidate : object->components()) {
        if (std::type_index(typeid(*candidate)) == info->type) {
            component = candidate.get();
            break;
        }
    }
    if (component == nullptr) {
        why = "no " + curve.component + " on the object";
        return -1;
    }
    channel.component = Ref<Component>(component);
    if (curve.property == "enabled") {
        channel.target = ChannelTarget::Enabled;
        channel.rest = component->enabled() ? 1.0f : 0.0f;
        return Add(std::move(channel), key);
    }
    if (badSuffix) {
        why = "a vector or colour channel is .x, .y, .z, .w or .r, .g, .b, .a";
        return -1;
    }
    AnimatedFieldKind kind = FieldAccess::Probe(*component, name, why);
    if (kind == AnimatedFieldKind::None) {
        why = "field \"" + name + "\" " + why;
        return -1;
    }
    int channels = FieldAccess::ChannelCount(kind);
    if (channels > 1 && axis < 0) {
        why = "field \"" + name + "\" needs a channel suffix (.x, .r, ...)";
        return -1;
    }
    if (channels == 1 && axis >= 0) {
        why = "field \"" + name + "\" is a single number and takes no channel suffix";
        return -1;
    }
    if (axis >= channels) {
        why = "field \"" + name + "\" has no channel " + curve.property.substr(name.size());
        return -1;
    }
    channel.target = ChannelTarget::Field;
    channel.name = name;
    channel.axis = axis < 0 ? 0 : axis;
    channel.rest = FieldAccess::Read(*component, name, channel.axis);
    return Add(std::move(channel), key);
}

// Writes the touched channels: each transform's pose once, then the other targets in order.
void AnimationChannels::Apply(const std::vector<float>& values,
                              const std::vector<unsigned char>& touched) {
    auto take = [&](int index, float& into) {
        if (index >= 0 && touched[index]) {
            into = values[index];
            return true;
        }
        return false;
    };
    for (Pose& pose : _poses) {
        Transform* transform = pose.transform.get();
        if (transform == nullptr) {
            continue;
        }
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
    for (std::size_t i = 0; i < _channels.size(); ++i) {
        if (!touched[i]) {
            continue;
        }
        const AnimationChannel& channel = _channels[i];
        float value = values[i];
        switch (channel.target) {
        case ChannelTarget::Position:
        case ChannelTarget::Euler:
        case ChannelTarget::Scale:
            break;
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
}

} // namespace engine
