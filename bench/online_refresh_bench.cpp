// Time of one refresh cycle of the window (TForm1::TRefreshTimer) against a
// real server: of a player during a game and of one in the lobby, two
// players on a database of their own. Run by online_refresh_bench.sh, which
// starts a private server and names its folder in QUORVINE_BENCH_DB_DIR.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QStringList>
#include <cstdio>
#include <memory>

#include "kit/guarded_application.h"
#include "shell/tform2.h"
#include "shell/tform1.h"
#include "tests/online/online_fixture.h"

namespace quorvine::testing {
namespace {

// Alice and Bob, each a window with a link of its own, logged in on a fresh
// database of the server; their timers stopped, so that only the bench
// runs the refresh.
class TTwoPlayers {
 public:
  explicit TTwoPlayers(const TServerInfo& server)
      : Db(server, Folder.FilePath(QStringLiteral("Gateway.dat")), TestMode(),
           QStringLiteral("127.0.0.1:") + server.Port) {
    Alice = Open(AliceDialogs, AliceLink);
    Bob = Open(BobDialogs, BobLink);
  }
  ~TTwoPlayers() {
    Alice->ServerLink = nullptr;
    Bob->ServerLink = nullptr;
  }
  // Both logged in; an error text when they are not.
  std::string LogIn() {
    for (auto [form, name] : {std::pair{Alice.get(), "alice"}, std::pair{Bob.get(), "bob"}}) {
      const auto done = LoginWithoutTimers(*form, QString::fromLatin1(name));
      if (!done) return done.message();
    }
    return {};
  }
  // Alice's game with white, joined by Bob, after 1. e4; an error text when
  // it did not come about.
  std::string StartGame() {
    Alice->CBBil->setChecked(true);
    Alice->Button3Click();
    Bob->Button7Click();
    Alice->TRefreshTimer();
    const auto played = PlayOnTheBoardToMove(*Alice, *Bob, "e2", "e4");
    return played ? std::string() : played.message();
  }
  TForm1& AliceForm() { return *Alice; }
  TForm1& BobForm() { return *Bob; }

 private:
  std::unique_ptr<TForm1> Open(TScriptedDialogs& dialogs, std::unique_ptr<TForm2>& link) {
    auto form = Folder.Open(dialogs, true);
    link = std::make_unique<TForm2>();
    link->ReadGateway(Folder.FilePath(QStringLiteral("Gateway.dat")));
    form->ServerLink = link.get();
    form->CBAnimate->setChecked(false);
    form->show();
    return form;
  }

  TProgramFolder Folder;
  TTestDatabase Db;
  TScriptedDialogs AliceDialogs, BobDialogs;
  std::unique_ptr<TForm2> AliceLink, BobLink;
  std::unique_ptr<TForm1> Alice, Bob;  // gone first, before their links and dialogs
};

TServerInfo BenchServer() { return ReadServerInfo(qEnvironmentVariable("QUORVINE_BENCH_DB_DIR")); }

// Bob's refresh while waiting for Alice's second move.
void RefreshDuringAGame(benchmark::State& state) {
  TTwoPlayers players(BenchServer());
  std::string error = players.LogIn();
  if (error.empty()) error = players.StartGame();
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) players.BobForm().TRefreshTimer();
}

// Alice's refresh in the lobby, Bob in the room with her.
void RefreshInTheLobby(benchmark::State& state) {
  TTwoPlayers players(BenchServer());
  const std::string error = players.LogIn();
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) players.AliceForm().TRefreshTimer();
}

BENCHMARK(RefreshDuringAGame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(RefreshInTheLobby)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace quorvine::testing

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  quorvine::TGuardedApplication application(argc, argv);
  if (qEnvironmentVariableIsEmpty("QUORVINE_BENCH_DB_DIR")) {
    std::fputs("online_refresh_bench: run it through bench/online_refresh_bench.sh (no server named)\n", stderr);
    return 2;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
