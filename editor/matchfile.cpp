#include "matchfile.h"

#include <QFile>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>

namespace mapper {

namespace {

bool isBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool isDigitIn(char c, int base) {
    const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                  : std::isxdigit(static_cast<unsigned char>(c))
                      ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                      : 99;
    return d < base;
}

} // namespace

bool WordScanner::atWord() {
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

bool WordScanner::readWord(std::string &out) {
    if (!atWord())
        return false;
    const size_t start = pos_;
    while (pos_ < text_.size() && !isBlank(text_[pos_]))
        ++pos_;
    out = text_.substr(start, pos_ - start);
    return true;
}

bool WordScanner::skip(int items) {
    std::string ignored;
    for (int i = 0; i < items; ++i)
        if (!readWord(ignored))
            return false;
    return true;
}

bool WordScanner::readInt(long long &out) {
    if (!atWord())
        return false;
    size_t p = pos_;
    bool negative = false;
    if (text_[p] == '+' || text_[p] == '-')
        negative = text_[p++] == '-';
    int base = 10;
    if (p < text_.size() && text_[p] == '0') {
        base = 8;
        if (p + 2 < text_.size() && (text_[p + 1] == 'x' || text_[p + 1] == 'X') &&
            isDigitIn(text_[p + 2], 16)) {
            base = 16;
            p += 2;
        }
    }
    if (p >= text_.size() || !isDigitIn(text_[p], base)) {
        out = 0;
        failed_ = true;
        return false;
    }
    size_t end = p;
    while (end < text_.size() && isDigitIn(text_[end], base))
        ++end;
    unsigned long long magnitude = 0;
    const auto res = std::from_chars(text_.data() + p, text_.data() + end, magnitude, base);
    long long value;
    if (res.ec == std::errc::result_out_of_range || magnitude > (unsigned long long)LLONG_MAX)
        value = negative ? LLONG_MIN : LLONG_MAX;
    else
        value = negative ? -(long long)magnitude : (long long)magnitude;
    pos_ = end;
    out = value;
    return true;
}

bool WordScanner::readDouble(double &out) {
    if (!atWord())
        return false;
    size_t p = pos_;
    bool negative = false;
    if (text_[p] == '+' || text_[p] == '-')
        negative = text_[p++] == '-';
    const bool digitFirst = p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p]));
    const bool pointFirst = p + 1 < text_.size() && text_[p] == '.' &&
                            std::isdigit(static_cast<unsigned char>(text_[p + 1]));
    if (!digitFirst && !pointFirst) {
        failed_ = true; // the value keeps what it held
        return false;
    }
    double value = 0;
    const auto res = std::from_chars(text_.data() + p, text_.data() + text_.size(), value,
                                     std::chars_format::general);
    if (res.ec == std::errc::invalid_argument) {
        failed_ = true;
        return false;
    }
    pos_ = size_t(res.ptr - text_.data());
    out = negative ? -value : value;
    return true;
}

void readPersoHeader(const std::string &text, PersoValues &values) {
    WordScanner in(text);
    const auto int16 = [&](int16_t &target) {
        // A word that is no number reads as 0; the end of the file keeps the value.
        long long v = target;
        if (!in.skip(1))
            return;
        if (!in.readInt(v)) {
            target = int16_t(v);
            return;
        }
        if (v < INT16_MIN || v > INT16_MAX) {
            // an overflow stops the reading and keeps the old value
            in.skip(INT_MAX);
            return;
        }
        target = int16_t(v);
    };
    int16(values.gameMode);
    int16(values.maxFrag);
    int16(values.regeneration);
    std::string word;
    if (in.skip(1) && in.readWord(word))
        values.description = QString::fromLocal8Bit(word.c_str());
    int16(values.actorCount);
}

MatchActors readMatchActors(const std::string &text) {
    MatchActors m;
    WordScanner in(text);
    long long count = 0;
    if (!in.skip(9) || !in.readInt(count)) // four header pairs and the count's label
        return m;
    m.actorCount = int(std::clamp<long long>(count, INT_MIN, INT_MAX));
    for (long long i = 0; i < count; ++i) {
        double v[9] = {};
        bool whole = true;
        for (int k = 0; k < 9 && whole; ++k) {
            long long n = 0;
            // pairs 5 to 9 are integers in the game's reader
            whole = in.skip(1) && (k < 4 ? in.readDouble(v[k]) : in.readInt(n));
            if (k >= 4)
                v[k] = double(n);
        }
        if (!whole)
            return m;
        if (m.actorsRead < MaxMatchEntries)
            m.actors[m.actorsRead++] = MatchActor{v[0], v[1], v[2], v[4], v[6], v[7]};
    }
    long long spawns = 0;
    if (!in.skip(1) || !in.readInt(spawns))
        return m;
    m.spawnCount = int(std::clamp<long long>(spawns, INT_MIN, INT_MAX));
    for (long long i = 0; i < spawns; ++i) {
        double v[4] = {};
        for (double &value : v)
            if (!in.skip(1) || !in.readDouble(value))
                return m;
        if (i < MaxMatchEntries)
            m.spawns[size_t(i)] = MatchSpawn{v[0], v[1], v[2]};
    }
    return m;
}

std::optional<std::string> readTextFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    return std::string(data.constData(), size_t(data.size()));
}

} // namespace mapper
