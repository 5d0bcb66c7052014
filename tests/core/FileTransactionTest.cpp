// A unit of files: every target in place after the commit and none changed
// before it, every target as it was after a commit that fails (or, when it
// cannot be put back, whole and named), and no temporary file left once a
// unit has written in the folder again.

#include "core/base/FileRecovery.h"
#include "core/base/FileTransaction.h"
#include "core/base/NameList.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <optional>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/core/KillingCalls.h"
#include "tests/core/UnitFolderTest.h"
#include "tests/support/Printers.h"
#include "tests/support/TestFiles.h"

namespace {

// The system's calls, but the n-th write, the sync, the n-th folder sync, the
// renames numbered in failRenamesAt or every link can fail.
class FaultyCalls : public FileCalls {
public:
    int failWriteAt = 0;
    QList<int> failRenamesAt;
    bool failSync = false;
    int failFolderSyncAt = 0;
    bool failLinks = false;
    int writes = 0, syncs = 0, folderSyncs = 0, renames = 0;

    qint64 write(int fd, const char *data, qint64 size) override
    {
        if (++writes == failWriteAt) {
            errno = ENOSPC;
            return -1;
        }
        return FileCalls::write(fd, data, size);
    }
    bool syncFileSystem(int folderFd) override
    {
        ++syncs;
        if (failSync) {
            errno = EIO;
            return false;
        }
        return FileCalls::syncFileSystem(folderFd);
    }
    bool syncFolder(int folderFd) override
    {
        if (++folderSyncs == failFolderSyncAt) {
            errno = EIO;
            return false;
        }
        return FileCalls::syncFolder(folderFd);
    }
    bool rename(const QByteArray &from, const QByteArray &to) override
    {
        if (failRenamesAt.contains(++renames)) {
            errno = EACCES;
            return false;
        }
        return FileCalls::rename(from, to);
    }
    bool link(const QByteArray &from, const QByteArray &to) override
    {
        if (failLinks) {
            errno = EPERM; // as on a file system without links
            return false;
        }
        return FileCalls::link(from, to);
    }
};

class FileTransactionTest : public UnitFolderTest<FaultyCalls> {
protected:
    void putThreeOldFiles()
    {
        put(QStringLiteral("a.jpg"), "old a");
        put(QStringLiteral("b.jpg"), "old b");
        put(QStringLiteral("c.scn"), "old c");
    }
    // a.jpg and c.scn as they were, and no b.jpg: the unit replaces two files and adds one.
    void putTwoOldFiles()
    {
        put(QStringLiteral("a.jpg"), "old a");
        QFile::remove(path(QStringLiteral("b.jpg")));
        put(QStringLiteral("c.scn"), "old c");
    }
    // Runs recover() over the test's folder, which must make every unit whole
    // and leave the three targets holding the bytes given, and no temporary file.
    Recovery recoverThree(const char *a, const char *b, const char *c)
    {
        const Recovery recovered = recoverUnits({dir.path()});
        EXPECT_TRUE(recovered.ok());
        EXPECT_TRUE((recovered.refused.isEmpty() && recovered.setAside.isEmpty()));
        EXPECT_EQ(bytesOf(QStringLiteral("a.jpg")), QByteArray(a));
        EXPECT_EQ(bytesOf(QStringLiteral("b.jpg")), QByteArray(b));
        EXPECT_EQ(bytesOf(QStringLiteral("c.scn")), QByteArray(c));
        EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(u' ').toStdString();
        return recovered;
    }
    // Stages the three files as a save does, stopping at the first that fails.
    FileResult stageThreeNewFiles(FileTransaction &unit)
    {
        for (const char *name : {"a.jpg", "b.jpg", "c.scn"}) {
            const FileResult staged = unit.stage(path(QLatin1String(name)), QByteArray("new ") + name[0]);
            if (!staged)
                return staged;
        }
        return FileResult::success();
    }
};

TEST_F(FileTransactionTest, CommitPutsEveryFileInPlaceAfterOneSync)
{
    put(QStringLiteral("a.jpg"), "old a");
    ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("a.jpg"))).constData(), 0640), 0);
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Scenes"))));
    FileTransaction unit;
    ASSERT_TRUE(unit.stage(path(QStringLiteral("a.jpg")), "new a"));
    ASSERT_TRUE(unit.stage(path(QStringLiteral("b.jpg")), "new b"));
    ASSERT_TRUE(unit.stage(path(QStringLiteral("Scenes/c.scn")), "new c"));
    ASSERT_TRUE(unit.stage(path(QStringLiteral("a.jpg")), "newer a")); // the later bytes count
    EXPECT_EQ(unit.staged(), QStringList({path(QStringLiteral("b.jpg")), path(QStringLiteral("Scenes/c.scn")),
                                          path(QStringLiteral("a.jpg"))}));

    // Nothing is in place before the commit.
    EXPECT_EQ(bytesOf(QStringLiteral("a.jpg")), QByteArray("old a"));
    EXPECT_EQ(bytesOf(QStringLiteral("b.jpg")), QByteArray("<missing>"));
    EXPECT_EQ(temporaries().size(), 2);

    const FileResult committed = unit.commit();
    ASSERT_TRUE(committed) << committed.error.toStdString();
    EXPECT_EQ(bytesOf(QStringLiteral("a.jpg")), QByteArray("newer a"));
    EXPECT_EQ(bytesOf(QStringLiteral("b.jpg")), QByteArray("new b"));
    EXPECT_EQ(bytesOf(QStringLiteral("Scenes/c.scn")), QByteArray("new c"));
    EXPECT_EQ(calls.syncs, 1); // one file system, one sync
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("a.jpg"))).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // a replaced file keeps its permissions
    EXPECT_TRUE(temporaries().isEmpty());
    EXPECT_TRUE(temporaries(QStringLiteral("Scenes")).isEmpty());
    EXPECT_TRUE(unit.staged().isEmpty());
}

