#include "config/configstore.h"

#include "config/cipherescape.h"
#include "config/inifile.h"
#include "config/rc4.h"
#include "config/settingkeys.h"
#include "platform/filebytes.h"
#include "platform/fileproblemkind.h"
#include "platform/textcodec.h"

#include <climits>
#include <mutex>

namespace {

// The longest value a read hands back; longer stored values are cut (files of earlier installs relied on it).
constexpr size_t MaxValueLength = 10239;

// One writer at a time in the whole process: each write is a read-modify-replace of the file, and two
// interleaved ones would lose one of the keys.
std::mutex &writeMutex()
{
    static std::mutex m;
    return m;
}

// Cuts GBK bytes at the limit without splitting a double-byte character.
std::string cutGbk(std::string bytes)
{
    if (bytes.size() <= MaxValueLength)
        return bytes;
    size_t i = 0;
    while (i < MaxValueLength) {
        size_t len = static_cast<unsigned char>(bytes[i]) >= 0x81 ? 2 : 1;
        if (i + len > MaxValueLength)
            break;
        i += len;
    }
    bytes.resize(i);
    return bytes;
}


std::optional<std::string> readRaw(std::optional<std::string> bytes, std::string_view section, std::string_view key)
{
    if (!bytes)
        return std::nullopt;
    return IniFile(std::move(*bytes)).value(TextCodec::utf8ToGbk(section), TextCodec::utf8ToGbk(key));
}

std::string cipherKey(const ConfigStore &store)
{
    std::string password = store.ReadSetting(SettingKeys::AttributeKey);
    if (password.empty())
        password = SettingKeys::DefaultAttributeKey;
    return TextCodec::utf8ToGbk(password);
}

std::string untilZero(std::string bytes)
{
    size_t zero = bytes.find('\0');
    if (zero != std::string::npos)
        bytes.resize(zero);
    return bytes;
}

} // namespace

ConfigStore::Opening ConfigStore::open(std::chrono::system_clock::time_point now)
{
    FileBytes::removeInterruptedWrites(m_path);
    const FileBytes::ReadOutcome found = FileBytes::load(m_path, MaxFileBytes).outcome;
    if (found == FileBytes::ReadOutcome::Missing)
        return Opening::Missing;
    if (found == FileBytes::ReadOutcome::Read)
        return Opening::Usable;
    const FileProblem::Kind kind = ProblemOfRead(found);
    if (std::string aside = FileBytes::keepAside(m_path, now); !aside.empty()) {
        report(kind, std::move(aside));
        return Opening::KeptAside;
    }
    {
        std::lock_guard lock(writeMutex());
        m_memory = std::string();
    }
    report(kind);
    return Opening::InMemory;
}

bool ConfigStore::inMemory() const
{
    std::lock_guard lock(writeMutex());
    return m_memory.has_value();
}

std::optional<std::string> ConfigStore::iniBytes() const
{
    {
        std::lock_guard lock(writeMutex());
        if (m_memory)
            return m_memory;
    }
    return FileBytes::read(m_path, MaxFileBytes);
}

void ConfigStore::writeRaw(std::string_view section, std::string_view key, std::string_view raw) const
{
    std::lock_guard lock(writeMutex());
    const auto set = [&](std::string bytes) {
        IniFile ini(std::move(bytes));
        ini.setValue(TextCodec::utf8ToGbk(section), TextCodec::utf8ToGbk(key), raw);
        return ini.bytes();
    };
    if (m_memory) {
        m_memory = set(std::move(*m_memory));
        return;
    }
    FileBytes::ReadResult current = FileBytes::load(m_path, MaxFileBytes);
    if (current.outcome != FileBytes::ReadOutcome::Read && current.outcome != FileBytes::ReadOutcome::Missing) {
        // There, but not readable now: writing would replace what the user has with one key.
        report(ProblemOfRead(current.outcome));
        return;
    }
    if (current.outcome == FileBytes::ReadOutcome::Read && !FileBytes::writable(m_path)) {
        // Made read-only on purpose: keep it as it is and go on with its values in memory.
        m_memory = set(std::move(current.bytes));
        report(FileProblem::Kind::ReadOnly);
        return;
    }
    if (const auto written = FileBytes::writeAtomic(m_path, set(std::move(current.bytes)));
        written != FileBytes::WriteOutcome::Written)
        report(ProblemOfWrite(written));
}

void ConfigStore::report(FileProblem::Kind kind, std::string keptAside) const
{
    if (m_problems)
        m_problems->report({kind, m_path, std::move(keptAside)});
}

std::string ConfigStore::ReadSetting(std::string_view key) const
{
    auto raw = readRaw(iniBytes(), SettingKeys::SoftwareSection, key);
    return raw ? TextCodec::gbkToUtf8(cutGbk(std::move(*raw))) : std::string();
}

void ConfigStore::WriteSetting(std::string_view key, std::string_view value) const
{
    // A line break would end the line early and write the rest as lines of its own: new keys, even
    // a new section. Such a write is refused whole.
    constexpr std::string_view LineEnds("\r\n\0", 3);
    if (key.find_first_of(LineEnds) != std::string_view::npos || value.find_first_of(LineEnds) != std::string_view::npos)
        return;
    writeRaw(SettingKeys::SoftwareSection, key, TextCodec::utf8ToGbk(value));
}

std::string ConfigStore::ReadAttribute(std::string_view key) const
{
    auto raw = readRaw(iniBytes(), SettingKeys::AttributeSection, key);
    if (!raw || raw->empty())
        return {};
    std::string cipher = CipherEscape::unescape(*raw);
    if (cipher.size() > MaxValueLength)
        cipher.resize(MaxValueLength);
    return TextCodec::gbkToUtf8(untilZero(Rc4(cipherKey(*this), cipher)));
}

void ConfigStore::WriteAttribute(std::string_view key, std::string_view value) const
{
    std::string cipher = Rc4(cipherKey(*this), TextCodec::utf8ToGbk(value));
    writeRaw(SettingKeys::AttributeSection, key, CipherEscape::escape(cipher));
}

int ConfigStore::toInteger(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
