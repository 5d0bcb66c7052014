// A scene save is one unit of files. A save over an earlier one whose write
// fails at a picture leaves every file as the earlier save wrote it; one
// whose program is killed after the sync, before or between the renames,
// leaves every file of the scene whole, either as the earlier save wrote it
// or as the new save writes it, and the next start or save makes the scene
// wholly the one or the other and removes what the interrupted one left.

#include "core/base/FileRecovery.h"
#include "core/base/FileTransaction.h"
#include "core/base/NameList.h"
#include "designers/frmFormDesign.h"
#include "scene/ExtraAnimProps.h"
#include "scene/SaveScene.h"
#include "tests/core/KillingCalls.h"
#include "tests/support/TestFiles.h"
#include "tests/support/program/SaveFixture.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QMap>

#include <cerrno>

namespace {

using Disk = QMap<QString, QByteArray>; // every file under a folder, by its path inside

void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
    }
}

// The system's calls, with the n-th write failing for want of space, or the
// disk copied as it stands at the n-th rename: what a crash there would leave.
class InterruptingCalls : public FileCalls {
public:
    int failWriteAt = 0;
    int crashAtRename = 0;
    QString disk, afterCrash;
    int writes = 0, renames = 0;

    qint64 write(int fd, const char *data, qint64 size) override
    {
        if (++writes == failWriteAt) {
            errno = ENOSPC;
            return -1;
        }
        return FileCalls::write(fd, data, size);
    }
    bool rename(const QByteArray &from, const QByteArray &to) override
    {
        if (++renames == crashAtRename)
            copyTree(disk, afterCrash);
        return FileCalls::rename(from, to);
    }
};

class SceneSaveUnitTest : public SaveFixture {
protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        AnimFrameSet &extra = scene().ExtraFrameSet;
        extra.FirstFramePath = series + QStringLiteral("Fish01.jpg");
        extra.FrameFolder = series;
        extra.FrameBaseName = QStringLiteral("Fish");
        extra.FrameExt = QStringLiteral(".jpg");
        extra.FirstFrame = Value::integer(1);
        extra.LastFrame = Value::integer(4);
        extra.FrameCount = Value::integer(4);
        scene().SceneHasExtraAnim = scene().ExtraPlaced = FlagOn;
        form<ExtraAnimProps>().Text2->setText(QStringLiteral("4"));
        drawSources(0);
    }
    void TearDown() override
    {
        setFileCalls(nullptr);
        SaveFixture::TearDown();
    }

    // The first frames of the main series (BMP) and the extra frames (JPEG),
    // in shades that the version number changes, and the mouth frames cut
    // from them.
    void drawSources(int version)
    {
        for (int n = 1; n <= 7; ++n)
            draw(girl(n), n + 50 * version);
        for (int n = 1; n <= 4; ++n) {
            QImage frame(320, 240, QImage::Format_RGB32);
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x)
                    frame.setPixel(x, y, qRgb((x + 40 * n) % 256, (y * 3 + version * 60) % 256, (x ^ y) % 256));
            ASSERT_TRUE(frame.save(series + QStringLiteral("Fish%1.jpg").arg(n, 2, 10, QLatin1Char('0')), "JPEG"));
        }
        ASSERT_TRUE(form<frmFormDesign>().CropPrimaryFrames());
        }

    Disk disk() const
    {
        Disk files;
        const QString root = baseFolder();
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            files.insert(path.mid(root.size()), file.readAll());
        }
        return files;
    }
    static QStringList temporaries(const Disk &files)
    {
        QStringList found;
        for (auto it = files.begin(); it != files.end(); ++it)
            if (FileTransaction::isTemporaryName(QFileInfo(it.key()).fileName()))
                found << it.key();
        return found;
    }
    // Every file of the scene is whole: as the earlier save left it, or as the new one writes it.
    static void expectOldOrNew(const Disk &seen, const Disk &old, const Disk &fresh, int *olds, int *news)
    {
        for (auto it = fresh.begin(); it != fresh.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            ASSERT_TRUE(seen.contains(it.key()));
            const QByteArray &bytes = seen[it.key()];
            EXPECT_TRUE(bytes == it.value() || bytes == old.value(it.key()));
            *news += bytes == it.value() && bytes != old.value(it.key());
            *olds += bytes == old.value(it.key()) && bytes != it.value();
        }
    }

    // The program starts again, as after a crash.
    void restart()
    {
        destroyAllForms();
        startProgram();
    }
    // Writes the files back as they were, and nothing else.
    void restore(const Disk &files)
    {
        ASSERT_TRUE(QDir(baseFolder()).removeRecursively());
        for (auto it = files.begin(); it != files.end(); ++it)
            ASSERT_TRUE(writeFile(baseFolder() + it.key(), it.value()));
    }
    // Saves over Beach as a user does, answering Yes to the question.
    void saveOverBeach()
    {
        messages.expect(MsgResult::Yes);
        save(QStringLiteral("Beach"));
    }
    // Saves Beach, then saves over it with new pictures, a crash stopping that
    // save just before its rename `killBefore`: the disk as the first save left it.
    Disk saveBeachAndCutOffASaveOver(int killBefore)
    {
        save(QStringLiteral("Beach"));
        EXPECT_EQ(messages.takeTexts(), QStringList{kSaved});
        const Disk old = disk();
        drawSources(1);
        KillingCalls killing;
        killing.killBefore = killBefore;
        EXPECT_EQ(runKilled([this] { saveOverBeach(); }, killing), KilledRun::Killed);
        return old;
    }

    InterruptingCalls calls;
};

