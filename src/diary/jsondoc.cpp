#include "diary/jsondoc.h"

#include "diary/jsonencodings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <optional>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

using JsonEncodings::RawBytes;
using Document = rapidjson::GenericDocument<RawBytes>;
using Value = rapidjson::GenericValue<RawBytes>;

// The texts of true and false, in the code page of the document they come from.
constexpr const char *TrueGbk = "\xD5\xE6";
constexpr const char *FalseGbk = "\xBC\xD9";
constexpr const char *TrueUtf8 = "真";
constexpr const char *FalseUtf8 = "假";

// A bounded input stream over the caller's bytes; reads past the end see a zero byte, which the
// reader takes as the end of the text.
struct TextStream {
    using Ch = char;
    const char *begin;
    const char *p;
    const char *end;

    Ch Peek() const { return p < end ? *p : '\0'; }
    Ch Take() { return p < end ? *p++ : '\0'; }
    size_t Tell() const { return static_cast<size_t>(p - begin); }
    // Unused output side of the stream concept.
    Ch *PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    size_t PutEnd(Ch *) { return 0; }
};

// One token of a path: the member name it spells, and its array index when it is one ("0" or
// digits not starting with "0"; too large an index saturates, so it is never found and never
// padded up to).
struct Token {
    std::string name;
    std::optional<size_t> index;
    bool isAppend() const { return name == "-"; }
};

std::optional<std::vector<Token>> splitPath(std::string_view path)
{
    std::vector<Token> tokens;
    if (path.empty())
        return tokens;
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        std::string_view raw = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        Token token;
        token.name.reserve(raw.size());
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '~') {
                token.name += raw[i];
                continue;
            }
            if (i + 1 >= raw.size() || (raw[i + 1] != '0' && raw[i + 1] != '1'))
                return std::nullopt;
            token.name += raw[i + 1] == '0' ? '~' : '/';
            ++i;
        }
        const std::string &n = token.name;
        bool digits = !n.empty() && n.find_first_not_of("0123456789") == std::string::npos;
        if (digits && (n.size() == 1 || n[0] != '0')) {
            size_t value = 0;
            for (char c : n) {
                size_t d = static_cast<size_t>(c - '0');
                value = value > (SIZE_MAX - d) / 10 ? SIZE_MAX : value * 10 + d;
            }
            token.index = value;
        }
        tokens.push_back(std::move(token));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return tokens;
}

Value::ConstMemberIterator findMember(const Value &object, const std::string &name)
{
    Value key(rapidjson::StringRef(name.data(), static_cast<rapidjson::SizeType>(name.size())));
    return object.FindMember(key);
}

const Value *resolve(const Value &root, std::string_view path)
{
    auto tokens = splitPath(path);
    if (!tokens)
        return nullptr;
    const Value *v = &root;
    for (const Token &t : *tokens) {
        if (v->IsObject()) {
            auto m = findMember(*v, t.name);
            if (m == v->MemberEnd())
                return nullptr;
            v = &m->value;
        } else if (v->IsArray() && t.index && *t.index < v->Size()) {
            v = &(*v)[static_cast<rapidjson::SizeType>(*t.index)];
        } else {
            return nullptr;
        }
    }
    return v;
}

bool writeScalar(const Value &v, auto &writer)
{
    if (v.IsNull())
        return writer.Null();
    if (v.IsBool())
        return writer.Bool(v.GetBool());
    if (v.IsString())
        return writer.String(v.GetString(), v.GetStringLength());
    if (v.IsDouble())
        return writer.Double(v.GetDouble());
    if (v.IsInt())
        return writer.Int(v.GetInt());
    if (v.IsUint())
        return writer.Uint(v.GetUint());
    if (v.IsInt64())
        return writer.Int64(v.GetInt64());
    return writer.Uint64(v.GetUint64());
}

