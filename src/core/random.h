#pragma once

#include <functional>
#include <mutex>
#include <random>
#include <utility>

// Uniform random integers for every draw of the pets' behaviour. Thread-safe. Tests replace the source
// with a scripted one to make a run deterministic.
class RandomSource {
public:
    // Source of a draw: gets the bounds (lo <= hi) and returns a value in [lo, hi].
    using Draw = std::function<int(int lo, int hi)>;

    RandomSource() : m_engine(std::random_device{}()) {}
    explicit RandomSource(Draw draw) : m_draw(std::move(draw)) {}

    // A value between a and b, both included; bounds in either order; equal bounds give that value.
    int between(int a, int b)
    {
        if (a > b)
            std::swap(a, b);
        std::lock_guard lock(m_mutex);
        if (m_draw)
            return m_draw(a, b);
        return std::uniform_int_distribution<int>(a, b)(m_engine);
    }

    // Starts the engine's sequence again from seed: a run started with the same seed draws the same
    // values in the same order.
    void seed(unsigned seed)
    {
        std::lock_guard lock(m_mutex);
        m_engine.seed(seed);
    }

    // Replaces the source of the draws (a test's script); an empty draw goes back to the engine.
    void setDraw(Draw draw)
    {
        std::lock_guard lock(m_mutex);
        m_draw = std::move(draw);
    }

private:
    std::mutex m_mutex;
    std::mt19937 m_engine;
    Draw m_draw;
};
