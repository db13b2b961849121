// Small helpers shared by the tests.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cctype>
#include <map>
#include <ostream>
#include <string>

// Readable QString values in test failures and messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

namespace testing_support {

// The name of a parameterised test case from its description: letters and digits kept, every
// other character "_" ("an empty cell" -> "an_empty_cell").
inline std::string caseName(const char* what) {
    std::string n;
    for (const char* p = what; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
}

// A fresh temporary folder per test.
class TempFolder {
public:
    TempFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QByteArray read(const QString& name) const;
    void write(const QString& name, const QByteArray& bytes) const;
    bool exists(const QString& name) const;
    QStringList entries() const;  // file names in the folder, sorted
    // Every file under the folder (subfolders too) with its bytes, by path: two snapshots are
    // equal when nothing was written, created or removed.
    std::map<QString, QByteArray> snapshot() const;

private:
    QTemporaryDir m_dir;
};

}  // namespace testing_support
