#include "core/base/FileRecovery.h"

#include "core/base/FileCalls.h"
#include "core/base/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace unitfiles {

namespace {

JudgedTarget judge(const JournalEntry &entry, const QString &folder)
{
    struct stat st;
    if (::lstat(pathIn(folder, entry.staged).constData(), &st) == 0)
        return {TargetState::Untouched, QString(), false};
    // The old bytes first: a target saved again with the bytes it held is back already.
    const FileCheck now = checkFile(pathIn(folder, entry.name),
                                    entry.isNew() ? QList<FileIdentity>{entry.fresh}
                                                  : QList<FileIdentity>{entry.old, entry.fresh});
    if (!entry.isNew() && now.regular && now.holds == 0)
        return {TargetState::Back, QString(), false};
    // The unit's own kept file has one name once the target's has gone to the new file.
    FileCheck kept;
    if (!entry.isNew())
        kept = checkFile(pathIn(folder, entry.kept), {entry.old});
    const bool keptWhole = kept.regular && kept.holds == 0 && kept.links == 1;
    const auto changed = [&](const QString &why) { return JudgedTarget{TargetState::Changed, why, keptWhole}; };

    if (!now.exists())
        return entry.isNew() ? JudgedTarget{TargetState::Back, QString(), false} : changed(QStringLiteral("it is gone"));
    if (now.error)
        return {TargetState::Unknown, systemReason(now.error), false};
    if (!now.regular)
        return changed(QStringLiteral("it is no longer a file"));
    const qsizetype written = entry.isNew() ? 0 : 1;
    if (now.holds != written)
        return changed(QStringLiteral("it does not hold what that save wrote"));
    if (entry.isNew())
        return {TargetState::Written, QString(), false};
    if (kept.error && kept.exists())
        return {TargetState::Unknown, systemReason(kept.error), false};
    if (!keptWhole)
        return changed(QStringLiteral("%1 does not hold what it held before that save, under that one name")
                           .arg(QFile::decodeName(entry.kept)));
    return {TargetState::Written, QString(), true};
}

} // namespace

RollBack rollBackEntries(const QList<JournalEntry> &entries, const FolderPaths &folders)
{
    RollBack done;
    for (const JournalEntry &entry : entries) {
        const QString folder = folders.value(entry.folder);
        const JudgedTarget judged = judge(entry, folder);
        const QString target = shown(pathIn(folder, entry.name));
        if (judged.state == TargetState::Unknown)
            done.notBack << target + QStringLiteral(": ") + judged.why;
        else if (judged.state == TargetState::Changed)
            done.changed << target + QStringLiteral(": left as it is: ") + judged.why;
        done.judged << judged;
    }
    if (!done.done())
        return done;

    QStringList touched;
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        if (done.judged[i].state != TargetState::Written)
            continue;
        const JournalEntry &entry = entries[i];
        const QString folder = folders.value(entry.folder);
        const QByteArray target = pathIn(folder, entry.name);
        const auto notBack = [&](const QString &what) { done.notBack << shown(target) + QStringLiteral(": ") + what; };
        if (entry.isNew()) {
            if (::unlink(target.constData()) != 0 && errno != ENOENT) {
                notBack(QStringLiteral("not removed (%1)").arg(systemReason(errno)));
                continue;
            }
        } else if (!fileCalls().rename(pathIn(folder, entry.kept), target)) {
            notBack(QStringLiteral("not put back (%1); what it held before is in %2")
                        .arg(systemReason(errno), QFile::decodeName(entry.kept)));
            continue;
        }
        if (!touched.contains(folder))
            touched << folder;
    }
    if (done.notBack.isEmpty())
        done.unsynced = syncFolders(touched);
    return done;
}

} // namespace unitfiles

using namespace unitfiles;

