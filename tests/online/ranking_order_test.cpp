// The guard of the ladder's ordering expression: arithmetic over the
// counters gets through, anything that could change a statement does not.
#include <gtest/gtest.h>

#include "online/ranking_order.h"

namespace quorvine {
namespace {

// Counter names in any letter case, plain integers, spaces, nested parentheses and a sign after
// another operator, as in "3*+Remiz" and "BilVyher - -Remiz", all pass.
TEST(RankingOrder, ArithmeticOverTheCountersIsAccepted) {
  for (const char* order :
       {"(BilVyher+CerVyher)*3+Remiz-(BilProher+CerProher)", "Remiz", "bilvyher", "42", "-BilProher",
        "BilVyher / (1 + CerProher)", " ( ( Remiz ) ) ", "BilVyher - -Remiz", "PoslCas", "3*+Remiz"}) {
    EXPECT_TRUE(IsArithmeticOrder(order)) << order;
  }
}

// Refused: blank text, other names such as Heslo, quotes, backquotes, comments, statement words,
// comparisons, names with digits or underscores, numbers in exponent, hex or decimal form,
// unbalanced or empty parentheses, two operands or operators in a row, tabs, newlines, non-ASCII
// letters and a backslash.
TEST(RankingOrder, AnythingElseIsRefused) {
  for (const char* order : {"",
                            "   ",
                            "BilVyher; DROP TABLE Hry",
                            "Remiz DESC, (SELECT SLEEP(5))",
                            "(SELECT COUNT(*) FROM Players)",
                            "Heslo",
                            "Jmeno",
                            "Remiz DESC LIMIT 1",
                            "Remiz-- ",
                            "Remiz--1",
                            "Remiz/*x*/",
                            "Remiz #",
                            "\"Remiz\"",
                            "'1'",
                            "`Remiz`",
                            "IF(1,Remiz,0)",
                            "Remiz OR 1",
                            "Remiz=1",
                            "1e5",
                            "0x1F",
                            "2Remiz",
                            "Remiz2",
                            "Bil_Vyher",
                            "(Remiz",
                            "Remiz)",
                            "()",
                            "Remiz Remiz",
                            "Remiz +",
                            "* Remiz",
                            "1.5",
                            "Remiz\t",
                            "Remiz\n",
                            "Rem\xC3\xADz",
                            "Remiz\\"}) {
    EXPECT_FALSE(IsArithmeticOrder(order)) << order;
  }
  // One character over MaxRankingOrderLength is refused even when every character is a digit.
  EXPECT_FALSE(IsArithmeticOrder(std::string(MaxRankingOrderLength + 1, '1')));
  // 200 nesting levels around one digit are refused while 100 pass; these cases do not show
  // whether length or depth is what limits them.
  EXPECT_FALSE(IsArithmeticOrder(std::string(200, '(') + "1" + std::string(200, ')')));
  EXPECT_TRUE(IsArithmeticOrder(std::string(100, '(') + "1" + std::string(100, ')')));
}

}  // namespace
}  // namespace quorvine
