// The lock that lets only one copy of the program run at a time: a file in
// the user's runtime folder (or the temporary folder) held with flock. The
// kernel drops the lock when the process ends in any way, so a crash leaves
// no stale lock behind.
#pragma once

#include <QString>

namespace quorvine {

class TSingleInstance {
 public:
  TSingleInstance() = default;
  TSingleInstance(const TSingleInstance&) = delete;
  TSingleInstance& operator=(const TSingleInstance&) = delete;
  ~TSingleInstance();

  enum class TResult { Acquired, HeldElsewhere, Unavailable };

  // Takes the lock of the given name. Unavailable means that the lock file
  // could not be made; the program then runs without the check.
  TResult Acquire(const QString& name);
  void Release();

  // Where the lock file of that name lies.
  static QString LockPath(const QString& name);

 private:
  int Descriptor = -1;
};

}  // namespace quorvine
