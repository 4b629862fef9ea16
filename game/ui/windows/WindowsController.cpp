/*
 * Keeps a cache of windows by requested type, a visible stack and a list of hiding windows in step
 * with what the windows report. Adopt subscribes four handlers to each new window, and from then
 * on those handlers move it between the collections, reorder siblings and place the background.
 * The last live entry of the stack is the topmost window, which decides the background and what a
 * background tap closes. ClearWindow raises the after-close event once a closed window is hidden,
 * and that event releases the next queued show. References go empty when a window is destroyed, so
 * readers skip or prune them.
 */
#include "game/ui/windows/WindowsController.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/windows/BackgroundController.h"
#include "game/ui/windows/ClickHandlerMediator.h"
#include "game/ui/windows/WindowTypes.h"

#include <algorithm>

namespace game {

namespace {
// The canvas draws through this child of the main camera.
const char* UI_CAMERA_NAME = "UICamera";
constexpr float CANVAS_PLANE_DISTANCE = 1.0f;
constexpr int CANVAS_SORTING_ORDER = 10;
// The background reaches this far beyond its parent on every side.
constexpr float BACKGROUND_OVERHANG = 100.0f;

// Removes every entry that points at the window (and every stale one).
void Erase(std::vector<engine::Ref<Window>>& list, const Window& window) {
    std::erase_if(
        list, [&](const engine::Ref<Window>& entry) { return !entry || entry.get() == &window; });
}
} // namespace

// The part references are copied as they stand; OnCloned then remaps them through the clone map.
WindowsController::WindowsController(const WindowsController& other)
    : Component(), _avaibleWindows(other._avaibleWindows), _setOverride(other._setOverride),
      _canvas(other._canvas), _windowContainer(other._windowContainer),
      _background(other._background), _backgroundController(other._backgroundController),
      _backgroundClicker(other._backgroundClicker) {}

// Call it before Init, which reads the canvas, the clicker and the background controller.
void WindowsController::SetParts(engine::Canvas* canvas, engine::GameObject* container,
                                 engine::RectTransform* background,
                                 BackgroundController* controller, ClickHandlerMediator* clicker) {
    _canvas.Set(canvas);
    _windowContainer.Set(container);
    _background.Set(background);
    _backgroundController.Set(controller);
    _backgroundClicker.Set(clicker);
}

void WindowsController::Init() {
    SetCanvasSettings();
    if (ClickHandlerMediator* clicker = _backgroundClicker.get()) {
        // Removing first keeps a single subscription if Init runs again; with two, one tap would
        // try to close twice and could take down two stacked windows.
        clicker->OnClick.Remove(this, &WindowsController::TryCloseActiveWindow);
        clicker->OnClick.Add(this, &WindowsController::TryCloseActiveWindow);
    }
    if (BackgroundController* background = _backgroundController.get()) {
        background->Init();
    }
}

// The canvas renders through the main camera's interface camera, close in front of it and
// above the other canvases. Without that camera (headless tools, tests) it stays an overlay.
void WindowsController::SetCanvasSettings() {
    engine::Canvas* canvas = _canvas.get();
    if (!canvas) {
        return;
    }
    // Set before the camera lookup, so that they also apply when the canvas stays an overlay.
    canvas->SetPlaneDistance(CANVAS_PLANE_DISTANCE);
    canvas->SetSortingOrder(CANVAS_SORTING_ORDER);
    engine::Camera* main = engine::Camera::main();
    engine::GameObject* child = main ? main->gameObject().Find(UI_CAMERA_NAME) : nullptr;
    engine::Camera* uiCamera = child ? child->GetComponent<engine::Camera>() : nullptr;
    if (!uiCamera) {
        Log::Warning(
            "Windows: no UICamera under the main camera; the windows draw over the screen");
        return;
    }
    canvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(uiCamera);
}

// An override from SetWindowSet wins over the designer asset. The result may be null, which
// CreateWindow treats as having no template.
const WindowSet* WindowsController::windowSet() const {
    return _setOverride ? _setOverride.get() : _avaibleWindows.get();
}

Window* WindowsController::Cached(std::type_index key) const {
    auto found = _windows.find(key);
    if (found == _windows.end()) {
        return nullptr;
    }
    // A window destroyed behind the manager's back is not a window to hand out.
    Window* window = found->second.get();
    // A window marked for destruction still has a live reference, so the mark is checked as well.
    // Reporting it as absent makes GetOrCreateWindow build a new one.
    return window && !window->gameObject().isMarkedForDestroy() ? window : nullptr;
}

// Caches the window under the type asked for, runs its creation hook, wires the manager's
// handlers and hides it.
void WindowsController::Adopt(Window& window, std::type_index key) {
    // Replaces a stale entry under the same key, such as a window that Cached refused because it
    // was marked for destruction; a plain insert would keep the old one.
    _windows.insert_or_assign(key, engine::Ref<Window>(&window));
    // Set before Init, so that the creation hook already finds its manager in place.
    window._manager = engine::Ref<WindowsController>(this);
    window.Init();
    Subscribe(window);
    window.gameObject().SetActive(false);
}

// Each handler is removed before it is added, so a repeated call leaves one subscription per
// event. A doubled after-close handler could release two queued shows for one close.
void WindowsController::Subscribe(Window& window) {
    window.OnShow.Remove(this, &WindowsController::OnWindowShow);
    window.OnShow.Add(this, &WindowsController::OnWindowShow);
    window.OnHide.Remove(this, &WindowsController::OnWindowHide);
    window.OnHide.Add(this, &WindowsController::OnWindowHide);
    window.OnClose.Remove(this, &WindowsController::OnWindowClose);
    window.OnClose.Add(this, &WindowsController::OnWindowClose);
    window.OnAfterClose.Remove(this, &WindowsController::OnAfterWindowClose);
    window.OnAfterClose.Add(this, &WindowsController::OnAfterWindowClose);
}

// Must list the same events as Subscribe: one missed here would still call the manager during
// CloseVisibleStack or after OnDestroy.
void WindowsController::Unsubscribe(Window& window) {
    window.OnShow.Remove(this, &WindowsController::OnWindowShow);
    window.OnHide.Remove(this, &WindowsController::OnWindowHide);
    window.OnClose.Remove(this, &WindowsController::OnWindowClose);
    window.OnAfterClose.Remove(this, &WindowsController::OnAfterWindowClose);
}

void WindowsController::OnWindowShow(Window& window) {
    // A window shown again while it was hiding must not stay in both lists.
    Erase(_hidingWindows, window);
    PruneVisible();
    const bool present =
        std::any_of(_visibleWindows.begin(), _visibleWindows.end(),
                    [&](const engine::Ref<Window>& w) { return w.get() == &window; });
    // A window shown again keeps its old entry, so it does not rise above others of equal ZOrder.
    // A new one is appended and, the sort being stable, lands above its equals.
    if (!present) {
        _visibleWindows.emplace_back(&window);
    }
    // Sorting comes first because the log line and UpdateBackground both read the sibling indexes
    // it assigns.
    SortWindows();
    Log::Info("window show ID=" + window.name() +
              ", sibling_index=" + std::to_string(window.transform().siblingIndex()));
    UpdateBackground(GetTopmostWindow());
}

void WindowsController::OnWindowHide(Window& window) {
    Erase(_visibleWindows, window);
    // Erasing before appending keeps one entry even if the window reports hiding twice.
    Erase(_hidingWindows, window);
    _hidingWindows.emplace_back(&window);
    Log::Info("window hide ID=" + window.name() + ", window_stack= " + ReportWindowStack());
    UpdateBackground(GetTopmostWindow());
}

// Every cache entry holding the window goes, whatever type it was asked for by: a closed window
// left under a base type would be handed out again after it is destroyed.
void WindowsController::OnWindowClose(Window& window) {
    // The entry goes at the close, not at the destruction, so asking for the type while the old
    // window is still hiding builds a fresh one.
    std::erase_if(_windows, [&](const auto& entry) {
        return !entry.second || entry.second.get() == &window;
    });
    // The hiding list is left alone here; OnAfterWindowClose clears the window from it.
    Erase(_visibleWindows, window);
}

// One closed window releases at most one queued show, and only onto an empty screen.
void WindowsController::OnAfterWindowClose(Window& window) {
    Erase(_hidingWindows, window);
    if (!_windowQueue.empty() && !HasAnyVisible()) {
        // Taken out of the queue before it runs, because the action may queue more shows or lead
        // back into this handler, which must not find the same action again.
        std::function<void()> action = std::move(_windowQueue.front());
        _windowQueue.pop_front();
        action();
    }
}

// Stable, by ZOrder descending: the lowest ZOrder ends up last (topmost); sibling index 0 is
// left for the background.
void WindowsController::SortWindows() {
    // The comparison dereferences both entries, so empty ones must be gone first.
    PruneVisible();
    std::stable_sort(_visibleWindows.begin(), _visibleWindows.end(),
                     [](const engine::Ref<Window>& a, const engine::Ref<Window>& b) {
                         return a->ZOrder() > b->ZOrder();
                     });
    // ZOrders 5, 0, 5, 2 sort to 5, 5, 2, 0 and take sibling indexes 1 to 4, so the window with
    // ZOrder 0 is drawn last.
    for (std::size_t i = 0; i < _visibleWindows.size(); ++i) {
        _visibleWindows[i]->transform().SetSiblingIndex(i + 1);
    }
}

void WindowsController::UpdateBackground(Window* top) {
    if (!top && !_windowQueue.empty()) {
        return; // a queued window is about to appear
    }
    BackgroundController* fader = _backgroundController.get();
    // Only the topmost window is asked: if it wants no background, the background hides even when
    // a window further down wants one.
    if (!top || !top->NeedShowBackground()) {
        if (fader) {
            fader->Hide();
        }
        return;
    }
    if (engine::RectTransform* background = _background.get()) {
        engine::Transform& place = background->transform();
        // Going to 0 first puts the background below the top window, so lifting it out again
        // shifts that window down by one and topIndex - 1 is the place right beneath it. With the
        // background at 0, A at 1 and B on top at 2, the background moves to 1 and A slides to 0.
        // Measured with the background above the top window, the same sum would land one place too
        // low.
        place.SetSiblingIndex(0);
        const std::size_t topIndex = top->transform().siblingIndex();
        // The index is unsigned, so subtracting from 0 would wrap to a huge value.
        place.SetSiblingIndex(topIndex > 0 ? topIndex - 1 : 0);
        background->SetAnchoredPosition3D({0.0f, 0.0f, static_cast<float>(top->ZOrder())});
        background->SetOffsetMin({-BACKGROUND_OVERHANG, -BACKGROUND_OVERHANG});
        background->SetOffsetMax({BACKGROUND_OVERHANG, BACKGROUND_OVERHANG});
    }
    if (fader) {
        fader->Show();
    }
}

void WindowsController::TryCloseActiveWindow() {
    Window* top = GetTopmostWindow();
    // If the topmost window refuses, the tap does nothing; windows below it are not tried.
    if (top && top->CanBeClosedByBackground() && top->NeedShowBackground()) {
        top->Close();
    }
}

void WindowsController::HideVisibleStack() {
    // Loops over a copy, because hiding a window can call OnWindowHide, which edits
    // _visibleWindows.
    for (Window* window : visibleWindows()) {
        window->Hide();
    }
}

void WindowsController::CloseVisibleStack() {
    for (Window* window : visibleWindows()) {
        // Tells after Close whether the window still exists.
        engine::Ref<Window> ref(window);
        // Must come before Close, or the handlers would react to it.
        Unsubscribe(*window);
        window->Close();
        if (ref) {
            // With the handlers gone, the clean-up they would have done is made by hand.
            OnWindowClose(*window);
            Erase(_hidingWindows, *window);
        }
    }
}

bool WindowsController::HasAnyVisible() const {
    return std::any_of(_visibleWindows.begin(), _visibleWindows.end(),
                       [](const engine::Ref<Window>& w) { return static_cast<bool>(w); });
}

// Also true when nothing is visible.
bool WindowsController::EtherIsFree() const {
    for (const engine::Ref<Window>& window : _visibleWindows) {
        if (window && !WindowTypes::IsA(*window, "MainWindow") &&
            !WindowTypes::IsA(*window, "CoinsCounterWindow")) {
            return false;
        }
    }
    return true;
}

bool WindowsController::HasAnyOf(std::initializer_list<std::type_index> types) const {
    for (const engine::Ref<Window>& window : _visibleWindows) {
        if (!window) {
            continue;
        }
        const Window& shown = *window.get();
        // The reference makes typeid give the window's run-time class, so a subclass of a listed
        // type does not match. An empty list gives false.
        if (std::find(types.begin(), types.end(), std::type_index(typeid(shown))) != types.end()) {
            return true;
        }
    }
    return false;
}

bool WindowsController::ThereIsNoHidingWindows() const {
    return std::none_of(_hidingWindows.begin(), _hidingWindows.end(),
                        [](const engine::Ref<Window>& w) { return static_cast<bool>(w); });
}

Window* WindowsController::GetTopmostWindow() const {
    // Walks back from the end past destroyed entries, so a stale last entry does not mask a live
    // window below it.
    for (auto it = _visibleWindows.rbegin(); it != _visibleWindows.rend(); ++it) {
        if (*it) {
            return it->get();
        }
    }
    return nullptr;
}

std::optional<std::string> WindowsController::GetTopmostWindowName() const {
    if (Window* top = GetTopmostWindow()) {
        return top->name();
    }
    return std::nullopt;
}

std::string WindowsController::ReportWindowStack() const {
    std::string report;
    for (const engine::Ref<Window>& window : _visibleWindows) {
        if (window) {
            report += (report.empty() ? "" : ", ") + window->name();
        }
    }
    return report.empty() ? "EMPTY" : report;
}

// The plain pointers do not follow destruction, so use the list at once rather than keeping it
// across frames.
std::vector<Window*> WindowsController::visibleWindows() const {
    std::vector<Window*> list;
    for (const engine::Ref<Window>& window : _visibleWindows) {
        if (window) {
            list.push_back(window.get());
        }
    }
    return list;
}

std::vector<Window*> WindowsController::hidingWindows() const {
    std::vector<Window*> list;
    for (const engine::Ref<Window>& window : _hidingWindows) {
        if (window) {
            list.push_back(window.get());
        }
    }
    return list;
}

// Windows destroyed from outside leave the stack quietly.
void WindowsController::PruneVisible() {
    std::erase_if(_visibleWindows, [](const engine::Ref<Window>& w) { return !w; });
}

engine::Routine WindowsController::ShowAfterRender(Window& window) {
    // The window may be destroyed between frames, so the loop tests a reference instead of relying
    // on the parameter.
    engine::Ref<Window> ref(&window);
    while (ref && ref->IsRendering()) {
        co_await engine::NextFrame{};
    }
    if (ref) {
        ref->Show();
    }
}

engine::Routine WindowsController::WaitForWindowStay(Window& window) {
    engine::Ref<Window> ref(&window);
    co_await engine::Until{[ref] { return !ref || ref->IsWindowStay(); }};
}

// Waits for the window's OnAfterClose; a window destroyed without one ends the wait too. The
// subscription leaves with the routine, so a stopped wait leaves nothing behind.
engine::Routine WindowsController::WaitForClose(engine::Ref<Window> window) {
    // Lives in the coroutine frame, so its address stays the same across suspensions and can serve
    // as the key for both Add and Remove.
    struct Subscription {
        engine::Ref<Window> window;
        bool closed = false;
        ~Subscription() {
            if (window) {
                window->OnAfterClose.Remove(this);
            }
        }
    } subscription{window};
    if (!window) {
        co_return;
    }
    window->OnAfterClose.Add(&subscription,
                             [&subscription](Window&) { subscription.closed = true; });
    co_await engine::Until{[&subscription] { return subscription.closed || !subscription.window; }};
}

void WindowsController::ClearWhenHidden(Window& window) {
    StartRoutine(ClearWindow(engine::Ref<Window>(&window)));
}

// Started on the manager, whose object stays active, rather than on the hidden window.
engine::Routine WindowsController::ClearWindow(engine::Ref<Window> window) {
    while (window && !window->IsWindowHidden()) {
        co_await engine::NextFrame{};
    }
    // Checked after the wait, so a window that is no longer closed by then is kept.
    if (window && window->isClosed()) {
        // Raised while the window still exists, since listeners receive it. One of them may
        // destroy it, hence the second check.
        window->OnAfterClose.Invoke(*window);
        if (window) {
            engine::Destroy(&window->gameObject());
        }
    }
}

void WindowsController::Reflect(engine::Reflector& r) {
    r.Field("avaibleWindows", _avaibleWindows);
    r.Field("canvas", _canvas);
    r.Field("windowContainer", _windowContainer);
    r.Field("background", _background);
    r.Field("backgroundController", _backgroundController);
    r.Field("backgroundClicker", _backgroundClicker);
}

// The window set is not remapped: it is an asset, shared between clones, not an object inside the
// cloned hierarchy.
void WindowsController::OnCloned(const engine::CloneMap& map) {
    _canvas.Remap(map);
    _windowContainer.Remap(map);
    _background.Remap(map);
    _backgroundController.Remap(map);
    _backgroundClicker.Remap(map);
}

// Windows outliving the manager must not call back into it.
void WindowsController::OnDestroy() {
    for (auto& [type, window] : _windows) {
        if (window) {
            Unsubscribe(*window);
        }
    }
}

} // namespace game
