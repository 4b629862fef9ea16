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

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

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
    RemoveCanvas(canvas);
    _canvases.emplace_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    std::erase_if(_canvases, [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}

namespace {

// How many canvases are above it.
int NestingDepth(const Canvas& canvas) {
    int depth = 0;
    for (const Transform* t = canvas.transform().parent(); t; t = t->parent()) {
        depth += t->GetComponent<Canvas>() != nullptr;
    }
    return depth;
}

} // namespace

std::vector<Canvas*> UiSystem::canvases() const {
    struct Entry {
        Canvas* canvas;
        bool overlay;
        int depth;
    };
    std::vector<Entry> entries;
    for (const Ref<Canvas>& ref : _canvases) {
        // A nested canvas shows only while its root does.
        if (Canvas* c = ref.get();
            c && c->ownsDrawList() && c->rootCanvas()->isActiveAndEnabled()) {
            entries.push_back({c, !c->rootCanvas()->usesCamera(), NestingDepth(*c)});
        }
    }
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

std::vector<Canvas*> UiSystem::rootCanvases() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& ref : _canvases) {
        if (Canvas* c = ref.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) {
            out.push_back(c);
        }
    }
    return out;
}

namespace {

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

// The masks an object is drawn inside, nearest first.
std::vector<const RectTransform*> MasksOf(const Component& drawn) {
    std::vector<const RectTransform*> masks;
    for (Transform* t = drawn.transform().parent(); t; t = t->parent()) {
        if (const RectMask* mask = t->GetComponent<RectMask>();
            mask && mask->isActiveAndEnabled()) {
            if (const RectTransform* rt = t->GetComponent<RectTransform>()) {
                masks.push_back(rt);
            }
        }
        if (t->GetComponent<Canvas>() && t->GetComponent<Canvas>()->isRootCanvas()) {
            break;
        }
    }
    return masks;
}

bool RaycasterAllows(const Graphic& graphic) {
    for (const Transform* t = &graphic.transform(); t; t = t->parent()) {
        if (const Raycaster* raycaster = t->GetComponent<Raycaster>()) {
            return raycaster->enabled();
        }
    }
    return true;
}

} // namespace

void UiSystem::UpdateLayout(Canvas& canvas) {
    canvas.UpdateCanvas();
    Fit(canvas.transform());
    Arrange(canvas.transform());
}

void UiSystem::UpdateLayout() {
    for (Canvas* canvas : rootCanvases()) {
        UpdateLayout(*canvas);
    }
}

std::vector<Graphic*> UiSystem::GraphicsInOrder(const Canvas& canvas) {
    std::vector<Graphic*> out;
    if (canvas.gameObject().activeInHierarchy()) {
        CollectGraphics(canvas.transform(), out);
    }
    return out;
}

std::vector<UiRaycastHit> UiSystem::RaycastAll(glm::vec2 screen) const {
    std::vector<UiRaycastHit> hits;
    const std::vector<Canvas*> order = canvases();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Canvas* canvas = *it;
        const std::vector<Graphic*> graphics = GraphicsInOrder(*canvas);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic& graphic = **g;
            if (!graphic.raycastTarget()) {
                continue;
            }
            // The point first: it is the cheap test that rules most graphics out.
            glm::vec2 local;
            if (!graphic.rectTransform().ScreenPointToLocalPoint(screen, local) ||
                !graphic.HitsLocalPoint(local)) {
                continue;
            }
            if (!RaycasterAllows(graphic) ||
                !CanvasGroup::Of(graphic.gameObject()).blocksRaycasts) {
                continue;
            }
            bool masked = false;
            for (const RectTransform* mask : MasksOf(graphic)) {
                if (!mask->ContainsScreenPoint(screen)) {
                    masked = true;
                    break;
                }
            }
            if (!masked) {
                hits.push_back({&graphic, canvas});
            }
        }
    }
    return hits;
}

GameObject* UiSystem::RaycastTop(glm::vec2 screen) const {
    const auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : &hits.front().graphic->gameObject();
}

