// The file calls of the table engine and the whole-file writer, through one small interface, so
// that a test can make the disk refuse any of them: a full disk on a write, a failed flush or
// sync, a refused rename. One virtual call per file call (never per byte); a failing call leaves
// the system's error number behind (lastFileError), as the system's own call would.
#pragma once

#include "platform/files.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace platform {

class FileIo {
public:
    virtual ~FileIo() = default;
    virtual bool open(QFile& file, QIODevice::OpenMode mode);
    // length bytes from pos (pos < 0: from where the file stands); fewer at the end or on failure
    virtual QByteArray read(QFileDevice& file, qint64 pos, qint64 length);
    // at pos (an in-place write) or, for pos < 0, where the file stands (a new file written on)
    virtual bool write(QFileDevice& file, qint64 pos, const char* data, qint64 length);
    // to the system
    virtual bool flush(QFileDevice& file);
    // to the disk
    virtual bool sync(QFileDevice& file);
    virtual bool resize(QFileDevice& file, qint64 length);
    // false when the system reported a failure at the close
    virtual bool close(QFileDevice& file);
    // renames from over to, replacing to when it exists
    virtual ReplaceResult rename(const QString& from, const QString& to);
    virtual bool remove(const QString& path);
};

// The interface in use: the system's, unless a test has put a layer over it.
FileIo& fileIo();

namespace testing {
// A layer over the file calls while it lives: every call it does not override goes on to the
// one below. Layers end in the reverse order of their making.
class FileIoLayer : public FileIo {
public:
    FileIoLayer();
    ~FileIoLayer() override;
    FileIoLayer(const FileIoLayer&) = delete;
    FileIoLayer& operator=(const FileIoLayer&) = delete;

    bool open(QFile& file, QIODevice::OpenMode mode) override { return m_below.open(file, mode); }
    QByteArray read(QFileDevice& file, qint64 pos, qint64 length) override { return m_below.read(file, pos, length); }
    bool write(QFileDevice& file, qint64 pos, const char* data, qint64 length) override {
        return m_below.write(file, pos, data, length);
    }
    bool flush(QFileDevice& file) override { return m_below.flush(file); }
    bool sync(QFileDevice& file) override { return m_below.sync(file); }
    bool resize(QFileDevice& file, qint64 length) override { return m_below.resize(file, length); }
    bool close(QFileDevice& file) override { return m_below.close(file); }
    ReplaceResult rename(const QString& from, const QString& to) override { return m_below.rename(from, to); }
    bool remove(const QString& path) override { return m_below.remove(path); }

protected:
    FileIo& below() { return m_below; }

private:
    FileIo& m_below;
};
}  // namespace testing

}  // namespace platform
