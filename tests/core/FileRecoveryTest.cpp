// The recovery of a unit of files that a crash cut off: it acts at most once,
// and only when every file the journal names is the unit's; it reads no more
// of a journal or of the files it names than it must; it never puts back a
// kept file that is another file's name too; and it puts a unit back last
// file first. The commit brings its journal and kept files to the disk before
// any target changes, and the renamed targets before it says the unit is whole.

#include "core/base/FileRecovery.h"
#include "core/base/FileTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/core/KillingCalls.h"
#include "tests/core/UnitFolderTest.h"
#include "tests/support/Printers.h"
#include "tests/support/TestFiles.h"

namespace {

// The system's calls, counting the bytes read, and with every folder sync or
// the journal's lock failing where asked.
class CountingCalls : public FileCalls {
public:
    qint64 bytesRead = 0;
    bool failFolderSyncs = false;
    bool lockHeld = false;

    qint64 read(int fd, char *data, qint64 size) override
    {
        const qint64 n = FileCalls::read(fd, data, size);
        bytesRead += std::max<qint64>(n, 0);
        return n;
    }
    bool syncFolder(int folderFd) override
    {
        if (failFolderSyncs) {
            errno = EIO;
            return false;
        }
        return FileCalls::syncFolder(folderFd);
    }
    bool lock(int fd) override
    {
        if (lockHeld) {
            errno = EWOULDBLOCK;
            return false;
        }
        return FileCalls::lock(fd);
    }
};

QByteArray hashFields(const QByteArray &bytes)
{
    const FileIdentity identity = identityOf(bytes);
    return QByteArray::number(identity.size) + ' ' + identity.hash.toHex();
}

class FileRecoveryTest : public UnitFolderTest<CountingCalls> {
public:
    // The files of the test's folder that are no unit's.
    QMap<QString, QByteArray> targets() const
    {
        QMap<QString, QByteArray> files = snapshot(dir.path());
        for (const QString &name : temporaries())
            files.remove(name);
        return files;
    }
    // The journal of a unit of a process that is gone, with `lines` between its first line and its last.
    void putJournal(const QList<QByteArray> &lines)
    {
        QByteArray bytes = "scenara-save-journal 3\n";
        for (const QByteArray &line : lines)
            bytes += line + '\n';
        put(QStringLiteral(".~save-2147483646-5.journal"), bytes + "end\n");
    }
    QByteArray folder() const { return QFile::encodeName(QFileInfo(dir.path()).fileName()); }
    Recovery recover() { return recoverUnits({dir.path()}); }

