/*
 * Serialises an s3m::Module into Scream Tracker 3 bytes. encode first writes the header, channel
 * settings, order list and zeroed parapointer tables. It then appends each sample header and each
 * packed pattern on a 16-byte boundary and patches their paragraph numbers (byte offset / 16) into
 * the tables. Sample data comes last, and each header's 24-bit data pointer is filled in as its
 * data is placed.
 */
#include "audio_s3m.h"
#include "bytes.h"

#include <algorithm>

namespace assetgen::s3m {

namespace {

// At most width − 1 characters are copied, so the field always ends in a zero byte.
void putText(std::vector<uint8_t> &b, const std::string &text, size_t width) {
    for (size_t i = 0; i < width; ++i)
        put8(b, i < text.size() && i + 1 < width ? uint8_t(text[i]) : 0);
}
void putTag(std::vector<uint8_t> &b, const char *tag) {
    for (int i = 0; i < 4; ++i)
        put8(b, uint8_t(tag[i]));
}
// Writes the low 16 bits, little-endian, over bytes already in the buffer, for pointers known only
// later.
void set16(std::vector<uint8_t> &b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void padToParagraph(std::vector<uint8_t> &b) {
    while (b.size() % 16)
        b.push_back(0);
}

// Channel setting: left channels take L1..L8, right ones R1..R8.
std::vector<uint8_t> channelSettings(const Module &m) {
    // Unused channels stay at 255. A channel with pan below 8 takes the next of 0..7, and one of 8
    // or more takes the next of 8..15. When the right group is full, the channel takes a left
    // number instead.
    std::vector<uint8_t> settings(32, 255);
    int left = 0, right = 8;
    for (size_t c = 0; c < m.channelPan.size() && c < MaxChannels; ++c) {
        if (m.channelPan[c] < 8 && left < 8)
            settings[c] = uint8_t(left++);
        else if (right < 16)
            settings[c] = uint8_t(right++);
        else
            settings[c] = uint8_t(left++);
    }
    return settings;
}

// The 80-byte sample header; the data pointer is patched in later.
void putSampleHeader(std::vector<uint8_t> &b, const Sample &s) {
    const uint32_t length = uint32_t(s.data.size());
    put8(b, 1); // digital sample
    putText(b, s.name, 12);
    put8(b, 0);  // data parapointer, high byte
    put16(b, 0); // data parapointer, low word
    put32(b, length);
    // Loop points are clamped to the sample's length and are written as zero when the sample does
    // not loop.
    put32(b, s.loop ? std::min(s.loopStart, length) : 0);
    put32(b, s.loop ? std::min(s.loopEnd, length) : 0);
    put8(b, std::min<uint8_t>(s.volume, 64));
    put8(b, 0);
    put8(b, 0);                    // not packed
    // Bit 1 marks a looping sample and bit 4 marks 16-bit data.
    put8(b, (s.loop ? 1 : 0) | 4); // 16-bit
    put32(b, s.c2spd);
    for (int i = 0; i < 12; ++i)
        put8(b, 0);
    putText(b, s.name, 28);
    putTag(b, "SCRS");
}

} // namespace

std::vector<uint8_t> packPattern(const Pattern &p) {
    std::vector<uint8_t> b;
    // Each non-empty cell writes its channel number plus 32 if note and instrument follow, 64 for
    // volume and 128 for command and info. Every row ends in a 0 byte, so an all-empty pattern
    // packs to 64 zero bytes.
    for (int row = 0; row < Rows; ++row) {
        for (int ch = 0; ch < p.channels && ch < 32; ++ch) {
            const Cell &c = p.at(row, ch);
            if (c.empty())
                continue;
            const bool noteOrIns = c.note != NoNote || c.instrument != 0;
            const bool vol = c.volume != NoVolume;
            const bool cmd = c.command != 0;
            put8(b, uint32_t(ch) | (noteOrIns ? 32 : 0) | (vol ? 64 : 0) | (cmd ? 128 : 0));
            if (noteOrIns) {
                put8(b, c.note);
                put8(b, c.instrument);
            }
            if (vol)
                put8(b, std::min<uint8_t>(c.volume, 64));
            if (cmd) {
                put8(b, c.command);
                put8(b, c.info);
            }
        }
        put8(b, 0);
    }
    return b;
}

std::vector<uint8_t> encode(const Module &m) {
    std::vector<uint8_t> b;
    std::vector<uint8_t> orders = m.orders;
    // The order list is terminated by OrderEnd and padded to an even length.
    orders.push_back(OrderEnd);
    if (orders.size() % 2)
        orders.push_back(OrderEnd);

    putText(b, m.title, 28);
    put8(b, 0x1A);
    put8(b, 16); // module
    put16(b, 0);
    put16(b, uint32_t(orders.size()));
    put16(b, uint32_t(m.samples.size()));
    put16(b, uint32_t(m.patterns.size()));
    put16(b, 0);      // flags
    put16(b, 0x1320); // made by Scream Tracker 3.20
    put16(b, 2);      // unsigned samples
    putTag(b, "SCRM");
    put8(b, std::min<uint8_t>(m.globalVolume, 64));
    put8(b, m.initialSpeed);
    put8(b, m.initialTempo);
    put8(b, 0x80 | (m.masterVolume & 0x7F)); // stereo
    put8(b, 0);
    // 252 marks that the 32-byte pan table after the pointers is present. Each used entry there is
    // 0x20 | pan.
    put8(b, 252); // the pan table below is used
    for (int i = 0; i < 8; ++i)
        put8(b, 0);
    put16(b, 0);
    for (uint8_t s : channelSettings(m))
        put8(b, s);
    for (uint8_t o : orders)
        put8(b, o);
    const size_t samplePointers = b.size();
    for (size_t i = 0; i < m.samples.size(); ++i)
        put16(b, 0);
    const size_t patternPointers = b.size();
    for (size_t i = 0; i < m.patterns.size(); ++i)
        put16(b, 0);
    for (size_t c = 0; c < 32; ++c)
        put8(b, c < m.channelPan.size() ? 0x20 | (m.channelPan[c] & 15) : 0);
    padToParagraph(b);

    std::vector<size_t> sampleHeaders;
    for (size_t i = 0; i < m.samples.size(); ++i) {
        // Pointers are 16-bit paragraph numbers, so headers and patterns must start within the
        // first 65536 × 16 bytes. padToParagraph keeps every start aligned.
        set16(b, samplePointers + 2 * i, uint32_t(b.size() / 16));
        sampleHeaders.push_back(b.size());
        putSampleHeader(b, m.samples[i]);
        padToParagraph(b);
    }
    for (size_t i = 0; i < m.patterns.size(); ++i) {
        set16(b, patternPointers + 2 * i, uint32_t(b.size() / 16));
        const std::vector<uint8_t> packed = packPattern(m.patterns[i]);
        // The packed length plus the 2 bytes of this length word.
        put16(b, uint32_t(packed.size() + 2)); // the length counts itself
        b.insert(b.end(), packed.begin(), packed.end());
        padToParagraph(b);
    }
    for (size_t i = 0; i < m.samples.size(); ++i) {
        const uint32_t para = uint32_t(b.size() / 16);
        // These bytes fill the three-byte placeholder that putSampleHeader wrote at offsets 13–15.
        b[sampleHeaders[i] + 13] = uint8_t(para >> 16);
        set16(b, sampleHeaders[i] + 14, para & 0xFFFF);
        for (int16_t v : m.samples[i].data)
            put16(b, uint16_t(v) ^ 0x8000); // unsigned
        padToParagraph(b);
    }
    return b;
}

} // namespace assetgen::s3m
