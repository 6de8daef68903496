// White-space separated words and the numbers written in them, read the same
// way whatever the process locale: the files always use a '.' decimal point.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace text {

enum class OutOfRange { Clamp, Fail };

// Reads like the C library's formatted input in the "C" locale. The first
// failure (a word that is no number, the end of the text) stops every later
// read; a failed integer read stores 0, a failed real read keeps the value.
class WordReader {
  public:
    explicit WordReader(std::string text) : text_(std::move(text)) {}
    bool failed() const { return failed_; }
    bool atEnd() const;

    // One word, cut to maxLen characters; false at the end of the text.
    bool word(std::string &out, size_t maxLen = std::string::npos);
    bool readWord(std::string &out) { return word(out); }
    // Into a zero-terminated buffer of size bytes; longer words are cut.
    bool readWord(char *dest, size_t size);
    bool skip(int words);
    void skipLabel() { skip(1); }

    // Decimal, 0x.. hexadecimal or 0.. octal, with an optional sign. A value
    // outside min..max is clamped, or fails the reading (and keeps the old value).
    bool readInteger(long long &value, long long min, long long max, OutOfRange rule);
    bool readInt(int &value);       // clamped to 32 bits
    bool readInt(long long &value); // clamped to 64 bits
    bool readIntStrict(int &value); // fails outside 32 bits
    bool readIntStrict(int16_t &value);

    // An optional sign, digits with an optional '.', an optional exponent.
    // Single precision is rounded once, from the text; a value beyond the
    // type's range fails like a non-number, one too small for it reads as 0.
    bool readFloat(float &value);
    bool readDouble(double &value);

  private:
    bool startValue();
    template <typename Real> bool readReal(Real &value);
    std::string text_;
    size_t pos_ = 0;
    bool failed_ = false;
};

} // namespace text
