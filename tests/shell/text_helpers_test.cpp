// GetField and CountFields, and the reading of the program's text files.
#include <gtest/gtest.h>

#include "shell/text_fields.h"
#include "shell/text_file.h"

namespace quorvine {
namespace {

struct TFieldCase {
  const char* Text;
  const char* Delimiters;
  int N;
  const char* Field;
};

TEST(GetField, CutsAtEverySingleDelimiter) {
  const TFieldCase cases[] = {
      {"a~~b", "~", 1, "a"},
      {"a~~b", "~", 2, ""},
      {"a~~b", "~", 3, "b"},
      {"a~~b", "~", 4, ""},
      {"a~~b", "~", 0, ""},
      {"a~~b", "~", -3, ""},
      {"", "~", 1, ""},
      {"Česky", "~", 1, "Česky"},
      {"Česky", "~", 2, ""},
      {"x~Ces.lng~CZE-1", "~", 2, "Ces.lng"},
      {"x~Ces.lng~CZE-1", "~", 3, "CZE-1"},
      {"a\tb\tc", "\t", 3, "c"},
      {"1,2,", ",", 3, ""},
      {"a\x05"
       "b",
       "\x05", 2, "b"},
      // A set of several characters: any of them separates; n may reach
      // past the fields by the size of the set and then gives nothing.
      {"a,b;c", ",;", 3, "c"},
      {"a,b", ",;", 3, ""},
      {"a,b", ",;", 4, ""},
  };
  for (const TFieldCase& c : cases) {
    EXPECT_EQ(GetField(QString::fromUtf8(c.Text), QString::fromUtf8(c.Delimiters), c.N), QString::fromUtf8(c.Field))
        << "text \"" << c.Text << "\" field " << c.N;
  }
}

TEST(CountFields, CountsDelimitersAfterClosingTheText) {
  EXPECT_EQ(CountFields("a~b", "~"), 2);
  EXPECT_EQ(CountFields("a~b~", "~"), 2);
  EXPECT_EQ(CountFields("a", "~"), 1);
  EXPECT_EQ(CountFields("~~", "~"), 2);
  EXPECT_EQ(CountFields("a,b", ",;"), 2);
}

TEST(TextFile, SplitsAtEveryKindOfLineEnd) {
  EXPECT_EQ(SplitLines("a\r\nb\rc\nd"), QStringList({"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n\r\nb\r\n"), QStringList({"a", "", "b"}));
  EXPECT_EQ(SplitLines("a\n\n"), QStringList({"a", ""}));
  EXPECT_EQ(SplitLines("\r\n"), QStringList({""}));
  EXPECT_EQ(SplitLines(""), QStringList());
  EXPECT_EQ(SplitLines("a\n\rb"), QStringList({"a", "", "b"}));
}

TEST(TextFile, ReadsWindows1250AndUtf8) {
  // "Žluťoučký kůň" in Windows-1250 and in UTF-8.
  const QByteArray cp1250("\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2");
  const QString expected = QString::fromUtf8("Žluťoučký kůň");
  EXPECT_EQ(DecodeText(cp1250), expected);
  EXPECT_EQ(DecodeText(expected.toUtf8()), expected);
  EXPECT_EQ(DecodeText("\xEF\xBB\xBF" + expected.toUtf8()), expected);
  EXPECT_EQ(DecodeText("\x84uvozovky\x93 \x96 \x80"), QString::fromUtf8("„uvozovky“ – €"));
}

}  // namespace
}  // namespace quorvine