namespace {

// The ending of the names the kept files of a unit set aside go to, beside
// their targets: never a unit's file, and one unit's alone.
QByteArray setAsideEnding(const UnitFile &unit)
{
    return ".before-save-" + QByteArray::number(unit.process) + '-' + QByteArray::number(unit.unit);
}

// Takes a unit whose files have changed since out of play: nothing of it is
// put back, and nothing of it can act again. Its kept files that hold what a
// target held before go beside their targets, under the target's name and an
// ending of the unit's; its journal, its staged files and the kept files whose
// bytes another name holds go. A kept file alone that does not hold what the
// journal says stays as it is. The files changed since come first in the list.
void setAside(const QList<JournalEntry> &entries, const RollBack &back, const FolderPaths &folders,
              const UnitFile &unit, const QByteArray &journal, FoundUnit *found)
{
    const QByteArray ending = setAsideEnding(unit);
    QStringList changed, written;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const JournalEntry &entry = entries[i];
        const JudgedTarget &judged = back.judged[i];
        if (judged.state == TargetState::Untouched || judged.state == TargetState::Back)
            continue;
        const QString folder = folders.value(entry.folder);
        QString line = shown(pathIn(folder, entry.name)) + QStringLiteral(": left as it is: ");
        if (judged.state == TargetState::Changed)
            line += judged.why;
        else
            line += entry.isNew() ? QStringLiteral("it is new with that save") : QStringLiteral("it holds what that save wrote");
        if (!entry.isNew() && judged.keptWhole) {
            const QByteArray kept = pathIn(folder, entry.kept);
            const QByteArray named = pathIn(folder, entry.name.left(FileNameMax - ending.size()) + ending);
            if (::renameat2(AT_FDCWD, kept.constData(), AT_FDCWD, named.constData(), RENAME_NOREPLACE) == 0 &&
                named.endsWith(entry.name + ending))
                found->keptEnding = QString::fromLatin1(ending);
            else
                line += QStringLiteral("; what it held before that save is in %1")
                            .arg(shown(QFileInfo::exists(QFile::decodeName(kept)) ? kept : named));
        }
        (judged.state == TargetState::Changed ? changed : written) << line;
    }
    found->files = changed + written;
    ::unlink(journal.constData());
    removeUnitFiles(folders.values(), unit.process, unit.unit, true);
    (void)syncFolders(folders.values());
}

// Makes whole the unit of the journal `unit` in `folder` when its process
// stopped: see recoverUnits.
void recoverUnit(const QString &folder, const UnitFile &unit, const FolderPaths &folders,
                 const QStringList &folderNames, Recovery *report)
{
    const QString journalPath = folder + u'/' + unit.name();
    const QByteArray path = QFile::encodeName(journalPath);
    FoundUnit found;
    found.journal = journalPath;
    const auto refused = [&](const QString &why) {
        found.reason = why;
        report->refused << found;
    };
    struct stat st;
    if (::lstat(path.constData(), &st) != 0) {
        if (errno != ENOENT)
            refused(systemReason(errno));
        return;
    }
    if (S_ISLNK(st.st_mode)) {
        refused(systemReason(ELOOP));
        return;
    }
    const OpenedFile opened(journalPath);
    if (opened.problem() == OpenedFile::Problem::Missing)
        return;
    if (!opened.ok()) {
        refused(opened.problem() == OpenedFile::Problem::Folder ? QStringLiteral("it is not a regular file")
                                                                : opened.reason());
        return;
    }
    // A running unit holds its journal locked from before its name appears;
    // where the file system has no locks, its process tells. A journal gone
    // or replaced once locked was made whole by another process meanwhile.
    // Nothing of it is read before.
    const bool locked = fileCalls().lock(opened.descriptor());
    const bool heldByAnother = !locked && errno == EWOULDBLOCK;
    if (heldByAnother || (!locked && unitMayRun(unit)))
        return;
    if (const std::optional<FileStamp> now = fileStamp(journalPath); !now || !now->sameFile(opened.stamp()))
        return;
    const Result<JournalRead> journal = readJournalFile(opened.descriptor(), unit.process, unit.unit, folderNames);
    if (!journal) {
        refused(journal.error);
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
        if (!back.notBack.isEmpty() || !back.unsynced.isEmpty()) {
            found.files = back.notBack;
            if (!back.unsynced.isEmpty())
                found.files << back.unsynced;
            report->stuck << found;
            return;
        }
        if (!back.changed.isEmpty()) {
            found.reason = QStringLiteral("its files have changed since");
            setAside(journal.value.entries, back, folders, unit, path, &found);
            report->setAside << found;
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

Recovery recoverUnits(const QStringList &folders)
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
