#include "tools/gateway_tool/name_data.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace quorvine {
namespace {

constexpr UChar32 LastCodePoint = 0x10FFFF;
constexpr int RowsPerStatement = 500;

void Check(UErrorCode status, const char* what) {
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU: ") + what + ": " + u_errorName(status));
}

// A name may hold no control, format, separator other than the plain
// space, private-use, surrogate or unassigned code point, nothing that
// shows as nothing (the default-ignorable ones: fillers, variation
// selectors, joiners), no blank braille pattern (U+2800, an empty cell),
// and no compatibility character (full-width and small forms, ligatures,
// superscripts, circled letters...): confusables leave those to
// compatibility normalisation, so their skeletons would not meet those of
// the letters they show.
bool Forbidden(UChar32 c) {
  const auto decomposition = u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE);
  if (decomposition != U_DT_NONE && decomposition != U_DT_CANONICAL) return true;
  switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_PRIVATE_USE_CHAR:
    case U_SURROGATE:
    case U_UNASSIGNED:
      return true;
    case U_SPACE_SEPARATOR:
      return c != 0x20;
    default:
      return u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || c == 0x2800;
  }
}

// The canonical combining classes of the first and the last code point.
struct TEnds {
  int First = 0;
  int Last = 0;
};

TEnds CombiningEnds(const icu::UnicodeString& text) {
  if (text.isEmpty()) return {};
  return {u_getCombiningClass(text.char32At(0)), u_getCombiningClass(text.char32At(text.length() - 1))};
}

std::string Hex(const std::string& bytes) {
  std::ostringstream out;
  out << std::hex << std::uppercase << std::setfill('0');
  for (const unsigned char b : bytes) out << std::setw(2) << static_cast<int>(b);
  return out.str();
}

class TRowWriter {
 public:
  explicit TRowWriter(std::ostream& out) : Out(out) {}
  // skeleton: nullptr when the code points stand for themselves.
  void Row(UChar32 from, UChar32 to, bool forbidden, const std::string* skeleton, TEnds nfd, TEnds skeletonEnds) {
    Out << (InStatement == 0 ? "INSERT INTO Podoby VALUES\n(" : ",\n(") << from << ',' << to << ','
        << (forbidden ? 1 : 0) << ',';
    if (!skeleton) {
      Out << "NULL";
    } else if (skeleton->empty()) {
      Out << "''";
    } else {
      Out << "_utf8mb4 X'" << Hex(*skeleton) << '\'';
    }
    Out << ',' << nfd.First << ',' << nfd.Last << ',' << skeletonEnds.First << ',' << skeletonEnds.Last << ')';
    if (++InStatement == RowsPerStatement) End();
  }
  void End() {
    if (InStatement > 0) Out << ";\n";
    InStatement = 0;
  }

 private:
  std::ostream& Out;
  int InStatement = 0;
};

}  // namespace

void WriteNameData(std::ostream& out) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<USpoofChecker, decltype(&uspoof_close)> checker(uspoof_open(&status), &uspoof_close);
  Check(status, "uspoof_open");
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  Check(status, "NFD");

  out << "-- The rows of Podoby (online/names.sql), from ICU " << U_ICU_VERSION << " (Unicode " << U_UNICODE_VERSION
      << ").\n";
  out << "START TRANSACTION;\nDELETE FROM Podoby;\n";
  TRowWriter rows(out);
  UChar32 c = 0;
  while (c <= LastCodePoint) {
    if (Forbidden(c)) {
      // One row for a run of forbidden code points.
      UChar32 last = c;
      while (last < LastCodePoint && Forbidden(last + 1)) ++last;
      rows.Row(c, last, true, nullptr, {}, {});
      c = last + 1;
      continue;
    }
    std::string utf8;
    icu::UnicodeString(c).toUTF8String(utf8);
    status = U_ZERO_ERROR;
    char buffer[4 * MaxCharacterSkeleton + 1];
    const int32_t length = uspoof_getSkeletonUTF8(checker.get(), 0, utf8.data(), static_cast<int32_t>(utf8.size()),
                                                  buffer, sizeof buffer, &status);
    const std::string skeleton(buffer, static_cast<std::size_t>(std::max(length, 0)));
    const icu::UnicodeString skeletonText = icu::UnicodeString::fromUTF8(skeleton);
    if (status == U_BUFFER_OVERFLOW_ERROR || skeletonText.countChar32() > MaxCharacterSkeleton) {
      std::ostringstream point;
      point << std::hex << std::uppercase << static_cast<long>(c);
      throw std::runtime_error("the skeleton of U+" + point.str() + " is wider than Podoby.Kostra");
    }
    Check(status, "uspoof_getSkeletonUTF8");
    status = U_ZERO_ERROR;
    const icu::UnicodeString decomposed = nfd->normalize(icu::UnicodeString(c), status);
    Check(status, "NFD");
    const TEnds nfdEnds = CombiningEnds(decomposed);
    const TEnds skeletonEnds = CombiningEnds(skeletonText);
    const bool itself = skeleton == utf8;
    if (!itself || nfdEnds.First || nfdEnds.Last || skeletonEnds.First || skeletonEnds.Last) {
      rows.Row(c, c, false, itself ? nullptr : &skeleton, nfdEnds, skeletonEnds);
    }
    ++c;
  }
  rows.End();
  out << "COMMIT;\n";
}

}  // namespace quorvine
