#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace varnel::testing {

using FuzzEntry = int (*)(const uint8_t*, size_t);

// The files of one fuzz corpus (tests/fixtures/fuzz/<name>), in name order.
inline std::vector<QByteArray> fuzzCorpus(const QString& name)
{
    std::vector<QByteArray> seeds;
    const QDir dir(QStringLiteral(VARNEL_FIXTURES "/fuzz/") + name);
    for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(file));
        if (f.open(QIODevice::ReadOnly))
            seeds.push_back(f.readAll());
    }
    return seeds;
}

// Runs every seed through `entry`, then cut at spread lengths and with bytes changed at
// pseudo-random places (the same on every run): the sanitizers report what goes wrong.
// Answers how many inputs ran.
inline int replayFuzzCorpus(const std::vector<QByteArray>& seeds, FuzzEntry entry, int flipsPerSeed = 150)
{
    int runs = 0;
    const auto run = [&](const QByteArray& bytes) {
        entry(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
        ++runs;
    };
    quint32 state = 2463534242u;
    const auto next = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (const QByteArray& seed : seeds) {
        run(seed);
        const qsizetype step = std::max<qsizetype>(1, seed.size() / 64);
        for (qsizetype length = 0; length < seed.size(); length += step)
            run(seed.left(length));
        for (int i = 0; i < flipsPerSeed && !seed.isEmpty(); ++i) {
            QByteArray changed = seed;
            for (int n = 1 + int(next() % 4); n > 0; --n)
                changed[qsizetype(next() % quint32(changed.size()))] = char(next());
            run(changed);
        }
    }
    return runs;
}

} // namespace varnel::testing