    // Saves `files` (name and bytes) as one unit, killed before rename `killBefore` when it is set.
    KilledRun saveUnit(const QList<std::pair<QString, QByteArray>> &files, int killBefore = 0)
    {
        const auto work = [&] {
            FileTransaction unit;
            for (const auto &[name, bytes] : files)
                if (!unit.stage(path(name), bytes))
                    return;
            (void)unit.commit();
        };
        KillingCalls killing;
        killing.killBefore = killBefore;
        return runKilled(work, killing);
    }
};

// A save over a scene of fifteen pictures and its scene file, cut off when
// fourteen pictures were in place; one of them then changes (a sync client,
// another program). The start judges every file before it changes any: since
// one is not the save's, it puts nothing back, keeps the fourteen old
// pictures under names it gives, and takes the journal out of play. A later
// save of the same bytes then stays whole at every start.
TEST_F(FileRecoveryTest, AJournalWithAChangedFileActsNeverAndNeverAgainstALaterSave)
{
    QList<std::pair<QString, QByteArray>> older, newer;
    for (int n = 1; n <= 15; ++n) {
        const QString name = QStringLiteral("HarbourMouth%1.jpg").arg(n, 2, 10, QLatin1Char('0'));
        older << std::pair{name, "old picture " + QByteArray::number(n)};
        newer << std::pair{name, "new picture " + QByteArray::number(n)};
    }
    older << std::pair{QStringLiteral("Harbour.scn"), QByteArray("old scene")};
    newer << std::pair{QStringLiteral("Harbour.scn"), QByteArray("new scene")};
    for (const auto &[name, bytes] : older)
        put(name, bytes);

    // The journal's rename, then fourteen pictures.
    ASSERT_EQ(saveUnit(newer, 16), KilledRun::Killed);
    put(QStringLiteral("HarbourMouth03.jpg"), "new picture 3 and more");
    const QMap<QString, QByteArray> cutOff = targets();

    const Recovery first = recover();
    EXPECT_TRUE(first.ok());
    EXPECT_TRUE(first.undone.isEmpty());
    ASSERT_EQ(first.setAside.size(), 1);
    EXPECT_EQ(targets().size(), cutOff.size() + 14); // the old pictures, under names of their own
    for (auto it = cutOff.begin(); it != cutOff.end(); ++it)
        EXPECT_EQ(bytesOf(it.key()), it.value()) << it.key().toStdString();
    EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(u' ').toStdString();
    // The message says why each file was left, the changed one first, and
    // where the old pictures are: beside each, under its name and an ending.
    const FoundUnit &said = first.setAside.first();
    ASSERT_EQ(said.files.size(), 14);
    EXPECT_EQ(said.files.first(), path(QStringLiteral("HarbourMouth03.jpg")) +
                                      QStringLiteral(": left as it is: it does not hold what that save wrote"));
    ASSERT_FALSE(said.keptEnding.isEmpty());
    for (int n = 1; n <= 14; ++n) {
        SCOPED_TRACE(n);
        const auto &[name, bytes] = older[n - 1];
        EXPECT_EQ(bytesOf(name + said.keptEnding), bytes);
        if (n != 3) {
            EXPECT_TRUE(said.files.contains(path(name) + QStringLiteral(": left as it is: it holds what that save wrote")));
        }
    }

    // The user saves Harbour again, with the same pictures as the cut-off save.
    ASSERT_EQ(saveUnit(newer), KilledRun::RanToItsEnd);
    const QMap<QString, QByteArray> saved = targets();
    for (const auto &[name, bytes] : newer)
        EXPECT_EQ(saved.value(name), bytes);
    for (int start = 0; start < 3; ++start) {
        const Recovery again = recover();
        EXPECT_TRUE(again.ok() && again.undone.isEmpty() && again.setAside.isEmpty() && again.refused.isEmpty());
        EXPECT_EQ(targets(), saved);
    }
}

// A kept file that is a second name of another file, inside the folder or
// outside it, is never put back over its target, even when it holds exactly
// the bytes the journal says: the target would become that other file.
TEST_F(FileRecoveryTest, AKeptFileWithASecondNameIsNeverPutBack)
{
    QTemporaryDir outside;
    for (const bool inside : {false, true}) {
        SCOPED_TRACE(inside);
        put(QStringLiteral("Garden.scn"), "old scene");
        put(QStringLiteral("BeachBG.jpg"), "old scene");
        const QString other = inside ? path(QStringLiteral("BeachBG.jpg")) : outside.filePath(QStringLiteral("other"));
        ASSERT_TRUE(writeFile(other, "old scene"));
        ASSERT_EQ(saveUnit({{QStringLiteral("Garden.scn"), "new scene"}}, 3), KilledRun::Killed);
        const QStringList kept = temporaries().filter(QStringLiteral(".old"));
        ASSERT_EQ(kept.size(), 1);
        ASSERT_TRUE(QFile::remove(path(kept.first())));
        ASSERT_EQ(::link(QFile::encodeName(other).constData(), QFile::encodeName(path(kept.first())).constData()), 0);

        const Recovery recovered = recover();
        EXPECT_EQ(recovered.setAside.size(), 1);
        EXPECT_EQ(bytesOf(QStringLiteral("Garden.scn")), QByteArray("new scene"));
        struct stat garden, linked;
        ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("Garden.scn"))).constData(), &garden), 0);
        ASSERT_EQ(::stat(QFile::encodeName(other).constData(), &linked), 0);
        EXPECT_NE(garden.st_ino, linked.st_ino);
        EXPECT_EQ(linked.st_nlink, 1u);
        EXPECT_TRUE(temporaries().isEmpty());
        ASSERT_TRUE(QFile::remove(other));
    }
}

