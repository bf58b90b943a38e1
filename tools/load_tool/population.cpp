/*
 * Derives the planned clients from their count alone, so equal counts give equal plans.
 * AccountName pads the index to five digits after the prefix. GameOf puts 'g' or 'o' before an
 * account name. PlanClients assigns roles by index range: pairs of players first, then open games,
 * then the lobby.
 */
#include "tools/load_tool/population.h"

#include <cstdio>

namespace quorvine::load {

std::string AccountName(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "%s%05d", AccountPrefix, index);
  return name;
}

std::string GameOf(int index, bool running) {
  std::string name(1, running ? 'g' : 'o');
  name += AccountName(index);
  return name;
}

std::vector<TClientPlan> PlanClients(int clients) {
  std::vector<TClientPlan> plans(clients);
  // Rounded down to an even number so that every player has a partner; e.g. 7 clients give 2
  // playing and 0 open, and 100 give 40 playing, 5 open and 55 in the lobby.
  const int playing = (clients * 40 / 100) / 2 * 2;
  const int open = clients * 5 / 100;
  for (int i = 0; i < clients; ++i) {
    TClientPlan& plan = plans[i];
    plan.Name = AccountName(i);
    plan.Room = Rooms[i % std::size(Rooms)];
    if (i < playing) {
      // The even index of each pair creates the game. Its partner i + 1 always exists, because
      // playing is even.
      const int creator = i - i % 2;
      plan.Role = TRole::Playing;
      plan.Creator = i == creator;
      plan.Game = GameOf(creator, true);
      plan.Other = AccountName(plan.Creator ? i + 1 : creator);
      plan.Room = plan.Game;
      // Every other game starts on the creator's move.
      plan.MyTurn = ((creator / 2) % 2 == 0) == plan.Creator;
    } else if (i < playing + open) {
      plan.Role = TRole::OpenGame;
      plan.Creator = true;
      plan.Game = GameOf(i, false);
    }
  }
  return plans;
}

}  // namespace quorvine::load
