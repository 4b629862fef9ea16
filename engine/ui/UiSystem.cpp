/*
 * Keeps a world's canvases laid out, answers which graphics lie under a screen point and turns
 * canvases into draw lists. Canvases register themselves in _canvases; tree changes set
 * _orderDirty, and the next query rebuilds a flat cache of canvases, graphics, masks and groups
 * through RefreshOrder. Raycasts walk that cache front to back, overlay draw lists walk it back to
 * front, and camera canvases walk their tree afresh. Each frame begins with the layout of changed
 * canvases, then pointer input, and layout runs again in the late update.
 */
#include "engine/ui/UiSystem.h"
#include "engine/core/Reflect.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>

namespace engine {

namespace {

// A count and not a flag, so that a pass started inside another leaves the outer one marked as
// running when it ends.
int s_layoutPasses = 0;          // layout passes running (main thread only)
std::uint64_t s_passChanges = 0; // rectangles the running pass changed

} // namespace

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

// Creates the system on first use. Find only looks and may return null, which suits callers that
// must not bring a system into being.
UiSystem& UiSystem::Of(World& world) {
    if (UiSystem* system = world.GetSystem<UiSystem>()) {
        return *system;
    }
    return world.AddSystem<UiSystem>();
}

UiSystem* UiSystem::Find(World& world) {
    return world.GetSystem<UiSystem>();
}

void UiSystem::AddCanvas(Canvas* canvas) {
    // Removing first keeps a canvas from being listed twice when it is added again, and moves it
    // to the end of the registration order.
    RemoveCanvas(canvas);
    _canvases.emplace_back(canvas);
    _orderDirty = true;
    ++s_treeEpoch;
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    // Also sweeps out references whose canvas is gone.
    std::erase_if(_canvases, [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
    _orderDirty = true;
    ++s_treeEpoch;
}

// During a pass the change is only counted, as LayOut decides from the count whether to go again.
// Marking the canvas dirty here would be pointless: LayOut sets or clears that mark itself when it
// ends.
void UiSystem::LayoutChanged(RectTransform& rect) {
    if (s_layoutPasses > 0) {
        ++s_passChanges; // the pass goes once more
    } else {
        rect.MarkLayoutDirty();
    }
}

void UiSystem::TreeChanged(const Component& component, bool allLayouts) {
    // The epoch is shared by all worlds and moves on even when this world has no system yet, so it
    // has to come before the early return.
    ++s_treeEpoch;
    UiSystem* system = Find(component.world());
    if (!system) {
        return;
    }
    system->_orderDirty = true;
    if (allLayouts) {
        for (const Ref<Canvas>& ref : system->_canvases) {
            if (Canvas* c = ref.get()) {
                c->MarkLayoutDirty();
            }
        }
    }
}

namespace {

// How many canvases are above it.
int NestingDepth(const Canvas& canvas) {
    // The walk starts at the parent, so a root canvas has depth 0 and a canvas directly inside it
    // depth 1.
    int depth = 0;
    for (const Transform* t = canvas.transform().parent(); t; t = t->parent()) {
        depth += t->GetComponent<Canvas>() != nullptr;
    }
    return depth;
}

} // namespace

namespace {

// The canvases with lists of their own, back to front (see UiSystem::canvases).
std::vector<Canvas*> SortCanvases(const std::vector<Ref<Canvas>>& canvases) {
    struct Entry {
        Canvas* canvas;
        bool overlay;
        int depth;
    };
    std::vector<Entry> entries;
    for (const Ref<Canvas>& ref : canvases) {
        // A nested canvas shows only while its root does.
        if (Canvas* c = ref.get();
            c && c->ownsDrawList() && c->rootCanvas()->isActiveAndEnabled()) {
            entries.push_back({c, !c->rootCanvas()->usesCamera(), NestingDepth(*c)});
        }
    }
    // Camera canvases come before overlays whatever their sorting order: a camera canvas at order
    // 5 is still behind an overlay at order 0. Within one kind the lower order is further back,
    // and on a tie the outer canvas is, so a nested canvas shows over its parent. The sort is
    // stable, which leaves full ties in registration order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.overlay != b.overlay) {
            return !a.overlay;
        }
        if (a.canvas->sortingOrder() != b.canvas->sortingOrder()) {
            return a.canvas->sortingOrder() < b.canvas->sortingOrder();
        }
        return a.depth < b.depth;
    });
    std::vector<Canvas*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) {
        out.push_back(e.canvas);
    }
    return out;
}

} // namespace

