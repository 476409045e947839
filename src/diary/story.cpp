/*
 * Splits the embedded story text into lines on first use and keeps them for the life of the
 * program; both the count and the lookup read that one list.
 */
#include "diary/story.h"

#include "diary/storytext.h"

#include <string_view>
#include <vector>

namespace {

// The lines of the embedded text, split once; CR LF and LF both end a line.
const std::vector<std::string> &lines()
{
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out;
        std::string_view text(StoryText);
        while (!text.empty()) {
            const size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            out.emplace_back(line);
            if (end == std::string_view::npos)
                break;
            // A newline at the very end leaves text empty and stops the loop, so it adds no extra
            // line; a blank line in between is kept and counted.
            text.remove_prefix(end + 1);
        }
        return out;
    }();
    return all;
}

} // namespace

int StoryLineCount()
{
    return static_cast<int>(lines().size());
}

std::string StoryLine(int k)
{
    if (k < 1 || k > StoryLineCount())
        return {};
    return lines()[static_cast<size_t>(k - 1)];
}
