// The texts of the game row: a move's text (rules/online_move.h, which
// both clients and the server's referee read alike), the first move not
// yet made, a resignation, and the acceptance of a draw offer. An offer
// itself travels as a private chat line of the game's room with
// DrawOfferText.
#pragma once

#include "rules/online_move.h"

namespace quorvine {

inline constexpr const char* StartText = "ZACATEK";
inline constexpr const char* ResignText = "Vzdat";
inline constexpr const char* DrawAcceptText = "Remiza";
inline constexpr const char* DrawOfferText = "Remiza?";

}  // namespace quorvine
