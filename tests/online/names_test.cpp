// The server's check of a new account's name (online/names.sql), called as
// root: names that hide characters, pass for "SYSTEM" or for an account, or
// would read as the start of a chat line are refused; ordinary names in
// any script are not. The skeletons are ICU's own.
#include <unicode/uspoof.h>

#include <memory>

#include "tests/online/online_fixture.h"

namespace quorvine::testing {
namespace {

// ICU's skeleton of a whole string, UTF-8 in and out.
std::string IcuSkeleton(const std::string& text) {
  // A fresh checker is opened for each call; the unique_ptr closes it on every return, because a
  // failed EXPECT_TRUE records the failure and goes on rather than returning.
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<USpoofChecker, decltype(&uspoof_close)> checker(uspoof_open(&status), &uspoof_close);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  // The buffer is a fixed size plus one byte, filled with zeros; the skeleton must fit within it,
  // and a skeleton that does not fit makes ICU report an error status, which the EXPECT below
  // records.
  std::string skeleton(4 * 24 * 20 + 1, '\0');
  status = U_ZERO_ERROR;
  const int32_t length = uspoof_getSkeletonUTF8(checker.get(), 0, text.data(), static_cast<int32_t>(text.size()),
                                                skeleton.data(), static_cast<int32_t>(skeleton.size()), &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  // The buffer is cut to the length ICU returned, so the unused zero bytes are dropped; std::max
  // keeps a negative length from turning into a huge size_t.
  skeleton.resize(static_cast<std::size_t>(std::max(length, 0)));
  return skeleton;
}

// Only secure databases have the name checks, so each test gets its own secure database, and the
// whole suite is skipped in an open run.
class NamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP in SetUp ends SetUp and skips the test body.
    if (!SecureRun()) GTEST_SKIP() << "runs with the secure databases";
    // Secure is passed explicitly rather than taken from TestMode, so the mode no longer depends
    // on the environment once the run is secure.
    Db = std::make_unique<TTestDatabase>(TestServer(), Gateway(), QStringLiteral("secure"));
  }

  QString Gateway() const { return Folder.FilePath(QStringLiteral("Gateway.dat")); }
  // An account made as q_register makes it: the row, then its skeleton.
  void Account(const std::string& name) {
    // The row comes first and the skeleton second; without the q_note_name call the name's
    // skeleton never reaches Kostry, and look-alikes of it would not be refused.
    Db->Run("INSERT INTO Players (Jmeno,Heslo,Stav,Kde) VALUES (?,'','offline','')", {name});
    Db->Run("CALL q_note_name(?)", {name});
  }
  // q_name_refused answers 1 or 0; a NULL name also counts as refused, as the first test checks.
  long long Refused(const std::string& name) { return Db->Count("SELECT q_name_refused(?)", {name}); }
  std::string Skeleton(const std::string& name) { return Db->Value("SELECT q_skeleton(?)", {name}); }
  std::string Skeletons() {
    std::string all;
    // Each row becomes "HEX(skeleton)=name" on a line of its own, sorted by name and then by
    // skeleton, so the whole string can be compared exactly.
    for (const auto& row : Db->Run("SELECT HEX(Kostra),Jmeno FROM Kostry ORDER BY 2,1").Rows) {
      all += row[0] + '=' + row[1] + '\n';
    }
    return all;
  }
  // Reruns db-setup.sh in secure mode on the test's existing database, whose account shares its
  // name, as an upgrade or repeated set-up would.
  int SetUpAgain() {
    const QString name = QString::fromStdString(Db->Name);
    return RunScript(QStringLiteral("db-setup.sh"),
                     {"--socket", TestServer().Socket, "--database", name, "--user", name, "--gateway", Gateway(),
                      "--tool", QStringLiteral(QUORVINE_GATEWAY_TOOL), "--mode", QStringLiteral("secure")});
  }

  TProgramFolder Folder;
  std::unique_ptr<TTestDatabase> Db;
};

// The three accounts must exist before the cases, because several cases are refused only for
// looking like one of them.
TEST_F(NamesTest, NamesThatHideOrPassForOthersAreRefusedAndOrdinaryOnesAreNot) {
  Account("alice");
  Account("mike");
  Account("Jiří");
  struct TCase {
    const char* Name;
    bool Refused;
  };
  const TCase cases[] = {
      // reads as the start of a chat line
      {"alice: I resign", true},
      {"alice:", true},
      {"alice\u0589 gg", true},  // an Armenian full stop, whose skeleton is ":"
      // hidden characters, and spaces
      {"SYSTEM\u200b", true},
      {"SYSTEM\t", true},
      {"SYSTEM\n", true},
      {"a\u202Elice", true},
      {"b\u00adob", true},
      {"bo\u00a0b", true},
      {"b\u3164ob", true},
      {"bob\uFE0F", true},
      {"\u2800bob", true},
      {"bob\uE000", true},
      {"alice ", true},
      {" bob", true},
      {"bo  b", true},
      {"", true},
      {"abcdefghijklmnopqrstu", true},
      // passing for "SYSTEM" or an account
      {"SYSTEM", true},
      {"SYST\u0415M", true},
      {"\u0405YSTEM", true},
      {"\uFF33\uFF39\uFF33\uFF34\uFF25\uFF2D", true},
      {"\uFF33\uFF59\uFF53\uFF54\uFF45\uFF4D", true},
      {"alice", true},
      {"\u0430lice", true},
      {"a1ice", true},
      {"rnike", true},
      {"Jir\u030Ci\u0301", true},
      // combining marks out of canonical order: ICU would reorder them
      {"bo\u00e9\u0323", true},
      {"bo\u1e9b\u0323", true},
      // ordinary names
      {"bob", false},
      {"ALICE", false},  // skeletons keep case: it does not look like "alice"
      {"Alice2", false},
      {"\u0160\u00e1rka", false},
      {"Ji\u0159\u00ed Nov\u00e1k", false},
      {"Zo\u00eb", false},
      {"\u00d1and\u00fa", false},
      {"\u0141ukasz", false},
      {"\u0410\u043b\u0451\u043d\u0430", false},
      {"\u674e\u5c0f\u9f99", false},
      {"a:b", false},
      {"bo\u1ec7", false},
      {"abcdefghijklmnopqrst", false},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Refused(c.Name), c.Refused ? 1 : 0) << '"' << c.Name << '"';
  }
  // A NULL name is refused as well, not passed through as unknown.
  EXPECT_EQ(Db->Count("SELECT q_name_refused(NULL)"), 1);
}

