#pragma once

#include <optional>
#include <string>
#include <string_view>

// The bytes of an INI file, read and edited the way files of earlier installs were written:
// section and key names match without regard to ASCII letter case (GBK double-byte characters are
// compared as they are); a value loses its surrounding blanks and one pair of enclosing quotes; the
// first section and the first key of a name win. Edits keep every other line (other sections, keys,
// comments, blank lines) byte for byte. Names and values are raw bytes (GBK on disk).
class IniFile {
public:
    explicit IniFile(std::string bytes = {}) : m_bytes(std::move(bytes)) {}

    const std::string &bytes() const { return m_bytes; }

    // Raw value of key in section, or nothing when the section or the key is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // Sets key = value in section, appending the key to its section or a new section as needed.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

    // Names compare with ASCII letters folded; double-byte characters compare as they are.
    static bool namesEqual(std::string_view a, std::string_view b);

private:
    std::string m_bytes;
};
