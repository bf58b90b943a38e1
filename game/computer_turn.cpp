/*
 * Runs the computer's search on a pool thread. Start copies the position into Searched, and that
 * copy being present is what marks a search as running. The watcher's finished signal brings
 * control back to Finished on this thread, which passes the move to the stored callback. Stop
 * clears Searched, so a finished signal arriving later finds no search and drops the move.
 */
#include "game/computer_turn.h"

#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>
#include <thread>
#include <utility>

namespace quorvine {

TComputerTurn::TComputerTurn(std::uint32_t seed) : Player(seed) {
  QObject::connect(&Watcher, &QFutureWatcher<TChessMove>::finished, [this] { Finished(); });
}

TComputerTurn::~TComputerTurn() { Stop(); }

void TComputerTurn::Start(const TCBoard& position, bool keepLines, std::function<void(TChessMove)> done) {
  if (Running()) return;
  Lines.clear();
  Searched = std::make_unique<TCBoard>(position);
  StopRequest = false;
  WorkerDone = false;
  Done = std::move(done);
  std::vector<std::string>* lines = keepLines ? &Lines : nullptr;
  // The limits are copied into the task here, so SetLimits during a search does not change the
  // running one.
  Watcher.setFuture(QtConcurrent::run([this, limits = SearchLimits, lines] {
    // Also when the search throws.
    const auto done = qScopeGuard([this] { WorkerDone.store(true, std::memory_order_release); });
    return Player.Choose(*Searched, limits, &StopRequest, lines);
  }));
}

void TComputerTurn::Stop() {
  if (!Running()) return;
  StopRequest = true;
  Watcher.waitForFinished();
  JoinWorker();
  Searched.reset();
  Done = nullptr;
}

void TComputerTurn::JoinWorker() const {
  while (!WorkerDone.load(std::memory_order_acquire)) std::this_thread::yield();
}

void TComputerTurn::Finished() {
  if (!Running()) return;  // stopped: the move is dropped
  JoinWorker();
  // The result is read only after JoinWorker has seen the worker's last store.
  const TChessMove move = Watcher.result();
  Searched.reset();
  // The callback may start the next search.
  const std::function<void(TChessMove)> done = std::exchange(Done, nullptr);
  if (done) done(move);
}

}  // namespace quorvine
