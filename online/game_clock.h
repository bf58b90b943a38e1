// TGameClock: the clocks of a game as the board shows them between two
// readings of the server. The server keeps the time; each reading (the time
// left of both players at the moment of its answer) is taken at a moment of
// the program's monotonic clock, and from then on the clock of the side to
// move runs down from it until the next reading corrects it. No Qt here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "online/online_protocol.h"

namespace quorvine {

class TGameClock {
 public:
  // A reading of the server, taken at nowMs.
  void Set(const TClockReading& reading, std::int64_t nowMs);
  // The server answered that the game has no clock: it never gets one.
  void SetNone() {
    Reading.reset();
    Without = true;
  }
  // The game ended at nowMs: both clocks stand from then on as they stood
  // then (a reading of the server taken at the end stands already).
  void Stop(std::int64_t nowMs);
  // Nothing known: a new game, or none.
  void Clear() {
    Reading.reset();
    Without = false;
  }
  bool Shown() const { return Reading.has_value(); }
  // Whether the server said the game has no clock (so it need not be asked again).
  bool KnownWithout() const { return Without; }

  // The time a side has left at nowMs, never below 0.
  std::int64_t LeftMs(bool white, std::int64_t nowMs) const;
  // Whether the side's clock is the one running.
  bool Runs(bool white) const;
  // Whose time ran out as the server said: white's (true), black's (false).
  std::optional<bool> WhiteOutOfTime() const;
  // Whether the running clock shows no time left at nowMs, so that the
  // server should be asked to end the game.
  bool RunOut(std::int64_t nowMs) const;

  // "m:ss" (or "h:mm:ss") of a time, with the seconds rounded up: 0:00 only
  // when no time is left.
  static std::string Text(std::int64_t ms);

 private:
  std::optional<TClockReading> Reading;
  std::int64_t ReadAt = 0;
  bool Without = false;
};

}  // namespace quorvine
