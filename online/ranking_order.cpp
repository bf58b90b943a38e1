/*
 * Checks a ladder ordering expression in two stages. Tokens cuts the text into numbers, known
 * column names, operators and parentheses, and refuses any other character or word. TParser then
 * runs a recursive-descent check of the grammar over those tokens. IsArithmeticOrder first refuses
 * empty, overlong or "--" text, and accepts only when both stages succeed and every token is
 * consumed. No value is ever computed; only the shape of the expression is checked.
 */
#include "online/ranking_order.h"

#include <array>
#include <cctype>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvine {
namespace {

enum class TTokenKind { Number, Column, Operator, Open, Close };

struct TToken {
  TTokenKind Kind;
  // Set only for Operator tokens; 0 for all other kinds.
  char Sign = 0;  // the operator's character
};

constexpr std::array<std::string_view, 6> NumericColumns = {"BilVyher",  "CerVyher", "BilProher",
                                                            "CerProher", "Remiz",    "PoslCas"};

// Compares letter by letter with case folded, so "remiz" and "REMIZ" both match Remiz, while a
// prefix such as "Rem" already fails the length test.
bool IsColumn(std::string_view word) {
  for (std::string_view column : NumericColumns) {
    if (word.size() != column.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < word.size() && same; ++i) {
      same = std::tolower(static_cast<unsigned char>(word[i])) == std::tolower(static_cast<unsigned char>(column[i]));
    }
    if (same) return true;
  }
  return false;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Cuts the text into tokens; none when a character or word is not allowed.
std::optional<std::vector<TToken>> Tokens(const std::string& text) {
  std::vector<TToken> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ') {
      ++i;
    } else if (IsDigit(c)) {
      while (i < text.size() && IsDigit(text[i])) ++i;
      // "1e5", "0x1F", "2BilVyher": a number runs into letters.
      if (i < text.size() && (IsAsciiLetter(text[i]) || text[i] == '_')) return std::nullopt;
      // All digits of a number form one token; the value itself is not kept.
      tokens.push_back({TTokenKind::Number});
    } else if (IsAsciiLetter(c)) {
      const std::size_t start = i;
      while (i < text.size() && IsAsciiLetter(text[i])) ++i;
      // A word is a maximal run of ASCII letters, and it must be one of the listed columns.
      if (!IsColumn(std::string_view(text).substr(start, i - start))) return std::nullopt;
      // A letter run followed by a digit or underscore, as in "Remiz2" or "Remiz_x", is refused.
      if (i < text.size() && (IsDigit(text[i]) || text[i] == '_')) return std::nullopt;
      tokens.push_back({TTokenKind::Column});
    } else if (c == '+' || c == '-' || c == '*' || c == '/') {
      tokens.push_back({TTokenKind::Operator, c});
      ++i;
    } else if (c == '(') {
      tokens.push_back({TTokenKind::Open});
      ++i;
    } else if (c == ')') {
      tokens.push_back({TTokenKind::Close});
      ++i;
    } else {
      // Any other character, such as a quote, ';', a comma or a tab, ends the whole check with no
      // tokens.
      return std::nullopt;
    }
  }
  return tokens;
}

// expression := term (('+' | '-') term)*
// term       := factor (('*' | '/') factor)*
// factor     := ('+' | '-') factor | number | column | '(' expression ')'
class TParser {
 public:
  explicit TParser(const std::vector<TToken>& tokens) : Tokens(tokens) {}

  // Succeeds only when one expression spans every token. For "(Remiz" Factor finds no Close and
  // fails; for "Remiz)" Expression stops at ')' with At at 1 of 2 tokens.
  bool Whole() { return Expression() && At == Tokens.size(); }

 private:
  const std::vector<TToken>& Tokens;
  std::size_t At = 0;

  // Never reads past the end, so a trailing operator leaves Factor at the end of the tokens, and
  // Factor fails there.
  bool IsOperator(char sign) const {
    return At < Tokens.size() && Tokens[At].Kind == TTokenKind::Operator && Tokens[At].Sign == sign;
  }
  bool Expression() {
    if (!Term()) return false;
    while (IsOperator('+') || IsOperator('-')) {
      ++At;
      if (!Term()) return false;
    }
    return true;
  }
  bool Term() {
    if (!Factor()) return false;
    while (IsOperator('*') || IsOperator('/')) {
      ++At;
      if (!Factor()) return false;
    }
    return true;
  }
  bool Factor() {
    // Signs may repeat: "- -Remiz" nests Factor twice before it reaches the column.
    if (IsOperator('+') || IsOperator('-')) {
      ++At;
      return Factor();
    }
    if (At >= Tokens.size()) return false;
    const TTokenKind kind = Tokens[At++].Kind;
    if (kind == TTokenKind::Number || kind == TTokenKind::Column) return true;
    // At has already passed '(' here; a full expression must follow it, then ')'.
    if (kind != TTokenKind::Open || !Expression()) return false;
    return At < Tokens.size() && Tokens[At++].Kind == TTokenKind::Close;
  }
};

}  // namespace

bool IsArithmeticOrder(const std::string& order) {
  // Because of the length limit, repeated signs and parentheses can nest Factor at most 255 deep.
  if (order.empty() || order.size() > MaxRankingOrderLength) return false;
  // "--" followed by a space starts a comment in the server's SQL.
  if (order.find("--") != std::string::npos) return false;
  const std::optional<std::vector<TToken>> tokens = Tokens(order);
  // Text made only of spaces gives no tokens and is refused here.
  if (!tokens || tokens->empty()) return false;
  return TParser(*tokens).Whole();
}

}  // namespace quorvine
