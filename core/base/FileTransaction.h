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
// its new whole self, and recover() at the next start makes the unit whole:
// a unit stopped before its journal said it was whole is put back as it was
// before its commit, one stopped after is left in place; either way its
// temporary files go. Temporary files that a unit left behind when its
// process died are removed by the next unit that writes in the same folder,
// except the journals and the kept-aside files that may hold the only copy of
// a target's old bytes: those are recover()'s.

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
    // stays so that recover() puts it back later. The unit is empty afterwards.
    // Every target's folder must have a name of its own among the unit's folders.
    FileResult commit();

    // After a commit that failed: true when the disk holds the unit in part
    // (a target could not be put back as it was; the journal stays for recover()).
    bool partlyCommitted() const { return m_partlyCommitted; }

    // The targets staged and not yet committed, in order.
    QStringList staged() const;

    // The name of a temporary file of a unit: for tests that look for leftovers.
    static bool isTemporaryName(const QString &fileName);

    // A unit that recover() found, by its journal, and the targets it names,
    // each as "<folder's name>/<file name>".
    struct FoundUnit {
        QString journal;        // its path
        QStringList targets;
        QStringList newTargets; // those that had no file before the unit
        QStringList files;      // the files not as the unit left them, one line each, with why
        QString reason;         // why its journal was not acted on
    };

    // What recover() did.
    struct Recovery {
        QList<FoundUnit> undone;   // put back as they were before their commit
        QList<FoundUnit> finished; // whose files were all in place: their temporary files went
        // Units with a file that could not be put back, a system call having
        // failed: the journal and their files stay, tried again at every recover().
        QList<FoundUnit> stuck;
        // Journals that are not ones a unit writes, or whose files are not what
        // the unit wrote or kept: nothing they name is changed, and they stay.
        QList<FoundUnit> ignored;
        // False while a unit is stuck: what it would put back could be written over.
        bool ok() const { return stuck.isEmpty(); }
    };

    // Makes whole every unit whose process stopped while its files went in
    // place, from the journals in `folders`, which are to hold every folder
    // such a unit writes in, each under a name of its own (the start, and a
    // save before it writes, call it with theirs). For each: every target that
    // holds what the unit wrote goes back to what it held before, or goes if
    // it is new, then every temporary file of the unit and its journal go. A
    // unit whose journal said it was whole keeps its files; only its temporary
    // files go. Units still running, in this process or another, are left
    // alone; so is every file of another kind, and every file that does not
    // hold what the journal says.
    [[nodiscard]] static Recovery recover(const QStringList &folders);

private:
    struct Staged {
        QString target;
        QByteArray targetPath; // encoded for the system calls
        QByteArray tempPath;
        QString folder;
        FileIdentity fresh;  // what tempPath holds
        QByteArray keptPath; // the file it replaces, kept aside during the commit; empty for a new file
        FileIdentity old;    // what keptPath holds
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