TEST_F(FileTransactionTest, TargetsThatAreNoFileAreRefusedAndNothingIsWrittenThrough)
{
    QTemporaryDir outside;
    const QString elsewhere = outside.filePath(QStringLiteral("elsewhere.jpg"));
    ASSERT_TRUE(writeFile(elsewhere, "not to be touched"));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("folder.jpg"))));
    ASSERT_TRUE(QFile::link(elsewhere, path(QStringLiteral("link.jpg"))));
    ASSERT_EQ(mkfifo(QFile::encodeName(path(QStringLiteral("pipe.jpg"))).constData(), 0600), 0);
    const struct {
        const char *name;
        const char *reason;
    } cases[] = {
        {"folder.jpg", "it is a folder"},
        {"link.jpg", "it is a link"},
        {"pipe.jpg", "it is not a regular file"},
        {"missing/a.jpg", "does not exist"},
    };
    FileTransaction unit;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const FileResult staged = unit.stage(path(QLatin1String(c.name)), "new");
        EXPECT_FALSE(staged);
        EXPECT_TRUE(staged.error.startsWith(QStringLiteral("Could not write ") + path(QLatin1String(c.name))))
            << staged.error.toStdString();
        EXPECT_TRUE(staged.error.contains(QLatin1String(c.reason))) << staged.error.toStdString();
    }
    EXPECT_TRUE(unit.commit());
    EXPECT_TRUE(temporaries().isEmpty());
    QFile file(elsewhere);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not to be touched"));
}