// A file is compared by its size first and read only when it has the size
// the journal says: neither a target nor a kept file of another size is read,
// however large. A journal is read line by line and no further than its
// first line refused, and never past its cap.
TEST_F(FileRecoveryTest, TheRecoveryReadsOnlyWhatItMust)
{
    const qint64 large = 256 * 1024 * 1024; // sparse: no room taken
    const auto sparse = [&](const QString &name) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(large));
    };
    const QByteArray unit = ".~save-2147483646-5-";
    const struct {
        const char *name;
        std::function<void()> layOut;
        const char *outcome; // the start of the reason, or of the first file's line
    } cases[] = {
        {"a new target of another size",
         [&] {
             sparse(QStringLiteral("big.jpg"));
             putJournal({"new " + folder() + " big.jpg " + unit + "1.new " + hashFields("five!")});
         },
         "its files have changed since"},
        {"a replaced target of neither size",
         [&] {
             sparse(QStringLiteral("big.jpg"));
             put(QStringLiteral(".~save-2147483646-5-2.old"), "old");
             putJournal({"old " + folder() + " big.jpg " + unit + "1.new " + hashFields("five!") + ' ' + unit +
                         "2.old " + hashFields("old")});
         },
         "its files have changed since"},
        {"a kept file of another size",
         [&] {
             put(QStringLiteral("a.jpg"), "five!");
             sparse(QStringLiteral(".~save-2147483646-5-2.old"));
             putJournal({"old " + folder() + " a.jpg " + unit + "1.new " + hashFields("five!") + ' ' + unit +
                         "2.old " + hashFields("old")});
         },
         "its files have changed since"},
        {"16 MiB of line ends",
         [&] { put(QStringLiteral(".~save-2147483646-5.journal"), "scenara-save-journal 3\n" + QByteArray(JournalMaxSize - 30, '\n')); },
         "it is not a journal of saved files: line 2 is not one of a journal"},
        {"a journal past its cap",
         [&] {
             // Lines as a unit writes them, each naming a file of its own, to past the cap.
             QList<QByteArray> lines;
             const QByteArray longName = QByteArray("%41").repeated(240);
             for (qint64 size = 0, n = 1; size <= JournalMaxSize + 1024 * 1024; ++n) {
                 lines << "new " + folder() + ' ' + longName + QByteArray::number(n) + ' ' + unit +
                              QByteArray::number(n) + ".new " + hashFields("five!");
                 size += lines.last().size() + 1;
             }
             putJournal(lines);
         },
         "it is not a journal of saved files: it is larger than"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.layOut();
        const QMap<QString, QByteArray> before = targets();
        const qint64 journal = QFileInfo(path(QStringLiteral(".~save-2147483646-5.journal"))).size();
        calls.bytesRead = 0;
        const Recovery recovered = recover();
        const QList<FoundUnit> &found = recovered.setAside.isEmpty() ? recovered.refused : recovered.setAside;
        ASSERT_EQ(found.size(), 1);
        EXPECT_TRUE(found.first().reason.startsWith(QLatin1String(c.outcome))) << found.first().reason.toStdString();
        for (auto it = before.begin(); it != before.end(); ++it)
            EXPECT_EQ(bytesOf(it.key()), it.value()) << it.key().toStdString();
        // The journal's own bytes, up to its first line refused or its cap, and
        // the few of a small kept file, but nothing of a file of another size.
        EXPECT_LE(calls.bytesRead, std::min(journal, JournalMaxSize + 1) + 1024) << calls.bytesRead;
        if (QLatin1String(c.name) == QLatin1String("16 MiB of line ends")) {
            EXPECT_LE(calls.bytesRead, 64 * 1024);
        }
        QDir(dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.path()));
    }
}

