#include "core/base/FileRecovery.h"

#include "core/base/FileCalls.h"
#include "core/base/FileTransaction.h"
#include "core/base/Files.h"
#include "core/base/NameList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>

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

QByteArray pathIn(const QString &folder, const QByteArray &name)
{
    return QFile::encodeName(folder) + '/' + name;
}

} // namespace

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

void removeLeftovers(const QString &folder)
{
    // A unit's file is left over when its process is gone, or is this one and
    // the unit is closed. A file of any other name is left alone, an earlier
    // form of these names among them.
    const QStringList names = unitFileNames(folder);
    for (const QString &name : names) {
        const std::optional<UnitFile> file = parseUnitFileName(name);
        if (!file || unitMayRun(*file))
            continue;
        const QByteArray path = QFile::encodeName(folder + u'/' + name);
        struct stat st;
        if (file->kind == UnitFile::Staged ||
            (file->kind == UnitFile::Kept && ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
             st.st_nlink > 1))
            ::unlink(path.constData());
    }
}

void removeUnitFiles(const QStringList &folders, qint64 process, quint64 unit)
{
    const QString prefix = UnitFile::filesPrefix(process, unit);
    for (const QString &folder : folders)
        for (const QString &name : unitFileNames(folder))
            if (name.startsWith(prefix))
                ::unlink(QFile::encodeName(folder + u'/' + name).constData());
}

RollBack rollBackEntries(const QList<JournalEntry> &entries, const FolderPaths &folders)
{
    RollBack done;
    QStringList touched;
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        const JournalEntry &entry = entries[i];
        const QString folder = folders.value(entry.folder);
        const QByteArray target = pathIn(folder, entry.name);
        const auto notBack = [&](const QString &what) { done.notBack << shown(target) + QStringLiteral(": ") + what; };
        const auto leftAsItIs = [&](const QString &why) {
            done.leftAsItIs << shown(target) + QStringLiteral(": left as it is: ") + why;
        };

        struct stat st;
        const bool stagedThere = ::lstat(pathIn(folder, entry.staged).constData(), &st) == 0;
        const bool targetThere = ::lstat(target.constData(), &st) == 0;
        if (!targetThere && errno != ENOENT) {
            notBack(systemReason(errno));
            continue;
        }
        const std::optional<FileIdentity> now =
            targetThere && S_ISREG(st.st_mode) ? identityOfFile(target) : std::optional<FileIdentity>();
        // Never replaced by the unit, or back already.
        if (stagedThere || (!entry.isNew() && now == entry.old) || (entry.isNew() && !targetThere))
            continue;
        if (targetThere && now != entry.fresh) {
            leftAsItIs(QStringLiteral("it does not hold what that save wrote"));
            continue;
        }
        if (entry.isNew()) {
            if (::unlink(target.constData()) != 0 && errno != ENOENT)
                notBack(QStringLiteral("not removed (%1)").arg(systemReason(errno)));
            else if (!touched.contains(folder))
                touched << folder;
            continue;
        }
        const QByteArray kept = pathIn(folder, entry.kept);
        if (!holdsBytes(kept, entry.old)) {
            leftAsItIs(QStringLiteral("%1 does not hold what it held before that save")
                           .arg(QFile::decodeName(entry.kept)));
            continue;
        }
        if (!fileCalls().rename(kept, target))
            notBack(QStringLiteral("not put back (%1); what it held before is in %2")
                        .arg(systemReason(errno), QFile::decodeName(entry.kept)));
        else if (!touched.contains(folder))
            touched << folder;
    }
    if (done.notBack.isEmpty())
        if (const QString unsynced = syncFolders(touched); !unsynced.isEmpty())
            done.notBack << unsynced;
    return done;
}

} // namespace unitfiles

using namespace unitfiles;

