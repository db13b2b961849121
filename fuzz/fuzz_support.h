// What the fuzz targets share: the invariant check that counts as a finding, writing a seed
// file, and the start of a target (the Qt application object; --seed=DIR writes the seeds).
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// A failed invariant is a finding like a crash: report and abort so libFuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                                         \
    do {                                                                                         \
        if (!(cond)) {                                                                           \
            std::fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                        \
        }                                                                                        \
    } while (0)

namespace fuzz_support {

inline void writeSeed(const QString& dir, const QString& name, const QByteArray& bytes) {
    QFile f(dir + QLatin1Char('/') + name);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write seed %s\n", qPrintable(f.fileName()));
        std::exit(2);
    }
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
