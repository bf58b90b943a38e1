/*
 * Holds an exclusive flock on a file of this user. Acquire first drops any lock it holds, then
 * opens and checks the file, and keeps its descriptor until Release or destruction.
 */
#include "shell/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace quorvine {

TSingleInstance::~TSingleInstance() { Release(); }

QString TSingleInstance::LockPath(const QString& name) {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return QDir(runtime).filePath(name);
  // The temporary folder is shared by all users: the user's number keeps the
  // lock to this user's copies, as the runtime folder does.
  return QDir(QDir::tempPath()).filePath(QStringLiteral("%1-%2").arg(name).arg(getuid()));
}

TSingleInstance::TResult TSingleInstance::Acquire(const QString& name) {
  Release();
  const QByteArray path = QFile::encodeName(LockPath(name));
  // O_NOFOLLOW refuses a symbolic link at the path, and O_CLOEXEC keeps started programs from
  // inheriting the descriptor and with it the lock.
  const int fd = open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return TResult::Unavailable;
  struct stat st {};
  // Only a regular file owned by this user is locked; anything else gives Unavailable.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
    close(fd);
    return TResult::Unavailable;
  }
  int rc;
  // A lock attempt interrupted by a signal is tried again.
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // errno is read before close, which may change it. EWOULDBLOCK means another process holds the
    // lock; any other failure gives Unavailable.
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? TResult::HeldElsewhere : TResult::Unavailable;
  }
  Descriptor = fd;
  return TResult::Acquired;
}

void TSingleInstance::Release() {
  if (Descriptor < 0) return;
  flock(Descriptor, LOCK_UN);
  close(Descriptor);
  Descriptor = -1;
}

}  // namespace quorvine
