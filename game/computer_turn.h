// TComputerTurn: the computer's search for the window, on a worker thread
// of Qt's pool. It searches a copy of the position, which the board view
// draws meanwhile, so the game's own board is never touched by the worker;
// the chosen move comes back on the thread that started the search, through
// its event loop.
#pragma once

#include <QFutureWatcher>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "computer/search.h"
#include "engine/tcboard.h"

namespace quorvine {

class TComputerTurn {
 public:
  // The computer player's random opening picks start from seed.
  explicit TComputerTurn(std::uint32_t seed);
  // A search still running is stopped and waited for.
  ~TComputerTurn();
  TComputerTurn(const TComputerTurn&) = delete;
  TComputerTurn& operator=(const TComputerTurn&) = delete;

  const TSearchLimits& Limits() const { return SearchLimits; }
  void SetLimits(const TSearchLimits& limits) { SearchLimits = limits; }

  // Starts the search of position. When it ends (and was not stopped),
  // done gets the chosen move (From 64 or more: none) in the event loop of
  // the calling thread. With keepLines the search's thinking lines are
  // kept for ThinkingLines. Nothing happens while a search runs.
  void Start(const TCBoard& position, bool keepLines, std::function<void(TChessMove)> done);
  bool Running() const { return Searched != nullptr; }
  // The position being searched; null when no search runs.
  const TCBoard* Position() const { return Searched.get(); }
  // Ends a running search at its next clock poll and waits for it; its
  // move is dropped.
  void Stop();
  // The thinking lines of the last search that kept them.
  const std::vector<std::string>& ThinkingLines() const { return Lines; }

 private:
  TSearch Player;
  TSearchLimits SearchLimits;
  QFutureWatcher<TChessMove> Watcher;
  std::atomic<bool> StopRequest{false};
  // Set by the worker as its last step, read before this thread touches
  // what the worker wrote: an order a thread sanitizer can follow, since
  // Qt's own hand-over of the result happens in code it does not see.
  std::atomic<bool> WorkerDone{false};
  std::unique_ptr<TCBoard> Searched;
  std::vector<std::string> Lines;
  std::function<void(TChessMove)> Done;

  void Finished();
  // Waits for the worker's last step (at once after its future finished).
  void JoinWorker() const;
};

}  // namespace quorvine