std::vector<Canvas*> UiSystem::canvases() const {
    RefreshOrder();
    std::vector<Canvas*> out;
    out.reserve(_order.size());
    for (const OrderedCanvas& ordered : _order) {
        out.push_back(ordered.canvas);
    }
    return out;
}

std::vector<Canvas*> UiSystem::rootCanvases() const {
    RefreshOrder();
    return _roots;
}

namespace {

// Goes from the leaves up, so that a fitter runs after the fitters below it and measures content
// that already has its size. Arrange goes the other way. Inactive children are skipped with their
// whole subtree.
void Fit(Transform& t) {
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        Transform* child = t.GetChild(i);
        if (child->gameObject().activeInHierarchy()) {
            Fit(*child);
        }
    }
    if (ContentSizeFitter* fitter = t.GetComponent<ContentSizeFitter>();
        fitter && fitter->isActiveAndEnabled()) {
        fitter->Fit();
    }
}

// Goes from the root down: a rectangle is applied before its group arranges the children inside
// it, and the children are applied after that, with what the group gave them. Recursing before the
// group ran would lay the children out in stale rectangles.
void Arrange(Transform& t) {
    if (RectTransform* rt = t.GetComponent<RectTransform>()) {
        rt->Apply();
    }
    if (LayoutGroup* group = t.GetComponent<LayoutGroup>(); group && group->isActiveAndEnabled()) {
        group->Arrange();
    }
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        Transform* child = t.GetChild(i);
        if (child->gameObject().activeInHierarchy()) {
            Arrange(*child);
        }
    }
}

// Whether an object below a canvas starts a list of its own (a nested canvas with override
// sorting), which the canvas's own walk leaves out.
bool SortsOnItsOwn(const Transform& t) {
    const Canvas* c = t.GetComponent<Canvas>();
    return c && c->ownsDrawList();
}

// What a canvas's list is made of, in drawing order: graphics and, in a camera canvas, the
// components that draw 3D objects.
struct Element {
    Graphic* graphic = nullptr;
    Component* model = nullptr;
};

// Renderers on a layer the canvas's camera draws, and particle systems likewise.
bool IsCanvasModel(const Component& component, const Camera& camera) {
    // The layer test applies to both kinds. A component that is neither a renderer nor a particle
    // system is no canvas model, whatever its layer.
    if (!camera.Draws(component.gameObject().layer())) {
        return false;
    }
    if (const auto* renderer = dynamic_cast<const Renderer*>(&component)) {
        return renderer->isVisible();
    }
    if (const auto* particles = dynamic_cast<const ParticleSystem*>(&component)) {
        return particles->isActiveAndEnabled();
    }
    return false;
}

// Parents come before children and earlier siblings before later ones, so what is later in the
// tree is drawn on top. A null camera leaves 3D objects out. The starting object is not tested
// with SortsOnItsOwn; otherwise a nested canvas could not collect its own list.
void CollectElements(Transform& t, const Camera* camera, std::vector<Element>& out) {
    for (const auto& component : t.gameObject().components()) {
        if (auto* g = dynamic_cast<Graphic*>(component.get()); g && g->enabled()) {
            out.push_back({g, nullptr});
        } else if (camera && IsCanvasModel(*component, *camera)) {
            out.push_back({nullptr, component.get()});
        }
    }
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        Transform* child = t.GetChild(i);
        if (child->gameObject().activeInHierarchy() && !SortsOnItsOwn(*child)) {
            CollectElements(*child, camera, out);
        }
    }
}

