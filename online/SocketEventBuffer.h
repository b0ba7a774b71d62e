// A first-in, first-out list of socket events, filled and drained on the main
// thread: the socket raises its events inside the game-server client's
// DispatchCallbacks, which carries them over from the network thread under
// the client's one lock, so the buffer takes none of its own. A drain hands on
// only the entries present when it starts, so it always ends while events
// keep arriving.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace game {

// Which buffer a drain works on, in the order they are drained.
enum class BufferType : int { Notification = 0, Message = 1, RealTime = 2, Player = 3, Status = 4 };

template <class T>
class SocketEventBuffer {
public:
    explicit SocketEventBuffer(size_t capacity) { m_entries.reserve(capacity); }
    SocketEventBuffer(const SocketEventBuffer&) = delete;
    SocketEventBuffer& operator=(const SocketEventBuffer&) = delete;

    void Append(T entry) { m_entries.push_back(std::move(entry)); }

    // Hands the entries present now to `process`, oldest first, each removed
    // before it is handed on, so a processor may append (the entry waits for
    // the next drain) or clear (the drain ends early). Returns how many were
    // handed on.
    template <class Process>
    size_t Drain(Process&& process) {
        size_t count = Count();
        size_t handled = 0;
        for (; count > 0 && m_head < m_entries.size(); --count) {
            T entry = std::move(m_entries[m_head++]);
            Compact();
            process(entry);
            ++handled;
        }
        return handled;
    }

    size_t Count() const { return m_entries.size() - m_head; }

    void Clear() {
        m_entries.clear();
        m_head = 0;
    }

private:
    // Keeps the storage (and its capacity) instead of shifting on every removal.
    void Compact() {
        if (m_head == m_entries.size()) {
            m_entries.clear();
            m_head = 0;
        } else if (m_head >= 64 && m_head * 2 >= m_entries.size()) {
            m_entries.erase(m_entries.begin(),
                            m_entries.begin() + static_cast<std::ptrdiff_t>(m_head));
            m_head = 0;
        }
    }

    std::vector<T> m_entries;
    size_t m_head = 0;
};

}  // namespace game
