/*
 * Sends the file calls through a replaceable object: fileCalls() gives the one setFileCalls
 * installed, else a default whose methods call the system directly, turning a zero result into
 * true.
 */
#include "core/base/FileCalls.h"

#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

FileCalls &systemCalls()
{
    static FileCalls calls;
    return calls;
}

// Not owned here; nullptr means the default calls are in use.
FileCalls *installedCalls = nullptr;

} // namespace

qint64 FileCalls::read(int fd, char *data, qint64 size)
{
    return ::read(fd, data, size_t(size));
}

qint64 FileCalls::write(int fd, const char *data, qint64 size)
{
    return ::write(fd, data, size_t(size));
}

bool FileCalls::syncFileSystem(int folderFd)
{
    return ::syncfs(folderFd) == 0;
}

bool FileCalls::syncFolder(int folderFd)
{
    return ::fsync(folderFd) == 0;
}

bool FileCalls::lock(int fd)
{
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting.
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

bool FileCalls::rename(const QByteArray &from, const QByteArray &to)
{
    return ::rename(from.constData(), to.constData()) == 0;
}

bool FileCalls::link(const QByteArray &from, const QByteArray &to)
{
    return ::link(from.constData(), to.constData()) == 0;
}

FileCalls &fileCalls()
{
    return installedCalls ? *installedCalls : systemCalls();
}

void setFileCalls(FileCalls *calls)
{
    installedCalls = calls;
}
