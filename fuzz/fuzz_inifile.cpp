// The configuration file as a damaged or hand-edited file may hold it: every key the program reads,
// unescaped and deciphered as the configuration store does, then one write that must read back.

#include "config/cipherescape.h"
#include "config/configstore.h"
#include "config/inifile.h"
#include "config/rc4.h"
#include "config/settingkeys.h"
#include "platform/textcodec.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    IniFile ini(std::string(reinterpret_cast<const char *>(data), size));
    const std::string software = TextCodec::utf8ToGbk(SettingKeys::SoftwareSection);
    const std::string attributes = TextCodec::utf8ToGbk(SettingKeys::AttributeSection);
    std::string password = ini.value(software, TextCodec::utf8ToGbk(SettingKeys::AttributeKey)).value_or("");
    if (password.empty())
        password = SettingKeys::DefaultAttributeKey;
    for (const char *key : {SettingKeys::SizeSlider, SettingKeys::Horizon, SettingKeys::Satiety, SettingKeys::Mood,
                            SettingKeys::LastTime}) {
        const auto stored = ini.value(attributes, TextCodec::utf8ToGbk(key));
        if (!stored)
            continue;
        const std::string cipher = CipherEscape::unescape(*stored);
        if (CipherEscape::unescape(CipherEscape::escape(cipher)) != cipher)
            __builtin_trap();
        ConfigStore::toInteger(TextCodec::gbkToUtf8(Rc4(password, cipher)));
    }
    for (const char *key : {SettingKeys::HomeDir, SettingKeys::TimeSource, SettingKeys::AlwaysOnTop})
        if (const auto value = ini.value(software, TextCodec::utf8ToGbk(key)))
            TextCodec::gbkToUtf8(*value);

    // A write into whatever the file holds reads back and leaves a file that reads again.
    const std::string escaped = CipherEscape::escape(Rc4(password, "50"));
    const std::string satiety = TextCodec::utf8ToGbk(SettingKeys::Satiety);
    ini.setValue(attributes, satiety, escaped);
    if (IniFile(ini.bytes()).value(attributes, satiety) != escaped)
        __builtin_trap();
    return 0;
}
