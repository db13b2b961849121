// The disk refusing file calls: while the object lives, the file calls of the table engine and of
// the whole-file writer pass through it, and those it is told to fail fail as the system's would,
// with the system's error number left behind (a full disk unless another is given).
#pragma once

#include "platform/file_errors.h"
#include "platform/file_io.h"

#include <QFileInfo>
#include <QString>

namespace testing_support {

class FileFaults : public platform::testing::FileIoLayer {
public:
    // The in-place writes (a record, the header's date or count, an append's records and end
    // mark, a side file's blocks) made since the object was made.
    int inPlaceWrites() const { return m_inPlace; }
    // The n-th in-place write from now fails (1 = the next one), that one only; 0 = none.
    void failInPlaceWrite(int n, int code = 0) {
        m_failInPlaceAt = n > 0 ? m_inPlace + n : 0;
        m_inPlaceCode = code;
    }
    // Every flush to the system of a file whose name contains the text: a new file goes by its
    // temporary name ("zeit.dbf.~newXXXXXX" for a table, "~ko_XXXXXX.tmp" for a copy).
    void failFlush(const QString& nameContains, int code = 0) {
        m_flushName = nameContains;
        m_flushCode = code;
    }
    // Every rename onto a file whose name contains the text, answered with result.
    void failRename(const QString& targetContains, platform::ReplaceResult result = platform::ReplaceResult::Failed,
                    int code = 0) {
        m_renameName = targetContains;
        m_renameResult = result;
        m_renameCode = code;
    }
    // The k-th step of a table's replacement that can fail (dbf/replace.h), counted from now:
    // the sync of each new file (its name holds ".~new") and then each rename, the journal's
    // first. That one fails, once, as a full disk; 0 = none.
    void failReplacementStep(int k) { m_stepAt = k > 0 ? m_steps + k : 0; }

    bool write(QFileDevice& file, qint64 pos, const char* data, qint64 length) override {
        if (pos >= 0 && ++m_inPlace == m_failInPlaceAt) {
            m_failInPlaceAt = 0;
            return refuse(m_inPlaceCode);
        }
        return below().write(file, pos, data, length);
    }
    bool flush(QFileDevice& file) override {
        if (!m_flushName.isEmpty() && named(file.fileName(), m_flushName)) return refuse(m_flushCode);
        return below().flush(file);
    }
    bool sync(QFileDevice& file) override {
        if (named(file.fileName(), QStringLiteral(".~new")) && stepFails()) return refuse(0);
        return below().sync(file);
    }
    platform::ReplaceResult rename(const QString& from, const QString& to) override {
        if (stepFails()) {
            refuse(0);
            return platform::ReplaceResult::Failed;
        }
        if (!m_renameName.isEmpty() && named(to, m_renameName)) {
            refuse(m_renameCode);
            return m_renameResult;
        }
        return below().rename(from, to);
    }

private:
    static bool named(const QString& path, const QString& text) {
        return QFileInfo(path).fileName().contains(text, Qt::CaseInsensitive);
    }
    static bool refuse(int code) {
        platform::setLastFileError(code != 0 ? code : platform::diskFullCode());
        return false;
    }
    bool stepFails() {
        if (++m_steps != m_stepAt) return false;
        m_stepAt = 0;
        return true;
    }

    int m_inPlace = 0, m_failInPlaceAt = 0, m_inPlaceCode = 0;
    QString m_flushName;
    int m_flushCode = 0;
    QString m_renameName;
    platform::ReplaceResult m_renameResult = platform::ReplaceResult::Failed;
    int m_renameCode = 0;
    int m_steps = 0, m_stepAt = 0;
};

}  // namespace testing_support