TEST_F(FileTransactionTest, AFailureAtAnyStepLeavesEveryTargetWhole)
{
    const struct {
        const char *name;
        int failWriteAt, failRenameAt;
        bool failSync;
        int failFolderSyncAt;
        const char *a, *b, *c; // what each target holds afterwards
        const char *error;     // a part of the first error
    } cases[] = {
        // The second file cannot be written: a commit of what was staged still puts the first in place.
        {"second write", 2, 0, false, 0, "new a", "old b", "old c", "b.jpg: No space left on device"},
        {"the journal's write", 4, 0, false, 0, "old a", "old b", "old c", "No space left on device"},
        {"the journal's name", 0, 1, false, 0, "old a", "old b", "old c", "Permission denied"},
        {"sync", 0, 0, true, 0, "old a", "old b", "old c", "Input/output error"},
        // A rename that fails puts back the files renamed before it.
        {"second rename", 0, 3, false, 0, "old a", "old b", "old c", "b.jpg: Permission denied"},
        {"last rename", 0, 4, false, 0, "old a", "old b", "old c", "c.scn: Permission denied"},
        // The renames cannot be brought to the disk: the old files are what counts.
        {"the folder's sync", 0, 0, false, 1, "old a", "old b", "old c", "to the disk: Input/output error"},
        // The journal cannot say the unit is whole, or that cannot reach the disk: every file goes back.
        {"the journal's word", 0, 5, false, 0, "old a", "old b", "old c", "to the disk: Permission denied"},
        {"the journal's word's sync", 0, 0, false, 2, "old a", "old b", "old c", "to the disk: Input/output error"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        putThreeOldFiles();
        calls = FaultyCalls();
        calls.failWriteAt = c.failWriteAt;
        if (c.failRenameAt)
            calls.failRenamesAt = {c.failRenameAt};
        calls.failSync = c.failSync;
        calls.failFolderSyncAt = c.failFolderSyncAt;
        QString error;
        {
            FileTransaction unit;
            const FileResult staged = stageThreeNewFiles(unit);
            // What was staged before a failure still goes in place.
            const FileResult committed = unit.commit();
            error = staged ? committed.error : staged.error;
            EXPECT_TRUE(!staged || !committed);
            EXPECT_FALSE(unit.partlyCommitted());
        }
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
        EXPECT_EQ(bytesOf(QStringLiteral("a.jpg")), QByteArray(c.a));
        EXPECT_EQ(bytesOf(QStringLiteral("b.jpg")), QByteArray(c.b));
        EXPECT_EQ(bytesOf(QStringLiteral("c.scn")), QByteArray(c.c));
        EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(u' ').toStdString();
    }
}

// A commit that fails at its last rename, over files that were there and a
// file that is new: the replaced files come back with their bytes and
// permissions, the new one goes. Where the file system has no links, the
// replaced files are kept as copies. A file that cannot be put back stays
// whole, new, and is named with the file that keeps its old bytes, which
// stays with the journal until recover() puts it back.
TEST_F(FileTransactionTest, ACommitThatFailsPutsBackWhatItReplacedAndRemovesWhatIsNew)
{
    const struct {
        const char *name;
        bool failLinks;
        QList<int> failRenamesAt; // 1: the journal's; 2 to 4: the unit's; 5: the one putting back a.jpg
        const char *a;            // what a.jpg holds afterwards
        bool partly;
    } cases[] = {
        {"with links", false, {4}, "old a", false},
        {"without links", true, {4}, "old a", false},
        {"a file that cannot be put back", false, {4, 5}, "new a", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        put(QStringLiteral("a.jpg"), "old a");
        ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("a.jpg"))).constData(), 0640), 0);
        QFile::remove(path(QStringLiteral("b.jpg")));
        put(QStringLiteral("c.scn"), "old c");
        calls = FaultyCalls();
        calls.failLinks = c.failLinks;
        calls.failRenamesAt = c.failRenamesAt;
        FileTransaction unit;
        ASSERT_TRUE(stageThreeNewFiles(unit));
        const FileResult committed = unit.commit();
        ASSERT_FALSE(committed);
        EXPECT_TRUE(committed.error.startsWith(QStringLiteral("Could not write %1: Permission denied")
                                                   .arg(path(QStringLiteral("c.scn")))))
            << committed.error.toStdString();
        EXPECT_EQ(unit.partlyCommitted(), c.partly);
        EXPECT_EQ(bytesOf(QStringLiteral("a.jpg")), QByteArray(c.a));
        EXPECT_EQ(bytesOf(QStringLiteral("b.jpg")), QByteArray("<missing>"));
        EXPECT_EQ(bytesOf(QStringLiteral("c.scn")), QByteArray("old c"));
        if (c.partly) {
            // The old bytes of a.jpg are kept, and named; the journal stays, and so
            // does every file it names.
            QStringList left;
            for (const QString &kept : temporaries().filter(QStringLiteral(".old")))
                if (bytesOf(kept) == "old a")
                    left << kept;
            ASSERT_EQ(left.size(), 1) << temporaries().join(u' ').toStdString();
            EXPECT_EQ(bytesOf(left.first()), QByteArray("old a"));
            EXPECT_EQ(committed.error,
                      QStringLiteral("Could not write %1: Permission denied; these files could not be put back as "
                                     "they were:\n%2: not put back (Permission denied); what it held before is in %3")
                          .arg(path(QStringLiteral("c.scn")), path(QStringLiteral("a.jpg")), left.first()));
            EXPECT_EQ(temporaries().filter(QStringLiteral(".journal")).size(), 1);
            calls = FaultyCalls();
            EXPECT_EQ(recoverThree("old a", "<missing>", "old c").undone.size(), 1);
        }
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("a.jpg"))).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
        EXPECT_EQ(st.st_nlink, 1u); // no second name of it is left
        EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(u' ').toStdString();
    }
}

