// The clock of a secure game, kept by the server alone and checked through
// the players' own session accounts as the program calls: each move is
// stamped with the server's time, the mover's time loses what the move took
// and gains the increment, and a player whose time ran out loses once,
// whoever notices it first (their own late move, the opponent's look at the
// clock, the housekeeping event as its definer). Root only moves the stamp
// back, as if the time had passed, and reads the rows.
#include <cstdlib>

#include "online/secure_statements.h"
#include "tests/online/secure_players.h"

namespace quorvine::testing {
namespace {

class ClockTest : public SecurePlayersTest {
 protected:
  void SetUp() override {
    SecurePlayersTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Carol = Enter("carol", "carol-pw");
  }

  // Mallory (white, the creator) and Carol start a game with a clock.
  void StartTimed(const std::string& game, std::int64_t seconds, std::int64_t increment) {
    ASSERT_EQ(
        Done(Mallory.Call(sql::secure::CreateTimedGame, {Mallory.Key, game, One, "carol", seconds, increment, Id()})),
        1);
    ASSERT_EQ(Done(Carol.Call(sql::secure::JoinGame, {Carol.Key, game, Id()})), 1);
  }
  // The clock as a player reads it: Tempo, Pridavek, Bily, Cerny, BilyNaTahu, Bezi, PadlBily.
  std::vector<std::string> Clock(TPlayer& player, const std::string& game) {
    const TSqlResult found = player.Call(sql::secure::GameClock, {game});
    return found.Rows.empty() ? std::vector<std::string>{} : found.Rows[0];
  }
  // As if seconds had passed on the running clock.
  void Pass(const std::string& game, int seconds) {
    Db->Run("UPDATE Partie SET Razitko = Razitko - INTERVAL ? SECOND WHERE JmenoHry = ?",
            {std::int64_t{seconds}, game});
  }
  std::int64_t Stored(const char* column, const std::string& game) {
    return std::stoll(Db->Value(std::string("SELECT ") + column + " FROM Partie WHERE JmenoHry = ?", {game}));
  }

