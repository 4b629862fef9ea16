/*
 * Builds the bars from the target registry on each show and destroys them on each hide. OnInit
 * picks the bars' parent first; OnShowed then filters the targets, MakeBar instantiates a template
 * under that parent, and the new bar's SetUp ties it to the unit's Health. Units and bars are held
 * through Ref, so an entry can outlive either of them.
 */
#include "game/ui/screens/HPBarsWindow.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "game/ui/screens/HealthBar.h"
#include "game/units/Health.h"
#include "game/units/TargetLocator.h"
#include "game/units/Unit.h"
#include "game/util/Log.h"

#include <exception>
#include <memory>

namespace game {

void HPBarsWindow::Reflect(engine::Reflector& r) {
    r.Field("defaultBar", _defaultBar);
}

void HPBarsWindow::OnInit() {
    if (engine::Transform* view = transform().Find(CONTAINER_NAME)) {
        _container = engine::Ref<engine::Transform>(view);
    } else {
        Log::Error("HPBarsWindow: no child \"View\" to hold the bars; they go on the window");
        _container = engine::Ref<engine::Transform>(&transform());
    }
}

HealthBar* HPBarsWindow::BarOf(const Unit& unit) const {
    for (const Entry& entry : _bars) {
        if (entry.unit.get() == &unit) {
            return entry.bar.get();
        }
    }
    return nullptr;
}

void HPBarsWindow::OnShowed() {
    // Starts from an empty list, so a show that follows another without a hide builds fresh bars;
    // BarOf below would otherwise find the old entries and skip their units.
    DestroyBars();
    TargetLocator& registry = TargetLocator::Of(world());
    for (ITarget* target : registry.GetTargets()) {
        // A target that is no Unit gives null here, hence no health, and is passed over.
        auto* unit = dynamic_cast<Unit*>(target);
        Health* health = unit ? unit->health() : nullptr;
        // The BarOf test keeps a unit to one bar should the registry list it twice.
        if (!health || !health->conf().needShow || BarOf(*unit)) {
            continue;
        }
        if (HealthBar* bar = MakeBar(*unit)) {
            bar->SetUp(*health);
            _bars.push_back({engine::Ref<Unit>(unit), engine::Ref<HealthBar>(bar)});
        }
    }
}

// The record's template, else the window's own bar; a template that cannot be built, or that is
// no health bar, is an error line naming the unit, and the unit goes without a bar.
HealthBar* HPBarsWindow::MakeBar(Unit& unit) {
    const std::string& path = unit.health()->conf().healthBarPath;
    std::shared_ptr<engine::Template> source;
    try {
        source = path.empty() ? _defaultBar.shared() : engine::Assets::LoadTemplate(path);
    } catch (const std::exception& e) {
        Log::Error("HPBarsWindow: no health bar \"" + path + "\" for " + unit.gameObject().name() +
                   ": " + e.what());
        return nullptr;
    }
    // A record without a path ends here when the window has no default bar either: no bar, and no
    // error line.
    if (!source || !_container) {
        return nullptr;
    }
    engine::GameObject* object = engine::Assets::Instantiate(*source, &_container->gameObject());
    auto* bar = object->GetComponent<HealthBar>();
    if (!bar) {
        Log::Error("HPBarsWindow: the health bar \"" + path + "\" for " + unit.gameObject().name() +
                   " has no HealthBar");
        // The object already hangs under the container. Without an entry in the list DestroyBars
        // would not find it, so it goes now.
        engine::Destroy(object);
    }
    return bar;
}

void HPBarsWindow::OnHided() {
    DestroyBars();
}

void HPBarsWindow::DestroyBars() {
    for (const Entry& entry : _bars) {
        // A bar may be gone before the window hides; its Ref then gives null and there is nothing
        // to destroy.
        if (HealthBar* bar = entry.bar.get()) {
            engine::Destroy(&bar->gameObject());
        }
    }
    _bars.clear();
}

} // namespace game