// The same walk as CollectElements without the models. Keep the order and the filters of the two
// alike: raycasts rely on this one and the drawing of camera canvases on the other, so a
// difference would let the pointer hit something other than what is seen on top.
void CollectGraphics(Transform& t, std::vector<Graphic*>& out) {
    for (const auto& component : t.gameObject().components()) {
        if (auto* g = dynamic_cast<Graphic*>(component.get()); g && g->enabled()) {
            out.push_back(g);
        }
    }
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        Transform* child = t.GetChild(i);
        if (child->gameObject().activeInHierarchy() && !SortsOnItsOwn(*child)) {
            CollectGraphics(*child, out);
        }
    }
}

// The masks above an object up to its root canvas, nearest first, switched on or not.
std::vector<std::pair<const RectMask*, const RectTransform*>> MaskChain(const Component& drawn) {
    std::vector<std::pair<const RectMask*, const RectTransform*>> masks;
    // Starting at the parent means a mask doesn't cut the graphic on its own object. The root test
    // comes after the mask test, so a mask on the root canvas itself still counts. Masks that are
    // switched off are kept because BuildOrder caches the chain; its readers check the state on
    // each use.
    for (Transform* t = drawn.transform().parent(); t; t = t->parent()) {
        if (const RectMask* mask = t->GetComponent<RectMask>()) {
            if (const RectTransform* rt = t->GetComponent<RectTransform>()) {
                masks.emplace_back(mask, rt);
            }
        }
        if (const Canvas* c = t->GetComponent<Canvas>(); c && c->isRootCanvas()) {
            break;
        }
    }
    return masks;
}

// The masks an object is drawn inside, nearest first.
std::vector<const RectTransform*> MasksOf(const Component& drawn) {
    std::vector<const RectTransform*> masks;
    for (const auto& [mask, rect] : MaskChain(drawn)) {
        if (mask->isActiveAndEnabled()) {
            masks.push_back(rect);
        }
    }
    return masks;
}

// The raycaster that decides whether the pointer reaches a graphic: the nearest up the tree.
const Raycaster* NearestRaycaster(const Graphic& graphic) {
    // Begins at the graphic's own object and stops at the first raycaster even if it is disabled,
    // so a disabled one is not replaced by an enabled one further up. With none at all the pointer
    // is let through.
    for (const Transform* t = &graphic.transform(); t; t = t->parent()) {
        if (const Raycaster* raycaster = t->GetComponent<Raycaster>()) {
            return raycaster;
        }
    }
    return nullptr;
}

} // namespace

void UiSystem::LayOut(Canvas& canvas) {
    // A pass whose fitters and groups changed a rectangle goes once more, as content fitted to
    // what a group arranged may need; one still changing after that goes on the next frame.
    ++s_layoutPasses;
    // The count of an enclosing pass is put aside and restored, so that laying out a canvas from
    // within another's pass doesn't wipe what the outer pass has counted.
    const std::uint64_t outer = s_passChanges;
    bool settled = false;
    for (int pass = 0; pass < 2 && !settled; ++pass) {
        s_passChanges = 0;
        Fit(canvas.transform());
        Arrange(canvas.transform());
        // If the first pass changes nothing, the second is skipped. If the first changes three
        // rectangles and the second none, the layout is settled and the dirty mark goes.
        settled = s_passChanges == 0;
    }
    s_passChanges = outer;
    --s_layoutPasses;
    if (settled) {
        canvas.ClearLayoutDirty();
    } else {
        canvas.MarkLayoutDirty();
    }
}

// Lays the canvas out whether or not it is dirty, unlike UpdateChangedLayout.
void UiSystem::UpdateLayout(Canvas& canvas) {
    canvas.UpdateCanvas();
    LayOut(canvas);
}

void UiSystem::UpdateLayout() {
    // Loops over a copy of the roots, so a rebuild of the order during layout does not disturb it.
    for (Canvas* canvas : rootCanvases()) {
        UpdateLayout(*canvas);
    }
}

int UiSystem::UpdateChangedLayout() {
    RefreshOrder();
    int laidOut = 0;
    // Laying out changes no tree, so the list of roots stays as it is meanwhile.
    for (std::size_t i = 0; i < _roots.size(); ++i) {
        Canvas& canvas = *_roots[i];
        // Placing comes before the dirty test, so that a mark it leaves is acted on in this same
        // call.
        canvas.PlaceOnScreen();
        if (canvas.layoutDirty()) {
            LayOut(canvas);
            ++laidOut;
        }
    }
    return laidOut;
}

