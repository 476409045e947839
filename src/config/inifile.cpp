#include "config/inifile.h"

#include <vector>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// One line of the file: where it starts, its text without the line break, and what it is.
struct Line {
    size_t begin = 0;
    size_t end = 0; // end of text, before the line break
    size_t next = 0; // start of the following line
    enum Kind { Other, Section, Key } kind = Other;
    std::string_view name; // section or key name, trimmed
    std::string_view rawValue; // after '=', untrimmed
};

std::vector<Line> splitLines(const std::string &bytes)
{
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        Line line;
        line.begin = pos;
        size_t lf = bytes.find('\n', pos);
        line.next = lf == std::string::npos ? bytes.size() : lf + 1;
        line.end = lf == std::string::npos ? bytes.size() : lf;
        if (line.end > line.begin && bytes[line.end - 1] == '\r')
            --line.end;
        std::string_view text = trim(std::string_view(bytes).substr(line.begin, line.end - line.begin));
        if (!text.empty() && text.front() == '[') {
            size_t close = text.find(']');
            line.kind = Line::Section;
            line.name = trim(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        } else if (!text.empty() && text.front() != ';') {
            size_t eq = text.find('=');
            if (eq != std::string_view::npos) {
                line.kind = Line::Key;
                line.name = trim(text.substr(0, eq));
                size_t valueStart = static_cast<size_t>(text.data() - bytes.data()) + eq + 1;
                line.rawValue = std::string_view(bytes).substr(valueStart, line.end - valueStart);
            }
        }
        lines.push_back(line);
        pos = line.next;
    }
    return lines;
}

// Index range [first, last) of the lines in the first section with that name; first is the header.
struct SectionRange {
    size_t header;
    size_t end;
};

std::optional<SectionRange> findSection(const std::vector<Line> &lines, std::string_view section)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != Line::Section || !IniFile::namesEqual(lines[i].name, section))
            continue;
        size_t j = i + 1;
        while (j < lines.size() && lines[j].kind != Line::Section)
            ++j;
        return SectionRange{i, j};
    }
    return std::nullopt;
}

std::optional<size_t> findKey(const std::vector<Line> &lines, SectionRange range, std::string_view key)
{
    for (size_t i = range.header + 1; i < range.end; ++i)
        if (lines[i].kind == Line::Key && IniFile::namesEqual(lines[i].name, key))
            return i;
    return std::nullopt;
}

std::string_view lineBreakOf(const std::string &bytes)
{
    size_t lf = bytes.find('\n');
    if (lf != std::string::npos && (lf == 0 || bytes[lf - 1] != '\r'))
        return "\n";
    return "\r\n";
}

// What must come before text inserted at pos so that it starts a line of its own: nothing after a line
// feed or at the very start, the missing line feed after a lone CR (a file cut short after its CR), a
// whole line break otherwise. Lines end at LF only, so without this a key written after a last line
// that ends in CR alone would join that line and be lost.
std::string lineEndFor(const std::string &bytes, size_t pos, std::string_view br)
{
    if (pos == 0 || bytes[pos - 1] == '\n')
        return {};
    if (bytes[pos - 1] == '\r')
        return "\n";
    return std::string(br);
}

} // namespace

bool IniFile::namesEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(a[i]);
        if (c >= 0x81 && i + 1 < a.size()) {
            // Lead byte of a double-byte character: both bytes must match exactly.
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
            continue;
        }
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    }
    return true;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const
{
    std::vector<Line> lines = splitLines(m_bytes);
    auto range = findSection(lines, section);
    if (!range)
        return std::nullopt;
    auto index = findKey(lines, *range, key);
    if (!index)
        return std::nullopt;
    std::string_view v = trim(lines[*index].rawValue);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    std::vector<Line> lines = splitLines(m_bytes);
    const std::string_view br = lineBreakOf(m_bytes);
    auto range = findSection(lines, section);
    if (!range) {
        std::string tail = lineEndFor(m_bytes, m_bytes.size(), br);
        tail.append("[").append(section).append("]").append(br);
        tail.append(key).append("=").append(value).append(br);
        m_bytes += tail;
        return;
    }
    if (auto index = findKey(lines, *range, key)) {
        const Line &line = lines[*index];
        size_t valueStart = static_cast<size_t>(line.rawValue.data() - m_bytes.data());
        m_bytes.replace(valueStart, line.end - valueStart, value);
        return;
    }
    // New key: after the last non-blank line of the section, so blank lines before the next section stay.
    size_t after = range->header;
    for (size_t i = range->header + 1; i < range->end; ++i)
        if (!trim(std::string_view(m_bytes).substr(lines[i].begin, lines[i].end - lines[i].begin)).empty())
            after = i;
    const Line &anchor = lines[after];
    std::string insert = lineEndFor(m_bytes, anchor.next, br);
    insert.append(key).append("=").append(value).append(br);
    m_bytes.insert(anchor.next, insert);
}