// A journal held locked is a unit that runs: the recovery neither reads it
// nor names it, whatever it holds.
TEST_F(FileRecoveryTest, ALockedJournalIsNeitherReadNorNamed)
{
    put(QStringLiteral("a.jpg"), "someone's");
    for (const QByteArray &bytes :
         {QByteArray("#!/bin/sh\nrm -rf ~\n"),
          "scenara-save-journal 3\nnew " + folder() + " a.jpg .~save-2147483646-5-1.new " + hashFields("other") + "\nend\n"}) {
        put(QStringLiteral(".~save-2147483646-5.journal"), bytes);
        const QMap<QString, QByteArray> before = snapshot(dir.path());
        calls.lockHeld = true;
        calls.bytesRead = 0;
        const Recovery recovered = recover();
        EXPECT_TRUE(recovered.ok() && recovered.undone.isEmpty() && recovered.refused.isEmpty() &&
                    recovered.setAside.isEmpty());
        EXPECT_EQ(calls.bytesRead, 0);
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

// A unit is put back last file first, so that a crash inside the put-back
// leaves no scene file naming a picture that is gone or old: at any rename of
// the put-back, the targets put back are the last ones of the unit.
TEST_F(FileRecoveryTest, APutBackCutOffLeavesTheLastFilesBackFirst)
{
    const QStringList names = {QStringLiteral("Mouth01.jpg"), QStringLiteral("Mouth02.jpg"), QStringLiteral("Mouth03.jpg"),
                               QStringLiteral("Beach.scn")};
    int renames = 0;
    for (int k = 1; renames == 0; ++k) {
        SCOPED_TRACE(k);
        QDir(dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.path()));
        QList<std::pair<QString, QByteArray>> files;
        for (const QString &name : names) {
            put(name, "old " + name.toLatin1());
            files << std::pair{name, "new " + name.toLatin1()};
        }
        ASSERT_EQ(saveUnit(files, 6), KilledRun::Killed); // every file in place, not yet whole
        KillingCalls killing;
        killing.killBefore = k;
        const KilledRun putBack = runKilled([this] { (void)recoverUnits({dir.path()}); }, killing);
        ASSERT_NE(putBack, KilledRun::Failed);
        if (putBack == KilledRun::RanToItsEnd) {
            renames = k - 1;
            break;
        }
        bool laterBack = true;
        for (qsizetype i = names.size() - 1; i >= 0; --i) {
            const bool back = bytesOf(names[i]) == "old " + names[i].toLatin1();
            EXPECT_TRUE(!back || laterBack) << names[i].toStdString();
            laterBack = back;
        }
        // The next start finishes it.
        const Recovery recovered = recover();
        EXPECT_EQ(recovered.undone.size(), 1);
        for (const QString &name : names)
            EXPECT_EQ(bytesOf(name), "old " + name.toLatin1());
    }
    EXPECT_EQ(renames, 4);
}

// The states a crash or a power cut can find the disk in during a commit:
// when the one sync runs, the journal is in place and every file replaced is
// whole under its kept name, with links or without; when the unit is marked
// whole, every target's rename has reached the disk.
TEST_F(FileRecoveryTest, TheJournalAndKeptFilesAreOnTheDiskBeforeTargetsChangeAndTheRenamesBeforeTheMark)
{
    class CheckingCalls : public FileCalls {
    public:
        const FileRecoveryTest *test = nullptr;
        bool failLinks = false;
        bool renamedSinceSync = false;
        QStringList problems;

        bool link(const QByteArray &from, const QByteArray &to) override
        {
            if (failLinks) {
                errno = EPERM;
                return false;
            }
            return FileCalls::link(from, to);
        }
        bool syncFileSystem(int fd) override
        {
            if (test->temporaries().filter(QStringLiteral(".journal")).size() != 1)
                problems << QStringLiteral("the journal is not in place at the sync");
            QStringList keptBytes;
            for (const QString &kept : test->temporaries().filter(QStringLiteral(".old")))
                keptBytes << QString::fromLatin1(test->bytesOf(kept));
            keptBytes.sort();
            if (keptBytes != QStringList({QStringLiteral("old a"), QStringLiteral("old c")}))
                problems << QStringLiteral("kept at the sync: ") + keptBytes.join(u',');
            return FileCalls::syncFileSystem(fd);
        }
        bool syncFolder(int fd) override
        {
            renamedSinceSync = false;
            return FileCalls::syncFolder(fd);
        }
        bool rename(const QByteArray &from, const QByteArray &to) override
        {
            if (to.endsWith(".done") && renamedSinceSync)
                problems << QStringLiteral("marked whole before the renames reached the disk");
            if (!to.endsWith(".journal") && !to.endsWith(".done"))
                renamedSinceSync = true;
            return FileCalls::rename(from, to);
        }
    };
    for (const bool failLinks : {false, true}) {
        SCOPED_TRACE(failLinks);
        put(QStringLiteral("a.jpg"), "old a");
        put(QStringLiteral("c.scn"), "old c");
        CheckingCalls checking;
        checking.test = this;
        checking.failLinks = failLinks;
        setFileCalls(&checking);
        FileTransaction unit;
        ASSERT_TRUE(unit.stage(path(QStringLiteral("a.jpg")), "new a"));
        ASSERT_TRUE(unit.stage(path(QStringLiteral("b.jpg")), "new b"));
        ASSERT_TRUE(unit.stage(path(QStringLiteral("c.scn")), "new c"));
        ASSERT_TRUE(unit.commit());
        setFileCalls(&calls);
        EXPECT_EQ(checking.problems, QStringList());
        QFile::remove(path(QStringLiteral("b.jpg")));
    }
}

// Renames that all go through, but folders that never reach the disk: the
// commit fails, every target is back as it was, and the message says so; no
// journal stays for the next start to take for a save cut off by a crash.
TEST_F(FileRecoveryTest, AFolderThatCannotBeSyncedAfterThePutBackLeavesNoSaveCutOff)
{
    put(QStringLiteral("a.jpg"), "old a");
    put(QStringLiteral("c.scn"), "old c");
    calls.failFolderSyncs = true;
    FileTransaction unit;
    ASSERT_TRUE(unit.stage(path(QStringLiteral("a.jpg")), "new a"));
    ASSERT_TRUE(unit.stage(path(QStringLiteral("b.jpg")), "new b"));
    ASSERT_TRUE(unit.stage(path(QStringLiteral("c.scn")), "new c"));
    const FileResult committed = unit.commit();
    ASSERT_FALSE(committed);
    EXPECT_FALSE(unit.partlyCommitted());
    EXPECT_TRUE(committed.error.contains(QLatin1String("The earlier files are back in place, but their folder could "
                                                       "not be written to the disk either")))
        << committed.error.toStdString();
    EXPECT_FALSE(committed.error.contains(QLatin1String("could not be put back")));
    EXPECT_EQ(bytesOf(QStringLiteral("a.jpg")), QByteArray("old a"));
    EXPECT_EQ(bytesOf(QStringLiteral("b.jpg")), QByteArray("<missing>"));
    EXPECT_EQ(bytesOf(QStringLiteral("c.scn")), QByteArray("old c"));
    EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(u' ').toStdString();

    calls.failFolderSyncs = false;
    const Recovery next = recover();
    EXPECT_TRUE(next.ok() && next.undone.isEmpty() && next.setAside.isEmpty() && next.refused.isEmpty());
}

// A commit that fails before it kept anything aside removes only the files it
// made: a name of its kind that was there already (left by an earlier process
// of the same number) stays. One whose journal is held by another leaves no
// draft and no descriptor behind.
TEST_F(FileRecoveryTest, ACommitThatFailsEarlyRemovesOnlyWhatItMade)
{
    const auto descriptors = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
    };
    put(QStringLiteral("a.jpg"), "old a");
    {
        FileTransaction unit;
        ASSERT_TRUE(unit.stage(path(QStringLiteral("a.jpg")), "new a"));
        // The unit's kept file will be numbered after its staged one.
        const QString staged = temporaries().value(0);
        ASSERT_TRUE(staged.endsWith(QLatin1String("-1.new"))) << staged.toStdString();
        const QString kept = staged.chopped(6) + QStringLiteral("-2.old");
        put(kept, "the only copy of someone's bytes");
        calls.lockHeld = true;
        const auto open = descriptors();
        EXPECT_FALSE(unit.commit());
        EXPECT_EQ(descriptors(), open);
        EXPECT_EQ(bytesOf(kept), QByteArray("the only copy of someone's bytes"));
        EXPECT_EQ(temporaries(), QStringList{kept});
    }
    EXPECT_EQ(bytesOf(QStringLiteral("a.jpg")), QByteArray("old a"));
}

} // namespace
