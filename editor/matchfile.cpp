#include "matchfile.h"

#include <QFile>
#include <algorithm>
#include <climits>

namespace mapper {

void readPersoHeader(const std::string &text, PersoValues &values) {
    WordScanner in(text);
    // A word that is no number reads as 0; the end of the file keeps the
    // value, and so does a number outside 16 bits, which stops the reading.
    const auto int16 = [&](int16_t &target) {
        if (in.skip(1))
            in.readIntStrict(target);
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