// Must run before anything reads _order, _roots, _graphics, _masks or _groups. The cached entries
// are used without a check that their objects still exist, so whatever adds, removes or moves one
// of them has to set the dirty flag first.
void UiSystem::RefreshOrder() const {
    if (!_orderDirty) {
        // A camera canvas whose camera went (it does not tell) turns into an overlay.
        for (const OrderedCanvas& ordered : _order) {
            if (ordered.root->usesCamera() != ordered.usesCamera) {
                _orderDirty = true;
                break;
            }
        }
    }
    if (_orderDirty) {
        BuildOrder();
    }
}

// Fills flat arrays in which each entry owns a half-open range. If the first canvas has three
// graphics and the second two, their ranges are 0..3 and 3..5; masks and groups are cut up per
// graphic in the same way. Only structure is cached, while alpha, colours and enabled masks or
// groups are read on use.
void UiSystem::BuildOrder() const {
    _orderDirty = false;
    ++_orderBuilds;
    _roots.clear();
    _order.clear();
    _graphics.clear();
    _masks.clear();
    _groups.clear();
    // Roots stay in registration order, not in drawing order, as layout treats each one by itself.
    for (const Ref<Canvas>& ref : _canvases) {
        if (Canvas* c = ref.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) {
            _roots.push_back(c);
        }
    }
    std::vector<Graphic*> graphics;
    for (Canvas* canvas : SortCanvases(_canvases)) {
        OrderedCanvas ordered;
        ordered.canvas = canvas;
        ordered.root = canvas->rootCanvas();
        ordered.usesCamera = ordered.root->usesCamera();
        ordered.graphicsBegin = _graphics.size();
        graphics.clear();
        // An inactive nested canvas under an active root still gets an entry, with an empty range.
        if (canvas->gameObject().activeInHierarchy()) {
            CollectGraphics(canvas->transform(), graphics);
        }
        for (Graphic* graphic : graphics) {
            OrderedGraphic entry;
            entry.graphic = graphic;
            entry.raycaster = NearestRaycaster(*graphic);
            entry.masksBegin = static_cast<std::uint32_t>(_masks.size());
            for (const auto& [mask, rect] : MaskChain(*graphic)) {
                _masks.push_back({mask, rect});
            }
            entry.masksEnd = static_cast<std::uint32_t>(_masks.size());
            entry.groupsBegin = static_cast<std::uint32_t>(_groups.size());
            // Includes the graphic's own object and goes to the top of the tree, past the root
            // canvas, where MaskChain stops.
            for (const Transform* t = &graphic->transform(); t; t = t->parent()) {
                if (const CanvasGroup* group = t->GetComponent<CanvasGroup>()) {
                    _groups.push_back(group);
                }
            }
            entry.groupsEnd = static_cast<std::uint32_t>(_groups.size());
            _graphics.push_back(entry);
        }
        ordered.graphicsEnd = _graphics.size();
        _order.push_back(ordered);
    }
}

CanvasGroup::Effect UiSystem::EffectOf(const OrderedGraphic& entry) const {
    // As CanvasGroup::Of, over the groups found when the order was made.
    CanvasGroup::Effect effect;
    for (std::uint32_t i = entry.groupsBegin; i < entry.groupsEnd; ++i) {
        const CanvasGroup& group = *_groups[i];
        // A disabled group is passed over entirely, including its wish to ignore the groups above.
        if (!group.isActiveAndEnabled()) {
            continue;
        }
        // Alphas multiply, so groups of 0.5 and 0.8 scale the result by 0.4, while one group that
        // refuses interaction or raycasts is enough to turn it off. A group that ignores its
        // parents still applies its own values before the walk ends.
        effect.alpha *= group.alpha();
        effect.interactable = effect.interactable && group.interactable();
        effect.blocksRaycasts = effect.blocksRaycasts && group.blocksRaycasts();
        if (group.ignoreParentGroups()) {
            break;
        }
    }
    return effect;
}