// Writes value with a stack of its own rather than Value::Accept, which recurses once per level: a
// document read from a hand-edited file or a server's reply may be nested far deeper than the call
// stack allows.
template <typename Writer>
bool writeValue(const Value &value, rapidjson::StringBuffer &buffer)
{
    Writer writer(buffer);
    struct Open {
        const Value *container;
        rapidjson::SizeType next;
    };
    std::vector<Open> open;
    auto enter = [&writer, &open](const Value &v) {
        if (v.IsObject()) {
            open.push_back({&v, 0});
            return writer.StartObject();
        }
        if (v.IsArray()) {
            open.push_back({&v, 0});
            return writer.StartArray();
        }
        return writeScalar(v, writer);
    };
    if (!enter(value))
        return false;
    while (!open.empty()) {
        const Value &container = *open.back().container;
        const rapidjson::SizeType index = open.back().next++;
        bool ok = true;
        if (container.IsObject()) {
            if (index == container.MemberCount()) {
                open.pop_back();
                ok = writer.EndObject(index);
            } else {
                const auto member = container.MemberBegin() + index;
                ok = writer.Key(member->name.GetString(), member->name.GetStringLength()) && enter(member->value);
            }
        } else if (index == container.Size()) {
            open.pop_back();
            ok = writer.EndArray(index);
        } else {
            ok = enter(container[index]);
        }
        if (!ok)
            return false;
    }
    return true;
}

std::string writeJson(const Value &value, bool doubleByte)
{
    using SingleByteWriter = rapidjson::Writer<rapidjson::StringBuffer, RawBytes, RawBytes>;
    using DoubleByteWriter = rapidjson::Writer<rapidjson::StringBuffer, JsonEncodings::DoubleByteOutput, RawBytes>;
    rapidjson::StringBuffer buffer;
    bool ok = doubleByte ? writeValue<DoubleByteWriter>(value, buffer) : writeValue<SingleByteWriter>(value, buffer);
    if (!ok)
        return {};
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Whether walking tokens from root for a write stays within MaxPadding for every index; nothing is
// changed. Once the walk leaves the existing values, every container on the way is new and empty.
bool paddingAllowed(const Value &root, const std::vector<Token> &tokens)
{
    const Value *v = &root;
    for (const Token &t : tokens) {
        if (v && v->IsObject()) {
            auto m = findMember(*v, t.name);
            v = m == v->MemberEnd() ? nullptr : &m->value;
        } else if (v && v->IsArray() && t.index) {
            if (*t.index > v->Size() + JsonDoc::MaxPadding)
                return false;
            v = *t.index < v->Size() ? &(*v)[static_cast<rapidjson::SizeType>(*t.index)] : nullptr;
        } else if (v && v->IsArray() && t.isAppend()) {
            v = nullptr;
        } else {
            if (t.index && *t.index > JsonDoc::MaxPadding)
                return false;
            v = nullptr;
        }
    }
    return true;
}

// Passes the reader's events on to handler, turning numbers, which the reader hands over as their text,
// into values: integers that fit 64 bits as integers, everything else as the nearest double (correctly
// rounded, as the reader's full-precision mode meant to, whose code reads out of bounds on some long
// numbers). A number too large for a double is refused, as the reader refuses it.
template <typename Handler>
struct ExactNumbers {
    Handler &target;

    bool Null() { return target.Null(); }
    bool Bool(bool b) { return target.Bool(b); }
    bool Int(int i) { return target.Int(i); }
    bool Uint(unsigned u) { return target.Uint(u); }
    bool Int64(std::int64_t i) { return target.Int64(i); }
    bool Uint64(std::uint64_t u) { return target.Uint64(u); }
    bool Double(double d) { return target.Double(d); }
    bool String(const char *s, rapidjson::SizeType length, bool copy) { return target.String(s, length, copy); }
    bool StartObject() { return target.StartObject(); }
    bool Key(const char *s, rapidjson::SizeType length, bool copy) { return target.Key(s, length, copy); }
    bool EndObject(rapidjson::SizeType members) { return target.EndObject(members); }
    bool StartArray() { return target.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return target.EndArray(elements); }

    bool RawNumber(const char *s, rapidjson::SizeType length, bool)
    {
        const char *end = s + length;
        if (std::find_if(s, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end) {
            if (*s == '-') {
                std::int64_t i = 0;
                if (const auto r = std::from_chars(s, end, i); r.ec == std::errc() && r.ptr == end)
                    return target.Int64(i);
            } else {
                std::uint64_t u = 0;
                if (const auto r = std::from_chars(s, end, u); r.ec == std::errc() && r.ptr == end)
                    return target.Uint64(u);
            }
        }
        // strtod in the C locale: the program's locale may write decimals with a comma.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
        const std::string number(s, length);
        const double d = strtod_l(number.c_str(), nullptr, cLocale);
        return std::isfinite(d) && target.Double(d);
    }
};

// Whether bytes are well-formed UTF-8: shortest forms only, no surrogate halves, nothing past U+10FFFF.
bool isUtf8(const char *text, size_t length)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    const auto *end = p + length;
    while (p < end) {
        const unsigned char c = *p++;
        if (c < 0x80)
            continue;
        int tail = 0;
        unsigned char low = 0x80, high = 0xBF; // range of the first continuation byte
        if (c >= 0xC2 && c <= 0xDF) {
            tail = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            tail = 2;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            tail = 3;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (end - p < tail || *p < low || *p > high)
            return false;
        for (++p, --tail; tail > 0; ++p, --tail)
            if (*p < 0x80 || *p > 0xBF)
                return false;
    }
    return true;
}

// Whether every string and member name under root is UTF-8. The reader checks the raw bytes of a
// single-byte text, but a \u escape of a lone surrogate half passes as three bytes that are not, and
// such a document would be written out as text that no longer parses.
bool allUtf8(const Value &root)
{
    std::vector<const Value *> pending{&root};
    while (!pending.empty()) {
        const Value &v = *pending.back();
        pending.pop_back();
        if (v.IsString() && !isUtf8(v.GetString(), v.GetStringLength()))
            return false;
        if (v.IsObject()) {
            for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
                if (!isUtf8(m->name.GetString(), m->name.GetStringLength()))
                    return false;
                pending.push_back(&m->value);
            }
        } else if (v.IsArray()) {
            for (const Value &element : v.GetArray())
                pending.push_back(&element);
        }
    }
    return true;
}

} // namespace

