// The program's own check of a new account's name, before it is sent.
#include <gtest/gtest.h>

#include "online/new_name.h"

namespace quorvine::testing {
namespace {

TEST(NewName, HiddenCharactersStraySpacesAndAChatLinesColonAreRefused) {
  struct TCase {
    QString Name;
    bool Allowed;
  };
  const TCase cases[] = {
      {QStringLiteral("bob"), true},
      {QStringLiteral("Jiří Šárka"), true},
      {QStringLiteral("a:b"), true},
      {QStringLiteral("李小龙"), true},
      {QString::fromUcs4(U"\U0001D4D1ob"), true},  // a letter beyond the first plane
      {QString(), false},
      {QStringLiteral("alice: I resign"), false},
      {QStringLiteral("alice:"), false},
      {QStringLiteral(" bob"), false},
      {QStringLiteral("bob "), false},
      {QStringLiteral("bo  b"), false},
      {QStringLiteral("bob\t"), false},
      {QStringLiteral("bo\nb"), false},
      {QStringLiteral("SYSTEM\u200b"), false},
      {QStringLiteral("a\u202Elice"), false},
      {QStringLiteral("b\u00adob"), false},
      {QStringLiteral("bo\u00a0b"), false},
      {QStringLiteral("bo\u3000b"), false},
      {QStringLiteral("bo\u2028b"), false},
      {QStringLiteral("bob\uE000"), false},
      {QStringLiteral("bob") + QChar(0xD800), false},  // half of a pair
      {QString::fromUcs4(U"bob\U000E0001"), false},    // a language tag: a format character
  };
  for (const TCase& c : cases) EXPECT_EQ(NewNameAllowed(c.Name), c.Allowed) << c.Name.toStdString();
}

}  // namespace
}  // namespace quorvine::testing
