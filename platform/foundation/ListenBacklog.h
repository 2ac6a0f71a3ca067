#pragma once

namespace platform::foundation {

/// Lets more connections wait for a server of this process to accept them. The HTTP server library the
/// tests' servers use listens with a backlog of 5, fixed in its compiled library, so a screen that opens a
/// dozen picture downloads at once has some of its connections dropped by the kernel
/// and tried again only a second later. Linux takes a second `listen` on a listening socket as its new
/// backlog; this finds the listening socket bound to `port` on 127.0.0.1 among the process's open files and
/// listens again with `backlog`. Returns whether it found one.
bool raiseListenBacklog(int port, int backlog);

}  // namespace platform::foundation
