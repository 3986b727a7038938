#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rf {

namespace detail {
// What a subscription points back to, so it can remove its handler without knowing the
// event's argument types.
class EventStateBase {
public:
    virtual ~EventStateBase() = default;
    virtual void Remove(uint64_t id) = 0;
};
}  // namespace detail

// Owns one handler of an event: the handler is removed when the subscription is reset,
// reassigned or destroyed. Keep it as a member of the subscriber, so that a destroyed
// subscriber is never called. Safe to outlive the event.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventStateBase> state, uint64_t id) : m_State(std::move(state)), m_Id(id) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : m_State(std::move(other.m_State)), m_Id(other.m_Id) { other.m_Id = 0; }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            m_State = std::move(other.m_State);
            m_Id = other.m_Id;
            other.m_Id = 0;
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    // Removes the handler now (also during a dispatch: it is not called after this).
    void Reset() {
        if (m_Id != 0) {
            if (auto state = m_State.lock()) state->Remove(m_Id);
        }
        m_State.reset();
        m_Id = 0;
    }
    // Whether the handler is still registered with a living event.
    bool Active() const { return m_Id != 0 && !m_State.expired(); }

private:
    std::weak_ptr<detail::EventStateBase> m_State;
    uint64_t m_Id = 0;
};

// A typed multicast event. A dispatch calls the handlers present when it started, in the
// order they were added; handlers may add or remove handlers (themselves included) while
// it runs: removed ones are skipped, added ones wait for the next dispatch.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : m_State(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a handler; it stays until the returned subscription goes away.
    [[nodiscard]] Subscription Add(Handler handler) {
        const uint64_t id = m_State->nextId++;
        // While a dispatch runs, new handlers wait aside so the slots it walks never move.
        auto& target = m_State->dispatching > 0 ? m_State->added : m_State->slots;
        target.push_back(Slot{id, std::move(handler), true});
        return Subscription(std::weak_ptr<detail::EventStateBase>(m_State), id);
    }

    // Adds a handler that removes itself before its first and only call.
    void AddOnce(Handler handler) {
        auto holder = std::make_shared<Subscription>();
        *holder = Add([holder, handler = std::move(handler)](Args... args) mutable {
            Handler keep = std::move(handler);
            holder->Reset();  // drops this lambda's own slot; `keep` survives it
            keep(args...);
        });
    }

    // Calls every handler present now with the arguments.
    template <class... A>
    void Raise(A&&... args) const {
        std::shared_ptr<State> state = m_State;  // a handler may destroy the event's owner
        const size_t count = state->slots.size();
        ++state->dispatching;
        // Slots neither move nor disappear during a dispatch (removal only marks them), so
        // each handler is called in place.
        for (size_t i = 0; i < count; ++i) {
            if (state->slots[i].alive) state->slots[i].fn(args...);
        }
        if (--state->dispatching == 0) state->Compact();
    }
    template <class... A>
    void operator()(A&&... args) const {
        Raise(std::forward<A>(args)...);
    }

    // Whether any handler is registered.
    bool HasListeners() const { return ListenerCount() > 0; }
    size_t ListenerCount() const {
        auto alive = [](const Slot& s) { return s.alive; };
        return static_cast<size_t>(std::count_if(m_State->slots.begin(), m_State->slots.end(), alive) +
                                   std::count_if(m_State->added.begin(), m_State->added.end(), alive));
    }
    // Removes every handler; their subscriptions then remove nothing.
    void Clear() {
        for (Slot& s : m_State->slots) s.alive = false;
        for (Slot& s : m_State->added) s.alive = false;
        m_State->Compact();
    }

private:
    struct Slot {
        uint64_t id;
        Handler fn;
        bool alive;
    };
    struct State : detail::EventStateBase {
        std::vector<Slot> slots;
        std::vector<Slot> added;  // handlers added during a dispatch, joined after it
        uint64_t nextId = 1;
        int dispatching = 0;
        void Remove(uint64_t id) override {
            for (Slot& s : slots) {
                if (s.id == id) s.alive = false;
            }
            for (Slot& s : added) {
                if (s.id == id) s.alive = false;
            }
            Compact();
        }
        void Compact() {
            if (dispatching > 0) return;
            slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.alive; }), slots.end());
            for (Slot& s : added) {
                if (s.alive) slots.push_back(std::move(s));
            }
            added.clear();
        }
    };
    std::shared_ptr<State> m_State;
};

}  // namespace rf
