#pragma once
// The recovery of the units of files (core/base/FileTransaction.h) that a crash
// cut off while their files went in place, and the one routine that puts a
// unit's targets back as they were from its journal's entries, used by a
// commit that fails and by the next start alike.

#include "core/base/SaveJournal.h"
#include "core/base/UnitFiles.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace unitfiles {

// What an entry's target is now, to the unit that wrote the journal.
enum class TargetState {
    Untouched, // its staged file is still there: the unit never replaced it
    Back,      // it holds what it held before the unit, or is gone where it was new
    Written,   // it holds what the unit wrote, and what it held before is whole in its kept file
    Changed,   // anything else: it, or its kept file, is not the unit's to change
    Unknown,   // it could not be looked at
};

struct JudgedTarget {
    TargetState state = TargetState::Unknown;
    QString why;            // of a target changed or not looked at
    bool keptWhole = false; // its kept file holds what it held before, under that one name
};

// What putting a unit back did.
struct RollBack {
    // What every entry's target was found to be, before anything changed.
    QList<JudgedTarget> judged;
    // Targets that could not be looked at or put back: a system call failed,
    // and may work when tried again.
    QStringList notBack;
    // Targets, or copies of their old bytes, that do not hold what the journal
    // says: when there is one, nothing at all was changed.
    QStringList changed;
    // Every target is back, but a folder could not be brought to the disk: why.
    QString unsynced;
    bool done() const { return notBack.isEmpty() && changed.isEmpty(); }
};

// Judges every target of `entries` first, and changes nothing unless each is
// the unit's: untouched, back already, or holding what the unit wrote. Then
// it puts them back, last first, so that a scene file goes back before the
// pictures it names: a target that holds the bytes the unit wrote gets the
// bytes it held before from its kept file, or goes if it is new. The folders
// changed are synced.
RollBack rollBackEntries(const QList<JournalEntry> &entries, const FolderPaths &folders);

} // namespace unitfiles

// A unit that the recovery found, by its journal, and the targets it names,
// each as "<folder's name>/<file name>".
struct FoundUnit {
    QString journal; // its path
    QStringList targets;
    QStringList newTargets; // those that had no file before the unit
    QStringList files;      // what is not as the unit left it, or what was done with it, one line each
    QString reason;         // why its journal was not acted on
    // Set aside: the ending given to the names of the files that keep what
    // its targets held before it, each beside its target; empty when none.
    QString keptEnding;
};

// What the recovery did.
struct Recovery {
    QList<FoundUnit> undone;   // put back as they were before their commit
    QList<FoundUnit> finished; // whose files were all in place: their temporary files went
    // Units with a file that could not be put back, a system call having
    // failed: the journal and their files stay, tried again at every recovery.
    QList<FoundUnit> stuck;
    // Units some of whose files had changed since they stopped: nothing was
    // put back. Their journal and staged files went, so that they never act
    // again; a kept file that may hold the only copy of a target's earlier
    // bytes went to a name of its own, which `files` gives.
    QList<FoundUnit> setAside;
    // Records that are not journals a unit writes, or that could not be read:
    // nothing they name is changed, and they stay, named at every recovery
    // until they are deleted.
    QList<FoundUnit> refused;
    // False while a unit is stuck: what it would put back could be written over.
    bool ok() const { return stuck.isEmpty(); }
};

// Makes whole every unit whose process stopped while its files went in place,
// from the journals in `folders`, which are to hold every folder such a unit
// writes in, each under a name of its own (the start, and a save before it
// writes, call it with theirs). A unit whose files are all its own goes back
// to what the targets held before its commit, then its temporary files and
// its journal go. A unit whose journal said it was whole keeps its files; only
// its temporary files go. Units still running, in this process or another,
// are left alone; so is every file of another kind.
[[nodiscard]] Recovery recoverUnits(const QStringList &folders);
