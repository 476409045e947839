/*
 * Checks TextCodec's conversions between UTF-8 and GBK, and what takes the place of input that has
 * no counterpart.
 */
#include "platform/textcodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, ConvertsBetweenUtf8AndGbk)
{
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "abc"},
        {"配置", "\xC5\xE4\xD6\xC3"},
        {"饱食=50", "\xB1\xA5\xCA\xB3=50"},
        {"", ""},
    };
    for (const auto &[utf8, gbk] : cases) {
        EXPECT_EQ(TextCodec::utf8ToGbk(utf8), gbk) << utf8;
        EXPECT_EQ(TextCodec::gbkToUtf8(gbk), utf8) << utf8;
    }
}

TEST(TextCodec, CharactersWithoutAGbkFormBecomeOneQuestionMarkEach)
{
    // The four bytes of the emoji and the three of the Korean syllable each give a single mark.
    EXPECT_EQ(TextCodec::utf8ToGbk("a😀b한c"), "a?b?c");
    EXPECT_EQ(TextCodec::convert("x😀", "UTF-8", "GBK"), "x?");
}

TEST(TextCodec, InvalidGbkDecodesWithAReplacementAndGoesOn)
{
    // A lead byte at the very end, then a lone 0x80.
    EXPECT_EQ(TextCodec::gbkToUtf8("ok\xC5"), "ok\xEF\xBF\xBD");
    // The literals are split because "b" would otherwise count as another hex digit.
    EXPECT_EQ(TextCodec::gbkToUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
}
