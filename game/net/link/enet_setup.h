// ENet's one-time start, shared by the server and the clients of a process.
#pragma once

namespace net {

// True once ENet is up; it stays up until the process ends.
bool startEnet();

} // namespace net