  TPlayer Carol;
};

// Within the time the calls themselves take.
constexpr std::int64_t Slack = 1500;
::testing::AssertionResult Near(std::int64_t actual, std::int64_t expected) {
  if (actual <= expected && actual > expected - Slack) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << Slack << " ms below " << expected;
}

TEST_F(ClockTest, TheServerStampsEachMoveAndKeepsBothTimesWithTheIncrement) {
  ASSERT_NO_FATAL_FAILURE(StartTimed("t1", 60, 5));
  // Each starts with the time and one increment; white's clock runs from the join.
  std::vector<std::string> clock = Clock(Carol, "t1");
  ASSERT_EQ(clock.size(), 7u);
  EXPECT_EQ(clock[0] + "+" + clock[1], "60+5");
  EXPECT_TRUE(Near(std::stoll(clock[2]), 65000));
  EXPECT_EQ(clock[3], "65000");
  EXPECT_EQ(clock[4] + clock[5] + clock[6], "11");  // white's runs, nobody's ran out

  Pass("t1", 10);
  ASSERT_EQ(Done(Mallory.Call(sql::secure::SendMove, {Mallory.Key, "t1", "5236", Id()})), 1);
  EXPECT_TRUE(Near(Stored("ZbyvaA", "t1"), 65000 - 10000 + 5000));
  EXPECT_EQ(
      Db->Count("SELECT COUNT(*) FROM Partie WHERE JmenoHry='t1' AND ABS(TIMESTAMPDIFF(SECOND, Razitko, NOW())) <= 1"),
      1);
  clock = Clock(Mallory, "t1");
  EXPECT_TRUE(Near(std::stoll(clock[2]), 60000));
  EXPECT_TRUE(Near(std::stoll(clock[3]), 65000));
  EXPECT_EQ(clock[4] + clock[5], "01");  // black's runs now

  Pass("t1", 20);
  ASSERT_EQ(Done(Carol.Call(sql::secure::SendMove, {Carol.Key, "t1", "1228", Id()})), 1);
  EXPECT_TRUE(Near(Stored("ZbyvaB", "t1"), 65000 - 20000 + 5000));
  // A reading counts down only the running clock, and changes nothing.
  Pass("t1", 3);
  clock = Clock(Carol, "t1");
  EXPECT_TRUE(Near(std::stoll(clock[2]), Stored("ZbyvaA", "t1") - 3000));
  EXPECT_TRUE(Near(std::stoll(clock[3]), 50000));
  // A game without a clock has none to read.
  EXPECT_TRUE(Clock(Alice, "g1").empty());
}

TEST_F(ClockTest, TimeControlsOutOfBoundsAreRefused) {
  const struct {
    const char* What;
    TSqlParams Params;
  } refused[] = {
      {"negative time", {Mallory.Key, "t1", One, "", std::int64_t{-1}, Zero, Id()}},
      {"more than 3 hours", {Mallory.Key, "t1", One, "", std::int64_t{10801}, Zero, Id()}},
      {"more than 10 minutes a move", {Mallory.Key, "t1", One, "", std::int64_t{60}, std::int64_t{601}, Id()}},
  };
  for (const auto& attempt : refused) {
    EXPECT_EQ(Done(Mallory.Call(sql::secure::CreateTimedGame, attempt.Params)), 0) << attempt.What;
  }
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Hry WHERE AJmeno='mallory'"), 0);
}

// Whoever notices the flag first, the loss and the win are counted once, no
// further move is heard, and neither a claim nor a logout counts the game
// again.
TEST_F(ClockTest, AFlagFallIsCountedOnceWhoeverNoticesIt) {
  const std::vector<std::string> before = Counters("mallory"), carolBefore = Counters("carol");
  const struct {
    const char* Who;
    std::function<void()> Notice;
  } noticers[] = {
      {"the opponent's look at the clock", [&] { Clock(Carol, "t0"); }},
      {"the late move",
       [&] {
         EXPECT_EQ(Done(Mallory.Call(sql::secure::SendMove, {Mallory.Key, "t1", "5236", Id()})), 0);
       }},
      {"the housekeeping",
       [&] {
         EXPECT_TRUE(KeepHouseUntil([&] { return Db->Value("SELECT Padlo FROM Partie WHERE JmenoHry='t2'") == "1"; }));
       }},
      {"both players and the housekeeping at once",
       [&] {
         auto mallory = Mallory.Connect();
         auto carol = Carol.Connect();
         Race({[&] { Call(*mallory, sql::secure::GameClock, {std::string("t3")}); },
               [&] { Call(*carol, sql::secure::GameClock, {std::string("t3")}); },
               [&] {
                 Call(*Mallory.Link, sql::secure::SendMove, {Mallory.Key, "t3", "5236", Id()});
               }});
       }},
  };
  int games = 0;
  for (const auto& noticer : noticers) {
    SCOPED_TRACE(noticer.Who);
    const std::string game = "t" + std::to_string(games++);
    ASSERT_NO_FATAL_FAILURE(StartTimed(game, 0, 2));
    Pass(game, 3);
    noticer.Notice();
    EXPECT_EQ(Clock(Carol, game), (std::vector<std::string>{"0", "2", "0", "2000", "1", "0", "1"}));
    EXPECT_EQ(
        Db->Value("SELECT CONCAT(Stav, Zapocteno) FROM Players, Partie WHERE Jmeno='carol' AND JmenoHry=?", {game}),
        "online1");
    EXPECT_EQ(Done(Mallory.Call(sql::secure::SendMove, {Mallory.Key, game, "5236", Id()})), 0);
    EXPECT_EQ(Done(Mallory.Call(sql::secure::EndGame, {Mallory.Key, game, One, One, Zero, Id()})), 0);
    EXPECT_EQ(std::stoll(Counters("mallory")[2]), std::stoll(before[2]) + games);     // white's losses
    EXPECT_EQ(std::stoll(Counters("carol")[1]), std::stoll(carolBefore[1]) + games);  // black's wins
  }
  // The players are free again; a logout counts nothing more.
  ASSERT_EQ(Done(Mallory.Call(sql::secure::Logout, {Mallory.Key, One, Id()})), 1);
  EXPECT_EQ(std::stoll(Counters("mallory")[2]), std::stoll(before[2]) + games);
}

}  // namespace
}  // namespace quorvine::testing