// Renames that all fail, as on a disk that refuses them.
class RefusedRenames : public FileCalls {
public:
    bool rename(const QByteArray &, const QByteArray &) override
    {
        errno = EACCES;
        return false;
    }
};

TEST_F(SceneSaveUnitTest, AWriteThatFailsAtAPictureLeavesEveryFileWholeAndNothingBehind)
{
    save(QStringLiteral("Beach"));
    ASSERT_EQ(messages.takeTexts(), QStringList{kSaved});
    const Disk old = disk();
    ASSERT_EQ(old.size(), 14); // scene file, list, background, 7 mouths and 4 extra frames

    drawSources(1);
    calls.failWriteAt = 3; // Mouth01, Mouth02, then Mouth03 fails
    setFileCalls(&calls);
    const QStringList failed = saveOver(QStringLiteral("Beach"), QStringLiteral("Beach"));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed.first().contains(QStringLiteral("BeachMouth03.jpg: No space left on device")))
        << failed.first().toStdString();
    EXPECT_TRUE(form<SaveScene>().Visible());
    EXPECT_EQ(disk(), old);

    setFileCalls(nullptr);
    ASSERT_EQ(saveOver(QStringLiteral("Beach"), QStringLiteral("Beach")), QStringList{kSaved});
    const Disk fresh = disk();
    EXPECT_EQ(fresh.keys(), old.keys());
    int olds = 0, news = 0;
    expectOldOrNew(fresh, old, fresh, &olds, &news);
    EXPECT_EQ(news, 12); // all but the scene file, whose text is the same, and the list
}

TEST_F(SceneSaveUnitTest, AKillAfterTheSyncLeavesEveryFileWholeAndTheNextSaveCleansUp)
{
    const struct {
        const char *name;
        int crashAtRename; // the kill comes just before this rename
        int news;          // files already in place then, not the same as before
    } cases[] = {
        // The first rename puts the save's journal in place.
        {"before the first rename", 2, 0},
        {"between the renames", 7, 5}, // Mouth01 .. Mouth05 in place
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(baseFolder()).removeRecursively();
        drawSources(0);
        setFileCalls(nullptr);
        save(QStringLiteral("Beach"));
        ASSERT_EQ(messages.takeTexts(), QStringList{kSaved});
        const Disk old = disk();

        // The save runs to its end; the disk is copied as the kill would have left it.
        drawSources(1);
        calls = InterruptingCalls();
        calls.crashAtRename = c.crashAtRename;
        calls.disk = baseFolder();
        calls.afterCrash = tempPath(QStringLiteral("after-crash-%1/").arg(c.crashAtRename));
        setFileCalls(&calls);
        ASSERT_EQ(saveOver(QStringLiteral("Beach"), QStringLiteral("Beach")), QStringList{kSaved});
        const Disk fresh = disk();
        EXPECT_TRUE(temporaries(fresh).isEmpty());
        setFileCalls(nullptr);

        // The program starts again on the disk the kill left.
        ASSERT_TRUE(QDir(baseFolder()).removeRecursively());
        copyTree(calls.afterCrash, baseFolder());
        const Disk afterCrash = disk();
        int olds = 0, news = 0;
        expectOldOrNew(afterCrash, old, fresh, &olds, &news);
        EXPECT_EQ(news, c.news);
        // The new files not yet in place, all but the list, the 13 old ones kept aside, and the journal.
        EXPECT_EQ(temporaries(afterCrash).size(), 13 - (c.crashAtRename - 2) + 13 + 1);

        ASSERT_EQ(saveOver(QStringLiteral("Beach"), QStringLiteral("Beach")), QStringList{kSaved});
        const Disk next = disk();
        EXPECT_TRUE(temporaries(next).isEmpty()) << temporaries(next).join(u' ').toStdString();
        EXPECT_EQ(next, fresh);
    }
}