// However many files do not go back, the message stays within a screen, and
// every one of their old bytes is kept until recover() puts them back.
TEST_F(FileTransactionTest, FilesThatDoNotGoBackAreNamedWithinBoundsAndKept)
{
    constexpr int files = 14;
    FileTransaction unit;
    for (int n = 1; n <= files; ++n) {
        put(QStringLiteral("f%1.jpg").arg(n), "old " + QByteArray::number(n));
        ASSERT_TRUE(unit.stage(path(QStringLiteral("f%1.jpg").arg(n)), "new " + QByteArray::number(n)));
    }
    // The last rename fails (the first is the journal's), and so does every put-back after it.
    for (int n = files + 1; n <= 2 * files; ++n)
        calls.failRenamesAt << n;
    const FileResult committed = unit.commit();
    ASSERT_FALSE(committed);
    EXPECT_TRUE(unit.partlyCommitted());
    const QStringList lines = committed.error.split(u'\n');
    ASSERT_EQ(lines.size(), 1 + NameListShown + 1) << committed.error.toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("and 3 more"));
    EXPECT_EQ(temporaries().filter(QStringLiteral(".old")).size(), files);
    for (int n = 1; n < files; ++n)
        EXPECT_EQ(bytesOf(QStringLiteral("f%1.jpg").arg(n)), "new " + QByteArray::number(n));

    calls = FaultyCalls();
    ASSERT_TRUE(recoverUnits({dir.path()}).ok());
    for (int n = 1; n <= files; ++n)
        EXPECT_EQ(bytesOf(QStringLiteral("f%1.jpg").arg(n)), "old " + QByteArray::number(n));
    EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(u' ').toStdString();
}

TEST_F(FileTransactionTest, AFailedWriteNamesTheFileAndItsReason)
{
    putThreeOldFiles();
    calls.failWriteAt = 2;
    FileTransaction unit;
    ASSERT_TRUE(unit.stage(path(QStringLiteral("a.jpg")), "new a"));
    const FileResult staged = unit.stage(path(QStringLiteral("b.jpg")), "new b");
    EXPECT_FALSE(staged);
    EXPECT_EQ(staged.error, QStringLiteral("Could not write %1: No space left on device").arg(path(QStringLiteral("b.jpg"))));
    EXPECT_EQ(temporaries().size(), 1); // only the first file's
}

// A unit's staged files are left over once its process is gone or, in this
// process, once the unit is closed; the next unit in the folder removes them.
// A kept-aside file goes only while another name still holds its bytes: alone
// it may be the only copy of a file's old bytes. Journals, and names of any
// other form, stay.
TEST_F(FileTransactionTest, LeftoversOfUnitsThatDiedAreRemovedByTheNextUnit)
{
    const QString ours = QString::number(::getpid());
    put(QStringLiteral("linked.jpg"), "bytes with a second name");
    ASSERT_TRUE(::link(QFile::encodeName(path(QStringLiteral("linked.jpg"))).constData(),
                       QFile::encodeName(path(QStringLiteral(".~save-2147483646-1-3.old"))).constData()) == 0);
    const QStringList dead = {QStringLiteral(".~save-2147483646-1-1.new"), // a process that is gone
                              QStringLiteral(".~save-") + ours + QStringLiteral("-999999-4.new")}; // a unit of ours, closed
    QStringList kept = {QStringLiteral(".~save-1-7-1.new"),          // a process still running
                        QStringLiteral(".~save-notes"),              // not a unit's name
                        QStringLiteral(".~save-2147483646-1-2"),     // an earlier form of the names
                        QStringLiteral(".~save-2147483646-1-4.old"), // the only copy of some old bytes
                        QStringLiteral(".~save-2147483646-1.journal")};
    for (const QString &name : dead + kept)
        put(name, "partial");

    put(QStringLiteral("x.jpg"), "old x");
    std::optional<FileTransaction> open;
    open.emplace();
    ASSERT_TRUE(open->stage(path(QStringLiteral("x.jpg")), "not yet in place"));
    kept += temporaries().filter(QRegularExpression(QStringLiteral("^\\.~save-") + ours + QStringLiteral("-\\d+-1\\.new$")));
    ASSERT_EQ(kept.size(), 6);
    kept.sort();

    {
        FileTransaction next;
        ASSERT_TRUE(next.stage(path(QStringLiteral("a.jpg")), "new a"));
        ASSERT_TRUE(next.commit());
    }
    QStringList left = temporaries();
    left.sort();
    EXPECT_EQ(left, kept);
    EXPECT_EQ(bytesOf(QStringLiteral("linked.jpg")), QByteArray("bytes with a second name"));

    // A unit never committed takes its files with it and changes no target.
    open.reset();
    EXPECT_EQ(bytesOf(QStringLiteral("x.jpg")), QByteArray("old x"));
    EXPECT_EQ(temporaries().size(), 5);
}

