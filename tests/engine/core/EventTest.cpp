#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A subscriber that records what it hears, and can meddle with the event while it is invoked.
struct Listener {
    std::vector<std::string>* heard;
    std::string name;
    void OnHit(int damage) { heard->push_back(name + ":" + std::to_string(damage)); }
    void OnHitConst(int damage) const {
        heard->push_back(name + " const:" + std::to_string(damage));
    }
};

struct Base {
    int calls = 0;
    void Count(int) { ++calls; }
};
struct Derived : Base {};

} // namespace

TEST(EventTest, SubscriptionIsSubscriberAndHandler) {
    std::vector<std::string> heard;
    Listener a{&heard, "a"};
    Listener b{&heard, "b"};
    Event<int> hit;
    EXPECT_FALSE(hit.HasListeners());

    hit.Add(&a, &Listener::OnHit);
    hit.Add(&a, &Listener::OnHit); // twice, as a multicast delegate would
    hit.Add(&a, &Listener::OnHitConst);
    hit.Add(&b, &Listener::OnHit);
    EXPECT_EQ(hit.Count(), 4u);
    hit.Invoke(5);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:5", "a:5", "a const:5", "b:5"}));

    // Remove takes one registration of exactly that pair.
    hit.Remove(&a, &Listener::OnHit);
    hit.Remove(&b, &Listener::OnHitConst); // never added: nothing happens
    heard.clear();
    hit.Invoke(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:1", "a const:1", "b:1"}));

    // The game's idiom: remove, then add, however often, leaves one registration.
    for (int i = 0; i < 3; ++i) {
        hit.Remove(&b, &Listener::OnHit);
        hit.Add(&b, &Listener::OnHit);
    }
    heard.clear();
    hit.Invoke(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:2", "a const:2", "b:2"}));

    hit.Clear();
    EXPECT_FALSE(hit.HasListeners());
    hit.Invoke(3);
    EXPECT_EQ(heard.size(), 3u);
}

TEST(EventTest, KeyedCallablesAndInheritedHandlers) {
    Event<int> hit;
    int first = 0;
    int second = 0;
    int key = 0;
    hit.Add(&key, [&](int d) { first += d; });
    hit.Add(&key, [&](int d) { second += d; });
    hit.Add(&key, Event<int>::Callback{}); // an empty callable is not a subscription
    EXPECT_EQ(hit.Count(), 2u);
    hit.Remove(&key); // the newest under that key
    hit.Invoke(4);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(second, 0);

    Derived derived;
    hit.Add(&derived, &Base::Count);
    hit.Invoke(1);
    hit.Remove(&derived, &Base::Count);
    hit.Invoke(1);
    EXPECT_EQ(derived.calls, 1);

    Listener listener{nullptr, "x"};
    std::vector<std::string> heard;
    listener.heard = &heard;
    hit.Add(&listener, &Listener::OnHit);
    hit.Add(&listener, [&](int) { heard.push_back("lambda"); });
    hit.RemoveAll(&listener);
    EXPECT_EQ(hit.Count(), 1u) << "only the other key's callable is left";
}

TEST(EventTest, HandlersChangingTheListDuringAnInvoke) {
    Event<> fired;
    std::vector<std::string> calls;
    int keyA = 0, keyB = 0, keyC = 0, keyLate = 0;

    // A removes B (later in the list) and adds a newcomer; C removes itself and adds itself
    // back, the idiom run from inside a handler.
    fired.Add(&keyA, [&] {
        calls.push_back("A");
        fired.Remove(&keyB);
        fired.Add(&keyLate, [&] { calls.push_back("late"); });
    });
    fired.Add(&keyB, [&] { calls.push_back("B"); });
    fired.Add(&keyC, [&] {
        calls.push_back("C");
        fired.Remove(&keyC);
        fired.Add(&keyC, [&] { calls.push_back("C again"); });
    });
    fired.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"})) << "B removed, newcomer waits";
    EXPECT_EQ(fired.Count(), 3u);

    calls.clear();
    fired.Remove(&keyA);
    fired.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"late", "C again"}));
}

TEST(EventTest, ClearAndNestedInvokesDuringAnInvoke) {
    Event<int> fired;
    std::vector<int> calls;
    int outer = 0, inner = 0;
    fired.Add(&outer, [&](int depth) {
        calls.push_back(depth);
        if (depth == 0) {
            fired.Invoke(1); // re-entrant: sees the same handlers
            fired.Clear();
        }
    });
    fired.Add(&inner, [&](int depth) { calls.push_back(10 + depth); });
    fired.Invoke(0);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 11})) << "cleared before the second handler's turn";
    EXPECT_FALSE(fired.HasListeners());
}

TEST(EventTest, ThrowingHandlerLeavesTheListUsable) {
    Event<> fired;
    int key = 0, other = 0, late = 0;
    int calls = 0;
    fired.Add(&key, [&] {
        fired.Add(&late, [&] { ++calls; });
        throw std::runtime_error("handler failed");
    });
    fired.Add(&other, [&] { ++calls; });
    EXPECT_THROW(fired.Invoke(), std::runtime_error);
    EXPECT_EQ(calls, 0);
    fired.Remove(&key);
    fired.Invoke();
    EXPECT_EQ(calls, 2) << "the handler added before the throw has joined";
}
