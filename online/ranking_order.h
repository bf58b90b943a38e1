// The ladder's ordering expression comes from a row of Promenne and becomes
// part of the text of the ladder's statements, so it is checked first: only
// arithmetic over the numeric columns of Players gets through. No Qt here.
#pragma once

#include <string>

namespace quorvine {

// True when order is an arithmetic expression of whole numbers and the
// numeric columns of Players (BilVyher, CerVyher, BilProher, CerProher,
// Remiz, PoslCas; letter case ignored), joined by + - * / with parentheses,
// signs and spaces, and at most MaxRankingOrderLength characters long.
// Anything else (quotes, other names, functions, comments, "--", ';',
// ...) is refused.
bool IsArithmeticOrder(const std::string& order);

inline constexpr std::size_t MaxRankingOrderLength = 255;

}  // namespace quorvine
