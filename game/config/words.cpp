// The lexical rules shared by the three settings files: a character stream
// read like the C library's formatted input, one label word before each value.
#include "config/config.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Binary mode hands the bytes over untranslated. On failure out is left untouched.
bool readTextFile(const char *fileName, std::string &out) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// The cast keeps isspace from receiving a negative char value, which it does not accept.
static bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// A token is a run of non-blank characters, and pos_ ends just past it. It returns false only when
// nothing but blanks remains.
bool WordReader::nextToken(std::string &out) {
    while (pos_ < text_.size() && isBlank(text_[pos_]))
        ++pos_;
    if (pos_ >= text_.size())
        return false;
    size_t start = pos_;
    while (pos_ < text_.size() && !isBlank(text_[pos_]))
        ++pos_;
    out = text_.substr(start, pos_ - start);
    return true;
}

// The end of the text sets failed_, and after that every reader does nothing. A word longer than
// maxLen is still consumed whole: with maxLen 3, "abcdef" gives "abc" and reading goes on after
// "f".
bool WordReader::word(std::string &out, size_t maxLen) {
    if (failed_)
        return false;
    std::string w;
    if (!nextToken(w)) {
        failed_ = true;
        return false;
    }
    if (w.size() > maxLen)
        w.resize(maxLen);
    out = w;
    return true;
}

void WordReader::readWord(char *dest, size_t size) {
    std::string w;
    // Keeping size - 1 characters leaves room for the terminator, so a 40-byte field keeps at most
    // 39. With size 0 or a failed read, dest is untouched.
    if (size == 0 || !word(w, size - 1))
        return;
    w.copy(dest, w.size());
    dest[w.size()] = '\0';
}

// Skips blanks and reports whether anything is left to read.
static bool skipBlanks(const std::string &t, size_t &pos) {
    while (pos < t.size() && isBlank(t[pos]))
        ++pos;
    return pos < t.size();
}

static int digitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // 99 is above every base, so the `< base` test below rejects any non-digit.
    return 99;
}

void WordReader::readIntImpl(int &value, bool strict) {
    if (failed_)
        return;
    if (!skipBlanks(text_, pos_)) {
        failed_ = true;
        return;
    }
    size_t p = pos_;
    bool negative = false;
    if (text_[p] == '+' || text_[p] == '-') {
        negative = text_[p] == '-';
        ++p;
    }
    int base = 10;
    // A leading 0 means octal, and 0x means hex only when a hex digit follows. So "010" reads 8,
    // "0x1F" reads 31, and "0x" reads 0 with pos_ left on the "x".
    if (p < text_.size() && text_[p] == '0') {
        base = 8;
        if (p + 2 < text_.size() && (text_[p + 1] == 'x' || text_[p + 1] == 'X') &&
            digitValue(text_[p + 2]) < 16) {
            base = 16;
            p += 2;
        }
    }
    size_t digitsStart = p;
    long long magnitude = 0;
    bool huge = false;
    while (p < text_.size() && digitValue(text_[p]) < base) {
        magnitude = magnitude * base + digitValue(text_[p]);
        // Capping at 2^40 stops a later multiplication by 16 from overflowing long long, while
        // huge remembers the number was out of range.
        if (magnitude > (1LL << 40))
            huge = true, magnitude = 1LL << 40;
        ++p;
    }
    if (p == digitsStart) {
        // Not a number: the value reads as 0 and the reading stops here.
        value = 0;
        failed_ = true;
        return;
    }
    // pos_ moves past the digits even when the strict check below then fails.
    pos_ = p;
    long long v = negative ? -magnitude : magnitude;
    if (huge || v > INT_MAX || v < INT_MIN) {
        if (strict) {
            failed_ = true;
            return;
        }
        // "3000000000" clamps to INT_MAX and "-3000000000" to INT_MIN.
        v = v > 0 ? INT_MAX : INT_MIN;
    }
    value = static_cast<int>(v);
}

void WordReader::readInt(int &value) { readIntImpl(value, false); }
void WordReader::readIntStrict(int &value) { readIntImpl(value, true); }

void WordReader::readDouble(double &value) {
    if (failed_)
        return;
    if (!skipBlanks(text_, pos_)) {
        failed_ = true;
        return;
    }
    // Only the characters a real number can be made of, so strtod cannot take
    // hexadecimal, "inf" or "nan" forms the files never hold.
    size_t p = pos_;
    if (p < text_.size() && (text_[p] == '+' || text_[p] == '-'))
        ++p;
    size_t mantissa = p;
    bool digits = false;
    while (p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p])))
        ++p, digits = true;
    if (p < text_.size() && text_[p] == '.') {
        ++p;
        while (p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p])))
            ++p, digits = true;
    }
    // At least one digit is needed, so "5." and ".5" are read but "." and "-" fail.
    if (!digits || p == mantissa) {
        failed_ = true;
        return;
    }
    // The exponent is taken only when digits follow: "1e" reads 1 and leaves "e" for the next
    // reader, while "2E+3" reads 2000.
    if (p < text_.size() && (text_[p] == 'e' || text_[p] == 'E')) {
        size_t e = p + 1;
        if (e < text_.size() && (text_[e] == '+' || text_[e] == '-'))
            ++e;
        if (e < text_.size() && std::isdigit(static_cast<unsigned char>(text_[e]))) {
            while (e < text_.size() && std::isdigit(static_cast<unsigned char>(text_[e])))
                ++e;
            p = e;
        }
    }
    // strtod sees only the checked span, so it cannot read past it.
    std::string number = text_.substr(pos_, p - pos_);
    pos_ = p;
    value = std::strtod(number.c_str(), nullptr);
}

void WordReader::readFloat(float &value) {
    // The read goes through a double and narrows only on success. If the reader had already
    // failed, or fails now, value keeps its old contents.
    double d = value;
    bool before = failed_;
    readDouble(d);
    if (!before && !failed_)
        value = static_cast<float>(d);
}
