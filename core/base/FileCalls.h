#pragma once
// The system calls through which a unit of files (core/base/FileTransaction.h)
// changes the disk, and through which its recovery reads a journal and the
// files it names and puts a unit back. Tests install their own to make one
// fail, to stop the process at one of them as a crash would, to count what is
// read, or to look at the disk between two of them.

#include <QByteArray>
#include <QtGlobal>

class FileCalls {
public:
    virtual ~FileCalls() = default;
    // Like read(2): the bytes read, 0 at the end, or -1 with errno set.
    virtual qint64 read(int fd, char *data, qint64 size);
    // Like write(2): the bytes written, or -1 with errno set.
    virtual qint64 write(int fd, const char *data, qint64 size);
    // Writes everything the file system holds for the open folder `folderFd`
    // to the disk; false with errno set.
    virtual bool syncFileSystem(int folderFd);
    // Writes the entries of the open folder `folderFd` to the disk, as
    // fsync(2) does; false with errno set.
    virtual bool syncFolder(int folderFd);
    // Takes the lock that says a unit runs on the open file `fd`, without
    // waiting, as flock(2) with LOCK_EX | LOCK_NB: false with errno set
    // (EWOULDBLOCK while another holds it).
    virtual bool lock(int fd);
    // Like rename(2): false with errno set.
    virtual bool rename(const QByteArray &from, const QByteArray &to);
    // Like link(2): false with errno set.
    virtual bool link(const QByteArray &from, const QByteArray &to);
};

// The calls in use; the system's unless a test installed others.
FileCalls &fileCalls();
// Installs `calls` (nullptr: the system's again).
void setFileCalls(FileCalls *calls);
