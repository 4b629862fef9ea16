#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/windows/BackgroundController.h"
#include "game/ui/windows/ClickHandlerMediator.h"
#include "game/ui/windows/Window.h"
#include "game/ui/windows/WindowSet.h"
#include "game/util/Log.h"

#include <concepts>
#include <functional>
#include <initializer_list>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace game {

// The window manager: builds each window from its template the first time it is asked for,
// keeps it until it is closed, stacks the visible windows by ZOrder, lays the shared dimming
// background directly under the topmost window that wants it, closes that window when the
// player taps the background, and holds a queue of windows to show once the screen is free.
//
// The cache is keyed by the type asked for, not the window's own class: asking for a base type
// builds an instance of its own, apart from one asked for by the concrete type.
class WindowsController : public engine::Component {
public:
    WindowsController() = default;
    // A copy shares the designer fields and starts with empty collections.
    WindowsController(const WindowsController& other);

    // Places the canvas, wires the background tap and clears the background (once, before the
    // game's first frame).
    void Init();

    // The cached window of type T, built (hidden) when there is none; null when no template in
    // the set is a T.
    template <class T> T* GetOrCreateWindow();
    // The cached window of type T, without building one.
    template <class T> T* GetWindow() const;
    // Gets or builds, then shows with the arguments.
    template <class T, class... A> T* ShowWindow(A... args);
    // Closes the cached window of type T, if there is one.
    template <class T> void CloseWindow();

    // Shows now when no window is visible, else queues the show until a window closes and
    // leaves the screen empty.
    template <class T> void ShowAfter();
    template <class T, class A1>
    requires(!std::invocable<A1, T&>) void ShowAfter(A1 a1);
    template <class T, class A1, class A2> void ShowAfter(A1 a1, A2 a2);
    // The same; the shown window's OnAfterClose also calls `onClose`.
    template <class T, class A1, class A2, class F>
    requires std::invocable<F, Window&>
    void ShowAfter(A1 a1, A2 a2, F onClose);
    // Always queues, even on an empty screen; when it runs, prepares the window with `action`
    // and shows it.
    template <class T, class F>
    requires std::invocable<F, T&>
    void ShowAfter(F action);

    // Hides every visible window (before a level is built).
    void HideVisibleStack();
    // Closes every visible window without the manager reacting to the closes (no queue release,
    // no stack or background change): the windows leave the cache and the stack, silently.
    void CloseVisibleStack();

    // Some visible window's own class is exactly T.
    template <class T> bool IsWindowVisible() const;
    bool HasAnyVisible() const;
    // Only the main screen is up: every visible window is a main window or a coin counter.
    bool EtherIsFree() const;
    // Some visible window's own class is one of the types.
    bool HasAnyOf(std::initializer_list<std::type_index> types) const;
    bool ThereIsNoHidingWindows() const;
    // The object name (type name) of the topmost window.
    std::optional<std::string> GetTopmostWindowName() const;
    engine::Canvas* Canvas() const { return _canvas.get(); }

    // Routines for the caller to run or await.
    template <class T> engine::Routine ShowWithDelay(float delay);
    engine::Routine ShowAfterRender(Window& window);
    template <class T> engine::Routine WaitForWindow();
    template <class T> engine::Routine WaitForWindowClose();
    template <class T> engine::Routine CloseWindowAndWait();
    template <class T> engine::Routine WaitForWindowThenWaitForClose();
    template <class T> engine::Routine WaitForWindowForTime(float timeSeconds);
    template <class T> engine::Routine WaitForWindowForTimeThenWaitForClose(float timeSeconds);
    engine::Routine WaitForWindowStay(Window& window);

    // The visible stack, bottom to top, and the windows hidden but not yet shown or cleared.
    std::vector<Window*> visibleWindows() const;
    std::vector<Window*> hidingWindows() const;
    std::size_t queuedCount() const { return _windowQueue.size(); }
    Window* GetTopmostWindow() const;
    // The visible windows' names bottom to top, or "EMPTY".
    std::string ReportWindowStack() const;
    BackgroundController* backgroundController() const { return _backgroundController.get(); }
    engine::RectTransform* background() const { return _background.get(); }

    // Closes the topmost window when it wants the background and lets the background close it.
    void TryCloseActiveWindow();

    // Designer fields, settable for tests and tools.
    void SetWindowSet(std::shared_ptr<WindowSet> set) { _setOverride = std::move(set); }
    void SetParts(engine::Canvas* canvas, engine::GameObject* container,
                  engine::RectTransform* background, BackgroundController* controller,
                  ClickHandlerMediator* clicker);

    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override;
    void OnDestroy() override;

private:
    friend class Window;

    const WindowSet* windowSet() const;
    void SetCanvasSettings();
    template <class T> T* CreateWindow();
    // Caches, wires and hides a freshly built window.
    void Adopt(Window& window, std::type_index key);
    void Subscribe(Window& window);
    void Unsubscribe(Window& window);
    Window* Cached(std::type_index key) const;

    void OnWindowShow(Window& window);
    void OnWindowHide(Window& window);
    void OnWindowClose(Window& window);
    void OnAfterWindowClose(Window& window);
    void SortWindows();
    void UpdateBackground(Window* top);
    void Enqueue(std::function<void()> action) { _windowQueue.push_back(std::move(action)); }

    // Starts the routine that destroys a closed window once it has finished hiding.
    void ClearWhenHidden(Window& window);
    engine::Routine ClearWindow(engine::Ref<Window> window);
    engine::Routine WaitForClose(engine::Ref<Window> window);
    void PruneVisible();