// A unit stopped as a crash stops it, before any one of its renames: the next
// start's recover() leaves every target as it was before the commit. Stopped
// after its last rename, once its journal said it was whole: every target as
// the commit makes it. Either way no temporary file stays.
TEST_F(FileTransactionTest, AUnitStoppedAtAnyRenameIsMadeWholeByRecover)
{
    const auto commitThree = [this] {
        FileTransaction unit;
        if (stageThreeNewFiles(unit))
            (void)unit.commit();
    };
    int renames = 0;
    for (int k = 1; renames == 0; ++k) {
        SCOPED_TRACE(k);
        putTwoOldFiles();
        const auto before = snapshot(dir.path());
        KillingCalls killing;
        killing.killBefore = k;
        const KilledRun run = runKilled(commitThree, killing);
        ASSERT_NE(run, KilledRun::Failed);
        if (run == KilledRun::RanToItsEnd) {
            renames = k - 1;
            break;
        }
        EXPECT_FALSE(temporaries().isEmpty());
        // Before its journal's name appears, nothing is to undo: the start only removes its files.
        EXPECT_EQ(recoverThree("old a", "<missing>", "old c").undone.size(), k == 1 ? 0 : 1);
        EXPECT_EQ(snapshot(dir.path()), before);
    }
    EXPECT_EQ(renames, 5); // the journal's, the three files, then the journal's word that the unit is whole

    putTwoOldFiles();
    KillingCalls killing;
    killing.killAfter = renames;
    ASSERT_EQ(runKilled(commitThree, killing), KilledRun::Killed);
    EXPECT_EQ(temporaries().size(), 3); // the journal and the two files kept aside
    EXPECT_EQ(recoverThree("new a", "new b", "new c").finished.size(), 1);
}

