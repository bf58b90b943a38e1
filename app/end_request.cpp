/*
 * Turns the end signals into a byte on a socket pair, so that the windows are closed from the Qt
 * event loop rather than inside the signal handler. CatchEndSignals makes the pair and installs
 * the handler; WatchEndRequests, run once qApp exists, reads from the pair.
 */
#include "app/end_request.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>

namespace quorvine {
namespace {

int Pipe[2] = {-1, -1};  // the signal handler writes to [0], the loop reads [1]

void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(Pipe[0], &byte, 1);
}

}  // namespace

void CatchEndSignals() {
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Pipe) != 0) return;
  // Non-blocking, so the handler never blocks on a full buffer.
  fcntl(Pipe[0], F_SETFL, O_NONBLOCK);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

void WatchEndRequests() {
  if (Pipe[1] < 0) return;
  auto* notifier = new QSocketNotifier(Pipe[1], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, [notifier] {
    char bytes[16];
    [[maybe_unused]] const ssize_t drained = read(Pipe[1], bytes, sizeof bytes);
    // Disabled after the first request, so that further bytes do not close the windows again.
    notifier->setEnabled(false);
    QApplication::closeAllWindows();
  });
}

}  // namespace quorvine