// The point has to lie inside every enabled mask above the graphic, so a part that is scrolled out
// of view cannot be hit.
bool UiSystem::PointerReaches(const OrderedGraphic& entry, glm::vec2 screen) const {
    if ((entry.raycaster && !entry.raycaster->enabled()) || !EffectOf(entry).blocksRaycasts) {
        return false;
    }
    for (std::uint32_t i = entry.masksBegin; i < entry.masksEnd; ++i) {
        const OrderedMask& m = _masks[i];
        if (m.mask->isActiveAndEnabled() && !m.rect->ContainsScreenPoint(screen)) {
            return false;
        }
    }
    return true;
}

// Walks canvases and their graphics in reverse drawing order, so the topmost hit comes first. The
// callback returns true to stop. The index runs one above the entry it reads, because an unsigned
// counter could not go below zero to end the loop.
template <class F> void UiSystem::Raycast(glm::vec2 screen, F&& hit) const {
    RefreshOrder();
    for (auto c = _order.rbegin(); c != _order.rend(); ++c) {
        for (std::size_t i = c->graphicsEnd; i > c->graphicsBegin; --i) {
            const OrderedGraphic& entry = _graphics[i - 1];
            Graphic& graphic = *entry.graphic;
            if (!graphic.raycastTarget()) {
                continue;
            }
            // The point first: it is the cheap test that rules most graphics out.
            glm::vec2 local;
            // ScreenPointToLocalPoint fills in local, so it has to stay ahead of HitsLocalPoint in
            // this chain.
            if (!graphic.rectTransform().ScreenPointToLocalPoint(screen, local) ||
                !graphic.HitsLocalPoint(local) || !PointerReaches(entry, screen)) {
                continue;
            }
            if (hit(graphic, *c->canvas)) {
                return;
            }
        }
    }
}

// Walks the tree anew rather than using the cache. Nested canvases that own a list are left out
// along with what is below them.
std::vector<Graphic*> UiSystem::GraphicsInOrder(const Canvas& canvas) {
    std::vector<Graphic*> out;
    if (canvas.gameObject().activeInHierarchy()) {
        CollectGraphics(canvas.transform(), out);
    }
    return out;
}

std::vector<UiRaycastHit> UiSystem::RaycastAll(glm::vec2 screen) const {
    std::vector<UiRaycastHit> hits;
    Raycast(screen, [&hits](Graphic& graphic, Canvas& canvas) {
        hits.push_back({&graphic, &canvas});
        return false;
    });
    return hits;
}

GameObject* UiSystem::RaycastTop(glm::vec2 screen) const {
    GameObject* top = nullptr;
    Raycast(screen, [&top](Graphic& graphic, Canvas&) {
        top = &graphic.gameObject();
        return true;
    });
    return top;
}

