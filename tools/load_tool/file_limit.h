// The tool's own limit of open files: on a secure server every simulated
// client holds a connection of its own, a descriptor each, and the
// system's default soft limit (often 1024) is far below thousands.
#pragma once

namespace quorvine::load {

// The open files a run needs: a connection per client on a secure server,
// one per worker thread, and a few of the tool's own (its statements, the
// entering's, the seed's, standard streams, /proc reads).
int FilesNeeded(int clients, int threads, bool secure);

// Raises the process's soft limit of open files to its hard limit (the
// most it may without privileges) and answers the soft limit then in
// force. Throws TUsageError when getrlimit fails.
long RaiseFileLimit();

// Throws TUsageError, saying what to raise, when `needed` descriptors do
// not fit under `limit`.
void CheckFilesFit(int needed, long limit);

}  // namespace quorvine::load
