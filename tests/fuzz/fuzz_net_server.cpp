// The server's side of the network decoder: whatever a client sends.
#include "net/protocol/messages.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    net::ClientMessage m;
    if (!net::decodeClientMessage(data, size, m))
        return 0;
    if (m.hello.name.size() > net::MaxNameBytes || m.controls.count > net::MaxSentCommands ||
        m.fileRequest.file >= net::LevelFileCount)
        std::abort();
    for (int i = 0; i < m.controls.count; ++i) {
        const net::NetCommand &k = m.controls.commands[i];
        if (k.weapon > 4 || k.weapon < -1 || !(std::fabs(k.yaw) <= net::MaxTurnPerCommand) ||
            !(std::fabs(k.pitch) <= 180))
            std::abort();
    }
    // What it read it writes back the same.
    net::Bytes again;
    switch (m.type) {
    case net::Msg::Hello:
        again = net::encode(m.hello);
        break;
    case net::Msg::Controls:
        again = net::encode(m.controls);
        break;
    case net::Msg::FileRequest:
        again = net::encode(m.fileRequest);
        break;
    case net::Msg::Ready:
        again = net::encode(m.ready);
        break;
    case net::Msg::Say: {
        // A line as the server cleans it: within its bytes, and clean already.
        const std::string clean = net::cleanText(m.say.text, net::MaxChatBytes);
        if (m.say.text.size() > net::MaxChatBytes || clean.size() > m.say.text.size() ||
            net::cleanText(clean, net::MaxChatBytes) != clean)
            std::abort();
        again = net::encode(m.say);
        break;
    }
    default:
        std::abort();
    }
    if (again.size() != size)
        std::abort();
    return 0;
}
