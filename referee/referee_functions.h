// The referee: user-defined functions that a MariaDB server loads from
// quorvine_referee.so, so that the server's procedures can judge what a
// player sends by the program's own rules.
//
//   quorvine_play(moves, move)          the moves text with move added, when
//                                       move is a legal move of the running
//                                       game `moves`; else NULL
//   quorvine_outcome(moves)             "" while the game runs, "white-mates",
//                                       "black-mates", "stalemate",
//                                       "repetition" or "fifty-moves"; NULL
//                                       for no legal game
//   quorvine_password_ok(stored, pw)    1 when stored is an Argon2id text hash
//                                       of pw within the bounds of
//                                       rules/password_limits.h and the
//                                       ceiling of password_work.h, 0 when
//                                       not; NULL for a malformed hash, one
//                                       above the ceiling, or while every
//                                       slot of the checks is taken
//
// Each takes any bytes, answers NULL for a NULL or over-long argument,
// works in bounded time and memory, lets no exception out, and keeps its
// state in the call's UDF_INIT and the call itself, but for the slots of
// the password checks (password_work.h), so any number of connections may
// call them at once: any account may, since the server tells a
// user-defined function nothing of its caller. The server calls these entry
// points by their names; the tests call them the same way.
#pragma once

#include <mysql.h>

#define QUORVINE_UDF extern "C" __attribute__((visibility("default")))

QUORVINE_UDF my_bool quorvine_play_init(UDF_INIT* initid, UDF_ARGS* args, char* message);
QUORVINE_UDF void quorvine_play_deinit(UDF_INIT* initid);
QUORVINE_UDF char* quorvine_play(UDF_INIT* initid, UDF_ARGS* args, char* result, unsigned long* length,
                                 char* isNull, char* error);

QUORVINE_UDF my_bool quorvine_outcome_init(UDF_INIT* initid, UDF_ARGS* args, char* message);
QUORVINE_UDF void quorvine_outcome_deinit(UDF_INIT* initid);
QUORVINE_UDF char* quorvine_outcome(UDF_INIT* initid, UDF_ARGS* args, char* result, unsigned long* length,
                                    char* isNull, char* error);

QUORVINE_UDF my_bool quorvine_password_ok_init(UDF_INIT* initid, UDF_ARGS* args, char* message);
QUORVINE_UDF void quorvine_password_ok_deinit(UDF_INIT* initid);
QUORVINE_UDF long long quorvine_password_ok(UDF_INIT* initid, UDF_ARGS* args, char* isNull, char* error);