namespace {

using Recovery = FileTransaction::Recovery;
using FoundUnit = FileTransaction::FoundUnit;

// Makes whole the unit of the journal `unit` in `folder` when its process
// stopped: see FileTransaction::recover.
void recoverUnit(const QString &folder, const UnitFile &unit, const FolderPaths &folders,
                 const QStringList &folderNames, Recovery *report)
{
    const QString journalPath = folder + u'/' + unit.name();
    const QByteArray path = QFile::encodeName(journalPath);
    FoundUnit found;
    found.journal = journalPath;
    const auto ignored = [&](const QString &why) {
        found.reason = why;
        report->ignored << found;
    };
    struct stat st;
    if (::lstat(path.constData(), &st) != 0) {
        if (errno != ENOENT)
            ignored(systemReason(errno));
        return;
    }
    if (S_ISLNK(st.st_mode)) {
        ignored(systemReason(ELOOP));
        return;
    }
    const OpenedFile opened(journalPath);
    if (opened.problem() == OpenedFile::Problem::Missing)
        return;
    if (!opened.ok()) {
        ignored(opened.problem() == OpenedFile::Problem::Folder ? QStringLiteral("it is not a regular file")
                                                                : opened.reason());
        return;
    }
    // A running unit holds its journal locked from before its name appears;
    // where the file system has no locks, its process tells. A journal gone
    // or replaced once locked was made whole by another process meanwhile.
    const bool locked = fileCalls().lock(opened.descriptor());
    const bool heldByAnother = !locked && errno == EWOULDBLOCK;
    if (heldByAnother || (!locked && unitMayRun(unit)))
        return;
    if (const std::optional<FileStamp> now = fileStamp(journalPath); !now || !now->sameFile(opened.stamp()))
        return;
    // Read to one byte past the cap, which the reader refuses by its size.
    const FileRead bytes = readOpenedFile(opened, std::min(opened.size(), JournalMaxSize + 1), journalPath);
    if (!bytes) {
        ignored(bytes.error);
        return;
    }
    const Result<JournalRead> journal = readJournal(bytes.value, unit.process, unit.unit, folderNames);
    if (!journal) {
        ignored(journal.error);
        return;
    }
    for (const JournalEntry &entry : journal.value.entries) {
        const QString target = QFile::decodeName(entry.folder + '/' + entry.name);
        found.targets << target;
        if (entry.isNew())
            found.newTargets << target;
    }

    // A journal goes in place whole, so one without its last line was damaged
    // before any target was replaced; but while its process runs it is left
    // alone all the same.
    if (unit.kind == UnitFile::Journal && !journal.value.whole && unitMayRun(unit))
        return;
    if (unit.kind == UnitFile::Journal && journal.value.whole) {
        const RollBack back = rollBackEntries(journal.value.entries, folders);
        found.files = back.notBack + back.leftAsItIs;
        if (!back.notBack.isEmpty()) {
            report->stuck << found;
            return;
        }
        if (!back.leftAsItIs.isEmpty()) {
            found.reason = QStringLiteral("its files do not hold what it says");
            report->ignored << found;
            return;
        }
    }

    // Every temporary file of the unit goes, and then its journal.
    removeUnitFiles(folders.values(), unit.process, unit.unit);
    ::unlink(path.constData());
    (void)syncFolders({folder});
    (unit.kind == UnitFile::Done ? report->finished : report->undone) << found;
}

} // namespace

FileTransaction::Recovery FileTransaction::recover(const QStringList &folders)
{
    // Each folder by its name, as journals name them; a name two folders share names neither.
    FolderPaths byName;
    QSet<QByteArray> shared;
    QStringList cleaned;
    for (const QString &folder : folders) {
        const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        if (!QFileInfo(path).isDir() || cleaned.contains(path))
            continue;
        cleaned << path;
        const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
        if (byName.contains(name))
            shared.insert(name);
        byName.insert(name, path);
    }
    for (const QByteArray &name : std::as_const(shared))
        byName.remove(name);

    QStringList names;
    for (auto it = byName.begin(); it != byName.end(); ++it)
        names << QFile::decodeName(it.key());
    names.sort();

    Recovery report;
    for (const QString &folder : std::as_const(cleaned)) {
        for (const QString &name : unitFileNames(folder)) {
            const std::optional<UnitFile> file = parseUnitFileName(name);
            if (file && (file->kind == UnitFile::Journal || file->kind == UnitFile::Done))
                recoverUnit(folder, *file, byName, names, &report);
        }
    }
    for (const QString &folder : std::as_const(cleaned))
        removeLeftovers(folder);
    return report;
}
