#include "engine/core/World.h"

#include "engine/core/Application.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

World* g_current = nullptr;

// A fixed step or a timed destroy is due once the clock is this close to it, so that frame times
// added up in floating point do not lose a step to rounding.
constexpr double TIME_TOLERANCE = 1e-7;

// How many rounds of root destruction the teardown runs before it frees, without hooks, roots
// that OnDestroy hooks keep creating.
constexpr int TEARDOWN_ROUNDS = 16;

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// a / b per axis, with 0 where b is 0 (a zero scale cannot be undone).
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    constexpr float tiny = 1e-6f;
    return {std::abs(b.x) > tiny ? a.x / b.x : 0.0f, std::abs(b.y) > tiny ? a.y / b.y : 0.0f,
            std::abs(b.z) > tiny ? a.z / b.z : 0.0f};
}

// References that survive hooks, for a list of owned objects.
template <class T> std::vector<Ref<T>> Snapshot(const std::vector<std::unique_ptr<T>>& owned) {
    std::vector<Ref<T>> refs;
    refs.reserve(owned.size());
    for (const auto& item : owned) {
        refs.emplace_back(item.get());
    }
    return refs;
}

// The object's place among its siblings, searched from the newest end (where objects made and
// destroyed in bursts sit, and where the teardown of a world works from); end() when absent.
std::vector<std::unique_ptr<GameObject>>::iterator
FindSibling(std::vector<std::unique_ptr<GameObject>>& siblings, const GameObject& object) {
    for (auto it = siblings.end(); it != siblings.begin();) {
        --it;
        if (it->get() == &object) {
            return it;
        }
    }
    return siblings.end();
}

// Every component of the subtree, parents before children, as references that survive hooks.
void CollectComponents(const GameObject& object, std::vector<Ref<Component>>& out) {
    for (const auto& component : object.components()) {
        out.emplace_back(component.get());
    }
    for (const auto& child : object.children()) {
        CollectComponents(*child, out);
    }
}

std::size_t CountObjects(const GameObject& object) {
    std::size_t count = 1;
    for (const auto& child : object.children()) {
        count += CountObjects(*child);
    }
    return count;
}

