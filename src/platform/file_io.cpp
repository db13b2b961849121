/*
 * Carries out file operations through Qt and the platform helpers, and keeps one pointer to the
 * object in use. fileIo() follows that pointer. A testing layer remembers the object below and
 * takes its place, so calls run from the newest layer down.
 */
#include "platform/file_io.h"

namespace platform {

namespace {

FileIo& systemIo() {
    static FileIo io;
    return io;
}

FileIo*& current() {
    static FileIo* io = &systemIo();
    return io;
}

}  // namespace

bool FileIo::open(QFile& file, QIODevice::OpenMode mode) { return file.open(mode); }

QByteArray FileIo::read(QFileDevice& file, qint64 pos, qint64 length) {
    if (pos >= 0 && !file.seek(pos)) return {};
    return file.read(length);
}

bool FileIo::write(QFileDevice& file, qint64 pos, const char* data, qint64 length) {
    if (pos >= 0 && !file.seek(pos)) return false;
    // A short write counts as failure.
    return file.write(data, length) == length;
}

bool FileIo::flush(QFileDevice& file) { return file.flush(); }

bool FileIo::sync(QFileDevice& file) { return syncFile(file.handle()); }

bool FileIo::resize(QFileDevice& file, qint64 length) { return file.resize(length); }

bool FileIo::close(QFileDevice& file) {
    file.close();
    // QFileDevice::close() returns nothing; a failed last flush shows only here.
    return file.error() == QFileDevice::NoError;
}

bool FileIo::remove(const QString& path) { return QFile::remove(path); }

FileIo& fileIo() { return *current(); }

namespace testing {

FileIoLayer::FileIoLayer() : m_below(*current()) { current() = this; }

FileIoLayer::~FileIoLayer() { current() = &m_below; }

}  // namespace testing

}  // namespace platform