// A file that does not go back while recover() undoes a unit stays as it is,
// with the file holding its old bytes and the journal, all named; the next
// recover() puts it back. A unit that still runs holds its journal locked and
// is left alone.
TEST_F(FileTransactionTest, WhatRecoverCannotPutBackStaysNamedForTheNextTry)
{
    putTwoOldFiles();
    KillingCalls killing;
    killing.killBefore = 4; // a.jpg and b.jpg are in place
    ASSERT_EQ(runKilled(
                  [this] {
                      FileTransaction unit;
                      if (stageThreeNewFiles(unit))
                          (void)unit.commit();
                  },
                  killing),
              KilledRun::Killed);
    const QStringList journals = temporaries().filter(QStringLiteral(".journal"));
    ASSERT_EQ(journals.size(), 1);

    // Its journal locked, as a unit that runs holds it: nothing is put back.
    {
        const int fd = ::open(QFile::encodeName(path(journals.first())).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        const Recovery recovered = recoverUnits({dir.path()});
        ::close(fd);
        EXPECT_TRUE(recovered.ok());
        EXPECT_TRUE(recovered.undone.isEmpty());
        EXPECT_TRUE((recovered.refused.isEmpty() && recovered.setAside.isEmpty()));
        EXPECT_EQ(bytesOf(QStringLiteral("a.jpg")), QByteArray("new a"));
        EXPECT_EQ(bytesOf(QStringLiteral("b.jpg")), QByteArray("new b"));
        EXPECT_TRUE(QFile::exists(path(journals.first())));
    }

    calls.failRenamesAt = {1}; // a.jpg's, the one rename the undo needs
    const Recovery refused = recoverUnits({dir.path()});
    ASSERT_EQ(refused.stuck.size(), 1);
    const QStringList kept = temporaries().filter(QStringLiteral(".old"));
    // a.jpg's; c.scn's second name went with the leftovers.
    ASSERT_EQ(kept.size(), 1) << temporaries().join(u' ').toStdString();
    const QString keptA = kept.first();
    EXPECT_EQ(refused.stuck.first().journal, path(journals.first()));
    // b.jpg is gone already; a.jpg waits.
    EXPECT_EQ(refused.stuck.first().files,
              QStringList{QStringLiteral("%1: not put back (Permission denied); what it held before is in %2")
                              .arg(path(QStringLiteral("a.jpg")), keptA)});
    EXPECT_EQ(bytesOf(QStringLiteral("a.jpg")), QByteArray("new a"));
    EXPECT_EQ(bytesOf(QStringLiteral("b.jpg")), QByteArray("<missing>"));
    EXPECT_EQ(bytesOf(keptA), QByteArray("old a"));
    EXPECT_TRUE(QFile::exists(path(journals.first())));

    calls = FaultyCalls();
    EXPECT_EQ(recoverThree("old a", "<missing>", "old c").undone.size(), 1);
}

// The journal of a unit, as one that died wrote it, for the files of the
// test's folder: `lines` between its first line and its last.
QByteArray journalOf(const QList<QByteArray> &lines)
{
    QByteArray bytes = "scenara-save-journal 3\n";
    for (const QByteArray &line : lines)
        bytes += line + '\n';
    return bytes + "end\n";
}

QByteArray identityFields(const QByteArray &bytes)
{
    const FileIdentity identity = identityOf(bytes);
    return QByteArray::number(identity.size) + ' ' + identity.hash.toHex();
}

// A journal comes from the disk, perhaps from another computer, perhaps made
// to do harm: one that names files outside the folders recover() is given,
// files it did not write, kept files that are not what it kept, or that is not
// what a unit writes, changes nothing. It is left as it is, with every file it
// names, and named; the start does not wait on it.
TEST_F(FileTransactionTest, AJournalThatIsNotOneAUnitWritesChangesNothing)
{
    QTemporaryDir outside;
    const QString elsewhere = outside.filePath(QStringLiteral("elsewhere.jpg"));
    ASSERT_TRUE(writeFile(elsewhere, "not to be touched"));
    const QByteArray folder = QFile::encodeName(QFileInfo(dir.path()).fileName());
    put(QStringLiteral("Garden.scn"), "Garden's scene");
    put(QStringLiteral("GardenBG.jpg"), "Garden's background");
    put(QStringLiteral(".~save-2147483646-5-1.old"), "fourteen bytes");
    ASSERT_TRUE(QFile::link(elsewhere, path(QStringLiteral(".~save-2147483646-5-3.old"))));
    const QByteArray some = identityFields("what the unit wrote");
    const QByteArray garden = identityFields("Garden's scene");
    const QByteArray elsewhereBytes = identityFields("not to be touched");
    const struct {
        const char *name;
        QByteArray journal;
        const char *why; // what the unit is left as it is for
    } cases[] = {
        {"other scenes' files as new targets",
         journalOf({"new " + folder + " Garden.scn .~save-2147483646-5-2.new " + some,
                    "new " + folder + " GardenBG.jpg .~save-2147483646-5-4.new " + some}),
         "its files have changed since"},
        {"another scene's file as an old target, over a kept file of 14 bytes",
         journalOf({"old " + folder + " Garden.scn .~save-2147483646-5-2.new " + garden +
                    " .~save-2147483646-5-1.old " + some}),
         "its files have changed since"},
        {"a kept file that is a link to a file outside",
         journalOf({"old " + folder + " Garden.scn .~save-2147483646-5-2.new " + garden +
                    " .~save-2147483646-5-3.old " + elsewhereBytes}),
         "its files have changed since"},
        {"a target elsewhere", journalOf({"new " + QFile::encodeName(outside.path()) + " elsewhere.jpg .~save-2147483646-5-2.new " + some}),
         "it is not a journal of saved files: line 2 names a file outside the folders"},
        {"a way out of the folder", journalOf({"new " + folder + " ..%2Fetc%2Fpasswd .~save-2147483646-5-2.new " + some}),
         "it is not a journal of saved files: line 2 names a file outside the folders"},
        {"a name of 16 MB", journalOf({"new " + folder + ' ' + QByteArray(16 * 1000 * 1000, 'x') + " .~save-2147483646-5-2.new " + some}),
         "it is not a journal of saved files: line 2 is longer than a line of a journal"},
        {"larger than any unit's past its end", journalOf({"new " + folder + " a.jpg .~save-2147483646-5-2.new " + some}) + QByteArray(JournalMaxSize, 'x'),
         "it is not a journal of saved files: line 4 is longer than a line of a journal"},
        {"a name longer than a file's", journalOf({"new " + folder + ' ' + QByteArray(256, 'x') + " .~save-2147483646-5-2.new " + some}),
         "it is not a journal of saved files: line 2 names a file whose name is longer than a file's name can be"},
        {"another unit's kept file", journalOf({"old " + folder + " Garden.scn .~save-2147483646-5-2.new " + some + " .~save-2147483646-6-1.old " + some}),
         "it is not a journal of saved files: line 2 names a file of another save"},
        {"a unit's file as its target", journalOf({"new " + folder + " .~save-2147483646-5-1.old .~save-2147483646-5-2.new " + some}),
         "it is not a journal of saved files: line 2 names a file of a save as its target"},
        {"one target twice", journalOf({"new " + folder + " a.jpg .~save-2147483646-5-2.new " + some, "new " + folder + " a.jpg .~save-2147483646-5-4.new " + some}),
         "it is not a journal of saved files: line 3 names a file named before"},
        {"a line of no journal", journalOf({"rm " + folder + " Garden.scn"}), "it is not a journal of saved files: line 2 is not one of a journal"},
        {"an earlier form", "scenara-save-journal 1\nnew " + QFile::encodeName(path(QStringLiteral("Garden.scn"))) + " .~save-2147483646-5-2.new\nend\n",
         "it is not a journal of saved files"},
        {"no journal at all", "#!/bin/sh\nrm -rf ~\n", "it is not a journal of saved files"},
    };
    for (const QString &journalName : {QStringLiteral(".~save-2147483646-5.journal"), QStringLiteral(".~save-1-5.journal")}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(journalName.toStdString());
            const QString journal = path(journalName);
            // Of pid 1, whose process runs for ever, the files are named so.
            QByteArray bytes = c.journal;
            if (journalName.contains(QLatin1String("-1-5")))
                bytes.replace(".~save-2147483646-", ".~save-1-");
            ASSERT_TRUE(writeFile(journal, bytes));
            const auto before = snapshot(dir.path());
            const Recovery recovered = recoverUnits({dir.path()});
            EXPECT_TRUE(recovered.ok());
            EXPECT_TRUE(recovered.undone.isEmpty());
            // A journal that reads as one whose files have changed is set aside
            // and goes, never to act; any other stays, and is named again.
            const bool setAside = QLatin1String(c.why) == QLatin1String("its files have changed since");
            const QList<FoundUnit> &found = setAside ? recovered.setAside : recovered.refused;
            EXPECT_EQ(recovered.setAside.size() + recovered.refused.size(), 1);
            ASSERT_EQ(found.size(), 1);
            EXPECT_EQ(found.first().journal, journal);
            EXPECT_TRUE(found.first().reason.startsWith(QLatin1String(c.why))) << found.first().reason.toStdString();
            EXPECT_LE(found.first().reason.size(), 200);
            for (const QString &file : found.first().files)
                EXPECT_LE(file.size(), 300);
            auto expected = before;
            if (setAside)
                expected.remove(journalName);
            EXPECT_EQ(snapshot(dir.path()), expected);
            EXPECT_EQ(snapshot(outside.path()), (QMap<QString, QByteArray>{{QStringLiteral("elsewhere.jpg"), "not to be touched"}}));
            EXPECT_EQ(QFile::remove(journal), !setAside);
        }
    }
}

