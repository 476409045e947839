#pragma once

#include <functional>
#include <mutex>
#include <utility>

// Tells whoever drives the pets' life that something changed which its next look must see: resting
// pets are not looked at until their next frame or the end of their rest is due, and a change from
// outside (a drag, a dropped file, a switch, the overlay shown again) ends that wait. Without a
// receiver a notice goes nowhere (nothing runs the pets).
class WakeSignal {
public:
    // Window thread, before any other thread may notify and after they have all been joined (an empty
    // receiver removes it).
    void setReceiver(std::function<void()> receiver)
    {
        std::lock_guard lock(m_mutex);
        m_receiver = std::move(receiver);
    }

    // Any thread. The receiver must only note the wish (post it), never wait.
    void notify()
    {
        std::lock_guard lock(m_mutex);
        if (m_receiver)
            m_receiver();
    }

private:
    std::mutex m_mutex;
    std::function<void()> m_receiver;
};
