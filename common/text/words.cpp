/*
 * Reads white-space separated words and numbers from one string, keeping a position and a failure
 * flag that only ever turns on. Every reader begins with startValue, which skips blanks and sets
 * the flag at the end of the text, so after the first failure each later call returns false at
 * once. Integers are parsed digit by digit in a base chosen from their prefix; reals are scanned
 * by hand to find their end, then converted with from_chars.
 */
#include "text/words.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <limits>
#include <system_error>

namespace text {

namespace {

// The "C" locale's white space and digits, never the process locale's.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Gives 99 for a character that is no digit of any base, so every "< base" test up to 16 rejects
// it.
int digitValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

// Whether a number that from_chars found out of range is too small rather
// than too large: the power of ten of its first significant digit.
bool belowOne(const char *first, const char *last) {
    // power counts the digits before the point minus one; with none significant there, it becomes
    // minus one minus the zeros after the point. For "0.001e-400" power is -3 and exponent -400,
    // sum -403, so true; for "12e400" power 1 plus 400, so false.
    const char *p = first;
    long long power = -1, leadingZeros = 0;
    bool significant = false;
    for (; p < last && isDigit(*p); ++p) {
        significant = significant || *p != '0';
        if (significant)
            ++power;
    }
    if (p < last && *p == '.')
        for (++p; p < last && isDigit(*p); ++p) {
            if (!significant && *p == '0')
                ++leadingZeros;
            else
                significant = true;
        }
    if (power < 0)
        power = -1 - leadingZeros;
    long long exponent = 0;
    if (p < last && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative = p < last && *p == '-';
        if (p < last && (*p == '-' || *p == '+'))
            ++p;
        for (; p < last && isDigit(*p); ++p)
            exponent = std::min(exponent * 10 + (*p - '0'), 1000000000LL);
        if (negative)
            exponent = -exponent;
    }
    return power + exponent < 0;
}

} // namespace

bool WordReader::atEnd() const {
    size_t p = pos_;
    while (p < text_.size() && isBlank(text_[p]))
        ++p;
    return p >= text_.size();
}

bool WordReader::startValue() {
    if (failed_)
        return false;
    while (pos_ < text_.size() && isBlank(text_[pos_]))
        ++pos_;
    if (pos_ >= text_.size()) {
        failed_ = true;
        return false;
    }
    return true;
}

bool WordReader::word(std::string &out, size_t maxLen) {
    if (!startValue())
        return false;
    const size_t start = pos_;
    while (pos_ < text_.size() && !isBlank(text_[pos_]))
        ++pos_;
    // The position moves past the whole word even when the copy is cut; a maxLen of 0 just passes
    // a word, as skip uses it.
    out.assign(text_, start, std::min(pos_ - start, maxLen));
    return true;
}

bool WordReader::readWord(char *dest, size_t size) {
    std::string w;
    // size - 1 leaves a byte for the terminator; a size of 0 returns false without moving or
    // setting the failure.
    if (size == 0 || !word(w, size - 1))
        return false;
    w.copy(dest, w.size());
    dest[w.size()] = '\0';
    return true;
}

bool WordReader::skip(int words) {
    std::string ignored;
    for (int i = 0; i < words; ++i)
        if (!word(ignored, 0))
            return false;
    return true;
}

bool WordReader::readInteger(long long &value, long long min, long long max, OutOfRange rule) {
    if (!startValue())
        return false;
    size_t p = pos_;
    bool negative = false;
    if (text_[p] == '+' || text_[p] == '-')
        negative = text_[p++] == '-';
    int base = 10;
    // A leading 0 picks octal, and 0x only with a hex digit after it picks hexadecimal and skips
    // the prefix, so "0x" alone reads 0 in octal and stops at the x, and "08" reads 0 and stops at
    // the 8.
    if (p < text_.size() && text_[p] == '0') {
        base = 8;
        if (p + 2 < text_.size() && (text_[p + 1] == 'x' || text_[p + 1] == 'X') &&
            digitValue(text_[p + 2]) < 16) {
            base = 16;
            p += 2;
        }
    }
    const size_t digits = p;
    unsigned long long magnitude = 0;
    bool huge = false;
    for (; p < text_.size() && digitValue(text_[p]) < base; ++p) {
        const unsigned d = unsigned(digitValue(text_[p]));
        // Past ULLONG_MAX the value is marked huge, but the remaining digits are still consumed.
        if (magnitude > (ULLONG_MAX - d) / unsigned(base))
            huge = true;
        else
            magnitude = magnitude * unsigned(base) + d;
    }
    if (p == digits) {
        // Not a number: the value reads as 0 and the reading stops here.
        value = 0;
        failed_ = true;
        return false;
    }
    pos_ = p;
    // A negative number may reach 2^63, so "-9223372036854775808" gives LLONG_MIN through the
    // unsigned negation.
    const unsigned long long limit = negative ? 1ULL << 63 : (1ULL << 63) - 1;
    long long v;
    if (huge || magnitude > limit)
        v = negative ? LLONG_MIN : LLONG_MAX;
    else
        v = negative ? static_cast<long long>(0ULL - magnitude) : static_cast<long long>(magnitude);
    const bool outside = huge || magnitude > limit || v < min || v > max;
    // The digits stay consumed even when the read fails here, and value is not touched.
    if (outside && rule == OutOfRange::Fail) {
        failed_ = true;
        return false;
    }
    value = std::clamp(v, min, max);
    return true;
}

bool WordReader::readInt(int &value) {
    long long v = value;
    const bool ok = readInteger(v, INT_MIN, INT_MAX, OutOfRange::Clamp);
    value = static_cast<int>(v);
    return ok;
}

bool WordReader::readInt(long long &value) {
    return readInteger(value, LLONG_MIN, LLONG_MAX, OutOfRange::Clamp);
}

bool WordReader::readIntStrict(int &value) {
    // v starts at the old value so a strict failure writes it back unchanged; a non-number still
    // stores 0.
    long long v = value;
    const bool ok = readInteger(v, INT_MIN, INT_MAX, OutOfRange::Fail);
    value = static_cast<int>(v);
    return ok;
}

bool WordReader::readIntStrict(int16_t &value) {
    long long v = value;
    const bool ok = readInteger(v, INT16_MIN, INT16_MAX, OutOfRange::Fail);
    value = static_cast<int16_t>(v);
    return ok;
}

template <typename Real> bool WordReader::readReal(Real &value) {
    if (!startValue())
        return false;
    // The sign is taken off here and applied after conversion, so "-0" gives negative zero; no
    // "inf", "nan" or hexadecimal form passes this scan.
    size_t p = pos_;
    bool negative = false;
    if (text_[p] == '+' || text_[p] == '-')
        negative = text_[p++] == '-';
    const size_t first = p;
    bool digits = false;
    for (; p < text_.size() && isDigit(text_[p]); ++p)
        digits = true;
    if (p < text_.size() && text_[p] == '.')
        for (++p; p < text_.size() && isDigit(text_[p]); ++p)
            digits = true;
    if (!digits) {
        failed_ = true;
        return false;
    }
    if (p < text_.size() && (text_[p] == 'e' || text_[p] == 'E')) {
        // As in C's formatted input, an exponent mark without digits has been
        // taken from the stream and the number is malformed.
        size_t e = p + 1;
        if (e < text_.size() && (text_[e] == '+' || text_[e] == '-'))
            ++e;
        if (e >= text_.size() || !isDigit(text_[e])) {
            failed_ = true;
            return false;
        }
        while (e < text_.size() && isDigit(text_[e]))
            ++e;
        p = e;
    }
    const char *begin = text_.data() + first;
    const char *end = text_.data() + p;
    Real v = 0;
    const auto res = std::from_chars(begin, end, v, std::chars_format::general);
    // Too large fails; too small reads as 0. For double, "1e400" fails and "1e-400" reads 0.
    if (res.ec == std::errc::result_out_of_range) {
        if (!belowOne(begin, end)) {
            failed_ = true;
            return false;
        }
        v = 0; // too small for the type: its nearest value
    } else if (res.ec != std::errc()) {
        failed_ = true;
        return false;
    }
    // The position moves only on success; each failure above leaves it at the number's start.
    pos_ = p;
    value = negative ? -v : v;
    return true;
}

bool WordReader::readFloat(float &value) {
    return readReal(value);
}
bool WordReader::readDouble(double &value) {
    return readReal(value);
}

} // namespace text
