#pragma once

// Byte-level encodings that let RapidJSON read and write GBK text without touching it. RapidJSON moves
// every string character through Decode (of the source encoding) and Encode (of the target encoding);
// these encodings carry a double-byte pair, or a lone high byte, through that step as a marked code
// point, so the bytes come out exactly as they went in. Only jsondoc.cpp uses them.

#include <rapidjson/encodings.h>

namespace JsonEncodings {

// Code points above the Unicode range that stand for raw bytes.
inline constexpr unsigned PairMark = 0x1000000;  // low 16 bits: lead byte << 8 | trail byte
inline constexpr unsigned ByteMark = 0x2000000;  // low 8 bits: one byte of value 0x80 or more

// Decoding for double-byte text: a byte of 0x80 or more takes the byte after it along as one
// character, whatever that byte is (a quote or a backslash included). When nothing follows (the
// string's terminating zero byte), the high byte stands alone on output and is an error on input.
template <bool AloneIsError>
struct DoubleByteSource : rapidjson::UTF8<char> {
    template <typename InputStream>
    static bool Decode(InputStream &is, unsigned *codepoint)
    {
        const auto lead = static_cast<unsigned char>(is.Take());
        if (lead < 0x80) {
            *codepoint = lead;
            return true;
        }
        if (is.Peek() == '\0') {
            *codepoint = ByteMark | lead;
            return !AloneIsError;
        }
        const auto trail = static_cast<unsigned char>(is.Take());
        *codepoint = PairMark | (static_cast<unsigned>(lead) << 8) | trail;
        return true;
    }
};

using DoubleByteInput = DoubleByteSource<true>;
using DoubleByteOutput = DoubleByteSource<false>;

// The document's own encoding: UTF-8 for real code points (from \u escapes or validated input), the
// marked raw bytes copied back unchanged.
struct RawBytes : rapidjson::UTF8<char> {
    template <typename OutputStream>
    static void Encode(OutputStream &os, unsigned codepoint)
    {
        if (codepoint & PairMark) {
            os.Put(static_cast<char>((codepoint >> 8) & 0xFF));
            os.Put(static_cast<char>(codepoint & 0xFF));
        } else if (codepoint & ByteMark) {
            os.Put(static_cast<char>(codepoint & 0xFF));
        } else {
            rapidjson::UTF8<char>::Encode(os, codepoint);
        }
    }

    template <typename OutputStream>
    static void EncodeUnsafe(OutputStream &os, unsigned codepoint)
    {
        if (codepoint & PairMark) {
            rapidjson::PutUnsafe(os, static_cast<char>((codepoint >> 8) & 0xFF));
            rapidjson::PutUnsafe(os, static_cast<char>(codepoint & 0xFF));
        } else if (codepoint & ByteMark) {
            rapidjson::PutUnsafe(os, static_cast<char>(codepoint & 0xFF));
        } else {
            rapidjson::UTF8<char>::EncodeUnsafe(os, codepoint);
        }
    }
};

} // namespace JsonEncodings
