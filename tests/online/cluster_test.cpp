// Online play on a Galera cluster of three nodes (started by ctest's
// fixture): two clients, each first on a node of its own, play a whole game
// and chat while the nodes they use are stopped and started again; the game
// is counted once and every node ends holding the same rows. Every node
// referees: the set-up through one node registers the rules functions on
// all of them, each loads the plugin, and a refereed game played across
// two nodes while the third is down counts its mate once.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QThread>

#include "kit/paint_box.h"
#include "kit/program_error.h"
#include "kit/panel.h"
#include "online/gateway_file.h"
#include "online/secure_statements.h"
#include "rules/online_game.h"
#include "tests/online/online_fixture.h"
#include "tests/online/secure_players.h"

namespace quorvine::testing {
namespace {

struct TClusterNode {
  QString Port;
  QString Socket;
};

// The nodes of the cluster that scripts/db-cluster.sh started in dir.
std::vector<TClusterNode> ReadCluster(const QString& dir) {
  QFile file(dir + QStringLiteral("/cluster.env"));
  if (!file.open(QIODevice::ReadOnly)) throw TProgramError(QStringLiteral("no cluster in ") + dir);
  std::map<QString, QString> values;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const int equals = line.indexOf('=');
    if (equals > 0) values[QString::fromUtf8(line.left(equals))] = QString::fromUtf8(line.mid(equals + 1));
  }
  std::vector<TClusterNode> nodes;
  for (int k = 1; k <= values[QStringLiteral("NODES")].toInt(); ++k) {
    nodes.push_back({values[QStringLiteral("PORT_%1").arg(k)], values[QStringLiteral("SOCKET_%1").arg(k)]});
  }
  return nodes;
}

const QString ClusterDir = QStringLiteral(QUORVINE_CLUSTER_DIR);

int Cluster(const QStringList& arguments) { return RunScript(QStringLiteral("db-cluster.sh"), arguments); }

// Squares by name: "e2" is 52.

// One client: a program folder of its own, whose Gateway.dat lists the
// nodes beginning with its own first node, a main window and its link.
struct TClient {
  TProgramFolder Folder;
  TScriptedDialogs Dialogs;
  std::unique_ptr<TForm1> Form;
  std::unique_ptr<TForm2> Link;
};

// Run in both modes of the database: the tables written by the clients, and
// the procedures of the secure form.
class ClusterTest : public ::testing::TestWithParam<const char*> {
 protected:
  ClusterTest() : Nodes(ReadCluster(ClusterDir)) {
    // The set-up script against node 1 sets up every node.
    Db = std::make_unique<TTestDatabase>(TServerInfo{Nodes[0].Port, Nodes[0].Socket},
                                         Alice.Folder.FilePath(QStringLiteral("Gateway.dat")),
                                         QString::fromLatin1(GetParam()));
  }
  void SetUp() override {
    const auto lines = DecodeGateway(Alice.Folder.Read(QStringLiteral("Gateway.dat")).toStdString());
    ASSERT_TRUE(Open(Alice, lines, 0, QStringLiteral("alice")));
    ASSERT_TRUE(Open(Bob, lines, 1, QStringLiteral("bob")));
  }
  ~ClusterTest() override {
    for (TClient* client : {&Alice, &Bob}) {
      if (client->Form) client->Form->ServerLink = nullptr;
    }
    // Whatever happened, every node runs again, and the test's database
    // goes with the next statement of its own connection.
    Cluster({QStringLiteral("start"), ClusterDir});
    try {
      Db->Admin.Connect();
    } catch (const TSqlError&) {
    }
  }