// A save over an older scene of the same name, killed as a crash or a power
// cut kills it, before any one of its renames: when the program starts again
// the older scene is back byte for byte and nothing of the save is left, and
// the start says so once the save's journal had appeared. Killed after its
// last rename: the new scene, byte for byte, and nothing left either, and the
// start says that it is kept.
TEST_F(SceneSaveUnitTest, ASaveKilledAtAnyRenameLeavesTheOldSceneOrTheNewOneAtTheNextStart)
{
    save(QStringLiteral("Beach"));
    ASSERT_EQ(messages.takeTexts(), QStringList{kSaved});
    const Disk old = disk();
    int renames = 0;
    for (int k = 1; renames == 0; ++k) {
        SCOPED_TRACE(k);
        drawSources(1);
        KillingCalls killing;
        killing.killBefore = k;
        const KilledRun run = runKilled([this] { saveOverBeach(); }, killing);
        ASSERT_NE(run, KilledRun::Failed);
        if (run == KilledRun::RanToItsEnd) {
            renames = k - 1;
            break;
        }
        // The first rename gives the journal its name.
        EXPECT_EQ(temporaries(disk()).filter(QStringLiteral(".journal")).size(), k == 1 ? 0 : 1);
        if (k > 1)
            messages.expect(MsgResult::Ok);
        restart();
        if (k > 1) {
            EXPECT_EQ(messages.takeTexts(),
                      QStringList{QStringLiteral("The save of the scene \"Beach\" was cut off by a crash or a power "
                                                 "cut and has been undone: the scene is back as it was before that "
                                                 "save.")});
        }
        EXPECT_EQ(disk(), old);
    }
    EXPECT_EQ(renames, 15); // the journal's, the 13 files of the scene, then the journal's word that the save is whole
    // The save that ran to its end: the same files, every picture new.
    const Disk fresh = disk();
    EXPECT_EQ(fresh.keys(), old.keys());
    for (auto it = fresh.begin(); it != fresh.end(); ++it) {
        if (it.key().endsWith(QStringLiteral(".jpg"))) {
            EXPECT_NE(it.value(), old.value(it.key())) << it.key().toStdString();
        }
    }

    restore(old);
    drawSources(1);
    KillingCalls killing;
    killing.killAfter = renames;
    ASSERT_EQ(runKilled([this] { saveOverBeach(); }, killing), KilledRun::Killed);
    EXPECT_EQ(temporaries(disk()).size(), 13 + 1); // the old files kept aside, and the journal
    messages.expect(MsgResult::Ok);
    restart();
    EXPECT_EQ(messages.takeTexts(),
              QStringList{QStringLiteral("The save of the scene \"Beach\" was cut off by a crash or a power cut after "
                                         "it had written all its files: the scene is kept as it was saved.")});
    EXPECT_EQ(disk(), fresh);
}

// A first save of a scene cut off half way: the start removes what it wrote,
// and says that the scene was not saved.
TEST_F(SceneSaveUnitTest, AFirstSaveCutOffIsRemovedAndTheStartSaysSo)
{
    const Disk before = disk();
    KillingCalls killing;
    killing.killBefore = 6;
    ASSERT_EQ(runKilled([this] { save(QStringLiteral("Harbour")); }, killing), KilledRun::Killed);
    messages.expect(MsgResult::Ok);
    restart();
    EXPECT_EQ(messages.takeTexts(),
              QStringList{QStringLiteral("The save of the scene \"Harbour\" was cut off by a crash or a power cut and "
                                         "has been undone: the scene was not saved. Please save it again.")});
    Disk after = disk();
    EXPECT_TRUE(temporaries(after).isEmpty()) << temporaries(after).join(u' ').toStdString();
    for (auto it = after.begin(); it != after.end(); ++it)
        EXPECT_FALSE(it.key().contains(QStringLiteral("Harbour"))) << it.key().toStdString();
}