namespace {

// The screen rectangle an object is cut to by the masks above it, when there are any.
void ClipToMasks(const Component& drawn, const Canvas& root, UiDrawItem& item) {
    for (const RectTransform* mask : MasksOf(drawn)) {
        glm::vec2 low(1e30f), high(-1e30f);
        for (const glm::vec3& corner : mask->GetWorldCorners()) {
            const glm::vec2 p = root.WorldToScreenPoint(corner);
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        if (item.clipped) {
            low = glm::max(low, glm::vec2(item.clipRect.x, item.clipRect.y));
            high = glm::min(high, glm::vec2(item.clipRect.z, item.clipRect.w));
        }
        item.clipped = true;
        item.clipRect = {low.x, low.y, std::max(low.x, high.x), std::max(low.y, high.y)};
    }
}

} // namespace

UiDrawList UiSystem::BuildDrawList(const Canvas& canvas) {
    // A nested canvas draws with its root's mode and camera, at its own sorting order.
    const Canvas& root = *canvas.rootCanvas();
    UiDrawList list;
    list.canvas = &canvas;
    list.renderMode = root.usesCamera() ? CanvasRenderMode::ScreenSpaceCamera
                                        : CanvasRenderMode::ScreenSpaceOverlay;
    list.camera = root.usesCamera() ? root.worldCamera() : nullptr;
    list.planeDistance = root.planeDistance();
    list.sortingOrder = canvas.sortingOrder();
    if (!canvas.gameObject().activeInHierarchy()) {
        return list;
    }
    std::vector<Element> elements;
    CollectElements(canvas.transform(), list.camera, elements);
    for (const Element& element : elements) {
        if (element.model) {
            list.models.push_back(element.model);
            // A model hidden by its window's fading group is not drawn; between, it is drawn
            // whole (3D objects are not faded).
            if (CanvasGroup::Of(element.model->gameObject()).alpha <= 0.0f) {
                continue;
            }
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
        Graphic* graphic = element.graphic;
        const CanvasGroup::Effect effect = CanvasGroup::Of(graphic->gameObject());
        Color base = graphic->color() * graphic->tint();
        base.a *= effect.alpha;
        if (base.a <= 0.0f) {
            continue;
        }
        UiMesh mesh;
        graphic->PopulateMesh(mesh);
        if (mesh.indices.empty()) {
            continue;
        }
        UiDrawItem item;
        item.source = graphic;
        item.textureKind = graphic->textureKind();
        item.texture = graphic->textureName();
        item.atlas = graphic->atlas();
        item.additive = graphic->additive();
        item.textureIsMask = graphic->textureIsMask();
        const Transform& t = graphic->transform();
        item.vertices.reserve(mesh.vertices.size());
        Color ownScale = graphic->tint();
        ownScale.a *= effect.alpha * graphic->color().a;
        for (const UiMeshVertex& v : mesh.vertices) {
            const glm::vec3 world = t.TransformPoint({v.position, 0.0f});
            item.vertices.push_back({root.WorldToScreenPoint(world), v.uv,
                                     v.ownColor ? v.color * ownScale : base * v.color});
        }
        item.indices = std::move(mesh.indices);
        ClipToMasks(*graphic, root, item);
        list.items.push_back(std::move(item));
    }
    return list;
}

std::vector<UiDrawList> UiSystem::BuildDrawLists() const {
    std::vector<UiDrawList> lists;
    for (const Canvas* canvas : canvases()) {
        lists.push_back(BuildDrawList(*canvas));
    }
    return lists;
}

namespace {

// The alpha (0..1) of RGBA pixels, rows bottom to top, at a texture coordinate; edges clamp.
float AlphaAt(int width, int height, const std::uint8_t* rgba, glm::vec2 uv) {
    const int x =
        std::clamp(static_cast<int>(std::floor(uv.x * static_cast<float>(width))), 0, width - 1);
    const int y =
        std::clamp(static_cast<int>(std::floor(uv.y * static_cast<float>(height))), 0, height - 1);
    const std::size_t pixel =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    return static_cast<float>(rgba[pixel * 4 + 3]) / 255.0f;
}

} // namespace

std::optional<float> UiSystem::SpriteAlpha(const std::string& name, glm::vec2 uv) {
    if (name.empty() || RenderTexture::Find(name)) {
        return std::nullopt; // drawn on the GPU: nothing to read here
    }
    if (const auto memory = Texture2D::Find(name)) {
        const auto& pixels = memory->pixels();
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

void UiSystem::SetPointerSource(std::unique_ptr<PointerSource> source) {
    _source = std::move(source);
}

void UiSystem::OnFrameBegin() {
    UpdateLayout();
    _samples.clear();
    if (_source) {
        _source->Poll(_samples);
    } else {
        InputPointerSource().Poll(_samples);
    }
    ProcessPointers(_samples);
}

void UiSystem::OnLateUpdate() {
    UpdateLayout();
}

void UiSystem::ProcessPointers(std::span<const PointerSample> samples) {
    _dispatch.Process(samples, *this);
}

} // namespace engine
