#include "platform/network_mounts.h"

#include "platform/drive_paths.h"
#include "platform/network.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace platform {

namespace {

bool isNetworkFileSystem(const QString& type) {
    static const QStringList kTypes{QStringLiteral("cifs"), QStringLiteral("smb3"), QStringLiteral("nfs"),
                                    QStringLiteral("nfs4"), QStringLiteral("fuse.sshfs")};
    return kTypes.contains(type);
}

// A field with its octal escapes resolved; the bytes are the system's file name encoding.
QString unescaped(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            const bool octal = std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '7'; });
            if (octal && digits[0] <= '3') {
                out += char(digits.toInt(nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += c;
    }
    return QFile::decodeName(out);
}

// Whether the folder is the mount's folder or lies under it.
bool holds(const QString& mountFolder, const QString& folder) {
    if (mountFolder == QLatin1String("/")) return folder.startsWith(QLatin1Char('/'));
    return folder == mountFolder || folder.startsWith(mountFolder + QLatin1Char('/'));
}

// The folder as the mount table names it: symbolic links resolved where the folder exists.
QString mountedFolder(const QString& folder) {
    const QString real = QFileInfo(folder).canonicalFilePath();
    return QDir::cleanPath(real.isEmpty() ? folder : real);
}

}  // namespace

QByteArray mountTable() {
    // a file of the kernel's whose size reads as 0: read to its end
    QFile f(QStringLiteral("/proc/self/mounts"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::vector<Mount> parseMountTable(const QByteArray& table) {
    std::vector<Mount> out;
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3) continue;
        out.push_back({unescaped(fields[0]), QDir::cleanPath(unescaped(fields[1])), unescaped(fields[2])});
    }
    return out;
}

NetworkFolder mountSource(const QString& source) {
    if (isNetworkPath(source)) {
        const QString computer = networkComputer(source);
        QString shared = source.mid(2 + computer.size());
        shared.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return {computer, shared};
    }
    const bool bracketed = source.startsWith(QLatin1Char('['));  // an address of IPv6
    const qsizetype colon = bracketed ? source.indexOf(QLatin1String("]:")) + 1 : source.indexOf(QLatin1Char(':'));
    if (colon <= 0) return {};
    QString host = source.left(colon);
    host = host.mid(host.lastIndexOf(QLatin1Char('@')) + 1);  // the user of an sshfs mount
    if (bracketed) host = host.mid(1, host.size() - 2);
    if (host.isEmpty() || host.contains(QLatin1Char('/'))) return {};  // a local path with a colon in it
    return {host, source.mid(colon + 1)};
}

NetworkFolder networkFolderOf(const QString& folder, const std::vector<Mount>& mounts, System system) {
    if (isNetworkPath(folder)) return mountSource(folder);
    if (system == System::Windows || !folder.startsWith(QLatin1Char('/'))) return {};
    const QString f = mountedFolder(folder);
    // the innermost mount that holds the folder; of two on the same folder the later one is seen
    const Mount* in = nullptr;
    for (const Mount& m : mounts)
        if (holds(m.folder, f) && (!in || m.folder.size() >= in->folder.size())) in = &m;
    if (!in || !isNetworkFileSystem(in->type)) return {};
    NetworkFolder out = mountSource(in->source);
    if (out.computer.isEmpty()) return {};
    const QString below = in->folder == QLatin1String("/") ? f.mid(1) : f.mid(in->folder.size() + 1);
    if (!below.isEmpty()) {
        if (!out.shared.endsWith(QLatin1Char('/'))) out.shared += QLatin1Char('/');
        out.shared += below;
    }
    return out;
}

QString networkServerPart(const QString& path, const std::vector<Mount>& mounts, System system) {
    if (!isNetworkPath(path)) {
        const QString computer = networkFolderOf(folderOf(path), mounts, system).computer;
        if (!computer.isEmpty()) return QStringLiteral("\\\\") + computer + QLatin1Char('\\');
    }
    return serverPart(path);
}

}  // namespace platform
