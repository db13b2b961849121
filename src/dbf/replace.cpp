#include "dbf/replace.h"

#include "dbf/field.h"
#include "dbf/names.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dbf {
namespace {

int g_stopAfter = 0;
int g_failAt = 0;
int g_step = 0;

void step() {
    ++g_step;
    if (g_stopAfter != 0 && g_step == g_stopAfter) throw testing::StopForTest{};
}

// Whether the test seam makes the step now being taken fail.
bool failsNow() { return g_failAt != 0 && g_step + 1 == g_failAt; }

QString tempName(const QString& target) { return target + ".~new"; }

void writeSynced(const QString& path, const QByteArray& bytes, const QString& table, bool refused = false) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) ||
        f.write(bytes) != bytes.size() || !platform::syncFile(f.handle()) || refused) {
        f.close();
        QFile::remove(path);
        throw Error(ErrorKind::Io,
                    QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2")
                        .arg(QFileInfo(table).fileName(), f.errorString()),
                    table);
    }
    f.close();
}

}  // namespace

QString journalPathFor(const QString& tablePath) { return tablePath + ".~rpl"; }

bool replacementPending(const QString& tablePath) { return QFile::exists(resolvePath(journalPathFor(tablePath))); }

void replaceFiles(const QString& tablePath, const std::vector<NewFile>& files, const QStringList& deletions,
                  const BeforeCommit& beforeCommit) {
    g_step = 0;
    const QString folder = QFileInfo(tablePath).absolutePath();
    const QString jp = journalPathFor(tablePath);
    // 1. the new files under temporary names
    std::vector<QString> temps;
    try {
        for (const NewFile& f : files) {
            temps.push_back(tempName(f.target));
            writeSynced(temps.back(), f.bytes, tablePath, failsNow());
            step();
        }
        // the temporary names must be durable before the journal that points to them
        platform::syncFolder(folder);
        if (beforeCommit) beforeCommit(temps);
        // 2. the journal: from here on the replacement is committed
        QByteArray journal;
        for (const NewFile& f : files)
            journal += "R\t" + QFile::encodeName(QFileInfo(f.target).fileName()) + "\n";
        for (const QString& d : deletions)
            journal += "D\t" + QFile::encodeName(QFileInfo(d).fileName()) + "\n";
        writeSynced(jp + ".tmp", journal, tablePath);
        if (failsNow() || !platform::replaceFile(jp + ".tmp", jp))
            throw Error(ErrorKind::Io,
                        QStringLiteral("Die Datei %1 kann nicht ersetzt werden.")
                            .arg(QFileInfo(tablePath).fileName()),
                        tablePath);
        platform::syncFolder(folder);
        step();
    } catch (const Error&) {
        for (const QString& t : temps) QFile::remove(t);
        QFile::remove(jp + ".tmp");
        throw;
    }
    // 3. renames, deletions, journal removed
    for (size_t i = 0; i < files.size(); ++i) {
        if (failsNow() || !platform::replaceFile(temps[i], files[i].target)) {
            // leave the journal: the next open completes the replacement
            throw Error(ErrorKind::Io,
                        QStringLiteral("Die Datei %1 kann nicht ersetzt werden.")
                            .arg(QFileInfo(files[i].target).fileName()),
                        tablePath);
        }
        step();
    }
    for (const QString& d : deletions) {
        QFile::remove(d);
        step();
    }
    platform::syncFolder(folder);
    QFile::remove(jp);
    step();
}

bool recoverReplacement(const QString& tablePath, QStringList* renamed) {
    const QString jp = resolvePath(journalPathFor(tablePath));
    const QDir dir = QFileInfo(tablePath).dir();
    QFile::remove(jp + ".tmp");
    QFile j(jp);
    if (j.exists()) {
        if (!j.open(QIODevice::ReadOnly))
            throw Error(ErrorKind::Io,
                        QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(QFileInfo(jp).fileName()),
                        tablePath);
        const QList<QByteArray> lines = j.readAll().split('\n');
        j.close();
        for (const QByteArray& line : lines) {
            if (line.size() < 3 || line[1] != '\t') continue;
            // only names inside this folder are acted on
            const QString name = QFileInfo(QFile::decodeName(line.mid(2))).fileName();
            const QString target = dir.filePath(name);
            if (line[0] == 'R') {
                // a missing temporary file was renamed before the interruption
                if (!QFile::exists(tempName(target))) continue;
                if (!platform::replaceFile(tempName(target), target))
                    throw Error(ErrorKind::Io,
                                QStringLiteral("Die Datei %1 kann nicht ersetzt werden.").arg(name), tablePath);
                if (renamed) *renamed << target;
            } else if (line[0] == 'D') {
                QFile::remove(target);
            }
        }
        platform::syncFolder(dir.absolutePath());
        QFile::remove(jp);
        return true;
    }
    // no commit: throw away whatever temporary files an interrupted replacement left
    QFileInfo fi(tablePath);
    QString base = fi.fileName();
    int dot = base.lastIndexOf('.');
    if (dot > 0) base = base.left(dot);
    const QStringList leftovers = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& l : leftovers) {
        // "<base>.<ext>.~new": the table's own files only, not those of a table "<base>.x"
        if (l.size() <= base.size() + 6 || !l.startsWith(base + ".", Qt::CaseInsensitive) ||
            !l.endsWith(QLatin1String(".~new"), Qt::CaseInsensitive))
            continue;
        if (!l.mid(base.size() + 1, l.size() - base.size() - 6).contains('.')) QFile::remove(dir.filePath(l));
    }
    return false;
}

namespace testing {
void stopReplacementAfterStep(int s) { g_stopAfter = s; }
void failReplacementStep(int s) { g_failAt = s; }
int replacementSteps(int newFiles, int deletions) { return newFiles + 1 + newFiles + deletions + 1; }
}  // namespace testing

}  // namespace dbf