TEST_F(NamesTest, TheServersSkeletonOfANameIsIcus) {
  for (const char* name : {"alice",
                           "\u0430lice",
                           "SYST\u0415M",
                           "Ji\u0159\u00ed",
                           "\u0160\u00e1rka",
                           "Jir\u030Ci\u0301",
                           "rnike",
                           "a1ice",
                           "Zo\u00eb",
                           "\u0141ukasz",
                           "\u00d1and\u00fa",
                           "\u0410\u043b\u0451\u043d\u0430",
                           "\u039f\u03b4\u03c5",
                           "\u674e\u5c0f\u9f99",
                           "bo\u1ec7",
                           "e\u0323\u0301",
                           "\u05e9\u05dc\u05d5\u05dd",
                           "\u0928\u092e\u0938\u094d\u0924\u0947",
                           "\u00c5ngstr\u00f6m",
                           "I0l|O",
                           "Stra\u00dfe"}) {
    EXPECT_EQ(Skeleton(name), IcuSkeleton(name)) << '"' << name << '"';
  }
  // q_skeleton passes NULL through as NULL rather than failing.
  EXPECT_EQ(Db->Value("SELECT q_skeleton(NULL) IS NULL"), "1");
}

TEST_F(NamesTest, SkeletonsAreNotedForgottenWithTheirAccountsAndKeptBySettingUpAgain) {
  // Before any account is made, Kostry holds only the row for "SYSTEM".
  const std::string system = Skeletons();
  EXPECT_EQ(system, "53595354454D=SYSTEM\n");
  Account("alice");
  Account("bob");
  EXPECT_EQ(Refused("\u0430lice"), 1);
  Db->Run("DELETE FROM Players WHERE Jmeno='alice'");
  // Deleting the player leaves its skeleton in place; only q_forget_names removes it, after which
  // the Cyrillic look-alike of "alice" is accepted again.
  Db->Run("CALL q_forget_names()");
  EXPECT_EQ(Skeletons(), system + "626F62=bob\n");
  EXPECT_EQ(Refused("\u0430lice"), 0);

  // A fingerprint of Podoby: the row count followed by the sum of CRC32 over every row's fields.
  // Setting up again must leave it, and Kostry, exactly as they were.
  const std::string data = Db->Value(
      "SELECT CONCAT(COUNT(*), ':', SUM(CRC32(CONCAT_WS(',',Od,Do,Zakazany,HEX(Kostra),NfdZacatek,NfdKonec,"
      "KostraZacatek,KostraKonec)))) FROM Podoby");
  const std::string skeletons = Skeletons();
  ASSERT_EQ(SetUpAgain(), 0);
  EXPECT_EQ(Db->Value("SELECT CONCAT(COUNT(*), ':', SUM(CRC32(CONCAT_WS(',',Od,Do,Zakazany,HEX(Kostra),NfdZacatek,"
                      "NfdKonec,KostraZacatek,KostraKonec)))) FROM Podoby"),
            data);
  EXPECT_EQ(Skeletons(), skeletons);
}

TEST_F(NamesTest, AccountsOfAnInstallationTurnedSecureGetTheirSkeletonsEvenWhenTwoLookAlike) {
  // Resetting first drops the secure database that SetUp made, before an open one with no noted
  // skeletons is made in its place.
  Db.reset();
  Db = std::make_unique<TTestDatabase>(TestServer(), Gateway(), QStringLiteral("open"));
  for (const char* name : {"alice", "\u0430lice", "bob"}) {
    // These rows are inserted without q_note_name, as an open installation stores them, so the
    // secure set-up below has to compute their skeletons itself.
    Db->Run("INSERT INTO Players (Jmeno,Heslo,Stav,Kde) VALUES (?,'','offline','')", {std::string(name)});
  }
  ASSERT_EQ(SetUpAgain(), 0);
  // The two look-alike accounts keep a row each under the same skeleton, so neither of them is
  // lost when the installation turns secure.
  EXPECT_EQ(Skeletons(), "53595354454D=SYSTEM\n616C696365=alice\n626F62=bob\n616C696365=\u0430lice\n");
  EXPECT_EQ(Refused("a1ice"), 1);
  EXPECT_EQ(Refused("carol"), 0);
}

}  // namespace
}  // namespace quorvine::testing
