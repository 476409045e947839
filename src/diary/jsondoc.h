#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// One modifiable JSON document, read and written by paths of member names and array indices
// separated by "/" ("日记/0/日期"). Texts go in and out byte for byte: a document read in double-byte
// mode holds its strings exactly as the file had them (GBK for the diary), and writes them back so.
//
// Paths: "/" is put in front and the result is used as a JSON Pointer from the root, so inside a
// token "~1" stands for "/" and "~0" for "~"; a "~" followed by anything else makes the path invalid
// (nothing found, nothing written). An empty path names the root.
//
// Nothing here throws or reports errors other than through the results. One thread at a time.
class JsonDoc {
public:
    // Bit 30 of a flag set: double-byte mode. Other bits are accepted and ignored.
    static constexpr std::uint32_t DoubleByteMode = 0x40000000;

    JsonDoc();
    ~JsonDoc();
    JsonDoc(JsonDoc &&) noexcept;
    JsonDoc &operator=(JsonDoc &&) noexcept;
    JsonDoc(const JsonDoc &) = delete;
    JsonDoc &operator=(const JsonDoc &) = delete;

    // Drops the document held and starts a new one whose root is an empty object, in single-byte
    // mode. True when the new document exists.
    bool NewDocument();
    // Same as NewDocument.
    bool ClearDocument();

    // Drops the document held and parses text into a new one, remembering flags as the mode.
    // Double-byte mode: inside strings a byte of 0x80 or more and the byte after it are one
    // character, copied unchanged, with no UTF-8 check. Single-byte mode: strings must be valid
    // UTF-8. A \u escape always yields UTF-8 bytes. On any error (empty text, not JSON, bad
    // encoding) the JsonDoc is left empty and false is returned.
    bool ParseText(std::string_view text, std::uint32_t flags = DoubleByteMode);

    // Compact JSON text of the whole document, in double-byte mode when flags or the mode the
    // document was parsed with say so. Double-byte mode writes a high byte and the byte after it
    // unchanged (even when that byte is a backslash); single-byte mode writes high bytes one by one
    // and escapes every quote and backslash. Control bytes are always escaped. Empty text when there
    // is no document or it cannot be written.
    std::string Serialise(std::uint32_t flags = 0) const;

    // Number of members or elements of the container at path (the root for an empty path); 0 when
    // nothing is there or the value is neither object nor array.
    int CountAt(std::string_view path) const;

    // What is at path.
    enum class Kind { Nothing, Null, Boolean, Number, String, Array, Object };
    Kind KindAt(std::string_view path) const;

    // The value at path as text: a string's bytes up to its first zero byte; when that is empty,
    // by type: true/false as "真"/"假" (GBK bytes in double-byte mode, UTF-8 otherwise), integers in
    // decimal, reals as printf "%.13g", containers as their compact JSON text, anything else "".
    std::string GetTextAt(std::string_view path) const;

    // Write a string (a copy of text's bytes) or an integer at path, creating what is missing on the
    // way: missing members are appended to their object; an array index equal to the length
    // appends, a larger one pads with nulls first; "-" appends to an array; a scalar, or an array
    // met with a token that is neither an index nor "-", is replaced by an empty array (index token:
    // "0" or digits not starting with "0") or an empty object (any other token). False, with nothing
    // changed, when there is no document, the path is invalid, or an index lies more than
    // MaxPadding past the end of its array.
    bool SetTextAt(std::string_view path, std::string_view text);
    bool SetIntegerAt(std::string_view path, std::int32_t n);

    // Most nulls one write may pad an array with; a larger index is refused rather than exhausting
    // memory.
    static constexpr std::size_t MaxPadding = 1u << 20;

    // True while a document is held.
    bool hasDocument() const { return m_impl != nullptr; }
    // The stored mode: DoubleByteMode or 0.
    std::uint32_t mode() const { return m_mode; }

private:
    struct Impl;
    template <typename Assign>
    bool setAt(std::string_view path, Assign assign);

    std::unique_ptr<Impl> m_impl;
    std::uint32_t m_mode = 0;
};