  // Gateway.dat naming every node, beginning with node first; a client
  // logged in on it as name.
  [[nodiscard]] ::testing::AssertionResult Open(TClient& client, const std::vector<std::string>& lines,
                                                std::size_t first, const QString& name) {
    std::vector<std::string> gateway{"", lines.at(1), lines.at(2), lines.at(3)};
    for (std::size_t n = 0; n < Nodes.size(); ++n) {
      const std::string host = "127.0.0.1:" + Nodes[(first + n) % Nodes.size()].Port.toStdString();
      if (n == 0) {
        gateway[0] = host;
      } else {
        gateway.push_back(host);
      }
    }
    client.Folder.Write(QStringLiteral("Gateway.dat"), QByteArray::fromStdString(EncodeGateway(gateway)));
    client.Form = client.Folder.Open(client.Dialogs, true);
    client.Link = std::make_unique<TForm2>();
    client.Link->ReconnectPause = std::chrono::milliseconds(100);
    client.Form->ServerLink = client.Link.get();
    client.Form->show();
    client.Form->CBAnimate->setChecked(false);
    return LoginWithoutTimers(*client.Form, name);
  }

  void Press(TForm1& form, int square) { PressSquare(form, square); }
  // Plays a move on the board of the side to move and lets the other
  // client's refresh bring it over.
  [[nodiscard]] ::testing::AssertionResult Play(const char* from, const char* to) {
    return PlayOnTheBoardToMove(*Alice.Form, *Bob.Form, from, to);
  }

  static void Type(TForm1& form, const QString& text) {
    form.EChat->setText(text);
    QTest::keyClick(form.EChat, Qt::Key_Return);
  }
  // The chat view after a refresh, without the marks that isolate the
  // direction of each name and text.
  static QString Chat(TForm1& form) {
    form.TRefreshTimer();
    return form.MChat->toPlainText().remove(QChar(0x2068)).remove(QChar(0x2069));
  }

  // The test's rows as node k holds them, once the node has applied
  // everything the cluster committed before.
  std::string NodeRows(std::size_t k) {
    TSqlLink root;
    root.Params = {"localhost", Db->Name, "root", "", Nodes[k].Socket.toStdString()};
    root.Connect();  // waits for the cluster's writes before each read
    std::string rows = root.Execute(
                               "SELECT GROUP_CONCAT(CONCAT_WS(',',Jmeno,Stav,Kde,BilVyher,CerVyher,BilProher,"
                               "CerProher,Remiz) ORDER BY Jmeno SEPARATOR ';') FROM Players")
                           .Rows.at(0)
                           .at(0);
    for (const auto& row : root.Execute("CHECKSUM TABLE Players, Hry, Chat").Rows) rows += "|" + row.at(1);
    return rows;
  }

  // Refreshes until the opponent's move has come (at most three times: the
  // first refresh after a node stopped may lose a statement to it).
  static void Receive(TForm1& form) {
    for (int i = 0; i < 3 && !form.PB->isEnabled(); ++i) form.TRefreshTimer();
  }

  std::string Counters(const char* name) {
    return Db->Value(
        "SELECT CONCAT_WS(',',BilVyher,CerVyher,BilProher,CerProher,Remiz,Stav) FROM Players WHERE Jmeno=?",
        {std::string(name)});
  }