struct JsonDoc::Impl {
    // The documents are small (a diary, settings) and one is kept for the program's life: the pool grows
    // in small chunks instead of starting with rapidjson's 64 KB.
    static constexpr size_t ChunkBytes = 4096;
    Document::AllocatorType allocator{ChunkBytes};
    Document document{&allocator};
};

JsonDoc::JsonDoc() = default;
JsonDoc::~JsonDoc() = default;
JsonDoc::JsonDoc(JsonDoc &&) noexcept = default;
JsonDoc &JsonDoc::operator=(JsonDoc &&) noexcept = default;

bool JsonDoc::NewDocument()
{
    m_impl.reset();
    m_mode = 0;
    auto impl = std::make_unique<Impl>();
    impl->document.SetObject();
    m_impl = std::move(impl);
    return true;
}

bool JsonDoc::ClearDocument()
{
    return NewDocument();
}

bool JsonDoc::ParseText(std::string_view text, std::uint32_t flags)
{
    m_impl.reset();
    m_mode = flags & DoubleByteMode;
    auto impl = std::make_unique<Impl>();
    TextStream stream{text.data(), text.data(), text.data() + text.size()};
    // Iterative parsing keeps its state on the heap, so no nesting depth can overflow the call stack.
    // Numbers arrive as their text and are converted here (see ExactNumbers).
    constexpr unsigned common = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    bool parsed = false;
    auto parse = [&](Document &document) {
        ExactNumbers<Document> handler{document};
        if (m_mode) {
            rapidjson::GenericReader<JsonEncodings::DoubleByteInput, RawBytes> reader;
            parsed = !reader.Parse<common>(stream, handler).IsError();
        } else {
            rapidjson::GenericReader<rapidjson::UTF8<char>, RawBytes> reader;
            parsed = !reader.Parse<common | rapidjson::kParseValidateEncodingFlag>(stream, handler).IsError();
        }
        return parsed;
    };
    impl->document.Populate(parse);
    if (!parsed || (!m_mode && !allUtf8(impl->document)))
        return false;
    m_impl = std::move(impl);
    return true;
}