// The first object of the subtree, depth first, for which match holds.
template <class F> GameObject* FindInTree(GameObject& object, const F& match) {
    if (match(object)) {
        return &object;
    }
    for (const auto& child : object.children()) {
        if (GameObject* found = FindInTree(*child, match)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

World::World() : _scheduler(std::make_unique<RoutineScheduler>()) {
    g_current = this;
}

World::~World() {
    if (!_shutDown) {
        _shutDown = true;
        TearDownAll();
    }
    if (g_current == this) {
        g_current = nullptr;
    }
}

World* World::Current() {
    return g_current;
}

void World::MakeCurrent() {
    g_current = this;
}

// ---------------------------------------------------------------------------------------------
// Making objects

// A new object, not yet in the hierarchy.
std::unique_ptr<GameObject> World::MakeObject(std::string name) {
    return std::make_unique<GameObject>(GameObject::Key(), *this, std::move(name));
}

// Puts a made object at the end of parent's children (or the roots).
GameObject& World::Adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
    GameObject& adopted = *object;
    adopted._parent = parent;
    adopted._attached = true;
    (parent != nullptr ? parent->_children : _roots).push_back(std::move(object));
    adopted._transform->Invalidate();
    return adopted;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    if (parent != nullptr && &parent->world() != this) {
        Log::Error("World: \"" + name + "\" was asked for under \"" + parent->path() +
                   "\" of another world; it is made there");
        return parent->world().CreateObject(std::move(name), parent);
    }
    GameObject& object = Adopt(MakeObject(std::move(name)), parent);
    Ref<GameObject> alive(&object);
    RefreshActive(object);
    return alive.get();
}

GameObject* World::Instantiate(const GameObject& source, GameObject* parent) {
    return InstantiateAt(source, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(const GameObject& source, GameObject* parent,
                               const glm::vec3& position, const glm::quat& rotation) {
    return InstantiateAt(source, parent, &position, &rotation);
}

// Builds the copy detached and asleep (so that cloning into the source's own tree cannot disturb
// the walk over the source), attaches it still asleep, maps its references, places it, then
// wakes it.
GameObject* World::InstantiateAt(const GameObject& source, GameObject* parent,
                                 const glm::vec3* position, const glm::quat* rotation) {
    if (source._tearingDown) {
        Log::Error("Instantiate: \"" + source.path() + "\" is being destroyed");
        return nullptr;
    }
    if (parent != nullptr && (&parent->world() != this || parent->_tearingDown)) {
        Log::Error("Instantiate: \"" + source.path() + "\" cannot go under \"" + parent->path() +
                   "\", which is being destroyed or in another world");
        return nullptr;
    }
    CloneMap map;
    std::vector<Ref<Component>> copies;
    std::unique_ptr<GameObject> copy = CloneTree(source, map, copies);
    if (!copy) {
        return nullptr; // nothing of the copy has run a hook; it goes quietly
    }
    GameObject& root = Adopt(std::move(copy), parent); // still asleep: _dormant
    Ref<GameObject> alive(&root);
    for (const Ref<Component>& ref : copies) {
        if (Component* component = ref.get()) {
            CallHook(*component, "OnCloned", [&] { component->OnCloned(map); });
        }
    }
    if (!alive) {
        return nullptr;
    }
    if (position != nullptr) {
        root._transform->SetPositionAndRotation(*position, *rotation);
    }
    root._dormant = false;
    RefreshActive(root);
    return alive.get();
}

// Copies one object and its subtree: name, tag, layer, active flag, local pose, components (by
// Clone) and children. Gives nullptr when a component cannot be copied.
std::unique_ptr<GameObject> World::CloneTree(const GameObject& source, CloneMap& map,
                                             std::vector<Ref<Component>>& copies) {
    std::unique_ptr<GameObject> copy = MakeObject(source.name());
    copy->_dormant = true; // nothing wakes while the tree is incomplete
    copy->_tag = source._tag;
    copy->_layer = source._layer;
    copy->_activeSelf = source._activeSelf;
    const Transform& from = *source._transform;
    Transform& to = *copy->_transform;
    to._localPosition = from._localPosition;
    to._localRotation = from._localRotation;
    to._localScale = from._localScale;
    map.Add(&source, copy.get());
    map.Add(&from, &to);
    for (std::size_t i = 1; i < source._components.size(); ++i) {
        const Component& component = *source._components[i];
        std::unique_ptr<Component> clone;
        std::string failure;
        try {
            clone = component.Clone();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (!clone) {
            Log::Error("Instantiate: " + TypeNameOf(component) + " on \"" + source.path() +
                       "\" cannot be copied" + (failure.empty() ? "" : ": " + failure));
            return nullptr;
        }
        clone->_gameObject = nullptr;
        Component* attached = copy->Attach(std::move(clone));
        map.Add(&component, attached);
        copies.emplace_back(attached);
    }
    for (const auto& child : source._children) {
        std::unique_ptr<GameObject> childCopy = CloneTree(*child, map, copies);
        if (!childCopy) {
            return nullptr;
        }
        childCopy->_dormant = false;
        Adopt(std::move(childCopy), copy.get());
    }
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Destroying objects

void World::Destroy(Object* object, double delay) {
    if (object == nullptr) {
        return;
    }
    double deadline = _time.time + std::max(0.0, std::isfinite(delay) ? delay : 0.0);
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        if (&gameObject->world() != this) {
            gameObject->world().Destroy(object, delay);
            return;
        }
        if (gameObject->_tearingDown ||
            (gameObject->isMarkedForDestroy() && gameObject->_destroyDeadline <= deadline)) {
            return;
        }
        gameObject->_destroyDeadline = deadline;
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        if (&component->world() != this) {
            component->world().Destroy(object, delay);
            return;
        }
        if (dynamic_cast<Transform*>(component) != nullptr) {
            Log::Error("Destroy: the Transform of \"" + component->gameObject().path() +
                       "\" cannot be removed; destroy the object instead");
            return;
        }
        if (component->_tearingDown) {
            return;
        }
    }
    _pendingDestroys.push_back({Ref<Object>(object), deadline});
}

void World::DestroyImmediate(Object* object) {
    if (object == nullptr) {
        return;
    }
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        gameObject->world().DestroyObjectNow(*gameObject);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        component->world().DestroyComponentNow(*component);
    }
}

void World::RunDeferredDestroys() {
    // A Destroy without delay made by an OnDestroy hook is carried out in the same frame; the
    // rounds stop when one finds nothing due.
    for (int round = 0; round < TEARDOWN_ROUNDS && !_pendingDestroys.empty(); ++round) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (PendingDestroy& pending : _pendingDestroys) {
            (pending.deadline <= _time.time + TIME_TOLERANCE ? due : later)
                .push_back(std::move(pending));
        }
        _pendingDestroys = std::move(later);
        if (due.empty()) {
            break;
        }
        for (const PendingDestroy& pending : due) {
            if (Object* object = pending.object.get()) {
                auto* gameObject = dynamic_cast<GameObject*>(object);
                // An object whose destroy was moved to a later time waits for that one.
                if (gameObject != nullptr &&
                    gameObject->_destroyDeadline > _time.time + TIME_TOLERANCE) {
                    continue;
                }
                DestroyImmediate(object);
            }
        }
    }
}

void World::DestroyObjectNow(GameObject& object) {
    if (object._tearingDown) {
        return;
    }
    MarkTearingDown(object);
    std::unique_ptr<GameObject> holder = Detach(object);
    if (holder) {
        TearDown(std::move(holder));
    }
}

void World::MarkTearingDown(GameObject& object) {
    object._tearingDown = true;
    for (const auto& component : object._components) {
        component->_tearingDown = true;
    }
    for (const auto& child : object._children) {
        MarkTearingDown(*child);
    }
}

// Takes the object out of its parent's children (or the roots), keeping its world pose.
std::unique_ptr<GameObject> World::Detach(GameObject& object) {
    Transform& transform = *object._transform;
    glm::vec3 position = transform.position();
    glm::quat rotation = transform.rotation();
    glm::vec3 scale = transform.lossyScale();
    auto& siblings = SiblingsOf(object);
    auto it = FindSibling(siblings, object);
    if (it == siblings.end()) {
        return nullptr; // not in the hierarchy: already detached
    }
    std::unique_ptr<GameObject> holder = std::move(*it);
    siblings.erase(it);
    object._parent = nullptr;
    object._attached = false;
    transform._localPosition = position;
    transform._localRotation = rotation;
    transform._localScale = scale;
    transform._dirty = false; // force the walk below to reach every descendant
    transform.Invalidate();
    return holder;
}

// The teardown of a detached tree: OnDisable for every hooked component, then OnDestroy for
// every awakened one, parents before children; then every Ref to the tree misses and the tree is
// freed. Hooks may touch anything; the tree itself can no longer be rescued or revived.
void World::TearDown(std::unique_ptr<GameObject> holder) {
    GameObject& root = *holder;
    std::vector<Ref<GameObject>> up;
    std::vector<Ref<GameObject>> down;
    CollectChanges(root, false, up, down);
    for (const Ref<GameObject>& ref : down) {
        if (GameObject* object = ref.get()) {
            RunDeactivation(*object);
        }
    }
    std::vector<Ref<Component>> components;
    CollectComponents(root, components);
    for (const Ref<Component>& ref : components) {
        Component* component = ref.get();
        if (component == nullptr) {
            continue;
        }
        if (component->_hooked) {
            Disable(*component);
        }
        _scheduler->StopOwner(component);
        if (component->_awakened && !component->_destroyNotified && ref) {
            component->_destroyNotified = true;
            CallHook(*component, "OnDestroy", [component] { component->OnDestroy(); });
        }
    }
    ReleaseTree(root);
    holder.reset();
}

// Every Ref to the tree misses from now on; routines of components added by late hooks stop.
void World::ReleaseTree(GameObject& object) {
    for (const auto& component : object._components) {
        if (component->_hooked) {
            component->_hooked = false;
            RemoveFromTickList(*component);
        }
        _scheduler->StopOwner(component.get());
        component->ReleaseSlot();
    }
    for (const auto& child : object._children) {
        ReleaseTree(*child);
    }
    object.ReleaseSlot();
}

void World::DestroyComponentNow(Component& component) {
    if (component._tearingDown) {
        return;
    }
    if (dynamic_cast<Transform*>(&component) != nullptr) {
        Log::Error("DestroyImmediate: the Transform of \"" + component.gameObject().path() +
                   "\" cannot be removed; destroy the object instead");
        return;
    }
    component._tearingDown = true;
    Ref<Component> alive(&component);
    if (component._hooked) {
        Disable(component);
    }
    if (alive) {
        _scheduler->StopOwner(&component);
    }
    if (alive && component._awakened && !component._destroyNotified) {
        component._destroyNotified = true;
        CallHook(component, "OnDestroy", [&component] { component.OnDestroy(); });
    }
    if (!alive) {
        return; // a hook destroyed its object, and the component with it
    }
    auto& list = component._gameObject->_components;
    auto it = std::find_if(list.begin(), list.end(),
                           [&component](const auto& c) { return c.get() == &component; });
    std::unique_ptr<Component> holder = std::move(*it);
    list.erase(it);
    if (component._hooked) { // an OnDestroy hook cannot re-enable it, but be sure
        component._hooked = false;
        RemoveFromTickList(component);
    }
    _scheduler->StopOwner(&component);
    component.ReleaseSlot();
    holder.reset();
}

// ---------------------------------------------------------------------------------------------
// Hierarchy

std::vector<std::unique_ptr<GameObject>>& World::SiblingsOf(const GameObject& object) {
    if (!object._attached) {
        static std::vector<std::unique_ptr<GameObject>> none; // a detached tree being torn down
        none.clear();
        return none;
    }
    return object._parent != nullptr ? object._parent->_children : _roots;
}

void World::Reparent(GameObject& object, GameObject* parent, bool keepWorldPose) {
    if (parent == object._parent) {
        return;
    }
    const char* refusal = nullptr;
    if (object._tearingDown || (parent != nullptr && parent->_tearingDown)) {
        refusal = "an object being destroyed cannot change parents";
    } else if (parent != nullptr && &parent->world() != this) {
        refusal = "the parent is in another world";
    } else if (parent != nullptr && parent->_transform->IsChildOf(*object._transform)) {
        refusal = "the parent is inside the object's own tree";
    }
    if (refusal != nullptr) {
        Log::Error("SetParent: \"" + object.path() + "\" under \"" +
                   (parent != nullptr ? parent->path() : std::string()) + "\" refused: " + refusal);
        return;
    }
    Transform& transform = *object._transform;
    glm::vec3 position = transform.position();
    glm::quat rotation = transform.rotation();
    glm::vec3 scale = transform.lossyScale();

    auto& siblings = SiblingsOf(object);
    auto it = FindSibling(siblings, object);
    if (it == siblings.end()) {
        Log::Error("SetParent: \"" + object.path() + "\" is not in the hierarchy");
        return;
    }
    std::unique_ptr<GameObject> holder = std::move(*it);
    siblings.erase(it);
    object._parent = parent;
    (parent != nullptr ? parent->_children : _roots).push_back(std::move(holder));

    if (keepWorldPose) {
        if (parent != nullptr) {
            const Transform& up = *parent->_transform;
            transform._localPosition = up.InverseTransformPoint(position);
            transform._localRotation = glm::normalize(glm::inverse(up.rotation()) * rotation);
            transform._localScale = SafeDivide(scale, up.lossyScale());
        } else {
            transform._localPosition = position;
            transform._localRotation = rotation;
            transform._localScale = scale;
        }
    }
    transform._dirty = false; // force the walk to reach every descendant
    transform.Invalidate();
    RefreshActive(object);
    NotifyHierarchyMoved(object);
}

void World::NotifyHierarchyMoved(GameObject& object) {
    Ref<GameObject> alive(&object);
    for (std::size_t i = 0; alive && i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        CallHook(component, "OnHierarchyMoved", [&component] { component.OnHierarchyMoved(); });
    }
    for (std::size_t i = 0; alive && i < object._children.size(); ++i) {
        NotifyHierarchyMoved(*object._children[i]);
    }
}

GameObject* World::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (const auto& root : _roots) {
        if (root->name() == rootName) {
            if (slash == std::string_view::npos) {
                return root.get();
            }
            if (GameObject* found = root->Find(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    auto match = [tag](const GameObject& o) { return o._activeInHierarchy && o._tag == tag; };
    for (const auto& root : _roots) {
        if (GameObject* found = FindInTree(*root, match)) {
            return found;
        }
    }
    return nullptr;
}

std::vector<GameObject*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    auto match = [tag, &found](const GameObject& o) {
        if (o._activeInHierarchy && o._tag == tag) {
            found.push_back(const_cast<GameObject*>(&o));
        }
        return false;
    };
    for (const auto& root : _roots) {
        FindInTree(*root, match);
    }
    return found;
}

std::size_t World::objectCount() const {
    std::size_t count = 0;
    for (const auto& root : _roots) {
        count += CountObjects(*root);
    }
    return count;
}

// ---------------------------------------------------------------------------------------------
// Activation

void World::RefreshActive(GameObject& object) {
    bool parentActive = object._parent != nullptr
                            ? object._parent->_activeInHierarchy
                            : !object._tearingDown; // a root in the world, or a detached tree
    std::vector<Ref<GameObject>> up;
    std::vector<Ref<GameObject>> down;
    CollectChanges(object, parentActive, up, down);
    for (const Ref<GameObject>& ref : down) {
        if (GameObject* changed = ref.get()) {
            RunDeactivation(*changed);
        }
    }
    for (const Ref<GameObject>& ref : up) {
        if (GameObject* changed = ref.get()) {
            RunActivation(*changed);
        }
    }
}

// Sets the new activeInHierarchy of the subtree and lists the objects that changed, parents
// before children. An object whose state holds keeps its subtree's too.
void World::CollectChanges(GameObject& object, bool parentActive, std::vector<Ref<GameObject>>& up,
                           std::vector<Ref<GameObject>>& down) {
    bool active = parentActive && object._activeSelf && !object._tearingDown && !object._dormant;
    if (active == object._activeInHierarchy) {
        return;
    }
    object._activeInHierarchy = active;
    (active ? up : down).emplace_back(&object);
    for (const auto& child : object._children) {
        CollectChanges(*child, active, up, down);
    }
}

// Awake and OnEnable for each component of an object that became active, in order. A hook may
// deactivate or destroy the object, which ends the walk.
void World::RunActivation(GameObject& object) {
    Ref<GameObject> alive(&object);
    std::vector<Ref<Component>> components = Snapshot(object._components);
    for (const Ref<Component>& ref : components) {
        if (!alive || !object._activeInHierarchy) {
            return;
        }
        Component* component = ref.get();
        if (component == nullptr || component->_tearingDown) {
            continue;
        }
        Awaken(*component);
        if (ref && alive && component->_enabled && !component->_hooked &&
            !component->_tearingDown && object._activeInHierarchy) {
            Enable(*component);
        }
    }
}

// OnDisable for each hooked component of an object that became inactive, then its routines
// stop (unless a hook made it active again).
void World::RunDeactivation(GameObject& object) {
    Ref<GameObject> alive(&object);
    std::vector<Ref<Component>> components = Snapshot(object._components);
    for (const Ref<Component>& ref : components) {
        if (!alive || object._activeInHierarchy) {
            return;
        }
        if (Component* component = ref.get(); component != nullptr && component->_hooked) {
            Disable(*component);
        }
    }
    if (!alive || object._activeInHierarchy) {
        return;
    }
    for (const Ref<Component>& ref : components) {
        if (Component* component = ref.get()) {
            _scheduler->StopOwner(component);
        }
    }
}

void World::Awaken(Component& component) {
    if (component._awakened) {
        return;
    }
    component._awakened = true;
    CallHook(component, "Awake", [&component] { component.Awake(); });
}

void World::Enable(Component& component) {
    component._hooked = true;
    if (component._ticked) {
        component._tickIndex = _ticking.size();
        _ticking.push_back(&component);
        if (!component._started && !component._startQueued) {
            component._startQueued = true;
            _startQueue.emplace_back(&component);
        }
    }
    CallHook(component, "OnEnable", [&component] { component.OnEnable(); });
}

void World::Disable(Component& component) {
    component._hooked = false;
    RemoveFromTickList(component);
    CallHook(component, "OnDisable", [&component] { component.OnDisable(); });
}

void World::RemoveFromTickList(Component& component) {
    if (component._tickIndex == Component::NO_INDEX) {
        return;
    }
    _ticking[component._tickIndex] = nullptr;
    component._tickIndex = Component::NO_INDEX;
    ++_tickHoles;
    if (_passDepth == 0 && _tickHoles > 64 && _tickHoles * 2 > _ticking.size()) {
        CompactTickList();
    }
}

void World::CompactTickList() {
    std::size_t kept = 0;
    for (Component* component : _ticking) {
        if (component != nullptr) {
            component->_tickIndex = kept;
            _ticking[kept++] = component;
        }
    }
    _ticking.resize(kept);
    _tickHoles = 0;
}

void World::SetComponentEnabled(Component& component, bool enabled) {
    if (dynamic_cast<Transform*>(&component) != nullptr || component._enabled == enabled) {
        return;
    }
    component._enabled = enabled;
    if (component._tearingDown) {
        return;
    }
    if (enabled) {
        if (component._gameObject->_activeInHierarchy && component._awakened &&
            !component._hooked) {
            Enable(component);
        }
    } else if (component._hooked) {
        Disable(component);
    }
}

// ---------------------------------------------------------------------------------------------
// The frame

void World::SetFrameTime(double seconds) {
    if (seconds > 0.0 && std::isfinite(seconds)) {
        _frameTime = seconds;
    }
}

void World::Step() {
    RunFrame(_frameTime);
}

void World::Tick(double unscaledDelta) {
    if (!(unscaledDelta >= 0.0)) {
        unscaledDelta = 0.0; // a clock that went backwards, or NaN
    }
    RunFrame(std::min(unscaledDelta, _time.maximumDeltaTime));
}

void World::RunFrame(double unscaledDelta) {
    if (_shutDown) {
        return;
    }
    if (_inFrame) {
        Log::Error("World: a frame was asked for from inside a frame; ignored");
        return;
    }
    _inFrame = true;
    g_current = this;
    TimeState& t = _time;
    ++t.frameCount;
    t.unscaledDeltaTime = unscaledDelta;
    t.deltaTime = unscaledDelta * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += unscaledDelta;
    _scheduler->SetTimes(t.time, t.unscaledTime, t.frameCount);

    ForEachSystem("OnFrameBegin", [](WorldSystem& s) { s.OnFrameBegin(); });

    t.accumulator += t.deltaTime;
    while (t.timeScale > 0.0 && t.fixedDeltaTime > 0.0 &&
           t.accumulator + TIME_TOLERANCE >= t.fixedDeltaTime) {
        t.accumulator = std::max(0.0, t.accumulator - t.fixedDeltaTime);
        t.fixedTime += t.fixedDeltaTime;
        ++t.fixedStepCount;
        RunStarts();
        t.inFixedStep = true;
        TickPass([](Component& c) { c.FixedUpdate(); }, "FixedUpdate");
        float step = static_cast<float>(t.fixedDeltaTime);
        ForEachSystem("OnFixedStep", [step](WorldSystem& s) { s.OnFixedStep(step); });
        _scheduler->ResumeFixedStep();
        t.inFixedStep = false;
    }

    RunStarts();
    TickPass([](Component& c) { c.Update(); }, "Update");
    _scheduler->ResumeFrame();
    TickPass([](Component& c) { c.LateUpdate(); }, "LateUpdate");
    ForEachSystem("OnLateUpdate", [](WorldSystem& s) { s.OnLateUpdate(); });
    ForEachSystem("OnRender", [](WorldSystem& s) { s.OnRender(); });
    RunDeferredDestroys();
    ForEachSystem("OnFrameEnd", [](WorldSystem& s) { s.OnFrameEnd(); });
    _inFrame = false;
    if (_shutdownRequested) {
        Shutdown();
    }
}

// Start for the components queued when the call begins; ones enabled by these Starts wait for
// the next call, so a Start that keeps making objects cannot hold the frame.
void World::RunStarts() {
    std::size_t count = _startQueue.size();
    for (std::size_t i = 0; i < count; ++i) {
        Ref<Component> ref = _startQueue[i];
        Component* component = ref.get();
        if (component == nullptr) {
            continue;
        }
        component->_startQueued = false;
        if (component->_started || !component->_hooked) {
            continue; // re-queued when it is next enabled
        }
        component->_started = true;
        CallHook(*component, "Start", [component] { component->Start(); });
    }
    _startQueue.erase(_startQueue.begin(),
                      _startQueue.begin() + static_cast<std::ptrdiff_t>(count));
}

// Runs one hook on every started component in the tick list as the pass begins. Components
// enabled during the pass are appended past its end and wait for the next pass; ones that leave
// become holes, filled in after the pass.
template <class F> void World::TickPass(F&& hook, std::string_view name) {
    ++_passDepth;
    std::size_t count = _ticking.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _ticking[i];
        if (component == nullptr || !component->_started) {
            continue;
        }
        CallHook(*component, name, [&hook, component] { hook(*component); });
    }
    --_passDepth;
    if (_passDepth == 0 && _tickHoles > 0) {
        CompactTickList();
    }
}

template <class F> void World::ForEachSystem(std::string_view name, F&& call) {
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        WorldSystem& system = *_systems[i];
        try {
            call(system);
        } catch (...) {
            ++_hookErrors;
            Log::Error(std::string(name) + " of " + TypeNameOf(system) +
                       " failed: " + Describe(std::current_exception()));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Application events and the end

// Calls hook on every awakened component of the world that is not being torn down, in
// depth-first order of the roots; the list is taken first, so hooks may change the tree.
template <class F> void World::ForEachAwakened(std::string_view hook, F&& call) {
    std::vector<Ref<Component>> components;
    for (const auto& root : _roots) {
        CollectComponents(*root, components);
    }
    for (const Ref<Component>& ref : components) {
        if (Component* component = ref.get();
            component != nullptr && component->_awakened && !component->_tearingDown) {
            CallHook(*component, hook, [component, &call] { call(*component); });
        }
    }
}

void World::SendApplicationPause(bool paused) {
    ForEachAwakened("OnApplicationPause",
                    [paused](Component& component) { component.OnApplicationPause(paused); });
}

void World::Shutdown() {
    if (_shutDown) {
        return;
    }
    if (_inFrame) {
        _shutdownRequested = true; // at the end of this frame
        return;
    }
    g_current = this;
    Application::SetQuitting(true);
    ForEachAwakened("OnApplicationQuit",
                    [](Component& component) { component.OnApplicationQuit(); });
    _shutDown = true;
    TearDownAll();
    Application::SetQuitting(false);
}

// Destroys the roots newest first, then the world's routines, then the systems in reverse order.
void World::TearDownAll() {
    for (int round = 0; round < TEARDOWN_ROUNDS && !_roots.empty(); ++round) {
        std::vector<Ref<GameObject>> roots = Snapshot(_roots);
        for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
            if (GameObject* object = root->get()) {
                DestroyObjectNow(*object);
            }
        }
    }
    if (!_roots.empty()) {
        Log::Error("World: objects were still being made while the world was torn down; they "
                   "are freed without their OnDestroy");
        for (const auto& root : _roots) {
            MarkTearingDown(*root);
            ReleaseTree(*root);
        }
        _roots.clear();
    }
    _pendingDestroys.clear();
    _startQueue.clear();
    _scheduler = std::make_unique<RoutineScheduler>();
    for (std::size_t i = _systems.size(); i-- > 0;) {
        try {
            _systems[i]->OnShutdown();
        } catch (...) {
            Log::Error("OnShutdown of " + TypeNameOf(*_systems[i]) +
                       " failed: " + Describe(std::current_exception()));
        }
    }
    while (!_systems.empty()) {
        _systems.pop_back();
    }
}

// ---------------------------------------------------------------------------------------------
// Hook errors

void World::SetHookErrorHandler(HookErrorHandler handler) {
    _hookErrorHandler = std::move(handler);
}

void World::ReportHookError(const Component& component, std::string_view hook,
                            const std::exception_ptr& error) {
    ++_hookErrors;
    HookError report{&component, hook, Describe(error)};
    _lastHookError = report.message;
    if (_hookErrorHandler) {
        _hookErrorHandler(report);
        return;
    }
    std::string where = component._gameObject != nullptr ? component._gameObject->path() : "?";
    Log::Error(std::string(hook) + " of " + TypeNameOf(component) + " on \"" + where +
               "\" failed: " + report.message);
}

// ---------------------------------------------------------------------------------------------
// Free functions on the object's own world

GameObject* Instantiate(const GameObject& source, GameObject* parent) {
    return source.world().Instantiate(source, parent);
}
GameObject* Instantiate(const GameObject& source, GameObject* parent, const glm::vec3& position,
                        const glm::quat& rotation) {
    return source.world().Instantiate(source, parent, position, rotation);
}
void Destroy(GameObject* object, double delay) {
    if (object != nullptr) {
        object->world().Destroy(object, delay);
    }
}
void Destroy(Component* component, double delay) {
    if (component != nullptr) {
        component->world().Destroy(component, delay);
    }
}
void DestroyImmediate(GameObject* object) {
    if (object != nullptr) {
        object->world().DestroyImmediate(object);
    }
}
void DestroyImmediate(Component* component) {
    if (component != nullptr) {
        component->world().DestroyImmediate(component);
    }
}

} // namespace engine