  std::vector<TClusterNode> Nodes;
  TClient Alice, Bob;
  std::unique_ptr<TTestDatabase> Db;
};

TEST_P(ClusterTest, ClientsOnTwoNodesPlayToMateWhileTheirNodesStopAndRejoin) {
  ASSERT_EQ(Nodes.size(), 3u);
  TForm1& alice = *Alice.Form;
  TForm1& bob = *Bob.Form;

  // Alice on node 1 chats and creates a game; Bob on node 2 sees both.
  Type(alice, QStringLiteral("hello from node 1"));
  EXPECT_TRUE(Chat(bob).contains(QStringLiteral("alice: hello from node 1")));
  alice.CBBil->setChecked(true);
  alice.Button3Click();
  ASSERT_EQ(alice.Session().GameName(), QStringLiteral("alice"));
  bob.Button7Click();
  ASSERT_EQ(bob.Session().GameName(), QStringLiteral("alice"));
  alice.TRefreshTimer();
  ASSERT_TRUE(alice.PB->isEnabled());

  ASSERT_TRUE(Play("e2", "e4"));
  ASSERT_TRUE(Play("e7", "e5"));
  ASSERT_TRUE(Play("f1", "c4"));

  // Node 1 stops while Alice waits for Bob's move: her refresh finds it
  // gone, and the reconnect reaches the next node of her list.
  ASSERT_EQ(Cluster({QStringLiteral("stop-node"), ClusterDir, QStringLiteral("1")}), 0);
  Press(bob, Sq("b8"));
  Press(bob, Sq("c6"));
  Receive(alice);
  ASSERT_TRUE(alice.PB->isEnabled()) << "Bob's move did not reach Alice after her node stopped";
  EXPECT_NE(Alice.Link->isVisible(), true);
  Type(bob, QStringLiteral("still here"));
  EXPECT_TRUE(Chat(alice).contains(QStringLiteral("bob: still here")));

  // Node 1 comes back and catches up; then node 2, which both now use,
  // stops just before Alice moves: her move meets the stopped node, and
  // goes to the row once she is on another node.
  ASSERT_EQ(Cluster({QStringLiteral("start-node"), ClusterDir, QStringLiteral("1")}), 0);
  ASSERT_EQ(Cluster({QStringLiteral("stop-node"), ClusterDir, QStringLiteral("2")}), 0);
  ASSERT_TRUE(Play("d1", "h5"));
  Receive(bob);
  ASSERT_TRUE(bob.PB->isEnabled()) << "Alice's move did not reach Bob after his node stopped";
  ASSERT_TRUE(Play("g8", "f6"));
  EXPECT_EQ(alice.Game().Board().PositionKey, bob.Game().Board().PositionKey);
  Alice.Dialogs.Inputs.push_back(QStringLiteral("alice-game"));
  Bob.Dialogs.Inputs.push_back(QStringLiteral("bob-game"));
  ASSERT_TRUE(Play("h5", "f7"));  // mate

  Db->Admin.Connect();  // node 1 runs again, as a new process
  EXPECT_EQ(Counters("alice"), "1,0,0,0,0,online");
  EXPECT_EQ(Counters("bob"), "0,0,0,1,0,online");
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Hry"), 0);

  // Node 2 rejoins: all three hold the same rows.
  ASSERT_EQ(Cluster({QStringLiteral("start-node"), ClusterDir, QStringLiteral("2")}), 0);
  const std::string first = NodeRows(0);
  EXPECT_EQ(NodeRows(1), first);
  EXPECT_EQ(NodeRows(2), first);
}

// A secure database on the cluster with its referee; the players call
// through their sessions' own accounts on the node each is on, as the
// program does. Root only inspects.
class ClusterRefereeTest : public ::testing::Test {
 protected:
  ClusterRefereeTest() : Nodes(ReadCluster(ClusterDir)) {
    Db = std::make_unique<TTestDatabase>(TServerInfo{Nodes[0].Port, Nodes[0].Socket},
                                         Folder.FilePath(QStringLiteral("Gateway.dat")), QStringLiteral("secure"));
  }
  ~ClusterRefereeTest() override { Cluster({QStringLiteral("start"), ClusterDir}); }

  // The same account on node k alone.
  TConnectParams OnNode(TConnectParams params, std::size_t k) const {
    params.Host = "127.0.0.1:" + Nodes[k].Port.toStdString();
    params.MoreHosts.clear();
    return params;
  }
  std::unique_ptr<TSqlLink> Connect(const TConnectParams& params) const {
    auto link = std::make_unique<TSqlLink>();
    link->Params = params;
    link->Connect();
    return link;
  }
  TConnectParams Gateway() {
    const auto lines = DecodeGateway(Folder.Read(QStringLiteral("Gateway.dat")).toStdString());
    return {lines.at(0), lines.at(1), lines.at(2), lines.at(3), ""};
  }