// A save over an older scene, cut off at any of its renames, in a base folder
// that the next start finds at another path, as after the home folder was
// renamed or restored from a backup elsewhere: the older scene is back there,
// its list entry included, nothing hidden is left, and a new save goes through.
TEST_F(SceneSaveUnitTest, ASaveCutOffIsUndoneWhereverTheBaseFolderIsFoundNext)
{
    save(QStringLiteral("Beach"));
    ASSERT_EQ(messages.takeTexts(), QStringList{kSaved});
    const Disk old = disk();
    const QString home = env.documents;
    for (int k = 2; k <= 15; ++k) {
        SCOPED_TRACE(k);
        env.documents = home;
        restore(old);
        restart();
        drawSources(1);
        KillingCalls killing;
        killing.killBefore = k; // the journal's name, then k - 2 files in place
        ASSERT_EQ(runKilled([this] { saveOverBeach(); }, killing), KilledRun::Killed);

        env.documents = tempPath(QStringLiteral("restored-%1/Documents").arg(k));
        copyTree(home, env.documents);
        messages.expect(MsgResult::Ok);
        restart();
        ASSERT_EQ(messages.takeTexts().size(), 1);
        EXPECT_EQ(disk(), old);
    }

    drawSources(1);
    ASSERT_EQ(saveOver(QStringLiteral("Beach"), QStringLiteral("Beach")), QStringList{kSaved});
    EXPECT_TRUE(temporaries(disk()).isEmpty());
    EXPECT_NE(disk(), old);
}

// Where the file system has no links, the files a save replaces are copied
// aside, and a crash can cut a copy short. Killed at every write of a save
// over an older scene, the start gives back the older scene byte for byte.
TEST_F(SceneSaveUnitTest, WithoutLinksAKillAtAnyWriteLeavesTheOlderScene)
{
    save(QStringLiteral("Beach"));
    ASSERT_EQ(messages.takeTexts(), QStringList{kSaved});
    const Disk old = disk();
    int writes = 0;
    for (int k = 1; writes == 0; ++k) {
        SCOPED_TRACE(k);
        drawSources(1);
        KillingCalls killing;
        killing.failLinks = true;
        killing.killAtWrite = k;
        const KilledRun run = runKilled([this] { saveOverBeach(); }, killing);
        ASSERT_NE(run, KilledRun::Failed);
        if (run == KilledRun::RanToItsEnd) {
            writes = k - 1;
            break;
        }
        const bool journal = !temporaries(disk()).filter(QStringLiteral(".journal")).isEmpty();
        if (journal)
            messages.expect(MsgResult::Ok);
        restart();
        if (journal) {
            EXPECT_EQ(messages.takeTexts().size(), 1);
        }
        EXPECT_EQ(disk(), old);
    }
    // Each of the 13 new files, the journal, and a copy of each of the 13 files it replaces.
    EXPECT_EQ(writes, 13 + 1 + 13);
}

