// The games on the local network: whatever datagram reaches a server's port
// as a query, or a searching joiner as an answer.
#include "net/discovery/discovery.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const size_t queryBytes = net::discoveryQueryBytes();
    net::DiscoveryQuery q;
    if (net::decodeQuery(data, size, q)) {
        // Only the one padded shape is taken: it is written back the same.
        const net::Bytes again = net::encodeQuery(q);
        if (size != queryBytes || !net::looksLikeQuery(data, size) || again.size() != size ||
            std::memcmp(again.data(), data, size) != 0)
            std::abort();
    }
    net::DiscoveryAnswer a;
    if (net::decodeAnswer(data, size, a)) {
        // No answer is larger than a query, so none draws more than it was sent.
        const net::Bytes again = net::encodeAnswer(a);
        if (size > queryBytes || a.name.size() > net::MaxGameNameBytes ||
            a.description.size() > net::MaxDescriptionBytes || again.size() != size ||
            std::memcmp(again.data(), data, size) != 0)
            std::abort();
    }
    return 0;
}
