#pragma once
// Replaces a set of files as one unit. Each new file is written to a
// temporary file beside its target. When the unit is committed it writes a
// journal (core/base/SaveJournal.h) of what goes where and what each file
// holds, under a temporary name and locked, and renames it into place; keeps
// every file it replaces aside under a temporary name; brings the data of all
// of them to the disk with one sync of the file system, then renames each over
// its target in the order staged and syncs every folder. The journal then
// says the unit is whole and goes, and so do the files kept aside. Any failure
// after the journal is on the disk is rolled back from the journal's entries
// by the same routine the next start uses (core/base/FileRecovery.h).
//
// After a crash at any moment every target is either its old whole self or
// its new whole self, and the recovery at the next start (recoverUnits,
// core/base/FileRecovery.h) makes the unit whole:
// a unit stopped before its journal said it was whole is put back as it was
// before its commit, one stopped after is left in place; either way its
// temporary files go. Temporary files that a unit left behind when its
// process died are removed by the next unit that writes in the same folder,
// except the journals and the kept-aside files that may hold the only copy of
// a target's old bytes: those are the recovery's.

#include "core/base/FileCalls.h"
#include "core/base/Files.h"
#include "core/base/SaveJournal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class FileTransaction {
public:
    FileTransaction();
    // Removes every temporary file that was not renamed over its target, but
    // for a kept-aside file that could not be put back.
    ~FileTransaction();
    FileTransaction(const FileTransaction &) = delete;
    FileTransaction &operator=(const FileTransaction &) = delete;

    // Writes `bytes` to a temporary file beside `target`, to be put in place
    // by commit(). A target staged again gets the later bytes. A target that
    // is a folder, a link or anything but a regular file, or a write-protected
    // file, is refused, and so is a target whose folder does not exist.
    FileResult stage(const QString &target, const QByteArray &bytes);

    // Puts every staged file in place. When it fails, every target is as it
    // was before the commit (the files renamed before the failure are put
    // back, the new ones removed), and the error names the file; should a
    // target not go back as it was, partlyCommitted() says so, the error
    // names that file and the file holding its old bytes, and the journal
    // stays so that the recovery puts it back later. The unit is empty afterwards.
    // Every target's folder must have a name of its own among the unit's folders.
    FileResult commit();

    // After a commit that failed: true when the disk holds the unit in part
    // (a target could not be put back as it was; the journal stays for the recovery).
    bool partlyCommitted() const { return m_partlyCommitted; }

    // The targets staged and not yet committed, in order.
    QStringList staged() const;

    // The name of a temporary file of a unit: for tests that look for leftovers.
    static bool isTemporaryName(const QString &fileName);

private:
    struct Staged {
        QString target;
        QByteArray targetPath; // encoded for the system calls
        QByteArray tempPath;
        QString folder;
        FileIdentity fresh;  // what tempPath holds
        QByteArray keptPath; // the file it replaces, kept aside during the commit; empty for a new file
        FileIdentity old;    // what keptPath holds
        bool keptMade = false; // keptPath is the unit's: keepAside() made it
        bool renamed = false;  // tempPath went over the target
    };

    QByteArray newTempPath(const QString &folder, UnitFile::Kind kind);
    QByteArray unitPath(const QString &folder, UnitFile::Kind kind, quint64 number) const;
    FileResult keepAside(Staged &file);
    // The journal's lines for the staged files, in order.
    QList<JournalEntry> journalEntries() const;
    FileResult beginJournal(const QString &folder);
    void endJournal(bool remove);
    FileResult rollBack(const QString &error);
    void discard();

    QList<Staged> m_files;
    QStringList m_folders; // every folder written in, cleaned of leftovers once
    quint64 m_serial;
    quint64 m_next = 0;
    bool m_partlyCommitted = false; // and so the journal stays, with every file it names
    int m_journal = -1; // the journal, open and locked while the commit runs
    QByteArray m_journalPath;
};
