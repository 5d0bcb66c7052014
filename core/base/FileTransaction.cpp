#include "core/base/FileTransaction.h"

#include "core/base/FileRecovery.h"
#include "core/base/UnitFiles.h"
#include "core/base/NameList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace unitfiles;

namespace {

QByteArray fileName(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray folderOf(const QByteArray &path)
{
    return path.left(path.lastIndexOf('/'));
}

QByteArray folderName(const QString &folder)
{
    return QFile::encodeName(QFileInfo(folder).fileName());
}

// Copies the file `from` to the new file `to` with its permissions; errno on failure.
int copyFile(const QByteArray &from, const QByteArray &to)
{
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0)
        return errno;
    struct stat st;
    int error = ::fstat(in, &st) == 0 ? 0 : errno;
    const int out = error ? -1 : ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (!error && out < 0)
        error = errno;
    if (!error && ::fchmod(out, st.st_mode & 07777) != 0)
        error = errno;
    char buffer[64 * 1024];
    while (!error) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : 0;
            break;
        }
        error = writeAll(out, buffer, n);
    }
    ::close(in);
    if (out >= 0 && ::close(out) != 0 && !error)
        error = errno;
    if (error && out >= 0)
        ::unlink(to.constData());
    return error;
}

} // namespace

FileTransaction::FileTransaction() : m_serial(openUnit()) {}

FileTransaction::~FileTransaction()
{
    discard();
    endJournal(!m_partlyCommitted);
    closeUnit(m_serial);
}

bool FileTransaction::isTemporaryName(const QString &fileName)
{
    return fileName.startsWith(UnitFilePrefix);
}

QStringList FileTransaction::staged() const
{
    QStringList targets;
    for (const Staged &file : m_files)
        targets << file.target;
    return targets;
}

void FileTransaction::discard()
{
    // Once the journal stays (a commit put back only in part), so does every
    // file it names: the recovery needs them. A kept name that the unit did
    // not make is not its to remove.
    if (!m_partlyCommitted) {
        QList<QByteArray> made;
        for (const Staged &file : std::as_const(m_files)) {
            if (!file.renamed)
                made << file.tempPath;
            if (file.keptMade)
                made << file.keptPath;
        }
        removeFiles(made);
    }
    m_files.clear();
}

QByteArray FileTransaction::newTempPath(const QString &folder, UnitFile::Kind kind)
{
    return unitPath(folder, kind, ++m_next);
}

QByteArray FileTransaction::unitPath(const QString &folder, UnitFile::Kind kind, quint64 number) const
{
    return QFile::encodeName(folder + u'/' + UnitFile{kind, qint64(::getpid()), m_serial, number}.name());
}

FileResult FileTransaction::keepAside(Staged &file)
{
    // A second name for the file costs nothing; a file system without links gets a copy.
    if (fileCalls().link(file.targetPath, file.keptPath)) {
        file.keptMade = true;
        return FileResult::success();
    }
    // The copy is made anew: a name there already is not the unit's.
    if (const int error = copyFile(file.targetPath, file.keptPath); error)
        return FileResult::failure(QStringLiteral("Could not write %1: the file there could not be kept aside "
                                                  "while the others are written: %2")
                                       .arg(shown(file.target), systemReason(error)));
    file.keptMade = true;
    return FileResult::success();
}

QList<JournalEntry> FileTransaction::journalEntries() const
{
    QList<JournalEntry> entries;
    for (const Staged &file : m_files)
        entries << JournalEntry{folderName(file.folder), fileName(file.targetPath), fileName(file.tempPath),
                                file.fresh,                fileName(file.keptPath),  file.old};
    return entries;
}