namespace {

// Cuts an item to the screen rectangle of a mask above it.
void ClipToMask(const RectTransform& mask, const Canvas& root, UiDrawItem& item) {
    // The bounds start inside out, so the first corner sets both. The result is the upright box
    // around the corners, which for a rotated mask is larger than the mask itself.
    glm::vec2 low(1e30f), high(-1e30f);
    for (const glm::vec3& corner : mask.GetWorldCorners()) {
        const glm::vec2 p = root.WorldToScreenPoint(corner);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // Further masks narrow the rectangle: (0,0)-(100,50) cut by (80,10)-(200,40) leaves
    // (80,10)-(100,40).
    if (item.clipped) {
        low = glm::max(low, glm::vec2(item.clipRect.x, item.clipRect.y));
        high = glm::min(high, glm::vec2(item.clipRect.z, item.clipRect.w));
    }
    item.clipped = true;
    // Masks that don't overlap would give a maximum below the minimum, say 100 against 120;
    // raising it to 120 makes the rectangle empty instead of inverted.
    item.clipRect = {low.x, low.y, std::max(low.x, high.x), std::max(low.y, high.y)};
}

// The screen rectangle an object is cut to by the masks above it, when there are any.
void ClipToMasks(const Component& drawn, const Canvas& root, UiDrawItem& item) {
    for (const RectTransform* mask : MasksOf(drawn)) {
        ClipToMask(*mask, root, item);
    }
}

// A graphic's item at the end of a list, faded by the groups' effect and cut by clip(item).
template <class Clip>
void AppendGraphic(UiDrawList& list, const Graphic& graphic, const CanvasGroup::Effect& effect,
                   const Canvas& root, const Clip& clip) {
    Color base = graphic.color() * graphic.tint();
    base.a *= effect.alpha;
    // Fully faded graphics leave here, before the cost of building their mesh, and add no item to
    // the list.
    if (base.a <= 0.0f) {
        return;
    }
    UiMesh mesh;
    graphic.PopulateMesh(mesh);
    if (mesh.indices.empty()) {
        return;
    }
    UiDrawItem item;
    item.source = &graphic;
    item.textureKind = graphic.textureKind();
    item.texture = graphic.textureName();
    item.atlas = graphic.atlas();
    item.additive = graphic.additive();
    item.textureIsMask = graphic.textureIsMask();
    const Transform& t = graphic.transform();
    item.vertices.reserve(mesh.vertices.size());
    // Vertices with their own colour skip the graphic's colour but keep its alpha. On a red
    // graphic of alpha 0.5 in a group of 0.5, an opaque blue letter stays blue at alpha 0.25,
    // given a white tint.
    Color ownScale = graphic.tint();
    ownScale.a *= effect.alpha * graphic.color().a;
    for (const UiMeshVertex& v : mesh.vertices) {
        const glm::vec3 world = t.TransformPoint({v.position, 0.0f});
        item.vertices.push_back({root.WorldToScreenPoint(world), v.uv,
                                 v.ownColor ? v.color * ownScale : base * v.color});
    }
    item.indices = std::move(mesh.indices);
    // The clip has to be set before the item is moved into the list.
    clip(item);
    list.items.push_back(std::move(item));
}

// A list's own fields, for a canvas whose root is root.
UiDrawList ListOf(const Canvas& canvas, const Canvas& root) {
    UiDrawList list;
    list.canvas = &canvas;
    list.renderMode = root.usesCamera() ? CanvasRenderMode::ScreenSpaceCamera
                                        : CanvasRenderMode::ScreenSpaceOverlay;
    list.camera = root.usesCamera() ? root.worldCamera() : nullptr;
    list.planeDistance = root.planeDistance();
    list.sortingOrder = canvas.sortingOrder();
    return list;
}

} // namespace

UiDrawList UiSystem::BuildDrawList(const Canvas& canvas) {
    // A nested canvas draws with its root's mode and camera, at its own sorting order.
    const Canvas& root = *canvas.rootCanvas();
    UiDrawList list = ListOf(canvas, root);
    if (!canvas.gameObject().activeInHierarchy()) {
        return list;
    }
    std::vector<Element> elements;
    CollectElements(canvas.transform(), list.camera, elements);
    for (const Element& element : elements) {
        if (element.model) {
            // Listed ahead of the fade test, so a hidden model still counts as belonging to the
            // canvas.
            list.models.push_back(element.model);
            // A model hidden by its window's fading group is not drawn; between, it is drawn
            // whole (3D objects are not faded).
            if (CanvasGroup::Of(element.model->gameObject()).alpha <= 0.0f) {
                continue;
            }
            // Neighbouring models share one item: model, model, graphic, model gives three items,
            // with two models in the first and one in the last. A graphic that added no item,
            // being faded out or empty, doesn't split a run.
            if (list.items.empty() || list.items.back().kind != UiItemKind::Models) {
                UiDrawItem item;
                item.kind = UiItemKind::Models;
                item.source = element.model;
                ClipToMasks(*element.model, root, item);
                list.items.push_back(std::move(item));
            }
            list.items.back().models.push_back(element.model);
            continue;
        }
        const Graphic& graphic = *element.graphic;
        AppendGraphic(list, graphic, CanvasGroup::Of(graphic.gameObject()), root,
                      [&](UiDrawItem& item) { ClipToMasks(graphic, root, item); });
    }
    return list;
}

// Relies on ranges that RefreshOrder has brought up to date, and handles graphics only. Masks and
// groups are checked for being enabled here, so switching one needs no new order.
UiDrawList UiSystem::BuildOrderedDrawList(const OrderedCanvas& ordered) const {
    const Canvas& canvas = *ordered.canvas;
    const Canvas& root = *ordered.root;
    UiDrawList list = ListOf(canvas, root);
    for (std::size_t i = ordered.graphicsBegin; i < ordered.graphicsEnd; ++i) {
        const OrderedGraphic& entry = _graphics[i];
        AppendGraphic(list, *entry.graphic, EffectOf(entry), root, [&](UiDrawItem& item) {
            for (std::uint32_t m = entry.masksBegin; m < entry.masksEnd; ++m) {
                if (_masks[m].mask->isActiveAndEnabled()) {
                    ClipToMask(*_masks[m].rect, root, item);
                }
            }
        });
    }
    return list;
}

std::vector<UiDrawList> UiSystem::BuildDrawLists() const {
    RefreshOrder();
    std::vector<UiDrawList> lists;
    lists.reserve(_order.size());
    for (const OrderedCanvas& ordered : _order) {
        // A camera canvas draws the 3D objects in its tree too, which tell it nothing when they
        // come and go: its list is walked afresh. An overlay's is its graphics in their order.
        lists.push_back(ordered.usesCamera ? BuildDrawList(*ordered.canvas)
                                           : BuildOrderedDrawList(ordered));
    }
    return lists;
}

namespace {

// The alpha (0..1) of RGBA pixels, rows bottom to top, at a texture coordinate; edges clamp.
float AlphaAt(int width, int height, const std::uint8_t* rgba, glm::vec2 uv) {
    // At width 4 a coordinate of 0.5 gives column 2; 1.0 gives 4 and is clamped to 3. Floor
    // matters below zero: -0.1 becomes -1 and then 0.
    const int x =
        std::clamp(static_cast<int>(std::floor(uv.x * static_cast<float>(width))), 0, width - 1);
    const int y =
        std::clamp(static_cast<int>(std::floor(uv.y * static_cast<float>(height))), 0, height - 1);
    const std::size_t pixel =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    // Four bytes a pixel with alpha last: column 2 of row 1 at width 4 is pixel 6, whose alpha is
    // byte 27.
    return static_cast<float>(rgba[pixel * 4 + 3]) / 255.0f;
}

} // namespace

// An empty result means that the alpha is unknown, not that it is zero, and callers must tell the
// two apart. A texture in memory is looked up before the picture assets, so it wins when both have
// the name.
std::optional<float> UiSystem::SpriteAlpha(const std::string& name, glm::vec2 uv) {
    if (name.empty() || RenderTexture::Find(name)) {
        return std::nullopt; // drawn on the GPU: nothing to read here
    }
    if (const auto memory = Texture2D::Find(name)) {
        const auto& pixels = memory->pixels();
        // AlphaAt does no bounds check on the buffer, so a pixel array shorter than its stated
        // size has to be turned away here.
        if (memory->width() <= 0 || memory->height() <= 0 ||
            pixels.size() < static_cast<std::size_t>(memory->width()) *
                                static_cast<std::size_t>(memory->height()) * 4) {
            return std::nullopt;
        }
        return AlphaAt(memory->width(), memory->height(), pixels.data(), uv);
    }
    const auto picture = Assets::LoadPicture(name);
    if (!picture || picture->width <= 0 || picture->height <= 0) {
        return std::nullopt;
    }
    return AlphaAt(picture->width, picture->height, picture->rgba.data(), uv);
}

// Takes ownership and drops the previous source. Passing null brings back the default input
// polling in OnFrameBegin.
void UiSystem::SetPointerSource(std::unique_ptr<PointerSource> source) {
    _source = std::move(source);
}

void UiSystem::OnFrameBegin() {
    // Layout comes before the pointers, so that hits are tested against rectangles that are up to
    // date.
    UpdateChangedLayout();
    _samples.clear();
    if (_source) {
        _source->Poll(_samples);
    } else {
        InputPointerSource().Poll(_samples);
    }
    ProcessPointers(_samples);
}

void UiSystem::OnLateUpdate() {
    // Catches layouts that became dirty after the frame began, including through pointer handlers.
    UpdateChangedLayout();
}

void UiSystem::ProcessPointers(std::span<const PointerSample> samples) {
    _dispatch.Process(samples, *this);
}

} // namespace engine
