// The connect cookie: a server answers a connect request from an address
// that has not shown it receives with one datagram smaller than the request
// (a cookie for that address), and lets ENet take only a connect that
// carries it back in its data word. A forged sender address so draws no more
// than it sent, and holds no connection slot.
#pragma once
#include <cstdint>

struct _ENetHost;

namespace net {

// A datagram that is no ENet's, offered before ENet sees it: true when it
// was taken (it then goes no further).
using DatagramFn = bool (*)(_ENetHost *host);

// The server's side: installed on its host, with a new secret; `other` is
// offered every datagram first.
void guardConnects(_ENetHost *host, DatagramFn other = nullptr);

// The client's side: installed on its host; the cookie a server sent it is
// kept until takeCookie.
void catchCookies(_ENetHost *host);
// The cookie that came for this host since the last call, 0 when none.
uint32_t takeCookie(_ENetHost *host);
// Forgets a host's cookie (before the host is destroyed).
void forgetCookies(_ENetHost *host);

// The bytes of a cookie's datagram.
constexpr int CookieBytes = 8;

} // namespace net
