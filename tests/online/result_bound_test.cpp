// The bounds of an answer: a server that answers without end (a procedure
// of its administrator's) stops the statement at the link's bound, within
// bounded memory, with the connection cut and made again and the user told;
// an answer exactly at a bound is read whole.
#include <QFile>

#include "shell/tform1.h"
#include "shell/ui_text_slots.h"
#include "tests/online/online_fixture.h"

namespace quorvine::testing {
namespace {

// The peak of the process's resident memory, in kB (VmHWM).
long long PeakMemoryKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  }
  return -1;
}

class ResultBoundTest : public OnlineTest {
 protected:
  // A procedure of the server's root answering body, which the game's
  // account may call, on an open server as on a secure one.
  void MakeProcedure(const std::string& name, const std::string& body) {
    Db->Run("CREATE PROCEDURE " + name + "() " + body);
    Db->Run("GRANT EXECUTE ON PROCEDURE `" + Db->Name + "`." + name + " TO '" + Db->Name + "'@'localhost', '" +
            Db->Name + "'@'127.0.0.1'");
  }
};

// Far more rows, or far more bytes, than any bound: billions of rows of the
// sequence engine, made as they are sent, in the first result set or after
// a harmless one.
TEST_F(ResultBoundTest, AnEndlessAnswerStopsAtTheBoundAndTheNextStatementWorks) {
  const struct {
    const char* Name;
    const char* Body;
  } floods[] = {
      {"flood_rows", "SELECT seq FROM seq_1_to_4000000000"},
      {"flood_bytes", "SELECT seq, REPEAT('x', 1000000) FROM seq_1_to_4000000000"},
      {"flood_later", "BEGIN SELECT 1; SELECT seq FROM seq_1_to_4000000000; END"},
  };
  Form->Button1Click();  // enters online play: the link's texts and dialogs
  ASSERT_TRUE(Dialogs.Messages.empty());
  for (const auto& flood : floods) {
    SCOPED_TRACE(flood.Name);
    MakeProcedure(flood.Name, flood.Body);
    Dialogs.Messages.clear();
    const long long before = PeakMemoryKb();
    const std::uint64_t unanswered = Link->Unanswered;
    const TSqlResult flooded = Link->Run(std::string("CALL ") + flood.Name + "();");
    // The bound's own error: the effect of the call is unknown, the
    // connection was cut (and made again), the user is told.
    EXPECT_EQ(flooded.Status, TSqlStatus::Lost);
    EXPECT_EQ(flooded.ErrorCode, SqlResultTooLarge);
    EXPECT_TRUE(flooded.Rows.empty());
    EXPECT_EQ(Link->Unanswered, unanswered + 1);
    EXPECT_LT(PeakMemoryKb() - before, 384 * 1024);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text,
              Form->UiText(AnswerTooLargeSlot).arg(QString::fromStdString(flooded.ErrorText)));
    EXPECT_FALSE(Link->isVisible());
    EXPECT_TRUE(Form->isEnabled());
    // The same link goes on with the next statement.
    const TSqlResult answer = Link->Run("SELECT 6 * 7 AS x;");
    ASSERT_EQ(answer.Status, TSqlStatus::Ran);
    EXPECT_EQ(answer.Value(0, "x"), "42");
  }
}

// Exactly at a bound the answer is whole; one row or one byte more and it
// is refused, on the link itself (here the root's, through its socket).
TEST_F(ResultBoundTest, AnAnswerExactlyAtABoundIsReadWhole) {
  const std::string rows = std::to_string(SqlMaxResultRows);
  const std::string mebibytes = std::to_string(SqlMaxResultBytes >> 20);
  const struct {
    std::string Sql;
    std::size_t Rows;  // 0: past a bound
  } cases[] = {
      {"SELECT seq FROM seq_1_to_" + rows, SqlMaxResultRows},
      {"SELECT seq FROM seq_1_to_" + std::to_string(SqlMaxResultRows + 1), 0},
      {"SELECT REPEAT('x', 1048576) FROM seq_1_to_" + mebibytes, SqlMaxResultBytes >> 20},
      {"SELECT REPEAT('x', 1048576) FROM seq_1_to_" + mebibytes + " UNION ALL SELECT 'y'", 0},
      // NULLs take no bytes.
      {"SELECT REPEAT('x', 1048576), NULL FROM seq_1_to_" + mebibytes, SqlMaxResultBytes >> 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Sql);
    if (!Db->Admin.Connected()) Db->Admin.Connect();
    if (c.Rows > 0) {
      const TSqlResult result = Db->Run(c.Sql);
      ASSERT_EQ(result.Rows.size(), c.Rows);
      EXPECT_EQ(result.Rows.back()[0].size(), c.Sql.find("REPEAT") != std::string::npos ? 1048576u : rows.size());
      EXPECT_TRUE(Db->Admin.Connected());
    } else {
      try {
        Db->Run(c.Sql);
        ADD_FAILURE() << "no error past the bound";
      } catch (const TSqlError& error) {
        EXPECT_EQ(error.Code, SqlResultTooLarge);
        EXPECT_TRUE(IsConnectionError(error.Code));
      }
      EXPECT_FALSE(Db->Admin.Connected());
    }
  }
}

}  // namespace
}  // namespace quorvine::testing
