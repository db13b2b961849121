#include "dbf/replace.h"

#include "dbf/field.h"
#include "dbf/names.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dbf {
namespace {

int g_stopAfter = 0;
int g_step = 0;

void step() {
    ++g_step;
    if (g_stopAfter != 0 && g_step == g_stopAfter) throw testing::StopForTest{};
}

// The name a replacement of an older version of the program wrote its new file under; a
// journal of that version names no temporary files, and its leftovers are still recognised.
QString oldTempName(const QString& target) { return target + ".~new"; }

// New files go under "<file>.~new" and a random part: created exclusively, so that nothing
// planted under a name the program would use is ever written through.
QString tempTemplate(const QString& target) { return QFileInfo(target).fileName() + QStringLiteral(".~newXXXXXX"); }

Error unwritable(const QString& table, const QString& file, const platform::WriteOutcome& why) {
    return Error(ErrorKind::Io,
                 QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2")
                     .arg(QFileInfo(table).fileName(), platform::reasonOf(file, why)),
                 table);
}

// A new file beside target, written and synced whole; its name.
QString writeSynced(const QString& target, const QString& nameTemplate, const QByteArray& bytes, const QString& table) {
    QString temp;
    const platform::WriteOutcome written = platform::writeNewFile(target, bytes, nameTemplate, true, &temp);
    if (!written) throw unwritable(table, target, written);
    return temp;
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
    QString journalTemp;
    try {
        for (const NewFile& f : files) {
            temps.push_back(writeSynced(f.target, tempTemplate(f.target), f.bytes, tablePath));
            step();
        }
        // the temporary names must be durable before the journal that points to them
        platform::syncFolder(folder);
        if (beforeCommit) beforeCommit(temps);
        // 2. the journal: from here on the replacement is committed
        // each file with the temporary name that replaces it
        QByteArray journal;
        for (size_t i = 0; i < files.size(); ++i)
            journal += "R\t" + QFile::encodeName(QFileInfo(files[i].target).fileName()) + "\t" +
                       QFile::encodeName(QFileInfo(temps[i]).fileName()) + "\n";
        for (const QString& d : deletions) journal += "D\t" + QFile::encodeName(QFileInfo(d).fileName()) + "\n";
        journalTemp = writeSynced(jp, QFileInfo(jp).fileName() + QStringLiteral(".tmpXXXXXX"), journal, tablePath);
        if (!platform::replaceFile(journalTemp, jp))
            throw Error(ErrorKind::Io,
                        QStringLiteral("Die Datei %1 kann nicht ersetzt werden.").arg(QFileInfo(tablePath).fileName()),
                        tablePath);
        platform::syncFolder(folder);
        step();
    } catch (const Error&) {
        for (const QString& t : temps) platform::fileIo().remove(t);
        if (!journalTemp.isEmpty()) platform::fileIo().remove(journalTemp);
        throw;
    }
    // 3. renames, deletions, journal removed
    for (size_t i = 0; i < files.size(); ++i) {
        if (!platform::replaceFile(temps[i], files[i].target)) {
            // leave the journal: the next open completes the replacement
            throw Error(
                ErrorKind::Io,
                QStringLiteral("Die Datei %1 kann nicht ersetzt werden.").arg(QFileInfo(files[i].target).fileName()),
                tablePath);
        }
        step();
    }
    for (const QString& d : deletions) {
        platform::fileIo().remove(d);
        step();
    }
    platform::syncFolder(folder);
    platform::fileIo().remove(jp);
    step();
}

namespace {

// A temporary name made from prefix: the prefix alone (an older version's name) or followed by
// the six characters of the random part.
bool madeFrom(const QString& name, const QString& prefix) {
    return name.startsWith(prefix, Qt::CaseInsensitive) &&
           (name.size() == prefix.size() || name.size() == prefix.size() + 6);
}

}  // namespace

bool recoverReplacement(const QString& tablePath, QStringList* renamed) {
    const QString jp = resolvePath(journalPathFor(tablePath));
    const QDir dir = QFileInfo(tablePath).dir();
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    // a journal never put in place
    const QString journalName = QFileInfo(jp).fileName();
    for (const QString& l : files)
        if (madeFrom(l, journalName + QStringLiteral(".tmp"))) platform::fileIo().remove(dir.filePath(l));
    QFile j(jp);
    if (j.exists()) {
        if (!platform::fileIo().open(j, QIODevice::ReadOnly))
            throw Error(ErrorKind::Io,
                        QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(QFileInfo(jp).fileName()),
                        tablePath);
        const QList<QByteArray> lines = platform::fileIo().read(j, 0, j.size()).split('\n');
        platform::fileIo().close(j);
        for (const QByteArray& line : lines) {
            const QList<QByteArray> parts = line.split('\t');
            if (parts.size() < 2 || parts[0].size() != 1) continue;
            // only names inside this folder are acted on
            const QString name = QFileInfo(QFile::decodeName(parts[1])).fileName();
            if (name.isEmpty()) continue;
            const QString target = dir.filePath(name);
            if (parts[0] == "R") {
                const QString temp = parts.size() >= 3 ? dir.filePath(QFileInfo(QFile::decodeName(parts[2])).fileName())
                                                       : oldTempName(target);
                // a missing temporary file was renamed before the interruption
                if (!QFile::exists(temp)) continue;
                if (!platform::replaceFile(temp, target))
                    throw Error(ErrorKind::Io, QStringLiteral("Die Datei %1 kann nicht ersetzt werden.").arg(name),
                                tablePath);
                if (renamed) *renamed << target;
            } else if (parts[0] == "D") {
                platform::fileIo().remove(target);
            }
        }
        platform::syncFolder(dir.absolutePath());
        platform::fileIo().remove(jp);
        return true;
    }
    // no commit: throw away whatever temporary files an interrupted replacement left, the
    // table's own files only ("<base>.<ext>.~new…"), not those of a table "<base>.x"
    QString base = QFileInfo(tablePath).fileName();
    const qsizetype dot = base.lastIndexOf('.');
    if (dot > 0) base = base.left(dot);
    for (const QString& l : files) {
        if (!l.startsWith(base + QLatin1Char('.'), Qt::CaseInsensitive)) continue;
        const qsizetype mark = l.lastIndexOf(QLatin1String(".~new"), -1, Qt::CaseInsensitive);
        if (mark <= base.size() + 1 || !madeFrom(l, l.left(mark + 5))) continue;
        if (!l.mid(base.size() + 1, mark - base.size() - 1).contains('.')) platform::fileIo().remove(dir.filePath(l));
    }
    return false;
}

namespace testing {
void stopReplacementAfterStep(int s) { g_stopAfter = s; }
int replacementSteps(int newFiles, int deletions) { return newFiles + 1 + newFiles + deletions + 1; }
}  // namespace testing

}  // namespace dbf