FileResult FileTransaction::beginJournal(const QString &folder)
{
    const QByteArray bytes = journalBytes(journalEntries());
    const auto failed = [&](const QString &reason) {
        return FileResult::failure(QStringLiteral("Could not write the files in %1: %2").arg(shown(folder), reason));
    };
    if (bytes.size() > JournalMaxSize)
        return failed(QStringLiteral("%1 files are more than one save holds").arg(m_files.size()));
    // Written and locked under a name of the unit's staged files, so that its
    // own name appears only whole and locked: no start ever takes a journal
    // being written for one whose unit died.
    const QByteArray draft = unitPath(folder, UnitFile::Staged, 0);
    const QByteArray path = unitPath(folder, UnitFile::Journal, 0);
    const int fd = ::open(draft.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return failed(systemReason(errno));
    int error = fileCalls().lock(fd) ? 0 : errno;
    // A file system without locks: the unit's process tells that it runs.
    if (error != EWOULDBLOCK)
        error = writeAll(fd, bytes.constData(), bytes.size());
    if (!error && !fileCalls().rename(draft, path))
        error = errno;
    if (error) {
        ::unlink(draft.constData());
        ::close(fd);
        return failed(systemReason(error));
    }
    m_journal = fd;
    m_journalPath = path;
    return FileResult::success();
}

void FileTransaction::endJournal(bool remove)
{
    if (m_journal < 0)
        return;
    // Removed before its lock goes, so that no recovery takes the unit for one that died.
    if (remove)
        ::unlink(m_journalPath.constData());
    ::close(m_journal);
    m_journal = -1;
    m_journalPath.clear();
}

FileResult FileTransaction::stage(const QString &target, const QByteArray &bytes)
{
    FileResult result;
    const auto failed = [&](const QString &reason) {
        result.error = QStringLiteral("Could not write %1: %2").arg(shown(target), reason);
        return result;
    };
    const QFileInfo info(target);
    const QString folder = QDir::cleanPath(info.absolutePath());
    if (!m_folders.contains(folder)) {
        if (!QFileInfo(folder).isDir())
            return failed(QStringLiteral("the folder %1 does not exist").arg(shown(folder)));
        removeLeftovers(folder);
        m_folders << folder;
    }

    Staged file{target, QFile::encodeName(folder + u'/' + info.fileName()), QByteArray(), folder,
                identityOf(bytes), QByteArray(), FileIdentity()};
    struct stat old;
    const bool exists = ::lstat(file.targetPath.constData(), &old) == 0;
    if (exists) {
        if (S_ISLNK(old.st_mode))
            return failed(QStringLiteral("it is a link"));
        if (S_ISDIR(old.st_mode))
            return failed(QStringLiteral("it is a folder"));
        if (!S_ISREG(old.st_mode))
            return failed(QStringLiteral("it is not a regular file"));
        if (::access(file.targetPath.constData(), W_OK) != 0)
            return failed(QStringLiteral("the file is write-protected"));
    }

    file.tempPath = newTempPath(folder, UnitFile::Staged);
    // A replaced file keeps its permissions; until they are set, nobody else may read the new one.
    const int fd = ::open(file.tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
    if (fd < 0)
        return failed(systemReason(errno));
    int error = 0;
    if (exists && ::fchmod(fd, old.st_mode & 07777) != 0)
        error = errno;
    if (!error)
        error = writeAll(fd, bytes.constData(), bytes.size());
    if (::close(fd) != 0 && !error)
        error = errno;
    if (error) {
        ::unlink(file.tempPath.constData());
        return failed(systemReason(error));
    }

    // The same target staged again: only the later bytes go in place.
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        if (m_files[i].targetPath == file.targetPath) {
            ::unlink(m_files[i].tempPath.constData());
            m_files.removeAt(i);
            break;
        }
    }
    m_files.append(file);
    return FileResult::success();
}

FileResult FileTransaction::rollBack(const QString &error)
{
    // The journal, named .done when the failure came after it said the unit
    // was whole, says again that it is not, so that a crash from here on
    // puts the old files back too.
    if (m_journalPath.endsWith(".done")) {
        const QByteArray journal = unitPath(QFile::decodeName(folderOf(m_journalPath)), UnitFile::Journal, 0);
        if (fileCalls().rename(m_journalPath, journal))
            m_journalPath = journal;
    }
    FolderPaths folders;
    for (const Staged &file : std::as_const(m_files))
        folders.insert(folderName(file.folder), file.folder);
    const RollBack back = rollBackEntries(journalEntries(), folders);
    if (back.done()) {
        // Every file is back as it was, whether or not its folder reached the
        // disk: there is nothing left for the recovery to do.
        discard();
        endJournal(true);
        if (!back.unsynced.isEmpty())
            return FileResult::failure(error + QStringLiteral(".\nThe earlier files are back in place, but their "
                                                              "folder could not be written to the disk either: ") +
                                       back.unsynced);
        return FileResult::failure(error);
    }
    // What holds what the unit wrote stays with the journal, for the recovery.
    m_partlyCommitted = true;
    discard();
    endJournal(false);
    return FileResult::failure(error + QStringLiteral("; these files could not be put back as they were:\n") +
                               nameListText(back.notBack + back.changed));
}

FileResult FileTransaction::commit()
{
    m_partlyCommitted = false;
    if (m_files.isEmpty())
        return FileResult::success();
    QStringList folders;
    for (const Staged &file : m_files)
        if (!folders.contains(file.folder))
            folders << file.folder;
    // Before the journal is in place, nothing has changed: the unit's files go.
    const auto failedBefore = [&](const QString &error) {
        discard();
        endJournal(true);
        return FileResult::failure(error);
    };
    // The journal names each target by its folder's name.
    for (const QString &folder : folders)
        for (const QString &other : folders)
            if (folder != other && folderName(folder) == folderName(other))
                return failedBefore(QStringLiteral("Could not write the files in %1 and %2: the folders have one name")
                                        .arg(shown(folder), shown(other)));

    // What the unit replaces is kept until every file is in place, so that a
    // failure on the way can put it back; the journal names it, and what it
    // holds, before it is kept, so that no kept file is ever without it.
    for (Staged &file : m_files) {
        struct stat old;
        if (::lstat(file.targetPath.constData(), &old) != 0) {
            if (errno == ENOENT)
                continue;
            return failedBefore(QStringLiteral("Could not write %1: %2").arg(shown(file.target), systemReason(errno)));
        }
        const std::optional<FileIdentity> identity = identityOfFile(file.targetPath);
        if (!identity)
            return failedBefore(QStringLiteral("Could not write %1: the file there could not be read: %2")
                                    .arg(shown(file.target), systemReason(errno)));
        file.old = *identity;
        file.keptPath = newTempPath(file.folder, UnitFile::Kept);
    }
    if (const FileResult begun = beginJournal(folders.first()); !begun)
        return failedBefore(begun.error);
    for (Staged &file : m_files) {
        if (file.keptPath.isEmpty())
            continue;
        if (const FileResult kept = keepAside(file); !kept)
            return failedBefore(kept.error);
    }

    // One sync for the data of every file and the journal, and the names
    // they have now, on each file system written to.
    QList<dev_t> synced;
    for (const QString &folder : folders) {
        const int fd = openFolder(folder);
        struct stat st;
        int error = fd < 0 ? errno : 0;
        if (!error && ::fstat(fd, &st) != 0)
            error = errno;
        if (!error && !synced.contains(st.st_dev)) {
            if (fileCalls().syncFileSystem(fd))
                synced << st.st_dev;
            else
                error = errno;
        }
        if (fd >= 0)
            ::close(fd);
        if (error)
            return failedBefore(QStringLiteral("Could not write the files in %1 to the disk: %2")
                                    .arg(shown(folder), systemReason(error)));
    }

    // From the first rename on, a failure rolls the unit back from its journal.
    for (Staged &file : m_files) {
        if (!fileCalls().rename(file.tempPath, file.targetPath))
            return rollBack(QStringLiteral("Could not write %1: %2").arg(shown(file.target), systemReason(errno)));
        file.renamed = true;
    }
    // The renames themselves reach the disk; until they have, the old files are what counts.
    if (const QString unsynced = syncFolders(folders); !unsynced.isEmpty())
        return rollBack(unsynced);
    // The journal says the unit is whole: from here on a crash keeps the new files.
    const QByteArray done = unitPath(QFile::decodeName(folderOf(m_journalPath)), UnitFile::Done, 0);
    if (!fileCalls().rename(m_journalPath, done))
        return rollBack(QStringLiteral("Could not write the files in %1 to the disk: %2")
                            .arg(shown(folders.first()), systemReason(errno)));
    m_journalPath = done;
    if (const QString unsynced = syncFolders({folders.first()}); !unsynced.isEmpty())
        return rollBack(unsynced);
    discard();
    endJournal(true);
    return FileResult::success();
}