// A file that the start cannot put back stays as the cut-off save left it,
// and so do the file holding its old bytes and the save's journal: the start
// says first what to do and where the save's record is, then which files; a
// save is refused while they stay, and the next start puts the older scene back.
TEST_F(SceneSaveUnitTest, WhatTheStartCannotPutBackIsNamedAndTriedAgain)
{
    const Disk old = saveBeachAndCutOffASaveOver(5); // the journal, and Mouth01 to Mouth03 are in place
    ASSERT_FALSE(HasFailure());

    RefusedRenames refused;
    setFileCalls(&refused);
    messages.expect(MsgResult::Ok);
    restart();
    const ShownMessage said = messages.takeOne();
    EXPECT_EQ(said.icon, MsgIcon::Exclamation);
    const Disk left = disk();
    const QStringList journals = temporaries(left).filter(QStringLiteral(".journal"));
    ASSERT_EQ(journals.size(), 1);
    EXPECT_TRUE(said.text.startsWith(
        QStringLiteral("A save that was cut off could not be undone. Make these files and their folders writable, or "
                       "free space on their disk: the program tries again at every start and before every save, and "
                       "no scene can be saved until it has put them back. What it needs is kept in:\n%1\nThese files "
                       "are not as they were before that save:\n")
            .arg(shortenedName(base(journals.first())))))
        << said.text.toStdString();
    QStringList keptNames;
    for (const QString &path : temporaries(left))
        if (path.endsWith(QStringLiteral(".old")))
            keptNames << path;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const QString mouth = QStringLiteral("Images/BeachMouth0%1.jpg").arg(n);
        EXPECT_NE(left.value(mouth), old.value(mouth));
        // Its old bytes are in a file the message names beside it.
        QString keptName;
        for (const QString &kept : keptNames)
            if (left.value(kept) == old.value(mouth))
                keptName = QFileInfo(kept).fileName();
        ASSERT_FALSE(keptName.isEmpty());
        EXPECT_TRUE(said.text.contains(QStringLiteral("%1: not put back (Permission denied); what it held before is in %2")
                                           .arg(shortenedName(base(mouth)), keptName)))
            << said.text.toStdString();
    }

    // A save would write over what the journal puts back: it is refused, and changes nothing.
    drawSources(1);
    const QStringList refusedSave = saveOver(QStringLiteral("Beach"), QStringLiteral("Beach"));
    ASSERT_EQ(refusedSave.size(), 1);
    EXPECT_TRUE(refusedSave.first().startsWith(
        QStringLiteral("The scene was not saved: A save that was cut off could not be undone.")))
        << refusedSave.first().toStdString();
    EXPECT_EQ(disk(), left);

    setFileCalls(nullptr);
    messages.expect(MsgResult::Ok);
    restart();
    EXPECT_EQ(messages.takeTexts().size(), 1);
    EXPECT_EQ(disk(), old);
}

// A save over Beach cut off with twelve files in place, one of which then
// changes before the next start (another program, a sync client): the start
// puts nothing back, says so and where the earlier pictures are, and its
// journal never acts again. The user's next save of Beach, with the same
// pictures as the cut-off one, stays whole at every start after.
TEST_F(SceneSaveUnitTest, ASaveCutOffWhoseFileChangedIsSetAsideAndNeverUndoesALaterSave)
{
    const Disk old = saveBeachAndCutOffASaveOver(14); // the journal's name, then twelve files
    ASSERT_FALSE(HasFailure());
    const QString changed = QStringLiteral("Images/BeachMouth03.jpg");
    ASSERT_NE(disk().value(changed), old.value(changed));
    ASSERT_TRUE(writeFile(base(changed), disk().value(changed) + "123456789"));
    const Disk cutOff = disk();

    messages.expect(MsgResult::Ok);
    restart();
    const QStringList said = messages.takeTexts();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.first().startsWith(QStringLiteral(
        "The save of the scene \"Beach\" was cut off by a crash or a power cut, and some of its files have changed "
        "since. So as not to undo those changes, none of its files was put back")))
        << said.first().toStdString();
    EXPECT_FALSE(said.first().contains(QLatin1String("nothing they name was changed")));
    EXPECT_TRUE(said.first().contains(shortenedName(base(changed)) +
                                      QStringLiteral(": left as it is: it does not hold what that save wrote\n")))
        << said.first().toStdString();
    EXPECT_TRUE(said.first().contains(QStringLiteral("What the files it had replaced held before it is kept beside "
                                                     "each, under its name followed by \".before-save-")))
        << said.first().toStdString();
    EXPECT_LT(said.first().size(), 2000);
    // Every file the cut-off save left is as it was; the earlier pictures it had
    // replaced lie beside them, under the names the message gives.
    const Disk setAside = disk();
    EXPECT_TRUE(temporaries(setAside).isEmpty()) << temporaries(setAside).join(u' ').toStdString();
    for (auto it = cutOff.begin(); it != cutOff.end(); ++it) {
        if (!temporaries(cutOff).contains(it.key())) {
            EXPECT_EQ(setAside.value(it.key()), it.value()) << it.key().toStdString();
        }
    }
    const QString keptChanged = changed + QStringLiteral(".before-save-");
    bool found = false;
    for (auto it = setAside.begin(); it != setAside.end(); ++it) {
        if (it.key().startsWith(keptChanged)) {
            found = true;
            EXPECT_EQ(it.value(), old.value(changed));
        }
    }
    EXPECT_TRUE(found);

    drawSources(1);
    ASSERT_EQ(saveOver(QStringLiteral("Beach"), QStringLiteral("Beach")), QStringList{kSaved});
    const Disk saved = disk();
    for (int start = 0; start < 3; ++start) {
        restart();
        EXPECT_TRUE(messages.takeTexts().isEmpty());
        EXPECT_EQ(disk(), saved);
    }
}

