// Subscription lists raised synchronously on the main thread: the owner
// publishes, listeners subscribe. A listener is identified by an object and a
// method (or an explicit key), so a second identical subscription is refused,
// and a ScopedConnection unsubscribes when its listener goes away.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

namespace detail {
struct HandlerKey {
    const void* target = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    bool operator==(const HandlerKey&) const = default;
};

template <class M>
HandlerKey MakeKey(const void* target, M method) {
    static_assert(sizeof(M) <= 2 * sizeof(void*));
    HandlerKey key;
    key.target = target;
    std::memcpy(key.method.data(), &method, sizeof(M));
    return key;
}

struct EventStateBase {
    virtual ~EventStateBase() = default;
    virtual void Remove(unsigned id) = 0;
};
}  // namespace detail

// Unsubscribes on destruction; movable, not copyable.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(std::weak_ptr<detail::EventStateBase> state, unsigned id)
        : m_state(std::move(state)), m_id(id) {}
    ScopedConnection(ScopedConnection&& o) noexcept : m_state(std::move(o.m_state)), m_id(o.m_id) {
        o.m_id = 0;
    }
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            m_state = std::move(o.m_state);
            m_id = o.m_id;
            o.m_id = 0;
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { Disconnect(); }

    void Disconnect() {
        if (m_id != 0) {
            if (auto s = m_state.lock())
                s->Remove(m_id);
        }
        m_id = 0;
        m_state.reset();
    }
    bool Connected() const { return m_id != 0 && !m_state.expired(); }

private:
    std::weak_ptr<detail::EventStateBase> m_state;
    unsigned m_id = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : m_state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Subscribes obj->method; false when that pair is already subscribed.
    template <class T, class R>
    bool Subscribe(T* obj, R (T::*method)(Args...)) {
        return Add(detail::MakeKey(obj, method),
                   [obj, method](Args... a) { (obj->*method)(std::forward<Args>(a)...); }) != 0;
    }
    template <class T, class R>
    bool Unsubscribe(T* obj, R (T::*method)(Args...)) {
        return RemoveKey(detail::MakeKey(obj, method));
    }

    // Subscribes a callback under an explicit key; false when the key is taken.
    bool Subscribe(const void* key, Handler handler) {
        return Add(detail::MakeKey(key, 0), std::move(handler)) != 0;
    }
    bool Unsubscribe(const void* key) { return RemoveKey(detail::MakeKey(key, 0)); }

    // Subscribes a callback that stays until the connection goes away.
    [[nodiscard]] ScopedConnection Connect(Handler handler) {
        unsigned id = Add(detail::HandlerKey{}, std::move(handler), true);
        return ScopedConnection(m_state, id);
    }

    // Calls every subscriber in subscription order. Subscribers added during
    // the call are not called this time; removed ones are not called again.
    void Invoke(Args... args) const {
        const size_t count = m_state->entries.size();
        if (count == 0)
            return;
        auto keep = m_state;  // the event may be destroyed by a handler
        std::vector<std::shared_ptr<Entry>> snapshot(keep->entries.begin(),
                                                     keep->entries.begin() + count);
        for (auto& e : snapshot) {
            if (!e->removed)
                e->handler(args...);
        }
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

    size_t Count() const { return m_state->entries.size(); }
    // Changes whenever a subscriber is added or removed: a caller that keeps
    // itself subscribed checks this instead of searching the list.
    unsigned Revision() const { return m_state->revision; }
    bool Empty() const { return m_state->entries.empty(); }
    void Clear() {
        for (auto& e : m_state->entries)
            e->removed = true;
        m_state->entries.clear();
        ++m_state->revision;
    }

private:
    struct Entry {
        detail::HandlerKey key;
        bool anonymous = false;
        unsigned id = 0;
        bool removed = false;
        Handler handler;
    };
    struct State : detail::EventStateBase {
        std::vector<std::shared_ptr<Entry>> entries;
        unsigned nextId = 1;
        unsigned revision = 0;
        void Remove(unsigned id) override {
            for (size_t i = 0; i < entries.size(); ++i) {
                if (entries[i]->id == id) {
                    entries[i]->removed = true;
                    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                    ++revision;
                    return;
                }
            }
        }
    };

    unsigned Add(const detail::HandlerKey& key, Handler handler, bool anonymous = false) {
        if (!handler)
            return 0;
        if (!anonymous) {
            for (auto& e : m_state->entries) {
                if (!e->anonymous && e->key == key)
                    return 0;
            }
        }
        auto entry = std::make_shared<Entry>();
        entry->key = key;
        entry->anonymous = anonymous;
        entry->id = m_state->nextId++;
        entry->handler = std::move(handler);
        m_state->entries.push_back(std::move(entry));
        ++m_state->revision;
        return m_state->entries.back()->id;
    }
    bool RemoveKey(const detail::HandlerKey& key) {
        for (auto& e : m_state->entries) {
            if (!e->anonymous && e->key == key) {
                m_state->Remove(e->id);
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<State> m_state;
};

}  // namespace platform
