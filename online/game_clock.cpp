/*
 * Holds the last server reading and the moment it was taken. A side's time left is its reading,
 * less the time since then if its clock is the one running.
 */
#include "online/game_clock.h"

#include <algorithm>
#include <cstdio>

namespace quorvine {

void TGameClock::Set(const TClockReading& reading, std::int64_t nowMs) {
  Reading = reading;
  ReadAt = nowMs;
  Without = false;
}

void TGameClock::Stop(std::int64_t nowMs) {
  if (!Reading || !Reading->Running) return;
  // Both times are taken while Running is still set, because LeftMs subtracts only for the running
  // side.
  Reading->WhiteLeftMs = LeftMs(true, nowMs);
  Reading->BlackLeftMs = LeftMs(false, nowMs);
  Reading->Running = false;
  ReadAt = nowMs;
}

bool TGameClock::Runs(bool white) const { return Reading && Reading->Running && Reading->WhiteToMove == white; }

std::int64_t TGameClock::LeftMs(bool white, std::int64_t nowMs) const {
  if (!Reading) return 0;
  const std::int64_t read = white ? Reading->WhiteLeftMs : Reading->BlackLeftMs;
  // White to move, with 5000 ms read at 1000, has 2500 left at 3500; a now before ReadAt counts as
  // no time used.
  const std::int64_t used = Runs(white) ? std::max<std::int64_t>(0, nowMs - ReadAt) : 0;
  return std::max<std::int64_t>(0, read - used);
}

std::optional<bool> TGameClock::WhiteOutOfTime() const { return Reading ? Reading->WhiteOutOfTime : std::nullopt; }

bool TGameClock::RunOut(std::int64_t nowMs) const {
  return Reading && Reading->Running && LeftMs(Reading->WhiteToMove, nowMs) == 0;
}

std::string TGameClock::Text(std::int64_t ms) {
  // Rounds up: 1 ms is 1 s, "0:01"; 59001 ms is 60 s, "1:00"; 3600000 ms is "1:00:00".
  const std::int64_t seconds = (std::max<std::int64_t>(0, ms) + 999) / 1000;
  char text[32];
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
  }
  return text;
}

}  // namespace quorvine