  std::vector<TClusterNode> Nodes;
  TProgramFolder Folder;
  std::unique_ptr<TTestDatabase> Db;
};

TEST_F(ClusterRefereeTest, EveryNodeRefereesAndAMateAcrossTwoNodesCountsOnce) {
  ASSERT_EQ(Nodes.size(), 3u);
  ASSERT_EQ(Db->Value("SELECT Hodnota FROM Promenne WHERE Nazev='Rozhodci'"), "server");
  // The functions, made through node 1, are registered and loaded on each node.
  for (std::size_t k = 0; k < Nodes.size(); ++k) {
    const auto root = Connect({"localhost", Db->Name, "root", "", Nodes[k].Socket.toStdString()});
    EXPECT_EQ(root->Execute("SELECT COUNT(*) FROM mysql.func WHERE dl = 'quorvine_referee.so'").Rows.at(0).at(0), "3")
        << "node " << k + 1;
    EXPECT_NO_THROW(EXPECT_EQ(root->Execute("SELECT quorvine_play('', '5236')").Rows.at(0).at(0), "5236"))
        << "node " << k + 1;
  }
  // White's session on node 1, black's on node 2.
  const auto gate1 = Connect(OnNode(Gateway(), 0)), gate2 = Connect(OnNode(Gateway(), 1));
  TPlayer alice = RegisteredPlayer(*gate1, "alice", "alice-pw");
  TPlayer bob = RegisteredPlayer(*gate2, "bob", "bob-pw");
  ASSERT_FALSE(alice.Key.empty() || bob.Key.empty());
  ASSERT_EQ(Done(alice.Call(sql::secure::CreateGame, {alice.Key, "g1", One, "bob", Id()})), 1);
  ASSERT_EQ(Done(bob.Call(sql::secure::JoinGame, {bob.Key, "g1", Id()})), 1);
  // Each node refuses white's e2-e5, sent through her session there.
  for (std::size_t k = 0; k < Nodes.size(); ++k) {
    const auto there = Connect(OnNode(alice.Account, k));
    EXPECT_NO_THROW(EXPECT_EQ(Done(there->Execute(sql::secure::SendMove, {alice.Key, "g1", "5228", Id()})), 0))
        << "node " << k + 1;
  }
  EXPECT_EQ(Db->Value("SELECT CONCAT(h.Tah, '/', COALESCE(p.Tahy, '-')) FROM Hry h JOIN Partie p USING (JmenoHry)"),
            "ZACATEK/-");

  // Node 3 stops; the scholar's mate (checked on the program's board
  // first) is played across nodes 1 and 2.
  ASSERT_EQ(Cluster({QStringLiteral("stop-node"), ClusterDir, QStringLiteral("3")}), 0);
  const std::vector<std::string> mate{"5236", "1228", "6134", "118", "5931", "621", "3113"};
  std::string moves;
  for (const std::string& text : mate) moves += (moves.empty() ? "" : " ") + text;
  auto board = std::make_unique<TCBoard>();
  ASSERT_EQ(PlayOnlineMoves(*board, moves), TGameEnding::Mate);
  for (std::size_t i = 0; i < mate.size(); ++i) {
    TPlayer& mover = i % 2 == 0 ? alice : bob;
    ASSERT_EQ(Done(mover.Call(sql::secure::SendMove, {mover.Key, "g1", mate[i], Id()})), 1) << mate[i];
  }
  // Counted with the mate, once: both claims after it count nothing more.
  EXPECT_EQ(Done(alice.Call(sql::secure::EndGame, {alice.Key, "g1", One, One, Zero, Id()})), 1);
  EXPECT_EQ(Done(bob.Call(sql::secure::EndGame, {bob.Key, "g1", One, Zero, Zero, Id()})), 1);
  const std::vector<std::vector<std::string>> ladder{{"alice", "1", "0", "0", "0", "0"},
                                                     {"bob", "0", "0", "0", "1", "0"}};
  EXPECT_EQ(alice.Call(sql::secure::Ladder).Rows, ladder);
  EXPECT_EQ(bob.Call(sql::secure::Ladder).Rows, ladder);
  // Node 3 rejoins and reads the same ladder.
  ASSERT_EQ(Cluster({QStringLiteral("start-node"), ClusterDir, QStringLiteral("3")}), 0);
  EXPECT_EQ(Connect(OnNode(alice.Account, 2))->Execute(sql::secure::Ladder).Rows, ladder);
}

INSTANTIATE_TEST_SUITE_P(Modes, ClusterTest, ::testing::Values("open", "secure"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace quorvine::testing