// Journals that came with a base folder from elsewhere, or were made to do
// harm, naming other scenes' files: the start changes no file of the base
// folder or beside it, names the journal in one message, and goes on; a save
// goes through all the same.
TEST_F(SceneSaveUnitTest, AJournalFromElsewhereChangesNothingAndIsNamedOnce)
{
    save(QStringLiteral("Garden"));
    ASSERT_EQ(messages.takeTexts(), QStringList{kSaved});
    const QString beside = env.documents + QStringLiteral("/Beside/");
    ASSERT_TRUE(writeFile(beside + QStringLiteral("notes.txt"), "mine"));
    const QByteArray wrong = "5 " + QByteArray(32, 'a');
    const QByteArray gardenScene = identityOf(disk().value(QStringLiteral("Scenes/Garden.scn"))).hash.toHex();
    // A journal whose files have changed since is set aside at its first
    // start, never to act again; one that is no journal of a save stays and is
    // named at every start.
    const struct {
        const char *name;
        QByteArray journal;
        bool setAside;
    } cases[] = {
        {"other scenes' files as new targets",
         "scenara-save-journal 3\nnew Scenes Garden.scn .~save-32001-1-1.new " + wrong +
             "\nnew Images GardenBG.jpg .~save-32001-1-2.new " + wrong + "\nnew Data myscenes.dat .~save-32001-1-3.new " +
             wrong + "\nend\n",
         true},
        {"another scene's file as an old target",
         "scenara-save-journal 3\nold Scenes Garden.scn .~save-32001-1-1.new " +
             QByteArray::number(disk().value(QStringLiteral("Scenes/Garden.scn")).size()) + ' ' + gardenScene +
             " .~save-32001-1-2.old " + wrong + "\nend\n",
         true},
        {"an earlier form naming absolute paths",
         "scenara-save-journal 1\nnew " + QFile::encodeName(base(QStringLiteral("Scenes/Garden.scn"))) +
             " .~save-32001-1-1.new\nend\n",
         false},
        {"a name of 16 MB", "scenara-save-journal 3\nnew Scenes " + QByteArray(16 * 1000 * 1000, 'G') +
                                " .~save-32001-1-1.new " + wrong + "\nend\n",
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString journal = base(QStringLiteral("Images/.~save-32001-1.journal"));
        ASSERT_TRUE(writeFile(journal, c.journal));
        ASSERT_TRUE(writeFile(base(QStringLiteral("Scenes/.~save-32001-1-2.old")), "fourteen bytes"));
        const Disk before = disk();
        messages.expect(MsgResult::Ok);
        restart();
        const QStringList said = messages.takeTexts();
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said.first().contains(shortenedName(QDir::toNativeSeparators(journal)))) << said.first().toStdString();
        EXPECT_LT(said.first().size(), 2000);
        Disk expected = before;
        if (c.setAside)
            expected.remove(QStringLiteral("Images/.~save-32001-1.journal"));
        EXPECT_EQ(disk(), expected);
        EXPECT_EQ(snapshot(beside), (QMap<QString, QByteArray>{{QStringLiteral("notes.txt"), "mine"}}));

        if (!c.setAside)
            messages.expect(MsgResult::Ok);
        restart();
        EXPECT_EQ(messages.takeTexts().size(), c.setAside ? 0 : 1);
        drawSources(1);
        ASSERT_EQ(saveOver(QStringLiteral("Garden"), QStringLiteral("Garden")), QStringList{kSaved});
        EXPECT_EQ(QFile::remove(journal), !c.setAside);
    }
}

} // namespace
