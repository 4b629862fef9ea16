#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::testing {

// The hooks that ran, in order, as "label.Hook".
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& line) { lines.push_back(line); }
    // The lines so far, and a fresh start.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }
};

// A component that writes each hook it receives into a journal and then runs the action set for
// that hook, so that a test can make a hook create, activate or destroy things.
class Recorder : public Component {
public:
    using Action = std::function<void(Recorder&)>;

    Recorder(Journal* journal, std::string label) : _journal(journal), _label(std::move(label)) {}

    const std::string& label() const { return _label; }
    void SetLabel(std::string label) { _label = std::move(label); }

    Action onAwake, onEnable, onStart, onFixedUpdate, onUpdate, onLateUpdate, onDisable, onDestroy;
    int updates = 0;
    Ref<GameObject> link; // an object reference to check the remapping of clones

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void FixedUpdate() override { Note("FixedUpdate", onFixedUpdate); }
    void Update() override {
        ++updates;
        Note("Update", onUpdate);
    }
    void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationQuit() override { _journal->Add(_label + ".OnApplicationQuit"); }
    void OnApplicationPause(bool paused) override {
        _journal->Add(_label + (paused ? ".Pause" : ".Resume"));
    }
    void OnCloned(const CloneMap& map) override;

private:
    void Note(const char* hook, const Action& action) {
        _journal->Add(_label + "." + hook);
        if (action) {
            // The action may destroy this component; copy it so that it outlives the call.
            Action run = action;
            run(*this);
        }
    }

    Journal* _journal;
    std::string _label;
};

} // namespace engine::testing

#include "engine/core/CloneMap.h"

inline void engine::testing::Recorder::OnCloned(const CloneMap& map) {
    map.Remap(link);
    _journal->Add(_label + ".OnCloned");
}
