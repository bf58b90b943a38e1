#include "computer/search.h"

#include <algorithm>
#include <cstdio>

#include "computer/clock.h"

namespace quorvine {
namespace {

constexpr int Infinity = 10000;
constexpr int MateBound = 9000;
constexpr std::int32_t PvBonus = 10000000;
constexpr std::int64_t ClockPollNodes = 1024;
// Beyond this ply the search evaluates instead of descending.
constexpr int LastPly = MaxPlies - 1;
// The undo stack keeps room for one more move below its capacity.
constexpr int LastGamePly = UndoCapacity - 1;

// Thrown by CheckClock when the time is up; caught where the search began.
struct SearchTimeout {};

}  // namespace

TSearch::TSearch(std::uint32_t seed) : Board(std::make_unique<TCBoard>()), Random(seed) {}

TChessMove TSearch::Choose(const TCBoard& position, const TSearchLimits& limits, const std::atomic<bool>* stop,
                           std::vector<std::string>* thinking) {
  Start(position, limits, stop, thinking);
  PvTable[0][0].From = 255;
  const int gamePly = Board->GamePly;
  if (!((gamePly == 0 || gamePly == 1) && PickOpening())) Run();
  return PvTable[0][0];
}

TChessMove TSearch::Search(const TCBoard& position, const TSearchLimits& limits, const std::atomic<bool>* stop,
                           std::vector<std::string>* thinking) {
  Start(position, limits, stop, thinking);
  Run();
  return PvTable[0][0];
}

// Takes the position at ply 0 with its moves generated, as the window and
// the tools hold it.
void TSearch::Start(const TCBoard& position, const TSearchLimits& limits, const std::atomic<bool>* stop,
                    std::vector<std::string>* thinking) {
  *Board = position;
  Board->SearchPly = 0;
  Board->GenerateMoves(false);
  Limits = limits;
  StopRequest = stop;
  ThinkingOutput = thinking;
  NodeCount = 0;
  SearchAborted = false;
}

void TSearch::CheckClock() {
  const bool stopped = StopRequest && StopRequest->load(std::memory_order_relaxed);
  if (!stopped && static_cast<std::int32_t>(NowMs() - SearchStopMs) < 0) return;
  SearchAborted = true;
  throw SearchTimeout{};
}

// The generation scores with the history counters on the quiet moves.
// Returns the first entry of the highest score (first when there is none).
std::uint32_t TSearch::OrderMoves(std::uint32_t first, std::uint32_t end) {
  TScoredMove* const list = Board->MoveList.data();
  const auto order = [this](TScoredMove& entry) {
    if (entry.Score == QuietMoveScore) entry.Score = HistoryScore[entry.Move.From][entry.Move.To];
    return entry.Score;
  };
  if (first == end) return first;
  std::uint32_t best = first;
  std::int32_t bestScore = order(list[first]);
  for (std::uint32_t i = first + 1; i < end; ++i) {
    const std::int32_t score = order(list[i]);
    if (score > bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

// The entry of the highest score from k on, the first of equal ones.
std::uint32_t TSearch::NextBest(std::uint32_t k, std::uint32_t end) const {
  const TScoredMove* const list = Board->MoveList.data();
  std::uint32_t best = k;
  std::int32_t bestScore = list[k].Score;
  // Without branches: a higher score is met at no foreseeable place.
  for (std::uint32_t i = k + 1; i < end; ++i) {
    const std::int32_t score = list[i].Score;
    const std::uint32_t higher = 0u - static_cast<std::uint32_t>(score > bestScore);
    best = (i & higher) | (best & ~higher);
    bestScore = std::max(score, bestScore);
  }
  return best;
}

int TSearch::AlphaBeta(int alpha, int beta, int depth) {
  TCBoard& b = *Board;
  if (++NodeCount % ClockPollNodes == 0) CheckClock();
  PvEnd[b.SearchPly] = b.SearchPly;
  if (b.SearchPly >= LastPly || b.GamePly >= LastGamePly) return Evaluator.Evaluate(b);

  bool inCheck = false;
  if (depth > 0) {
    inCheck = b.IsInCheck(b.SideToMove);
    if (inCheck) ++depth;
  } else {
    const int standPat = Evaluator.Evaluate(b);
    if (standPat >= beta) return beta;
    if (standPat > alpha) alpha = standPat;
  }

  b.GenerateMoves(depth <= 0);
  const std::uint32_t first = b.ListStart[b.SearchPly], end = b.ListStart[b.SearchPly + 1];
  // The moves are tried best first: each pick is the first entry of the
  // highest score among those not yet tried, swapped into place.
  std::uint32_t top = OrderMoves(first, end);
  if (FollowingPv) {
    FollowingPv = false;
    for (std::uint32_t i = first; i < end; ++i) {
      if (b.MoveList[i].Move == PvTable[0][b.SearchPly]) {
        FollowingPv = true;
        const std::int32_t score = b.MoveList[i].Score += PvBonus;
        if (score > b.MoveList[top].Score || (score == b.MoveList[top].Score && i < top)) top = i;
        break;
      }
    }
  }

  bool legal = false;
  for (std::uint32_t k = first; k < end; ++k) {
    const std::uint32_t best = k == first ? top : NextBest(k, end);
    if (best != k) std::swap(b.MoveList[k], b.MoveList[best]);

    const TChessMove move = b.MoveList[k].Move;
    if (!b.MakeMove(move)) continue;
    legal = true;
    const int x = -AlphaBeta(-beta, -alpha, depth - 1);
    b.UnmakeMove();
    if (x <= alpha) continue;
    if (depth > 0) HistoryScore[move.From][move.To] += depth;
    if (x >= beta) return beta;
    alpha = x;
    const int ply = b.SearchPly;
    PvTable[ply][ply] = move;
    for (int j = ply + 1; j < PvEnd[ply + 1]; ++j) PvTable[ply][j] = PvTable[ply + 1][j];
    PvEnd[ply] = PvEnd[ply + 1];
  }
  if (depth <= 0) return alpha;
  if (!legal) return inCheck ? -Infinity + b.SearchPly : 0;
  return alpha;
}

void TSearch::WriteThinkingLines(int depth, int score) {
  if (!ThinkingOutput) return;
  char head[64];
  std::snprintf(head, sizeof head, "%3d  %9lld  %5d ", depth, static_cast<long long>(NodeCount), score);
  ThinkingOutput->emplace_back(head);
  std::string line;
  for (int j = 0; j < PvEnd[0]; ++j) {
    line += ' ';
    line += MoveToText(PvTable[0][j]);
  }
  ThinkingOutput->push_back(line);
}

void TSearch::DeepenIteratively() {
  for (int d = 1; d <= Limits.Depth; ++d) {
    FollowingPv = true;
    const int score = AlphaBeta(-Infinity, Infinity, d);
    WriteThinkingLines(d, score);
    if (score > MateBound || score < -MateBound) break;
  }
}

void TSearch::Run() {
  PvTable[0][0].From = 255;
  SearchAborted = false;
  SearchStopMs = NowMs() + static_cast<std::uint32_t>(Limits.TimeMs < 0 ? 0 : Limits.TimeMs);
  NodeCount = 0;
  for (auto& row : PvTable)
    for (auto& m : row) m = {};
  for (auto& row : HistoryScore)
    for (auto& h : row) h = 0;

  TCBoard& b = *Board;
  const int startPly = b.GamePly;
  try {
    DeepenIteratively();
  } catch (const SearchTimeout&) {
    while (b.SearchPly > 0 && b.GamePly > startPly) b.UnmakeMove();
  }
  SettleResult();
}

// Makes sure the caller gets a legal move of the position, or "no move":
// when no root move was searched to its end, the first legal move in
// generation order stands in.
void TSearch::SettleResult() {
  TCBoard& b = *Board;
  b.SearchPly = 0;
  b.GenerateMoves(false);
  const TChessMove chosen = PvTable[0][0];
  TChessMove firstLegal{255, 0, 0};
  bool chosenIsLegal = false;
  for (std::uint32_t i = b.ListStart[0]; i < b.ListStart[1]; ++i) {
    const TChessMove m = b.MoveList[i].Move;
    if (!b.IsLegal(m)) continue;
    if (firstLegal.From == 255) firstLegal = m;
    if (m == chosen) {
      chosenIsLegal = true;
      break;
    }
  }
  if (!chosenIsLegal) PvTable[0][0] = firstLegal;
}

bool TSearch::PickOpening() {
  static constexpr std::uint8_t OpeningPicks[12] = {5, 7, 9, 5, 7, 9, 9, 8, 11, 10, 13, 12};
  const TCBoard& b = *Board;
  const int r = Random.Next() % 6;
  const std::uint32_t i = b.ListStart[0] + OpeningPicks[b.GamePly * 6 + r];
  if (i >= b.ListStart[1]) return false;
  const TChessMove m = b.MoveList[i].Move;
  if (!Board->IsLegal(m)) return false;
  PvTable[0][0] = m;
  return true;
}

}  // namespace quorvine
