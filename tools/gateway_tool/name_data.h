// The rows of the table Podoby (online/names.sql), from ICU's data: which
// characters a name may not hold, each other character's confusable
// skeleton, and the canonical combining classes at both ends of its
// decomposition and of its skeleton. quorvine-gateway name-data prints them.
#pragma once

#include <ostream>

namespace quorvine {

// The widest skeleton of one code point that Podoby.Kostra holds, in
// characters (UTF-32 code points).
inline constexpr int MaxCharacterSkeleton = 24;

// Writes the SQL that replaces every row of Podoby, in one transaction, as
// INSERT statements of a few hundred rows each. Throws std::runtime_error
// when ICU fails or a skeleton is wider than MaxCharacterSkeleton.
void WriteNameData(std::ostream& out);

}  // namespace quorvine
