#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

// A multicast callback list: the game's observers subscribe handlers and the owner invokes them
// all, in the order they were added.
//
// A subscription is identified by its subscriber and its handler (a member function, or a key
// for a callable). Adding the same pair twice registers it twice; Remove takes away the newest
// matching one, so the game's "remove, then add" idiom keeps a handler registered exactly once.
//
// Invoking while a handler adds or removes handlers is safe: a handler removed during an invoke
// is not called later in it, and one added during an invoke is called from the next invoke on.
// An exception from a handler stops the invoke and reaches its caller.
template <class... Args> class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete; // subscriptions point at their subscribers; don't duplicate
    Event& operator=(const Event&) = delete;

    // Subscribes subscriber->method.
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    void Add(T* subscriber, void (C::*method)(Args...)) {
        Append(Subscription(subscriber, method),
               [subscriber, method](Args... args) { (subscriber->*method)(args...); });
    }
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    void Add(const T* subscriber, void (C::*method)(Args...) const) {
        Append(Subscription(subscriber, method),
               [subscriber, method](Args... args) { (subscriber->*method)(args...); });
    }
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    void Remove(T* subscriber, void (C::*method)(Args...)) {
        Erase(Subscription(subscriber, method));
    }
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    void Remove(const T* subscriber, void (C::*method)(Args...) const) {
        Erase(Subscription(subscriber, method));
    }

    // Subscribes a callable under a key (usually its owner's address); Remove(key) takes away
    // the newest callable added under that key.
    void Add(const void* key, Callback callback) {
        if (callback) {
            Append(Subscription(key), std::move(callback));
        }
    }
    void Remove(const void* key) { Erase(Subscription(key)); }

    // Takes away every subscription of this subscriber or key, members and callables alike.
    void RemoveAll(const void* subscriber) {
        for (Entry& entry : _entries) {
            if (entry.id.subscriber == subscriber) {
                entry.removed = true;
            }
        }
        std::erase_if(_pending,
                      [subscriber](const Entry& e) { return e.id.subscriber == subscriber; });
        Tidy();
    }

    void Clear() {
        for (Entry& entry : _entries) {
            entry.removed = true;
        }
        _pending.clear();
        Tidy();
    }

    // Calls every handler subscribed when the invoke began that is still subscribed.
    void Invoke(Args... args) {
        const std::size_t count = _entries.size(); // additions wait in _pending meanwhile
        InvokeScope scope(*this);
        for (std::size_t i = 0; i < count; ++i) {
            if (!_entries[i].removed) {
                _entries[i].callback(args...);
            }
        }
    }

    bool HasListeners() const { return Count() > 0; }
    std::size_t Count() const { // live subscriptions, counting each duplicate
        std::size_t live = _pending.size();
        for (const Entry& entry : _entries) {
            live += entry.removed ? 0 : 1;
        }
        return live;
    }

private:
    // Who subscribed and with what: the subscriber's address and the member function's bytes
    // and type (none for a keyed callable).
    struct Subscription {
        static constexpr std::size_t METHOD_BYTES = 2 * sizeof(void*);

        const void* subscriber = nullptr;
        const std::type_info* methodType = nullptr; // null for a keyed callable
        std::array<unsigned char, METHOD_BYTES> method{};

        explicit Subscription(const void* key) : subscriber(key) {}
        template <class T, class M>
        Subscription(const T* who, M member)
            : subscriber(static_cast<const void*>(who)), methodType(&typeid(M)) {
            static_assert(sizeof(M) <= METHOD_BYTES, "member function pointer too wide");
            std::memcpy(method.data(), &member, sizeof(M));
        }
        bool operator==(const Subscription& other) const {
            bool sameType = methodType == other.methodType ||
                            (methodType != nullptr && other.methodType != nullptr &&
                             *methodType == *other.methodType);
            return subscriber == other.subscriber && sameType && method == other.method;
        }
    };
    struct Entry {
        Subscription id;
        Callback callback;
        bool removed = false; // taken away during an invoke; erased when the invoke ends
    };
    // Marks an invoke in progress (invokes may nest) and tidies up when the outermost ends,
    // also when a handler throws.
    class InvokeScope {
    public:
        explicit InvokeScope(Event& event) : _event(event) { ++_event._invoking; }
        ~InvokeScope() {
            --_event._invoking;
            _event.Tidy();
        }
        InvokeScope(const InvokeScope&) = delete;
        InvokeScope& operator=(const InvokeScope&) = delete;

    private:
        Event& _event;
    };

    void Append(Subscription id, Callback callback) {
        std::vector<Entry>& target = _invoking > 0 ? _pending : _entries;
        target.push_back(Entry{id, std::move(callback), false});
    }

    // Takes away the newest live match, whether it is waiting to join or already in.
    void Erase(const Subscription& id) {
        for (auto it = _pending.rbegin(); it != _pending.rend(); ++it) {
            if (it->id == id) {
                _pending.erase(std::next(it).base());
                return;
            }
        }
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            if (!it->removed && it->id == id) {
                it->removed = true;
                Tidy();
                return;
            }
        }
    }

    // Outside an invoke: erases the removed entries and lets the pending ones join.
    void Tidy() {
        if (_invoking > 0) {
            return;
        }
        std::erase_if(_entries, [](const Entry& e) { return e.removed; });
        for (Entry& entry : _pending) {
            _entries.push_back(std::move(entry));
        }
        _pending.clear();
    }

    std::vector<Entry> _entries;
    std::vector<Entry> _pending; // added during an invoke; join when it ends
    int _invoking = 0;           // depth of nested invokes
};

} // namespace engine
