#include "core/base/UnitFiles.h"

#include "core/base/FileCalls.h"
#include "core/base/NameList.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace unitfiles {

namespace {

// The units of this process that are open, by serial: their temporary files
// are no leftovers.
std::mutex openUnitsLock;
QSet<quint64> openUnits;
std::atomic<quint64> nextSerial{1};

bool unitIsOpen(quint64 serial)
{
    const std::lock_guard<std::mutex> lock(openUnitsLock);
    return openUnits.contains(serial);
}

bool processIsAlive(qint64 pid)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QByteArray pathIn(const QString &folder, const QByteArray &name)
{
    return QFile::encodeName(folder) + '/' + name;
}

int openFolder(const QString &folder)
{
    return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString shown(const QString &path)
{
    return shortenedName(QDir::toNativeSeparators(path));
}

QString shown(const QByteArray &path)
{
    return shown(QFile::decodeName(path));
}

int writeAll(int fd, const char *data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const qint64 n = fileCalls().write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    return 0;
}

QString syncFolders(const QStringList &folders)
{
    QString failure;
    for (const QString &folder : folders) {
        const int fd = openFolder(folder);
        const bool ok = fd >= 0 && fileCalls().syncFolder(fd);
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        if (!ok && failure.isEmpty())
            failure = QStringLiteral("Could not write the files in %1 to the disk: %2").arg(shown(folder),
                                                                                          systemReason(error));
    }
    return failure;
}

QStringList unitFileNames(const QString &folder)
{
    QStringList names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    const QByteArray prefix(UnitFilePrefix.data(), UnitFilePrefix.size());
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.constData(), size_t(prefix.size())) == 0)
            names << QFile::decodeName(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

quint64 openUnit()
{
    const quint64 serial = nextSerial++;
    const std::lock_guard<std::mutex> lock(openUnitsLock);
    openUnits.insert(serial);
    return serial;
}

void closeUnit(quint64 serial)
{
    const std::lock_guard<std::mutex> lock(openUnitsLock);
    openUnits.remove(serial);
}

bool unitMayRun(const UnitFile &file)
{
    return file.process == qint64(::getpid()) ? unitIsOpen(file.unit) : processIsAlive(file.process);
}

namespace {

// Whether the unit's file `name` in `folder` may go once its unit no longer
// runs: a staged file, or a kept file whose bytes another name holds.
bool isCopy(const QString &folder, const QString &name, UnitFile::Kind kind)
{
    if (kind == UnitFile::Staged)
        return true;
    struct stat st;
    return kind == UnitFile::Kept && ::lstat(QFile::encodeName(folder + u'/' + name).constData(), &st) == 0 &&
           S_ISREG(st.st_mode) && st.st_nlink > 1;
}

} // namespace

void removeFiles(const QList<QByteArray> &paths)
{
    constexpr qsizetype perWorker = 16;
    const int workers = int(std::min<qsizetype>(4, (paths.size() + perWorker - 1) / perWorker));
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        for (qsizetype i = next++; i < paths.size(); i = next++)
            ::unlink(paths[i].constData());
    };
    std::vector<std::thread> others;
    try {
        for (int n = 1; n < workers; ++n)
            others.emplace_back(work);
    } catch (const std::system_error &) {
        // No thread to be had: the ones there are, or this one alone, do it all.
    }
    work();
    for (std::thread &other : others)
        other.join();
}

void removeLeftovers(const QString &folder)
{
    // A unit's file is left over when its process is gone, or is this one and
    // the unit is closed. A file of any other name is left alone, an earlier
    // form of these names among them.
    const QStringList names = unitFileNames(folder);
    for (const QString &name : names) {
        const std::optional<UnitFile> file = parseUnitFileName(name);
        if (file && !unitMayRun(*file) && isCopy(folder, name, file->kind))
            ::unlink(QFile::encodeName(folder + u'/' + name).constData());
    }
}

void removeUnitFiles(const QStringList &folders, qint64 process, quint64 unit, bool onlyCopies)
{
    const QString prefix = UnitFile::filesPrefix(process, unit);
    for (const QString &folder : folders) {
        for (const QString &name : unitFileNames(folder)) {
            const std::optional<UnitFile> file = parseUnitFileName(name);
            if (name.startsWith(prefix) && (!onlyCopies || (file && isCopy(folder, name, file->kind))))
                ::unlink(QFile::encodeName(folder + u'/' + name).constData());
        }
    }
}

} // namespace unitfiles
