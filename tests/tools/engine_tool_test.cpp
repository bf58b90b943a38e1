// quorvine-engine's command line: output format and refusal of bad input.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/engine_tool/commands.h"

namespace quorvine::tool {
namespace {

// Exit code and the full text written to each stream, kept in memory so tests can compare exact
// output.
struct Outcome {
  int Code;
  std::string Out, Err;
};

// Calls Run directly with string streams, so no process is started; args are what would follow the
// program name.
Outcome RunTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = Run(args, out, err);
  return {code, out.str(), err.str()};
}

TEST(EngineTool, PerftPrintsNodesLast) {
  const auto r = RunTool({"perft", "--startpos", "--depth", "3"});
  EXPECT_EQ(r.Code, 0);
  // Without --divide the only output is the nodes line.
  EXPECT_EQ(r.Out, "nodes 9026\n");
  EXPECT_EQ(r.Err, "");
}

TEST(EngineTool, DivideWithMovesAndRules) {
  const auto r = RunTool({"perft", "--fen", "1n2k3/8/8/8/8/8/P7/1R2K3 w - - 0 1", "--rules", "0", "--moves", "b1b8",
                          "e8e7", "--depth", "1", "--divide"});
  // With --divide, one "move count" line per root move comes before the total, so the test checks
  // the first line, one inner line and the last nine characters.
  EXPECT_EQ(r.Code, 0);
  EXPECT_NE(r.Out.find("\na2a2n 1\n"), std::string::npos) << r.Out;
  EXPECT_EQ(r.Out.substr(0, 7), "b8a8 1\n");
  EXPECT_EQ(r.Out.substr(r.Out.size() - 9), "nodes 22\n");
}

TEST(EngineTool, RuleSet1AcceptsQForAnyPromotionCode) {
  // SetUp turns the q of a1a8q into promotion code 0 under rule set 1, and the move is accepted.
  const auto r = RunTool({"perft", "--fen", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "--rules", "1", "--zone", "8", "--moves",
                          "a1a8q", "--depth", "1"});
  EXPECT_EQ(r.Code, 0) << r.Err;
}

TEST(EngineTool, BadInputGetsOneLineAndCode2) {
  // Each case is refused either by ParseOptions or later by SetUp or RunPerft; both paths must end
  // the same way. For example, the twenty-digit depth fails ToNumber's length limit, while depth
  // 33 parses and is refused by RunPerft.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"dance"},
      {"perft", "--depth", "2"},
      {"perft", "--startpos"},
      {"perft", "--startpos", "--fen", "8/8/8/8/8/8/8/8 w - -", "--depth", "1"},
      {"perft", "--startpos", "--depth", "0"},
      {"perft", "--startpos", "--depth", "-3"},
      {"perft", "--startpos", "--depth", "33"},
      {"perft", "--startpos", "--depth", "99999999999999999999"},
      {"perft", "--startpos", "--depth", "two"},
      {"perft", "--startpos", "--depth"},
      {"perft", "--startpos", "--rules", "3", "--depth", "1"},
      {"perft", "--startpos", "--zone", "6", "--depth", "1"},
      {"perft", "--startpos", "--wobble", "--depth", "1"},
      {"perft", "--fen", "not a fen", "--depth", "1"},
      {"perft", "--startpos", "--moves", "e2e5", "--depth", "1"},
      {"perft", "--startpos", "--moves", "e2e4", "zz", "--depth", "1"},
  };
  for (const auto& args : cases) {
    const auto r = RunTool(args);
    std::string joined;
    for (const auto& a : args) joined += a + ' ';
    EXPECT_EQ(r.Code, 2) << joined;
    EXPECT_EQ(r.Out, "") << joined;
    ASSERT_FALSE(r.Err.empty()) << joined;
    // Exactly one line: the only newline on standard error is its last character.
    EXPECT_EQ(r.Err.find('\n'), r.Err.size() - 1) << joined << r.Err;
  }
  // An illegal move is named in the message.
  EXPECT_NE(RunTool({"perft", "--startpos", "--moves", "e2e4", "e7e4", "--depth", "1"}).Err.find("e7e4"),
            std::string::npos);
}

}  // namespace
}  // namespace quorvine::tool

namespace quorvine::tool {
namespace {

TEST(EngineTool, SearchPrintsTheLinesThenTheMove) {
  const auto mate = RunTool({"search", "--fen", "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "--depth", "4"});
  EXPECT_EQ(mate.Code, 0) << mate.Err;
  EXPECT_NE(mate.Out.find("  2 "), std::string::npos);
  // The last twenty characters hold the end of the final search line, which names d1d8, followed
  // by the bestmove line for the same move.
  EXPECT_EQ(mate.Out.substr(mate.Out.size() - 20), " d1d8\nbestmove d1d8\n") << mate.Out;

  const auto stalemate = RunTool({"search", "--fen", "k7/8/1Q6/8/8/8/8/7K b - - 0 1", "--depth", "1", "--time", "50"});
  // With no move found, Best.From is not below 64, and RunSearch prints bestmove none.
  EXPECT_EQ(stalemate.Out, "  1          1      0 \n\nbestmove none\n");

  EXPECT_EQ(RunTool({"search", "--startpos", "--depth", "0"}).Code, 2);
  // A negative --time is refused by the parser's 0 lower bound, with exit code 2.
  EXPECT_EQ(RunTool({"search", "--startpos", "--depth", "3", "--time", "-5"}).Code, 2);
}

TEST(EngineTool, BenchEndsWithNodesPerSecond) {
  const auto r = RunTool({"bench", "--depth", "2"});
  EXPECT_EQ(r.Code, 0);
  EXPECT_NE(r.Out.find("position 20: nodes "), std::string::npos);
  const auto last = r.Out.rfind("\nnps ");
  ASSERT_NE(last, std::string::npos);
  // The nps line is last, because the only newline after it ends the output.
  EXPECT_EQ(r.Out.find('\n', last + 1), r.Out.size() - 1);
}

}  // namespace
}  // namespace quorvine::tool