// The journal names a target by its folder's name, so a unit cut off in a
// base folder that is found at another path at the next start (a home folder
// renamed, a backup restored elsewhere) is put back there all the same.
TEST_F(FileTransactionTest, AUnitIsPutBackWhereverItsFoldersHaveMoved)
{
    const QString from = path(QStringLiteral("base")), to = path(QStringLiteral("moved/elsewhere"));
    ASSERT_TRUE(QDir().mkpath(from + QStringLiteral("/Scenes")) && QDir().mkpath(from + QStringLiteral("/Images")));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("moved"))));
    writeFile(from + QStringLiteral("/Scenes/Beach.scn"), "old scene");
    writeFile(from + QStringLiteral("/Images/BeachBG.jpg"), "old background");
    const auto before = snapshot(from);
    KillingCalls killing;
    killing.killBefore = 3; // the background is in place, the scene file not
    ASSERT_EQ(runKilled(
                  [&] {
                      FileTransaction unit;
                      if (unit.stage(from + QStringLiteral("/Images/BeachBG.jpg"), "new background") &&
                          unit.stage(from + QStringLiteral("/Images/BeachMouth01.jpg"), "new mouth") &&
                          unit.stage(from + QStringLiteral("/Scenes/Beach.scn"), "new scene"))
                          (void)unit.commit();
                  },
                  killing),
              KilledRun::Killed);
    ASSERT_TRUE(QDir().rename(from, to));

    const Recovery recovered =
        recoverUnits({to + QStringLiteral("/Scenes"), to + QStringLiteral("/Images")});
    EXPECT_TRUE(recovered.ok());
    EXPECT_TRUE((recovered.refused.isEmpty() && recovered.setAside.isEmpty()));
    ASSERT_EQ(recovered.undone.size(), 1);
    EXPECT_EQ(recovered.undone.first().targets,
              QStringList({QStringLiteral("Images/BeachBG.jpg"), QStringLiteral("Images/BeachMouth01.jpg"),
                           QStringLiteral("Scenes/Beach.scn")}));
    EXPECT_EQ(recovered.undone.first().newTargets, QStringList{QStringLiteral("Images/BeachMouth01.jpg")});
    EXPECT_EQ(snapshot(to), before);
}