    engine::AssetRef<WindowSet> _avaibleWindows;
    std::shared_ptr<WindowSet> _setOverride;
    engine::ObjectRef<engine::Canvas> _canvas;
    engine::ObjectRef<engine::GameObject> _windowContainer;
    engine::ObjectRef<engine::RectTransform> _background;
    engine::ObjectRef<BackgroundController> _backgroundController;
    engine::ObjectRef<ClickHandlerMediator> _backgroundClicker;

    // Run time.
    std::vector<engine::Ref<Window>> _visibleWindows;        // last = topmost
    std::map<std::type_index, engine::Ref<Window>> _windows; // by the type asked for
    std::vector<engine::Ref<Window>> _hidingWindows;
    std::list<std::function<void()>> _windowQueue; // first in, first out
};

template <class T> T* WindowsController::GetWindow() const {
    return dynamic_cast<T*>(Cached(std::type_index(typeid(T))));
}

template <class T> T* WindowsController::GetOrCreateWindow() {
    if (T* cached = GetWindow<T>()) {
        return cached;
    }
    return CreateWindow<T>();
}

template <class T> T* WindowsController::CreateWindow() {
    static_assert(std::is_base_of_v<Window, T>, "windows derive from Window");
    const std::string typeName = engine::TypeName<T>();
    const WindowSet* set = windowSet();
    const engine::Template* source = set ? set->FindTemplate<T>() : nullptr;
    engine::GameObject* object = nullptr;
    if (source) {
        try {
            object = engine::Assets::Instantiate(*source, _windowContainer.get());
        } catch (const std::exception& e) {
            Log::Error(std::string("Windows: ") + e.what());
        }
    }
    T* window = object ? object->GetComponent<T>() : nullptr;
    if (!window) {
        if (object) {
            engine::DestroyImmediate(object);
        }
        Log::Error("Failed to create window TYPE={" + typeName + "}");
        return nullptr;
    }
    object->SetName(typeName);
    Adopt(*window, std::type_index(typeid(T)));
    return window;
}

template <class T, class... A> T* WindowsController::ShowWindow(A... args) {
    T* window = GetOrCreateWindow<T>();
    if (window) {
        window->Show(args...);
    }
    return window;
}

template <class T> void WindowsController::CloseWindow() {
    if (T* window = GetWindow<T>()) {
        window->Close();
    }
}

template <class T> void WindowsController::ShowAfter() {
    if (!HasAnyVisible()) {
        ShowWindow<T>();
        return;
    }
    Enqueue([this] { ShowWindow<T>(); });
}

template <class T, class A1>
requires(!std::invocable<A1, T&>) void WindowsController::ShowAfter(A1 a1) {
    if (!HasAnyVisible()) {
        ShowWindow<T>(a1);
        return;
    }
    Enqueue([this, a1] { ShowWindow<T>(a1); });
}

template <class T, class A1, class A2> void WindowsController::ShowAfter(A1 a1, A2 a2) {
    if (!HasAnyVisible()) {
        ShowWindow<T>(a1, a2);
        return;
    }
    Enqueue([this, a1, a2] { ShowWindow<T>(a1, a2); });
}

template <class T, class A1, class A2, class F>
requires std::invocable<F, Window&>
void WindowsController::ShowAfter(A1 a1, A2 a2, F onClose) {
    auto show = [this, a1, a2, onClose] {
        if (T* window = ShowWindow<T>(a1, a2)) {
            window->OnAfterClose.Add(&_windowQueue, std::function<void(Window&)>(onClose));
        }
    };
    if (!HasAnyVisible()) {
        show();
        return;
    }
    Enqueue(show);
}

template <class T, class F>
requires std::invocable<F, T&>
void WindowsController::ShowAfter(F action) {
    Enqueue([this, action] {
        Log::Error("ShowAfter invoke");
        if (T* window = GetOrCreateWindow<T>()) {
            action(*window);
            window->Show();
        }
    });
}

template <class T> bool WindowsController::IsWindowVisible() const {
    for (const engine::Ref<Window>& window : _visibleWindows) {
        if (!window) {
            continue;
        }
        const Window& shown = *window.get();
        if (typeid(shown) == typeid(T)) {
            return true;
        }
    }
    return false;
}

template <class T> engine::Routine WindowsController::ShowWithDelay(float delay) {
    engine::Ref<Window> window;
    if (T* created = GetOrCreateWindow<T>()) {
        window = engine::Ref<Window>(created);
    }
    co_await engine::Seconds{delay};
    if (window) {
        window->Show();
    }
}

template <class T> engine::Routine WindowsController::WaitForWindow() {
    co_await engine::Until{[this] { return GetWindow<T>() != nullptr; }};
}

template <class T> engine::Routine WindowsController::WaitForWindowClose() {
    T* window = GetWindow<T>();
    if (!window) {
        co_return;
    }
    co_await WaitForClose(engine::Ref<Window>(window));
}

template <class T> engine::Routine WindowsController::CloseWindowAndWait() {
    T* window = GetWindow<T>();
    if (!window) {
        co_return;
    }
    engine::Ref<Window> ref(window);
    window->Close();
    co_await WaitForClose(ref);
}

template <class T> engine::Routine WindowsController::WaitForWindowThenWaitForClose() {
    co_await WaitForWindow<T>();
    co_await WaitForWindowClose<T>();
}

template <class T> engine::Routine WindowsController::WaitForWindowForTime(float timeSeconds) {
    float elapsed = 0.0f;
    while (elapsed < timeSeconds && GetWindow<T>() == nullptr) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
}

template <class T>
engine::Routine WindowsController::WaitForWindowForTimeThenWaitForClose(float timeSeconds) {
    co_await WaitForWindowForTime<T>(timeSeconds);
    co_await WaitForWindowClose<T>();
}

} // namespace game
