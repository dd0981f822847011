#pragma once
// Event<Args...> — a multicast callback list. Subscribe returns a token for Unsubscribe.
// Subscribing or unsubscribing while the event is being raised is safe: a handler removed
// during a raise is not called afterwards, a handler added during a raise is first called
// by the next raise.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using EventToken = std::uint64_t;

template <typename... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) {
        EventToken token = ++m_lastToken;
        m_handlers.push_back({token, std::move(handler)});
        return token;
    }

    // Unknown or already removed tokens are ignored.
    void Unsubscribe(EventToken token) {
        for (auto& entry : m_handlers) {
            if (entry.token == token) {
                entry.token = 0;
                entry.handler = nullptr;
            }
        }
        if (m_raising == 0) {
            Compact();
        }
    }

    void Raise(Args... args) {
        ++m_raising;
        const std::size_t count = m_handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (m_handlers[i].token == 0) {
                continue;
            }
            Handler handler = m_handlers[i].handler; // the vector may grow while it runs
            handler(args...);
        }
        if (--m_raising == 0) {
            Compact();
        }
    }

    void Clear() {
        for (auto& entry : m_handlers) {
            entry.token = 0;
            entry.handler = nullptr;
        }
        if (m_raising == 0) {
            m_handlers.clear();
        }
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& entry : m_handlers) {
            n += entry.token != 0 ? 1 : 0;
        }
        return n;
    }

private:
    struct Entry {
        EventToken token;
        Handler handler;
    };

    void Compact() {
        std::erase_if(m_handlers, [](const Entry& e) { return e.token == 0; });
    }

    std::vector<Entry> m_handlers;
    EventToken m_lastToken = 0;
    int m_raising = 0;
};

} // namespace engine
