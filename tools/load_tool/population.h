// Who the simulated players are: the seeded accounts, and the first N of
// them logged in, some waiting in the lobby, some with an open game, most
// of the rest playing each other. The same N always gives the same people.
#pragma once

#include <string>
#include <vector>

namespace quorvine::load {

// The rooms of the room box; lobby clients are spread over them.
inline constexpr const char* Rooms[] = {"CZE-1", "SVK-1", "ENG-1", "GER-1", "Support", "Public"};

// The name of seeded account i (from 0): "ld00000", "ld00001", ...
std::string AccountName(int index);
// Every account of a database the tool may load starts with this.
inline constexpr const char* AccountPrefix = "ld";

// The game created by account i: "g" and its name when running, "o" and
// its name when open.
std::string GameOf(int index, bool running);

enum class TRole { Lobby, OpenGame, Playing };

struct TClientPlan {
  std::string Name;
  TRole Role = TRole::Lobby;
  // The chat room: a room of the box, or the game's name while playing.
  std::string Room;
  // The game created or played, and the other player of a running game.
  std::string Game;
  std::string Other;
  bool Creator = false;
  // The client has the move when the run starts.
  bool MyTurn = false;
};

// The N logged-in clients: 40 % playing (in pairs), 5 % with an open game,
// the rest in the lobby.
std::vector<TClientPlan> PlanClients(int clients);

}  // namespace quorvine::load
