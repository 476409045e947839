#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

// Bounding shapes sent whose exposures may still be on their way, oldest first. The toolkit reads its
// events in a thread of its own and hands them on later, often after the next shape went out, so each
// exposure is matched with the shape request it answers by its sequence number (the low 16 bits the
// event carries). When all that a shape uncovered was painted right after it, its exposures need
// nothing more.
class ShapesInFlight {
public:
    void sent(unsigned int sequence, bool covered)
    {
        m_shapes.push_back({sequence, covered});
        if (m_shapes.size() > Kept)
            m_shapes.pop_front();
    }

    // Whether an exposure with this sequence number answers a shape whose uncovered part is painted.
    bool covers(std::uint16_t eventSequence) const
    {
        for (const Shape &s : m_shapes)
            if (static_cast<std::uint16_t>(s.sequence) == eventSequence)
                return s.covered;
        return false;
    }

    // The reply to a later request was read, with every event before it: the exposures of the shapes
    // sent before that request are all in.
    void answered(unsigned int sequence)
    {
        while (!m_shapes.empty() && static_cast<int>(sequence - m_shapes.front().sequence) > 0)
            m_shapes.pop_front();
    }

private:
    struct Shape {
        unsigned int sequence;
        bool covered;
    };
    // Shapes are sent once a step at most, and the reply of a later request is read within a few.
    static constexpr std::size_t Kept = 8;
    std::deque<Shape> m_shapes;
};
