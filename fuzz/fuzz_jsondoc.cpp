// A diary file or a weather reply as JSON text: the first byte picks the mode (odd: double-byte),
// the rest is the text. What parses must write, read and take writes at any depth; in single-byte mode
// the written text must parse again to the same text.

#include "diary/jsondoc.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint32_t flags = (data[0] & 1) ? JsonDoc::DoubleByteMode : 0;
    const std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
    JsonDoc doc;
    if (!doc.ParseText(text, flags))
        return 0;
    const std::string written = doc.Serialise();
    if (flags == 0) {
        JsonDoc again;
        if (!again.ParseText(written, flags) || again.Serialise() != written)
            __builtin_trap();
    }
    for (const char *path : {"", "0", "0/0", "a", "a/0", "日记", "日记/0/日期", "data/real/weather/info", "-", "~1"}) {
        doc.GetTextAt(path);
        doc.CountAt(path);
    }
    doc.SetTextAt("日记/-/内容", "x");
    doc.SetIntegerAt("0/1/a", 7);
    doc.SetTextAt("a/b/3", "y");
    doc.Serialise(JsonDoc::DoubleByteMode);
    return 0;
}
