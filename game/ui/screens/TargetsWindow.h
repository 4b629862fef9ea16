#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"
#include "game/units/KillingMethod.h"
#include "game/units/TargetRef.h"

#include <array>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

namespace game {

class ITarget;
class Unit;

// The markers over what the agent should deal with next: the nearest thing to smash (a
// destructible, or an enemy meant to be beaten in melee), the nearest enemy to shoot, and the
// nearest shot to take on the shield. Each marker is a badge with its behaviour's icon standing
// over the top of its target; a marker with nothing to mark is hidden.
//
// The agent's TargetIdentifier makes the agent the owner when the agent is made (the hooks are
// installed with the screens' components); the session shows the window with the other heads-up
// windows when play starts, the finish closes it with them, and the owner's death closes it.
class TargetsWindow : public StackedWindow<ParameterlessWindow> {
public:
    enum class Marker { Melee, Range, Bullet };
    static constexpr int MARKER_COUNT = 3;

    TargetsWindow() = default;
    TargetsWindow(const TargetsWindow& other);

    // The unit whose targets are marked.
    void SetupUnit(Unit& owner);
    Unit* owner() const { return _owner.get(); }
    // What a marker stands over now; null when it is hidden.
    ITarget* TargetOf(Marker marker) const;
    engine::RectTransform* MarkerRect(Marker marker) const;
    bool IsMarkerShown(Marker marker) const;

    // The picks, from the owner's visible targets as its last physics tick found them.
    static ITarget* PickMelee(const Unit& owner);
    static ITarget* PickRange(const Unit& owner);
    static ITarget* PickBullet(const Unit& owner);
    // The nearest visible unit meant to be beaten this way, or a practice target nearer still
    // (a level dummy counts for every way); ties go to the first found.
    static ITarget* NearestVisibleUnitWith(const Unit& owner, KillingMethod method);

    // The agent's identifier shows its markers through these: it makes the agent this window's
    // owner and closes the window at the agent's death (of the manager in the agent's world).
    static void InstallMarkerHooks();

    void FixedUpdate() override;
    void LateUpdate() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void OnInit() override;
    void OnHided() override;

private:
    struct Slot {
        engine::Ref<engine::RectTransform> rect;
        TargetRef target;
    };
    void MakeMarker(Marker marker, const std::string& icon, const engine::Color& color);
    void Point(Slot& slot, ITarget* target);
    void Place(Slot& slot);
    std::optional<glm::vec3> MarkPoint(const ITarget& target) const;

    engine::AssetRef<engine::Template> _markerTemplate;
    // The behaviours' pictures ("Sprites/Icons/Break"), drawn in the badge's "Icon" image.
    std::string _meleeSprite;
    std::string _rangeSprite;
    std::string _bulletSprite;
    engine::Color _meleeColor{1.0f, 0.62f, 0.11f, 1.0f};
    engine::Color _rangeColor{0.22f, 0.71f, 1.0f, 1.0f};
    engine::Color _bulletColor{0.25f, 0.85f, 0.82f, 1.0f};
    float _yOffset = 24.0f; // canvas units above the target's top
    engine::Ref<Unit> _owner;
    std::array<Slot, MARKER_COUNT> _slots;
};

} // namespace game
