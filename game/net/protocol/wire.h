// Bytes on the wire: little-endian writers and a reader that never reads past
// its packet. A read past the end, or a value out of its range, marks the
// reader failed and returns 0; the caller checks ok() once at the end.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace net {

using Bytes = std::vector<uint8_t>;

inline void putU8(Bytes &b, uint32_t v) {
    b.push_back(uint8_t(v));
}
inline void putU16(Bytes &b, uint32_t v) {
    putU8(b, v);
    putU8(b, v >> 8);
}
inline void putU32(Bytes &b, uint32_t v) {
    putU16(b, v);
    putU16(b, v >> 16);
}
inline void putU64(Bytes &b, uint64_t v) {
    putU32(b, uint32_t(v));
    putU32(b, uint32_t(v >> 32));
}
inline void putF32(Bytes &b, double v) {
    const float f = float(v);
    uint32_t u;
    std::memcpy(&u, &f, 4);
    putU32(b, u);
}
// A text of at most `limit` bytes, its length first.
inline void putText(Bytes &b, const std::string &s, size_t limit) {
    const size_t n = s.size() < limit ? s.size() : limit;
    putU16(b, uint32_t(n));
    b.insert(b.end(), s.begin(), s.begin() + std::ptrdiff_t(n));
}

class Reader {
  public:
    Reader(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    bool ok() const { return ok_; }
    // Everything read, nothing failed: a packet with bytes left over is bad too.
    bool done() const { return ok_ && pos_ == size_; }
    size_t left() const { return ok_ ? size_ - pos_ : 0; }
    void fail() { ok_ = false; }

    uint32_t u8() { return take(1) ? data_[pos_ - 1] : 0; }
    uint32_t u16() {
        if (!take(2))
            return 0;
        return uint32_t(data_[pos_ - 2]) | uint32_t(data_[pos_ - 1]) << 8;
    }
    uint32_t u32() {
        const uint32_t lo = u16();
        return lo | u16() << 16;
    }
    uint64_t u64() {
        const uint64_t lo = u32();
        return lo | uint64_t(u32()) << 32;
    }
    int32_t i8() { return int8_t(uint8_t(u8())); }
    int32_t i16() { return int16_t(uint16_t(u16())); }
    // An unsigned value that must stay below `end`.
    uint32_t below(uint32_t value, uint32_t end) {
        if (value >= end)
            ok_ = false;
        return ok_ ? value : 0;
    }
    // A finite float within [-limit, limit].
    double f32(double limit) {
        const uint32_t u = u32();
        float f;
        std::memcpy(&f, &u, 4);
        if (!std::isfinite(f) || std::fabs(f) > limit) {
            ok_ = false;
            return 0;
        }
        return f;
    }
    // A text of at most `limit` bytes with no control character.
    std::string text(size_t limit) {
        const size_t n = u16();
        if (!ok_ || n > limit || !take(n)) {
            ok_ = false;
            return {};
        }
        std::string s(reinterpret_cast<const char *>(data_ + pos_ - n), n);
        for (unsigned char c : s)
            if (c < 0x20 || c == 0x7f)
                ok_ = false;
        return ok_ ? s : std::string();
    }
    // `n` raw bytes.
    const uint8_t *raw(size_t n) { return take(n) ? data_ + pos_ - n : nullptr; }

  private:
    bool take(size_t n) {
        if (!ok_ || n > size_ - pos_) {
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace net
