// Bytes on the wire: three streams that one message's field list is run
// through. The Writer puts little-endian bytes, the Reader takes them back
// without reading past its packet, the Sizer adds up the largest encoding.
// Each field carries its bound; the Writer and the Reader both refuse a value
// outside it (the stream fails, and the caller checks ok() once at the end),
// so what one side sends the other takes.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace net {

using Bytes = std::vector<uint8_t>;

namespace wire {

inline bool plainText(const std::string &s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

// Drawn-only values go in fixed point and saturate: a shot far outside the
// map is drawn at its edge rather than refused.
inline int16_t saturated16(double v) {
    if (!(v > -32768.0))
        return -32768;
    return v > 32767.0 ? int16_t(32767) : int16_t(v);
}

inline double heading180(double degrees) {
    return std::remainder(degrees, 360.0);
}

} // namespace wire

class Writer {
  public:
    static constexpr bool sizing = false;
    static constexpr bool reading = false;
    bool ok() const { return ok_; }
    void fail() { ok_ = false; }
    void require(bool holds) { ok_ = ok_ && holds; }
    Bytes take() { return ok_ ? std::move(b_) : Bytes(); }

    template <typename T> void u8(T &v, uint32_t end = 256) {
        require(uint32_t(v) < end);
        put(uint32_t(v), 1);
    }
    void flag(bool &v) { put(v ? 1u : 0u, 1); }
    // Two flags in one byte.
    void bits(bool &a, bool &b) { put((a ? 1u : 0u) | (b ? 2u : 0u), 1); }
    // Two values below 16 in one byte, the first in the low half.
    void nibbles(uint8_t &lo, uint8_t &hi) {
        require(lo < 16 && hi < 16);
        put(uint32_t(lo) | uint32_t(hi) << 4, 1);
    }
    void i8(int8_t &v, int lo = -128, int hi = 127) {
        require(v >= lo && v <= hi);
        put(uint8_t(v), 1);
    }
    void u16(uint16_t &v, uint32_t end = 65536) {
        require(v < end);
        put(v, 2);
    }
    void i16(int16_t &v) { put(uint16_t(v), 2); }
    void u32(uint32_t &v, uint64_t end = uint64_t(1) << 32) {
        require(v < end);
        put(v, 4);
    }
    void u64(uint64_t &v) {
        put(uint32_t(v), 4);
        put(uint32_t(v >> 32), 4);
    }
    // A finite float within [-limit, limit].
    template <typename T> void f32(T &v, double limit) {
        const float f = float(v);
        require(std::isfinite(f) && std::fabs(f) <= limit);
        uint32_t u;
        std::memcpy(&u, &f, 4);
        put(u, 4);
    }
    // In steps of 1/scale, saturating; within [lo, hi] when they are given.
    void fixed(double &v, double scale, double lo = -1e300, double hi = 1e300) {
        require(v >= lo && v <= hi);
        put(uint16_t(wire::saturated16(std::round(v * scale))), 2);
    }
    // A whole number in 16 bits, cut towards zero, saturating.
    void whole16(double &v) { put(uint16_t(wire::saturated16(v)), 2); }
    // An angle, turned into (-180, 180] first, in hundredths of a degree.
    void heading(double &v) {
        double h = wire::heading180(v);
        fixed(h, 100.0);
    }
    // A small positive value in one byte, in steps of 1/scale, saturating.
    void fixedU8(float &v, double scale) {
        const double n = v * scale + 0.5;
        put(!(n > 0) ? 0u : n > 255 ? 255u : uint32_t(n), 1);
    }
    // A text of at most `limit` bytes with no control character, its length first.
    void text(std::string &s, size_t limit) {
        require(s.size() <= limit && wire::plainText(s));
        if (!ok_)
            return;
        put(uint32_t(s.size()), 2);
        b_.insert(b_.end(), s.begin(), s.end());
    }
    // A count of the elements that follow, at most `max`; the ones to write.
    template <typename T> int count(T &n, int max) {
        require(int(n) >= 0 && int(n) <= max);
        put(uint32_t(n), 1);
        return ok_ ? int(n) : 0;
    }
    // At most `max` raw bytes, their length first.
    void blob(Bytes &data, uint32_t max) {
        require(data.size() <= max);
        if (!ok_)
            return;
        put(uint32_t(data.size()), 2);
        b_.insert(b_.end(), data.begin(), data.end());
    }
    // A choice among kinds; `largest` is the one whose fields take the most room.
    template <typename T> void variant(T &kind, T /*largest*/) { put(uint32_t(kind), 1); }
    // Zero bytes that keep what follows in place.
    void pad(int n) { b_.insert(b_.end(), size_t(n), 0); }

