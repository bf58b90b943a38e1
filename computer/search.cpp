// The computer player's search: iterative deepening over an alpha-beta
// search with a check extension and a capture search merged into it,
// ordered by the generation scores, the previous line and history counters.
#include <cstdio>
#include <limits>

#include "engine/random15.h"
#include "engine/tcboard.h"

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

void TCBoard::CheckClock() {
  const bool stopped = StopRequest && StopRequest->load(std::memory_order_relaxed);
  if (!stopped && static_cast<std::int32_t>(NowMs() - SearchStopMs) < 0) return;
  SearchAborted = true;
  if (AbortPoint) throw SearchTimeout{};
}

int TCBoard::AlphaBeta(int alpha, int beta, int depth) {
  if (++NodeCount % ClockPollNodes == 0) CheckClock();
  PvEnd[SearchPly] = SearchPly;
  if (SearchPly >= LastPly || GamePly >= LastGamePly) return Evaluate();

  bool inCheck = false;
  if (depth > 0) {
    inCheck = IsInCheck(SideToMove);
    if (inCheck) ++depth;
  } else {
    const int standPat = Evaluate();
    if (standPat >= beta) return beta;
    if (standPat > alpha) alpha = standPat;
  }

  GenerateMoves(depth <= 0);
  const std::uint32_t first = ListStart[SearchPly], end = ListStart[SearchPly + 1];
  if (FollowingPv) {
    FollowingPv = false;
    for (std::uint32_t i = first; i < end; ++i) {
      if (MoveList[i].Move == PvTable[0][SearchPly]) {
        FollowingPv = true;
        MoveList[i].Score += PvBonus;
        break;
      }
    }
  }

  bool legal = false;
  for (std::uint32_t k = first; k < end; ++k) {
    std::uint32_t best = k;
    for (std::uint32_t i = k + 1; i < end; ++i)
      if (MoveList[i].Score > MoveList[best].Score) best = i;
    if (best != k) std::swap(MoveList[k], MoveList[best]);

    const TChessMove move = MoveList[k].Move;
    if (!MakeMove(move)) continue;
    legal = true;
    const int x = -AlphaBeta(-beta, -alpha, depth - 1);
    UnmakeMove();
    if (x <= alpha) continue;
    if (depth > 0) HistoryScore[move.From][move.To] += depth;
    if (x >= beta) return beta;
    alpha = x;
    const int ply = SearchPly;
    PvTable[ply][ply] = move;
    for (int j = ply + 1; j < PvEnd[ply + 1]; ++j) PvTable[ply][j] = PvTable[ply + 1][j];
    PvEnd[ply] = PvEnd[ply + 1];
  }
  if (depth <= 0) return alpha;
  if (!legal) return inCheck ? -Infinity + SearchPly : 0;
  return alpha;
}

void TCBoard::WriteThinkingLines(int depth, int score) {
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

void TCBoard::DeepenIteratively() {
  for (int d = 1; d <= DepthLimit; ++d) {
    FollowingPv = true;
    const int score = AlphaBeta(-Infinity, Infinity, d);
    WriteThinkingLines(d, score);
    if (score > MateBound || score < -MateBound) break;
  }
}

void TCBoard::SearchMove() {
  PvTable[0][0].From = 255;
  SearchAborted = false;
  SearchStartMs = NowMs();
  SearchStopMs = SearchStartMs + static_cast<std::uint32_t>(TimeLimitMs < 0 ? 0 : TimeLimitMs);
  SearchPly = 0;
  NodeCount = 0;
  for (auto& row : PvTable)
    for (auto& m : row) m = {};
  for (auto& row : HistoryScore)
    for (auto& h : row) h = 0;

  const int startPly = GamePly;
  AbortPoint = true;
  try {
    DeepenIteratively();
  } catch (const SearchTimeout&) {
    while (SearchPly > 0 && GamePly > startPly) UnmakeMove();
  }
  AbortPoint = false;
  SettleResult();
}

// Makes sure the window gets a legal move of the position, or "no move":
// when no root move was searched to its end, the first legal move in
// generation order stands in. Leaves the ply-0 moves in generation order.
void TCBoard::SettleResult() {
  SearchPly = 0;
  GenerateMoves(false);
  const TChessMove chosen = PvTable[0][0];
  TChessMove firstLegal{255, 0, 0};
  bool chosenIsLegal = false;
  for (std::uint32_t i = ListStart[0]; i < ListStart[1]; ++i) {
    const TChessMove m = MoveList[i].Move;
    if (!IsLegal(m)) continue;
    if (firstLegal.From == 255) firstLegal = m;
    if (m == chosen) {
      chosenIsLegal = true;
      break;
    }
  }
  if (!chosenIsLegal) PvTable[0][0] = firstLegal;
}

bool TCBoard::PickOpening() {
  static constexpr std::uint8_t OpeningPicks[12] = {5, 7, 9, 5, 7, 9, 9, 8, 11, 10, 13, 12};
  const int r = NextRandom15() % 6;
  const std::uint32_t i = ListStart[0] + OpeningPicks[GamePly * 6 + r];
  if (i >= ListStart[1]) return false;
  const TChessMove m = MoveList[i].Move;
  if (!IsLegal(m)) return false;
  PvTable[0][0] = m;
  return true;
}

void TCBoard::ChooseMove() {
  PvTable[0][0].From = 255;
  SearchPly = 0;
  if ((GamePly == 0 || GamePly == 1) && PickOpening()) return;
  SearchMove();
}

}  // namespace quorvine
