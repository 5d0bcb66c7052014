#pragma once
// What a unit of files (core/base/FileTransaction.h) and the recovery of the
// units a crash cut off (core/base/FileRecovery.h) share: the unit's files in
// a folder, whether a unit may still run, the folder syncs, and the paths and
// reasons their messages show.

#include "core/base/SaveJournal.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace unitfiles {

// Opens a folder for syncing; -1 with errno set when it cannot.
int openFolder(const QString &folder);

// The system's reason for `error`, for a sentence.
QString systemReason(int error);

// A path as a message shows it: native separators, and no longer than a line
// of a message box (the middle of a longer one left out).
QString shown(const QString &path);
QString shown(const QByteArray &path);

// `name` in `folder`, encoded for the system calls.
QByteArray pathIn(const QString &folder, const QByteArray &name);

// Writes all of `data` through the calls in use; 0, or errno on failure.
int writeAll(int fd, const char *data, qint64 size);

// Brings the entries of every folder to the disk through the calls in use;
// the first failure as a sentence, empty when all went well.
QString syncFolders(const QStringList &folders);

// The names in `folder` that begin as a unit's files do; read from the folder
// itself, nothing looked up for the others.
QStringList unitFileNames(const QString &folder);

// The serial of a new unit of this process, open until closeUnit().
quint64 openUnit();
void closeUnit(quint64 serial);

// A unit may still be writing: its process runs, or it is an open unit of this one.
bool unitMayRun(const UnitFile &file);

// Removes the files that units which no longer run left in `folder`: their
// staged files, and their kept-aside files while another name still holds
// their bytes. A kept file alone may be the only copy of a target's old
// bytes, and stays for the recovery; so does every journal.
void removeLeftovers(const QString &folder);

// Removes the staged and kept files of the unit from `folders`; with
// `onlyCopies`, only those a unit that no longer runs leaves behind, as
// removeLeftovers() does: a kept file alone stays.
void removeUnitFiles(const QStringList &folders, qint64 process, quint64 unit, bool onlyCopies = false);

// Removes the files at `paths`, several at a time when there are many: where
// the file system trims the disk as it frees a file's blocks, each removal of
// a file that reached the disk waits on the disk.
void removeFiles(const QList<QByteArray> &paths);

// The folders a journal's targets lie in, by the name it gives them.
using FolderPaths = QHash<QByteArray, QString>;

} // namespace unitfiles