  private:
    void put(uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b_.push_back(uint8_t(v >> (8 * i)));
    }
    Bytes b_;
    bool ok_ = true;
};

class Reader {
  public:
    static constexpr bool sizing = false;
    static constexpr bool reading = true;
    Reader(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    bool ok() const { return ok_; }
    // Everything read, nothing failed: a packet with bytes left over is bad too.
    bool done() const { return ok_ && pos_ == size_; }
    void fail() { ok_ = false; }
    void require(bool holds) { ok_ = ok_ && holds; }

    template <typename T> void u8(T &v, uint32_t end = 256) {
        const uint32_t n = get(1);
        require(n < end);
        v = T(ok_ ? n : 0);
    }
    void flag(bool &v) {
        const uint32_t n = get(1);
        require(n < 2);
        v = ok_ && n;
    }
    void bits(bool &a, bool &b) {
        const uint32_t n = get(1);
        require(n < 4);
        a = ok_ && (n & 1);
        b = ok_ && (n & 2);
    }
    void nibbles(uint8_t &lo, uint8_t &hi) {
        const uint32_t n = get(1);
        lo = uint8_t(n & 15);
        hi = uint8_t(n >> 4);
    }
    void i8(int8_t &v, int lo = -128, int hi = 127) {
        const int n = int8_t(uint8_t(get(1)));
        require(n >= lo && n <= hi);
        v = int8_t(ok_ ? n : 0);
    }
    void u16(uint16_t &v, uint32_t end = 65536) {
        const uint32_t n = get(2);
        require(n < end);
        v = uint16_t(ok_ ? n : 0);
    }
    void i16(int16_t &v) { v = int16_t(uint16_t(get(2))); }
    void u32(uint32_t &v, uint64_t end = uint64_t(1) << 32) {
        const uint32_t n = get(4);
        require(n < end);
        v = ok_ ? n : 0;
    }
    void u64(uint64_t &v) {
        const uint64_t lo = get(4);
        v = lo | uint64_t(get(4)) << 32;
    }
    template <typename T> void f32(T &v, double limit) {
        const uint32_t u = get(4);
        float f;
        std::memcpy(&f, &u, 4);
        require(std::isfinite(f) && std::fabs(f) <= limit);
        v = T(ok_ ? f : 0);
    }
    void fixed(double &v, double scale, double lo = -1e300, double hi = 1e300) {
        v = int16_t(uint16_t(get(2))) / scale;
        require(v >= lo && v <= hi);
    }
    void whole16(double &v) { v = int16_t(uint16_t(get(2))); }
    // Only a half turn either way, as written: a state reads back as it was.
    void heading(double &v) { fixed(v, 100.0, -180.0, 180.0); }
    void fixedU8(float &v, double scale) { v = float(get(1) / scale); }
    void text(std::string &s, size_t limit) {
        const size_t n = get(2);
        require(n <= limit);
        const uint8_t *bytes = raw(n);
        s = bytes ? std::string(reinterpret_cast<const char *>(bytes), n) : std::string();
        require(wire::plainText(s));
        if (!ok_)
            s.clear();
    }
    template <typename T> int count(T &n, int max) {
        const uint32_t v = get(1);
        require(int(v) <= max);
        n = T(ok_ ? v : 0);
        return int(n);
    }
    void blob(Bytes &data, uint32_t max) {
        const uint32_t n = get(2);
        require(n <= max);
        const uint8_t *bytes = raw(n);
        if (bytes)
            data.assign(bytes, bytes + n);
        else
            data.clear();
    }
    // The kind is checked by the field list's own choice: a kind it does not
    // know fails it there.
    template <typename T> void variant(T &kind, T /*largest*/) { kind = T(get(1)); }
    void pad(int n) {
        for (int i = 0; i < n; ++i)
            require(get(1) == 0);
    }

  private:
    const uint8_t *raw(size_t n) { return take(n) ? data_ + pos_ - n : nullptr; }
    uint32_t get(int bytes) {
        if (!take(size_t(bytes)))
            return 0;
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= uint32_t(data_[pos_ - size_t(bytes) + size_t(i)]) << (8 * i);
        return v;
    }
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

// The largest encoding: every count at its most, every text and blob at its
// limit, every choice its largest kind.
class Sizer {
  public:
    static constexpr bool sizing = true;
    static constexpr bool reading = false;
    size_t size() const { return size_; }
    bool ok() const { return true; }
    void fail() {}
    void require(bool) {}

    template <typename T> void u8(T &, uint32_t = 256) { size_ += 1; }
    void flag(bool &) { size_ += 1; }
    void bits(bool &, bool &) { size_ += 1; }
    void nibbles(uint8_t &, uint8_t &) { size_ += 1; }
    void i8(int8_t &, int = -128, int = 127) { size_ += 1; }
    void u16(uint16_t &, uint32_t = 65536) { size_ += 2; }
    void i16(int16_t &) { size_ += 2; }
    void u32(uint32_t &, uint64_t = 0) { size_ += 4; }
    void u64(uint64_t &) { size_ += 8; }
    template <typename T> void f32(T &, double) { size_ += 4; }
    void fixed(double &, double, double = 0, double = 0) { size_ += 2; }
    void whole16(double &) { size_ += 2; }
    void heading(double &) { size_ += 2; }
    void fixedU8(float &, double) { size_ += 1; }
    void text(std::string &, size_t limit) { size_ += 2 + limit; }
    template <typename T> int count(T &n, int max) {
        size_ += 1;
        n = T(max);
        return max;
    }
    void blob(Bytes &, uint32_t max) { size_ += 2 + size_t(max); }
    template <typename T> void variant(T &kind, T largest) {
        size_ += 1;
        kind = largest;
    }
    void pad(int n) { size_ += size_t(n); }

  private:
    size_t size_ = 0;
};

} // namespace net