std::string JsonDoc::Serialise(std::uint32_t flags) const
{
    if (!m_impl)
        return {};
    return writeJson(m_impl->document, ((flags | m_mode) & DoubleByteMode) != 0);
}

int JsonDoc::CountAt(std::string_view path) const
{
    if (!m_impl)
        return 0;
    const Value *v = resolve(m_impl->document, path);
    if (!v)
        return 0;
    if (v->IsObject())
        return static_cast<int>(v->MemberCount());
    if (v->IsArray())
        return static_cast<int>(v->Size());
    return 0;
}

JsonDoc::Kind JsonDoc::KindAt(std::string_view path) const
{
    const Value *v = m_impl ? resolve(m_impl->document, path) : nullptr;
    if (!v)
        return Kind::Nothing;
    if (v->IsObject())
        return Kind::Object;
    if (v->IsArray())
        return Kind::Array;
    if (v->IsString())
        return Kind::String;
    if (v->IsNumber())
        return Kind::Number;
    if (v->IsBool())
        return Kind::Boolean;
    return Kind::Null;
}

std::string JsonDoc::GetTextAt(std::string_view path) const
{
    if (!m_impl)
        return {};
    const Value *v = resolve(m_impl->document, path);
    if (!v)
        return {};
    bool doubleByte = m_mode != 0;
    if (v->IsString()) {
        const char *s = v->GetString();
        const void *zero = std::memchr(s, 0, v->GetStringLength());
        size_t length = zero ? static_cast<size_t>(static_cast<const char *>(zero) - s) : v->GetStringLength();
        return std::string(s, length);
    }
    if (v->IsBool())
        return v->GetBool() ? (doubleByte ? TrueGbk : TrueUtf8) : (doubleByte ? FalseGbk : FalseUtf8);
    if (v->IsDouble()) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.13g", v->GetDouble());
        return buffer;
    }
    if (v->IsInt64())
        return std::to_string(v->GetInt64());
    if (v->IsUint64())
        return std::to_string(v->GetUint64());
    if (v->IsObject() || v->IsArray())
        return writeJson(*v, doubleByte);
    return {};
}

template <typename Assign>
bool JsonDoc::setAt(std::string_view path, Assign assign)
{
    if (!m_impl)
        return false;
    auto tokens = splitPath(path);
    if (!tokens || !paddingAllowed(m_impl->document, *tokens))
        return false;
    Document &doc = m_impl->document;
    auto &allocator = doc.GetAllocator();
    Value *v = &doc;
    for (const Token &t : *tokens) {
        bool takeAsIndex = v->IsArray() && t.index;
        bool takeAppend = v->IsArray() && t.isAppend();
        if (!v->IsObject() && !takeAsIndex && !takeAppend) {
            // A scalar, a value just created, or an array the token cannot address.
            if (t.index) {
                v->SetArray();
                takeAsIndex = true;
            } else {
                v->SetObject();
            }
        }
        if (v->IsObject()) {
            auto m = v->FindMember(Value(rapidjson::StringRef(t.name.data(), static_cast<rapidjson::SizeType>(t.name.size()))));
            if (m == v->MemberEnd()) {
                v->AddMember(Value(t.name.data(), static_cast<rapidjson::SizeType>(t.name.size()), allocator), Value(),
                             allocator);
                m = v->MemberEnd() - 1;
            }
            v = &m->value;
        } else if (takeAsIndex) {
            auto index = static_cast<rapidjson::SizeType>(*t.index);
            while (v->Size() <= index)
                v->PushBack(Value(), allocator);
            v = &(*v)[index];
        } else {
            v->PushBack(Value(), allocator);
            v = &(*v)[v->Size() - 1];
        }
    }
    assign(*v, allocator);
    return true;
}

bool JsonDoc::SetTextAt(std::string_view path, std::string_view text)
{
    return setAt(path, [text](Value &v, Document::AllocatorType &allocator) {
        v.SetString(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator);
    });
}

bool JsonDoc::SetIntegerAt(std::string_view path, std::int32_t n)
{
    return setAt(path, [n](Value &v, Document::AllocatorType &) { v.SetInt(n); });
}
