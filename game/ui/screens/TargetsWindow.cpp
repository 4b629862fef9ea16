/*
 * Marks up to three targets of one unit on the screen: one to strike, one to shoot and one
 * projectile to block. OnInit makes a marker for each slot, and SetupUnit names the unit whose
 * visible targets are searched. FixedUpdate then picks a target per slot, and LateUpdate moves the
 * markers over those targets. All of it meets in _slots, where each slot pairs a marker's
 * rectangle with its present target. The hooks at the end let TargetIdentifier open and close the
 * window for a unit.
 */
#include "game/ui/screens/TargetsWindow.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/ui/screens/MoveBarInUi.h"
#include "game/ui/windows/WindowsController.h"
#include "game/units/BaseProjectile.h"
#include "game/units/IDestructible.h"
#include "game/units/LevelDummy.h"
#include "game/units/TargetIdentifier.h"
#include "game/units/Unit.h"
#include "game/util/Log.h"

#include <exception>
#include <limits>
#include <string>

namespace game {

namespace {

// Indexed by the Marker value, so the names must stand in the enum's order.
constexpr const char* MARKER_NAMES[TargetsWindow::MARKER_COUNT] = {"Melee Marker", "Range Marker",
                                                                   "Bullet Marker"};

// Height is ignored: from (0, 0, 0) to (3, 10, 4) the distance is 5.
float HorizontalDistance(const Unit& owner, const ITarget& target) {
    const glm::vec3 a = owner.GetPosition();
    const glm::vec3 b = target.GetPosition();
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

// a when it is strictly nearer to the owner than b, else b; whichever there is when one is none.
ITarget* NearerOf(const Unit& owner, ITarget* a, ITarget* b) {
    if (!a || !b) {
        return a ? a : b;
    }
    return HorizontalDistance(owner, *a) < HorizontalDistance(owner, *b) ? a : b;
}

// Switches the direct children and leaves the parent itself alone, so a hidden marker's own object
// is not deactivated.
void SetChildrenActive(engine::Transform& parent, bool active) {
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        engine::GameObject& child = parent.GetChild(i)->gameObject();
        if (child.activeSelf() != active) {
            child.SetActive(active);
        }
    }
}

} // namespace

// Only the designer settings are copied; the owner and the slots are left out, and OnInit makes
// the copy's own markers.
TargetsWindow::TargetsWindow(const TargetsWindow& other)
    : StackedWindow<ParameterlessWindow>(other), _markerTemplate(other._markerTemplate),
      _meleeSprite(other._meleeSprite), _rangeSprite(other._rangeSprite),
      _bulletSprite(other._bulletSprite), _meleeColor(other._meleeColor),
      _rangeColor(other._rangeColor), _bulletColor(other._bulletColor), _yOffset(other._yOffset) {}

void TargetsWindow::Reflect(engine::Reflector& r) {
    r.Field("markerTemplate", _markerTemplate);
    r.Field("meleeSprite", _meleeSprite);
    r.Field("rangeSprite", _rangeSprite);
    r.Field("bulletSprite", _bulletSprite);
    r.Field("meleeColor", _meleeColor);
    r.Field("rangeColor", _rangeColor);
    r.Field("bulletColor", _bulletColor);
    r.Field("yOffset", _yOffset);
}

void TargetsWindow::OnInit() {
    MakeMarker(Marker::Melee, _meleeSprite, _meleeColor);
    MakeMarker(Marker::Range, _rangeSprite, _rangeColor);
    MakeMarker(Marker::Bullet, _bulletSprite, _bulletColor);
}

// A marker is the template's badge in the marker's colour with its icon in the slot "Icon",
// all of it hidden until it has something to mark.
void TargetsWindow::MakeMarker(Marker marker, const std::string& icon, const engine::Color& color) {
    Slot& slot = _slots[std::size_t(marker)];
    if (!_markerTemplate) {
        Log::Error("TargetsWindow: no marker template");
        return;
    }
    engine::GameObject* object = engine::Assets::Instantiate(*_markerTemplate, &gameObject());
    object->SetName(MARKER_NAMES[std::size_t(marker)]);
    // The badge and the icon are both optional: a template without one still gives a working
    // marker, just without that colour or picture.
    if (engine::Transform* badge = object->transform().Find("Badge")) {
        if (auto* image = badge->GetComponent<engine::Image>()) {
            image->SetColor(color);
        }
    }
    if (engine::Transform* slot = object->transform().Find("Badge/Icon")) {
        if (auto* image = slot->GetComponent<engine::Image>()) {
            image->SetSprite(icon);
        }
    }
    // If the template's root has no RectTransform the slot stays without one, and Point and Place
    // then have nothing to show or move.
    slot.rect = engine::Ref<engine::RectTransform>(object->GetComponent<engine::RectTransform>());
    SetChildrenActive(object->transform(), false);
}

void TargetsWindow::SetupUnit(Unit& owner) {
    _owner = engine::Ref<Unit>(&owner);
    // Drops the targets picked for the previous unit, so its marks do not linger until the next
    // physics step.
    for (Slot& slot : _slots) {
        Point(slot, nullptr);
    }
}

ITarget* TargetsWindow::TargetOf(Marker marker) const {
    return _slots[std::size_t(marker)].target.get();
}

engine::RectTransform* TargetsWindow::MarkerRect(Marker marker) const {
    return _slots[std::size_t(marker)].rect.get();
}

bool TargetsWindow::IsMarkerShown(Marker marker) const {
    const engine::RectTransform* rect = MarkerRect(marker);
    if (!rect || rect->transform().childCount() == 0) {
        return false;
    }
    // SetChildrenActive switches all the children together, so the first one speaks for the whole
    // marker.
    return rect->transform().GetChild(0)->gameObject().activeSelf();
}

ITarget* TargetsWindow::NearestVisibleUnitWith(const Unit& owner, KillingMethod method) {
    ITarget* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    auto compete = [&](ITarget* candidate) {
        const float distance = HorizontalDistance(owner, *candidate);
        // Strictly nearer, so among equals the first one found stays. Units are tried before
        // dummies and win a tie against them.
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    };
    for (Unit* unit : owner.GetVisibleTargets<Unit>()) {
        if (unit->killingMethod() == method) {
            compete(unit);
        }
    }
    // Dummies compete whatever the method asked for, so the same dummy can carry both the melee
    // and the range marker.
    for (LevelDummy* dummy : owner.GetVisibleTargets<LevelDummy>()) {
        compete(dummy);
    }
    return best;
}

// At equal distance the unit is chosen over the destructible, because NearerOf returns its second
// argument on a tie.
ITarget* TargetsWindow::PickMelee(const Unit& owner) {
    return NearerOf(owner, owner.GetNearbyVisibleTarget<IDestructible>(),
                    NearestVisibleUnitWith(owner, KillingMethod::Melee));
}

ITarget* TargetsWindow::PickRange(const Unit& owner) {
    return NearestVisibleUnitWith(owner, KillingMethod::Range);
}

// Shots to take on the shield. (Training posts join the shots here when they come to the track.)
ITarget* TargetsWindow::PickBullet(const Unit& owner) {
    return owner.GetNearbyVisibleTarget<BaseProjectile>();
}

void TargetsWindow::FixedUpdate() {
    const Unit* owner = _owner.get();
    // Without an owner each slot is pointed at nothing, which hides its marker.
    Point(_slots[std::size_t(Marker::Melee)], owner ? PickMelee(*owner) : nullptr);
    Point(_slots[std::size_t(Marker::Range)], owner ? PickRange(*owner) : nullptr);
    Point(_slots[std::size_t(Marker::Bullet)], owner ? PickBullet(*owner) : nullptr);
}

// The picks follow the physics steps; the places follow every frame, with the camera, so that
// the markers never lag behind what they mark.
void TargetsWindow::LateUpdate() {
    for (Slot& slot : _slots) {
        Place(slot);
    }
}

void TargetsWindow::Point(Slot& slot, ITarget* target) {
    slot.target = TargetRef(target);
    if (engine::RectTransform* rect = slot.rect.get()) {
        SetChildrenActive(rect->transform(), static_cast<bool>(slot.target));
    }
    // Placed at once, so a marker that has just been given a new target does not show at the old
    // one's position until LateUpdate.
    Place(slot);
}

void TargetsWindow::Place(Slot& slot) {
    engine::RectTransform* rect = slot.rect.get();
    ITarget* target = slot.target.get();
    // Returns without touching the children: hiding a marker that has lost its target is left to
    // Point.
    if (!rect || !target) {
        return;
    }
    const engine::RectTransform* parent = rect->parentRectTransform();
    const engine::Camera* camera = engine::Camera::Main(world());
    const std::optional<glm::vec3> point = MarkPoint(*target);
    std::optional<glm::vec2> local;
    if (parent && camera && point) {
        local = MoveBarInUi::CanvasPoint(*parent, *camera, *point);
    }
    if (!local) {
        // The target is kept while its point has no place on the canvas, so the marker comes back
        // in the first frame that has one.
        SetChildrenActive(rect->transform(), false);
        return;
    }
    SetChildrenActive(rect->transform(), true);
    // The offset is added in canvas units, after the projection, so it does not shrink with
    // distance: a point at (40, 120) with an offset of 10 puts the marker at (40, 130).
    rect->SetAnchoredPosition(*local + glm::vec2(0.0f, _yOffset));
}

// Over the target's middle, at the top of its collider.
std::optional<glm::vec3> TargetsWindow::MarkPoint(const ITarget& target) const {
    const glm::vec3 position = target.GetPosition();
    // The centre's height serves when there is no collider. With one whose top is at 1.8, a target
    // at (2, 0, 5) is marked at (2, 1.8, 5).
    float top = target.GetCenter().y;
    if (const engine::Collider* collider = target.GetCollider()) {
        top = collider->bounds().max().y;
    }
    return glm::vec3(position.x, top, position.z);
}

void TargetsWindow::OnHided() {
    for (Slot& slot : _slots) {
        Point(slot, nullptr);
    }
}

// The hooks capture nothing and find the window through the unit's own world on each call, so they
// hold no pointer to a window that may be gone. Without a WindowsController in that world they do
// nothing.
void TargetsWindow::InstallMarkerHooks() {
    TargetIdentifier::MarkerHooks hooks;
    hooks.show = [](Unit& owner) {
        auto* windows = owner.world().FindObjectOfType<WindowsController>();
        if (TargetsWindow* window =
                windows ? windows->GetOrCreateWindow<TargetsWindow>() : nullptr) {
            window->SetupUnit(owner);
        }
    };
    hooks.close = [](Unit& owner) {
        auto* windows = owner.world().FindObjectOfType<WindowsController>();
        TargetsWindow* window = windows ? windows->GetWindow<TargetsWindow>() : nullptr;
        // Only the unit being served may close the window: if A is shown, then B, a later close
        // for A leaves B's markers up.
        if (window && window->owner() == &owner) {
            window->Close();
        }
    };
    TargetIdentifier::SetMarkerHooks(std::move(hooks));
}

} // namespace game
