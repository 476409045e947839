#include "platform/gui/shapechange.h"

#include <algorithm>
#include <cstdint>

namespace {

// A rectangle as one number, in the order of its top, left, height and width: sorting numbers is
// several times quicker than sorting rectangles, and a shape of a hundred pets has thousands of them.
// Only a rectangle within X's coordinates has one (the others are found in neither shape).
bool keyOf(const QRect &r, std::uint64_t &key)
{
    const auto fits = [](int v, int low) { return v >= low && v < low + 65536; };
    if (!fits(r.x(), -32768) || !fits(r.y(), -32768) || !fits(r.width(), 0) || !fits(r.height(), 0))
        return false;
    key = std::uint64_t(static_cast<std::uint16_t>(r.y() + 32768)) << 48 |
          std::uint64_t(static_cast<std::uint16_t>(r.x() + 32768)) << 32 |
          std::uint64_t(static_cast<std::uint16_t>(r.height())) << 16 | static_cast<std::uint16_t>(r.width());
    return true;
}

QRect rectOf(std::uint64_t key)
{
    return QRect(static_cast<int>(key >> 32 & 0xffff) - 32768, static_cast<int>(key >> 48) - 32768,
                 static_cast<int>(key & 0xffff), static_cast<int>(key >> 16 & 0xffff));
}

// The keys of rects, sorted, each once; those without a key go to others.
std::vector<std::uint64_t> sortedKeys(const std::vector<QRect> &rects, std::vector<QRect> *others)
{
    std::vector<std::uint64_t> keys;
    keys.reserve(rects.size());
    for (const QRect &r : rects)
        if (std::uint64_t key = 0; keyOf(r, key))
            keys.push_back(key);
        else if (others)
            others->push_back(r);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// The server's repaint of what a shape uncovers tests each uncovered rectangle against each visible box
// around the shape; a step costs it about as much as this many of those tests besides (the second
// look at the window tree, the larger area filled).
constexpr std::size_t StepCost = 32;

} // namespace

ShapeChange ShapeChange::between(const std::vector<QRect> &before, const std::vector<QRect> &after,
                                 const std::vector<std::size_t> &beforeEnds,
                                 const std::vector<std::size_t> &afterEnds)
{
    const auto parted = [](const std::vector<QRect> &rects, const std::vector<std::size_t> &ends) {
        return !ends.empty() && ends.back() == rects.size() && std::is_sorted(ends.begin(), ends.end());
    };
    if (beforeEnds.size() == afterEnds.size() && parted(before, beforeEnds) && parted(after, afterEnds)) {
        ShapeChange change;
        std::size_t b = 0, a = 0;
        for (std::size_t part = 0; part < afterEnds.size(); ++part) {
            const auto from = after.begin() + static_cast<std::ptrdiff_t>(a);
            const auto to = after.begin() + static_cast<std::ptrdiff_t>(afterEnds[part]);
            const bool same = afterEnds[part] - a == beforeEnds[part] - b &&
                              std::equal(from, to, before.begin() + static_cast<std::ptrdiff_t>(b));
            (same ? change.kept : change.added)
                .insert(same ? change.kept.end() : change.added.end(), from, to);
            if (!same)
                change.removed += beforeEnds[part] - b;
            b = beforeEnds[part];
            a = afterEnds[part];
        }
        return change;
    }

    // The pictures come in the same order at every step: what did not change at the start and at the
    // end is found without sorting.
    const std::size_t common = std::min(before.size(), after.size());
    std::size_t head = 0, tail = 0;
    while (head < common && before[head] == after[head])
        ++head;
    while (tail < common - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    ShapeChange change;
    change.kept.assign(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(head));
    change.kept.insert(change.kept.end(), after.end() - static_cast<std::ptrdiff_t>(tail), after.end());
    // Of the rest, a rectangle found twice counts once: the shape is the same.
    const auto middle = [head, tail](const std::vector<QRect> &rects) {
        return std::vector<QRect>(rects.begin() + static_cast<std::ptrdiff_t>(head),
                                  rects.end() - static_cast<std::ptrdiff_t>(tail));
    };
    const std::vector<std::uint64_t> old = sortedKeys(middle(before), nullptr);
    const std::vector<std::uint64_t> now = sortedKeys(middle(after), &change.added);
    auto o = old.begin();
    std::size_t found = 0;
    for (const std::uint64_t key : now) {
        while (o != old.end() && *o < key)
            ++o;
        const bool both = o != old.end() && *o == key;
        found += both;
        (both ? change.kept : change.added).push_back(rectOf(key));
    }
    change.removed = old.size() - found;
    return change;
}

bool ShapeChange::addedWithin(const QRegion &painted, const QRect &window) const
{
    // A region's rectangles come in bands from top to bottom, each band's from left to right: a
    // rectangle's rows are found by halving, and within each band its columns are walked.
    const QRect *first = painted.begin(), *last = painted.end();
    const auto inside = [first, last](const QRect &r) {
        const QRect *band =
            std::partition_point(first, last, [&r](const QRect &p) { return p.bottom() < r.top(); });
        for (int y = r.top(); y <= r.bottom();) {
            if (band == last || band->top() > y)
                return false;
            int x = r.left();
            const QRect *next = band;
            for (; next != last && next->top() == band->top(); ++next)
                if (next->left() <= x && x <= next->right())
                    x = next->right() + 1;
            if (x <= r.right())
                return false;
            y = band->bottom() + 1;
            band = next;
        }
        return true;
    };
    return std::all_of(added.begin(), added.end(), [&](const QRect &whole) {
        const QRect r = whole.intersected(window);
        return r.isEmpty() || inside(r);
    });
}

bool ShapeChange::worthTwoSteps() const
{
    // In one step the removed rectangles are tested against every box around the whole new shape, kept
    // and added; in two, against those around the kept part only. What two steps save is about
    // removed x added tests.
    return removed * added.size() > StepCost * (kept.size() + added.size() + removed);
}
