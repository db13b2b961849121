// What the fuzz targets share: the invariant check that counts as a finding, writing a seed
// file, and the start of a target (the Qt application object; --seed=DIR writes the seeds).
#pragma once

#include "dbf/table.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// A failed invariant is a finding like a crash: report and abort so libFuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                                        \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            std::fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

namespace fuzz_support {

inline void writeSeed(const QString& dir, const QString& name, const QByteArray& bytes) {
    QFile f(dir + QLatin1Char('/') + name);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write seed %s\n", qPrintable(f.fileName()));
        std::exit(2);
    }
}

// A table file and its side file in one input: two bytes (little endian) give the length of the
// side-file part, taken from the end of the input; everything between is the .dbf part. So a
// mutation inside one part keeps the other intact.
struct TableInput {
    QByteArray dbf, fpt;
};
inline TableInput splitTableInput(const QByteArray& input) {
    if (input.size() < 2) return {input, {}};
    const int fptSize = quint8(input[0]) | (quint8(input[1]) << 8);
    const QByteArray rest = input.mid(2);
    const int cut = int(std::max<qsizetype>(0, rest.size() - fptSize));
    return {rest.left(cut), rest.mid(cut)};
}
inline QByteArray tableInput(const QByteArray& dbf, const QByteArray& fpt) {
    QByteArray out(2, '\0');
    out[0] = char(fpt.size() & 0xFF);
    out[1] = char((fpt.size() >> 8) & 0xFF);
    return out + dbf + fpt;
}

// Writes the parts as <folder>/<name>.dbf and, when there is one, <name>.fpt (an old side file
// is removed); returns the table's path.
inline QString writeTableFiles(const QString& folder, const QString& name, const TableInput& in) {
    const QString dbf = folder + QLatin1Char('/') + name + QStringLiteral(".dbf");
    const QString fpt = folder + QLatin1Char('/') + name + QStringLiteral(".fpt");
    QFile::remove(fpt);
    auto put = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::abort();
        }
    };
    put(dbf, in.dbf);
    if (!in.fpt.isEmpty()) put(fpt, in.fpt);
    return dbf;
}

// A table's two files read back as one input, for the seeds.
inline QByteArray tableSeed(const QString& dbfPath) {
    auto read = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QString fpt = dbfPath;
    fpt.replace(fpt.size() - 4, 4, QStringLiteral(".fpt"));
    return tableInput(read(dbfPath), read(fpt));
}

// Every field of every record read as text, so that a sanitizer sees each byte the reader keeps.
inline std::uint64_t readAllFields(dbf::Table& t) {
    std::uint64_t sum = 0;
    for (int r = 1; r <= t.recordCount(); ++r)
        for (int f = 0; f < t.fieldCount(); ++f)
            sum += std::uint64_t(t.str(r, f).size()) + std::uint64_t(t.isDeleted(r));
    return sum;
}

// A folder of the run for the files a target writes, made once and removed at the end.
inline QString workFolder() {
    static QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        std::abort();
    }
    return dir.path();
}

// For LLVMFuzzerInitialize: makes the application object (for the locale and collation
// machinery) and, given --seed=DIR or -seed=DIR, writes the seeds into DIR and exits.
template <class MakeSeeds>
void initialize(int* argc, char*** argv, MakeSeeds makeSeeds) {
    static int qtArgc = 1;
    static char qtName[] = "fuzz";
    static char* qtArgv[] = {qtName, nullptr};
    static QCoreApplication app(qtArgc, qtArgv);
    for (int i = 1; i < *argc; ++i) {
        const std::string a = (*argv)[i];
        for (const char* prefix : {"--seed=", "-seed="}) {
            if (a.rfind(prefix, 0) == 0) {
                makeSeeds(QString::fromStdString(a.substr(std::strlen(prefix))));
                std::exit(0);
            }
        }
    }
}

}  // namespace fuzz_support