// Where the file system has no links, the files a unit replaces are copied
// aside, and a crash can cut a copy short: the start then finds a kept file
// that is not whole, and never puts it over the target, which still holds its
// old bytes. A kill at every write of the commit leaves the old files.
TEST_F(FileTransactionTest, AKeptCopyCutShortIsNeverPutBack)
{
    // Old files larger than one write of a copy, so that a copy can be cut.
    const QByteArray oldA(200 * 1024, 'a'), oldC(150 * 1024, 'c');
    int writes = 0;
    for (int k = 1; writes == 0; ++k) {
        SCOPED_TRACE(k);
        put(QStringLiteral("a.jpg"), oldA);
        QFile::remove(path(QStringLiteral("b.jpg")));
        put(QStringLiteral("c.scn"), oldC);
        const auto before = snapshot(dir.path());
        KillingCalls killing;
        killing.failLinks = true;
        killing.killAtWrite = k;
        const KilledRun run = runKilled(
            [this] {
                FileTransaction unit;
                if (stageThreeNewFiles(unit))
                    (void)unit.commit();
            },
            killing);
        ASSERT_NE(run, KilledRun::Failed);
        if (run == KilledRun::RanToItsEnd) {
            writes = k - 1;
            break;
        }
        const Recovery recovered = recoverUnits({dir.path()});
        EXPECT_TRUE(recovered.ok());
        EXPECT_TRUE((recovered.refused.isEmpty() && recovered.setAside.isEmpty()));
        EXPECT_EQ(snapshot(dir.path()), before);
    }
    // Three staged files, the journal, and the two copies of four and three writes.
    EXPECT_EQ(writes, 3 + 1 + 4 + 3);
}

// The order that makes a crash harmless: the journal is whole and in place,
// and every file kept aside, before the data reaches the disk in one sync;
// only then does a target change. The journal's name appears only once its
// lock is held, so that no start takes a live unit for one that died.
TEST_F(FileTransactionTest, TheJournalAndTheKeptFilesReachTheDiskBeforeAnyTargetChanges)
{
    class RecordingCalls : public FileCalls {
    public:
        QStringList seen;
        bool draftLocked = false;
        QString nameOf(int fd) const
        {
            return QFileInfo(QFile::decodeName(QByteArray("/proc/self/fd/") + QByteArray::number(fd))).symLinkTarget();
        }
        qint64 write(int fd, const char *data, qint64 size) override
        {
            const QString name = QFileInfo(nameOf(fd)).fileName();
            seen << (name.endsWith(QLatin1String("-0.new")) ? QStringLiteral("write journal") : QStringLiteral("write ") + name.section(u'.', -1));
            return FileCalls::write(fd, data, size);
        }
        bool syncFileSystem(int fd) override
        {
            seen << QStringLiteral("sync");
            return FileCalls::syncFileSystem(fd);
        }
        bool link(const QByteArray &from, const QByteArray &to) override
        {
            seen << QStringLiteral("link");
            return FileCalls::link(from, to);
        }
        bool rename(const QByteArray &from, const QByteArray &to) override
        {
            if (to.endsWith(".journal")) {
                // Another start looking now finds the journal held.
                const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
                draftLocked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
                if (fd >= 0)
                    ::close(fd);
            }
            seen << QStringLiteral("rename to ") + QFile::decodeName(to).section(u'.', -1);
            return FileCalls::rename(from, to);
        }
    } recording;
    putThreeOldFiles();
    FileTransaction unit;
    ASSERT_TRUE(stageThreeNewFiles(unit));
    setFileCalls(&recording);
    ASSERT_TRUE(unit.commit());
    EXPECT_EQ(recording.seen, QStringList({QStringLiteral("write journal"), QStringLiteral("rename to journal"),
                                           QStringLiteral("link"), QStringLiteral("link"), QStringLiteral("link"),
                                           QStringLiteral("sync"), QStringLiteral("rename to jpg"),
                                           QStringLiteral("rename to jpg"), QStringLiteral("rename to scn"),
                                           QStringLiteral("rename to done")}));
    EXPECT_TRUE(recording.draftLocked);
}

// A journal that lacks its last line while its process still runs belongs to
// a unit that may go on: it is left alone until that process has gone.
TEST_F(FileTransactionTest, AJournalWithoutItsEndIsLeftAloneWhileItsProcessRuns)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    const QString name = QStringLiteral(".~save-%1-3").arg(child);
    put(QStringLiteral("a.jpg"), "old a");
    put(name + QStringLiteral("-1.new"), "new a");
    put(name + QStringLiteral(".journal"), "scenara-save-journal 3\n");
    const auto before = snapshot(dir.path());
    const Recovery running = recoverUnits({dir.path()});
    EXPECT_TRUE(running.ok() && running.undone.isEmpty() && (running.refused.isEmpty() && running.setAside.isEmpty()));
    EXPECT_EQ(snapshot(dir.path()), before);

    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const Recovery gone = recoverUnits({dir.path()});
    EXPECT_EQ(gone.undone.size(), 1);
    EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(u' ').toStdString();
    EXPECT_EQ(bytesOf(QStringLiteral("a.jpg")), QByteArray("old a"));
}

} // namespace
