#pragma once

#include "engine/anim/FieldAccess.h"
#include "engine/core/Ref.h"

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace engine {

class AnimationClip;
class Component;
class GameObject;
class Renderer;
class Transform;
struct ClipCurve;

// What one animated channel writes to.
enum class ChannelTarget {
    Position,      // a transform's local position axis
    Euler,         // a transform's local Euler angle axis (degrees)
    Scale,         // a transform's local scale axis
    Active,        // an object's own active flag
    Enabled,       // a component's enabled switch
    Field,         // one channel of a reflected field of a component
    MaterialColor, // one channel of a colour property of the renderer's own material
    MaterialFloat, // a float property of the renderer's own material
};

// One scalar an animator drives, resolved once from its curve's path, component and property.
struct AnimationChannel {
    ChannelTarget target = ChannelTarget::Position;
    int axis = 0;           // the vector or colour channel
    std::string objectPath; // below the animator's object, "" for the object itself
    Ref<GameObject> object;
    Ref<Component> component; // the component written (the transform for pose channels)
    std::string name;         // field or material property
    int pose = -1;            // the pose group of a transform channel
    float rest = 0.0f;        // the value when bound: where blending starts
};

// The channels of every clip an animator plays, bound to the animator's object tree, and the
// pose groups that gather a transform's nine channels so that its rotation is built once.
class AnimationChannels {
public:
    // Binds every curve of the clip (once per clip); gives, per curve, its channel or -1 when
    // its target is missing, with a warning naming the animator's object and the curve.
    const std::vector<int>& Bind(GameObject& root, const AnimationClip& clip,
                                 const std::string& clipName);
    void Clear();

    std::size_t size() const { return _channels.size(); }
    const AnimationChannel& channel(std::size_t index) const { return _channels[index]; }

    // Writes the values of the channels marked in `touched`. Hooks run by a write (an object
    // switched off) may destroy anything: the caller checks its own object afterwards.
    void Apply(const std::vector<float>& values, const std::vector<unsigned char>& touched);

private:
    struct Pose {
        Ref<Transform> transform;
        std::array<int, 9> channels{}; // position xyz, Euler xyz, scale xyz; -1 when not bound
        glm::vec3 restEuler{0.0f};
    };

    // The channel a curve binds to, or why it cannot bind.
    struct Binding {
        int index = -1;  // the channel; -1 when the curve cannot bind
        std::string why; // what is missing or wrong, when it cannot
    };

    Binding Resolve(GameObject& root, const ClipCurve& curve);
    int Add(AnimationChannel channel, const std::string& key);
    int PoseOf(Transform& transform);
    static void ApplyPose(const Pose& pose, const std::vector<float>& values,
                          const std::vector<unsigned char>& touched);

    std::vector<AnimationChannel> _channels;
    std::map<std::string, int> _byKey; // "path|component|property" -> channel
    std::vector<Pose> _poses;
    std::map<const AnimationClip*, std::vector<int>> _clips;
};

} // namespace engine
