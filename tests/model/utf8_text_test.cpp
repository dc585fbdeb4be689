#include "model/utf8_text.h"

#include <gtest/gtest.h>

namespace kivra {
namespace {

TEST(Utf8Text, TellsUtf8FromOtherBytes) {
    struct Case {
        const char* text;
        bool utf8;
    };
    for (const Case& c :
         {Case{"", true}, Case{"Plain ASCII", true}, Case{"P\xC3\xA9", true}, Case{"\xE2\x82\xAC", true},
          Case{"\xF0\x9F\x90\x9F", true}, Case{"P\xE9", false}, Case{"\xC3", false}, Case{"\xE2\x82", false},
          Case{"\xC0\xAF", false}, Case{"\xE0\x80\xAF", false}, Case{"\xED\xA0\x80", false},
          Case{"\xF4\x90\x80\x80", false}, Case{"\x80", false}, Case{"a\xC3\x28", false}})
        EXPECT_EQ(isUtf8(c.text), c.utf8) << c.text;
}

TEST(Utf8Text, ReadsOtherBytesAsLatin1) {
    EXPECT_EQ(latin1ToUtf8("P\xE9 n\xB0 1"), "P\xC3\xA9 n\xC2\xB0 1");
    EXPECT_EQ(latin1ToUtf8("\xFF"), "\xC3\xBF");
    EXPECT_EQ(asUtf8("P\xC3\xA9"), "P\xC3\xA9");
    EXPECT_EQ(asUtf8("P\xE9"), "P\xC3\xA9");
}

}  // namespace
}  // namespace kivra
