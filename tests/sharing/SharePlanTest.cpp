// The share package planned from a previewed scene: the copies in their order,
// refusals that leave no trace, names from a scene that must not reach the
// archive, the side files' bytes and the upload name's draw.

#include "core/sharing/ShareFolders.h"
#include "sharing/SharePackage.h"

#include "tests/support/program/ScriptedWindows.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <cmath>

namespace {

// Each test starts from scene B laid out by arrangeScene. random.values is the queue of scripted
// draws that planning and the upload-name helpers take from, so its remaining size shows how many
// draws were used.
class SharePlanTest : public AppTest {
protected:
    void SetUp() override
    {
        // arrangeScene writes below baseFolder() and env.program, so the base set-up has to run
        // first.
        AppTest::SetUp();
        arrangeScene();
    }

    // Scene B with its background, alternate and scene file, the installer,
    // and the window's names for it.
    void arrangeScene()
    {
        // The scene file's BG entry names the same background that MainPicFileName gives below.
        put(QStringLiteral("Scenes/B.scn"), "BG=BBG.jpg;\r\n\r\n");
        put(QStringLiteral("Images/BBG.jpg"), "background");
        put(QStringLiteral("Images/BAlternate.jpg"), "alternate");
        // At first only the installer without an extension exists;
        // TheInstallerIsTakenAsExeFirstThenWithoutExtension adds the .exe itself.
        putProgram(QStringLiteral("mediadrop"));
        in = ShareInputs();
        // baseFolder() ends in a separator, because put() and the path helpers append relative
        // names to it directly, as in baseFolder() + "Images/BBG.jpg".
        in.BaseFolder = baseFolder();
        in.programFolder = env.program;
        // A list number of 0 means no scene is loaded, and the first refusal row shows it being
        // refused.
        in.SelectSceneList = 1;
        in.SelectScene = QStringLiteral("B");
        in.MainPicFileName = QStringLiteral("BBG.jpg");
        // The handle and the comment become the bytes of the two text files, each followed by
        // CRLF.
        in.handle = QStringLiteral("Anonymous");
        in.comment = QStringLiteral("Optional Comment");
    }

    // ASSERT_TRUE inside this helper returns only from the helper; the calling test goes on
    // running, with the failure recorded.
    void put(const QString &relative, const QByteArray &bytes = "picture")
    {
        const QString path = baseFolder() + relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(writeFileAtomically(path, bytes));
    }
    // The queue is replaced rather than extended, so each test knows exactly which draws are left.
    void draws(std::initializer_list<double> values)
    {
        random.values.clear();
        for (double v : values)
            random.values.enqueue(v);
    }
    // The program folder has no trailing separator, hence the explicit '/'.
    void putProgram(const QString &name) { ASSERT_TRUE(writeFileAtomically(env.program + u'/' + name, "ELF")); }

    // Names a list entry and puts its picture into Images.
    void listed(QStringList SceneFileLists::*list, int index, const QString &name)
    {
        (in.Files.*list)[index] = name;
        // The picture gets the default bytes; the plan needs the file to be present before it
        // lists the copy.
        put(QStringLiteral("Images/") + name);
    }

    // Every file and folder below the base folder.
    QStringList tree() const
    {
        QStringList out;
        // Hidden and system entries are included, so a file that planning left behind could not
        // slip past the check.
        QDirIterator it(baseFolder(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        // Cutting off baseFolder().size() characters leaves relative paths such as
        // "Images/BBG.jpg", since the base folder ends in a separator.
        while (it.hasNext())
            out << it.next().mid(baseFolder().size());
        // QDirIterator yields entries in no set order, so the list is sorted before it is
        // compared.
        out.sort();
        return out;
    }

    // section(u'/', -2) keeps the last two segments, so ".../ShareTemp/Files/Images/BBG.jpg" gives
    // "Images/BBG.jpg".
    static QStringList destinationNames(const QList<ShareCopy> &copies)
    {
        QStringList out;
        for (const ShareCopy &c : copies)
            out << c.destination.section(u'/', -2);
        return out;
    }

    // Both helpers return absolute paths under the base folder's Data/Temp. The plan's copies go
    // below staging and its upload files below zips.
    QString staging(const QString &relative) const { return baseFolder() + "Data/Temp/ShareTemp/" + relative; }
    QString zips(const QString &relative) const { return baseFolder() + "Data/Temp/zips/" + relative; }

    // Each arrangeScene call rebuilds this from scratch, so a table row that changes it starts
    // clean.
    ShareInputs in;
};

TEST_F(SharePlanTest, PicturesAreCopiedInTheListsOrderThenTheSounds)
{
    // The alternate picture comes right after the background in the expected order.
    in.NudyFilename = QStringLiteral("BAlternate.jpg");
    // arg(i, 2, 10, '0') pads to two digits, so 1 gives "BMouth01.jpg".
    for (int i = 1; i <= 7; ++i)
        listed(&SceneFileLists::MainMouthFrameFiles, i, QStringLiteral("BMouth%1.jpg").arg(i, 2, 10, QChar(u'0')));
    listed(&SceneFileLists::UserMouthFrameFiles, 1, QStringLiteral("BUserMouth01.jpg"));
    listed(&SceneFileLists::UserMouthFrameFiles, 2, QStringLiteral("BUserMouth02.jpg"));
    for (int i = 1; i <= 4; ++i)
        listed(&SceneFileLists::MainBlinkFrameFiles, i, QStringLiteral("BBlink0%1.jpg").arg(i));
    listed(&SceneFileLists::UserBlinkFrameFiles, 4, QStringLiteral("BUserBlink04.jpg"));
    listed(&SceneFileLists::SmileFrameFiles, 1, QStringLiteral("BSmile01.jpg"));
    listed(&SceneFileLists::SmileFrameFiles, 14, QStringLiteral("BSmile14.jpg"));
    listed(&SceneFileLists::BrowFrameFiles, 1, QStringLiteral("BBrow01.jpg"));
    listed(&SceneFileLists::ChildFrameFiles, 1, QStringLiteral("BChild01.jpg"));
    listed(&SceneFileLists::ExtraFrameFiles, 1, QStringLiteral("BExtra01.jpg"));
    // Entry 2 is empty: the entries after it still count.
    in.Files.ExtraFrameFiles[3] = QStringLiteral("BExtra03.jpg");
    // Only the upper-case name is on disk. The copy's source takes the disk's spelling (checked at
    // index 24), while its destination keeps the list's spelling.
    put(QStringLiteral("Images/BEXTRA03.JPG")); // found whatever its letter case
    listed(&SceneFileLists::ExtraFrameFiles, 1000, QStringLiteral("BExtra1000.jpg"));
    listed(&SceneFileLists::FullAnimFrameFiles, 1, QStringLiteral("BFull01.jpg"));
    listed(&SceneFileLists::TriggerFrameFiles, 1, QStringLiteral("BTrigger01.jpg"));
    // A .bmp counts as a picture too.
    listed(&SceneFileLists::TriggerFrameFiles, 2, QStringLiteral("BTrigger02.bmp"));
    // The same name twice is copied once.
    in.Files.TriggerFrameFiles[3] = QStringLiteral("BBG.jpg");
    in.Files.SoundFiles[1] = QStringLiteral("rain.WAV");
    in.Files.SoundFiles[2] = QStringLiteral("gone.wav"); // not in Sounds: left out quietly
    in.Files.SoundFiles[3] = QStringLiteral("bird.wav");
    in.Files.SoundFiles[4] = QStringLiteral("fourth.wav"); // only three sounds count
    put(QStringLiteral("Sounds/rain.WAV"), "RIFF");
    // "Bird.wav" on disk is matched by "bird.wav" in the list; the source is checked at index 27.
    put(QStringLiteral("Sounds/Bird.wav"), "RIFF");
    put(QStringLiteral("Sounds/fourth.wav"), "RIFF");

    const SharePlan plan = planSharePackage(in);
    // ASSERT rather than EXPECT, because the indexed checks below would read past an empty list.
    ASSERT_TRUE(plan.refusal.isEmpty()) << plan.refusal.toStdString();
    // Background, then alternate, then each frame group walked by index, with the group's lists
    // interleaved at the same index: Mouth01, UserMouth01, Mouth02 and so on; Smile01, Brow01,
    // then Smile14; Child, Extra, FullAnim and Trigger at index 1, Trigger02 at 2, Extra03 at 3
    // (Trigger03 repeats the background), Extra1000 last; then sounds 1 to 3 that exist.
    const QStringList expected{
        "Images/BBG.jpg", "Images/BAlternate.jpg",
        "Images/BMouth01.jpg", "Images/BUserMouth01.jpg", "Images/BMouth02.jpg", "Images/BUserMouth02.jpg",
        "Images/BMouth03.jpg", "Images/BMouth04.jpg", "Images/BMouth05.jpg", "Images/BMouth06.jpg",
        "Images/BMouth07.jpg",
        "Images/BBlink01.jpg", "Images/BBlink02.jpg", "Images/BBlink03.jpg", "Images/BBlink04.jpg",
        "Images/BUserBlink04.jpg",
        "Images/BSmile01.jpg", "Images/BBrow01.jpg", "Images/BSmile14.jpg",
        "Images/BChild01.jpg", "Images/BExtra01.jpg", "Images/BFull01.jpg", "Images/BTrigger01.jpg",
        "Images/BTrigger02.bmp", "Images/BExtra03.jpg", "Images/BExtra1000.jpg",
        "Sounds/rain.WAV", "Sounds/bird.wav",
    };
    EXPECT_EQ(destinationNames(plan.pictures), expected);
    for (const ShareCopy &c : plan.pictures) {
        SCOPED_TRACE(c.destination.toStdString());
        EXPECT_TRUE(fileExists(c.source));
        EXPECT_TRUE(c.destination.startsWith(staging(QStringLiteral("Files/"))));
    }
    // Counting from 0, index 24 is Extra03 and index 27 is bird in the expected list.
    EXPECT_EQ(plan.pictures[24].source, baseFolder() + QStringLiteral("Images/BEXTRA03.JPG"));
    EXPECT_EQ(plan.pictures[27].source, baseFolder() + QStringLiteral("Sounds/Bird.wav"));
    // The missing sound and the fourth sound are dropped without being reported as left out.
    EXPECT_TRUE(plan.leftOut.isEmpty());

    // The installer keeps its source name but lands in the staging root as mediadrop.exe.
    EXPECT_EQ(plan.installer, (ShareCopy{env.program + "/mediadrop", staging("mediadrop.exe")}));
    EXPECT_EQ(plan.scene, (ShareCopy{baseFolder() + "Scenes/B.scn", staging("Files/Scenes/B.scn")}));
    // The background is given only as a source path, not as a ShareCopy.
    EXPECT_EQ(plan.background, baseFolder() + QStringLiteral("Images/BBG.jpg"));
    // Unlike baseFolder(), stagingRoot has no trailing separator.
    EXPECT_EQ(plan.stagingRoot, baseFolder() + QStringLiteral("Data/Temp/ShareTemp"));
}

TEST_F(SharePlanTest, TheUploadNameNamesEveryFileInZips)
{
    // One draw of 0.5 gives 550000000, which is 100000000 + 0.5 × 900000000 as in the
    // RandomInRange table; the upload name is the scene name followed by those digits.
    draws({0.5});
    const SharePlan plan = planSharePackage(in);
    ASSERT_TRUE(plan.refusal.isEmpty()) << plan.refusal.toStdString();
    EXPECT_EQ(plan.UploadName, QStringLiteral("B550000000"));
    EXPECT_EQ(plan.zipFile, zips("B550000000.zip"));
    EXPECT_EQ(plan.thumbnail, zips("B550000000.jpg"));
    // The background is copied once more into zips as the second picture, next to the thumbnail.
    EXPECT_EQ(plan.secondPicture, (ShareCopy{baseFolder() + "Images/BBG.jpg", zips("B550000000-2.jpg")}));
    EXPECT_EQ(plan.handleFile.path, zips("B550000000.txt"));
    EXPECT_EQ(plan.handleFile.bytes, QByteArray("Anonymous\r\n"));
    EXPECT_EQ(plan.commentFile.path, zips("B550000000-cmnt.txt"));
    EXPECT_EQ(plan.commentFile.bytes, QByteArray("Optional Comment\r\n"));
    // Planning writes nothing.
    EXPECT_EQ(tree(), (QStringList{"Images", "Images/BAlternate.jpg", "Images/BBG.jpg", "Scenes", "Scenes/B.scn"}));
}

// Each row checks the encoder on its own and also checks that planning uses it for the comment
// file.
TEST_F(SharePlanTest, HandleAndCommentFilesAreWindows1252WithCrLf)
{
    const struct {
        const char *name;
        QString text;
        QByteArray bytes;
    } rows[] = {
        {"plain", QStringLiteral("Anonymous"), "Anonymous\r\n"},
        {"empty", QString(), "\r\n"},
        {"euro sign", QStringLiteral("\u20ac5 caf\u00e9"), "\x80" "5 caf\xe9\r\n"},
        {"outside the code page", QStringLiteral("a\u4e2db"), "a?b\r\n"},
        {"a line break typed inside", QStringLiteral("one\r\ntwo"), "one\r\ntwo\r\n"},
    };
    // The helper always appends CRLF, even to empty text or to text that already holds a line
    // break; characters outside Windows-1252 become '?'.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shareTextFileBytes(row.text), row.bytes);
        in.comment = row.text;
        EXPECT_EQ(planSharePackage(in).commentFile.bytes, row.bytes);
    }
}

TEST_F(SharePlanTest, RefusalsNameTheirCauseAndLeaveNoTrace)
{
    const struct {
        const char *name;
        std::function<void()> arrange;
        QStringList mentions;
    } rows[] = {
        {"no scene picked", [this] { in.SelectSceneList = 0; },
         {QStringLiteral("Load one of your scenes before uploading it.")}},
        {"no scene name", [this] { in.SelectScene.clear(); },
         {QStringLiteral("Load one of your scenes before uploading it.")}},
        {"a scene name with a folder", [this] { in.SelectScene = QStringLiteral("../B"); },
         {QStringLiteral("\"../B\" is not a plain file name")}},
        {"a background that is a program", [this] { in.MainPicFileName = QStringLiteral("evil.exe"); },
         {QStringLiteral("\"evil.exe\"")}},
        {"a background outside Images",
         [this] { in.MainPicFileName = QStringLiteral("..\\Scenes\\x.jpg"); },
         {QStringLiteral("..\\Scenes\\x.jpg")}},
        {"no background", [this] { in.MainPicFileName.clear(); }, {QStringLiteral("background")}},
        {"the scene file missing", [this] { in.SelectScene = QStringLiteral("Gone"); },
         {QStringLiteral("missing"), QStringLiteral("Scenes/Gone.scn")}},
        {"every missing source in one message",
         [this] {
             // Every source the plan needs is made missing at once, so one refusal has to list
             // them all, the installer as Program/mediadrop.
             QFile::remove(baseFolder() + QStringLiteral("Images/BBG.jpg"));
             QFile::remove(env.program + QStringLiteral("/mediadrop"));
             in.NudyFilename = QStringLiteral("BAlt2.jpg");
             in.Files.MainMouthFrameFiles[1] = QStringLiteral("BMouth01.jpg");
             in.Files.TriggerFrameFiles[1000] = QStringLiteral("BTrigger1000.jpg");
         },
         {QStringLiteral("Images/BBG.jpg"), QStringLiteral("Images/BAlt2.jpg"), QStringLiteral("Images/BMouth01.jpg"),
          QStringLiteral("Images/BTrigger1000.jpg"), QStringLiteral("Program/mediadrop")}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // arrangeScene rewrites the scene's files and the installer as well as the inputs, so a
        // row that removed files does not affect the next row.
        arrangeScene();
        row.arrange();
        // One draw is queued; if it is still there afterwards, the refusal came before any upload
        // name was drawn.
        draws({0.25});
        const SharePlan plan = planSharePackage(in);
        for (const QString &text : row.mentions)
            EXPECT_TRUE(plan.refusal.contains(text)) << plan.refusal.toStdString() << " lacks " << text.toStdString();
        EXPECT_TRUE(plan.pictures.isEmpty());
        EXPECT_TRUE(plan.UploadName.isEmpty());
        EXPECT_EQ(random.values.size(), 1); // nothing drawn
        // No Data folder means the refusal created neither a staging folder nor a zips folder.
        EXPECT_FALSE(QDir(baseFolder() + QStringLiteral("Data")).exists());
    }
}

// The build's copy of the installer without debug information, mediadrop.exe,
// goes into the package where it lies beside the installer; else the
// installer itself.
TEST_F(SharePlanTest, TheInstallerIsTakenAsExeFirstThenWithoutExtension)
{
    // At first only the installer without an extension exists. Once the .exe is added it is
    // chosen, and it stays chosen after the plain one is removed.
    const QString exe = env.program + QStringLiteral("/mediadrop.exe");
    EXPECT_EQ(planSharePackage(in).installer.source, env.program + QStringLiteral("/mediadrop"));
    putProgram(QStringLiteral("mediadrop.exe"));
    EXPECT_EQ(planSharePackage(in).installer, (ShareCopy{exe, staging("mediadrop.exe")}));
    QFile::remove(env.program + QStringLiteral("/mediadrop"));
    EXPECT_EQ(planSharePackage(in).installer.source, exe);
}

TEST_F(SharePlanTest, NamesThatAreNoPicturesOfImagesAreLeftOutAndNamed)
{
    const QStringList hostile{
        QStringLiteral("../x.jpg"), QStringLiteral("a\\..\\..\\x.jpg"), QStringLiteral("/etc/passwd"),
        QStringLiteral("C:x.jpg"), QStringLiteral("evil.exe"), QStringLiteral("x.scn"),
    };
    // Decoy files sit where these names would lead, at the base folder and inside Images, so the
    // names are left out because of their form, not because their files are missing.
    put(QStringLiteral("x.jpg"), "outside Images");
    put(QStringLiteral("Images/evil.exe"), "MZ");
    put(QStringLiteral("Images/x.scn"), "BG=x;");
    in.Files.MainMouthFrameFiles[1] = hostile[0];
    in.Files.ExtraFrameFiles[2] = hostile[1];
    in.Files.ExtraFrameFiles[3] = hostile[2];
    in.Files.TriggerFrameFiles[1] = hostile[3];
    in.Files.SmileFrameFiles[1] = hostile[4];
    in.Files.ChildFrameFiles[999] = hostile[5];
    in.Files.BrowFrameFiles[2] = hostile[4]; // named once
    in.NudyFilename = QStringLiteral("alt/x.jpg");
    in.Files.SoundFiles[1] = QStringLiteral("../s.wav");
    in.Files.SoundFiles[2] = QStringLiteral("s.exe");
    listed(&SceneFileLists::MainMouthFrameFiles, 2, QStringLiteral("BMouth02.jpg"));

    const SharePlan plan = planSharePackage(in);
    ASSERT_TRUE(plan.refusal.isEmpty()) << plan.refusal.toStdString();
    EXPECT_EQ(destinationNames(plan.pictures), (QStringList{"Images/BBG.jpg", "Images/BMouth02.jpg"}));
    // Left-out names follow the same walk as the copies: the alternate first, then index 1 of the
    // groups (mouth, smile, trigger), extras 2 and 3, child 999, then the sounds. evil.exe at Brow
    // 2 is not repeated.
    EXPECT_EQ(plan.leftOut, (QStringList{"alt/x.jpg", hostile[0], hostile[4], hostile[3], hostile[1], hostile[2],
                                         hostile[5], "../s.wav", "s.exe"}));
    const QString message = leftOutMessage(plan.leftOut);
    // Each name starts its own line of the message.
    for (const QString &name : plan.leftOut)
        EXPECT_TRUE(message.contains(u'\n' + name)) << name.toStdString();
}

// A thousand names left out: the plan keeps every one; the message names the
// first ten in the lists' order and counts the rest.
TEST_F(SharePlanTest, AThousandLeftOutNamesMakeAMessageOfTenAndACount)
{
    QStringList names;
    for (int n = 1; n <= 1000; ++n) {
        // .gif is not among the picture names accepted here, so all thousand are left out; the
        // padding gives Wave01 up to Wave1000.
        in.Files.FullAnimFrameFiles[n] = QStringLiteral("Wave%1.gif").arg(n, 2, 10, QLatin1Char('0'));
        names << in.Files.FullAnimFrameFiles[n];
    }
    const SharePlan plan = planSharePackage(in);
    ASSERT_TRUE(plan.refusal.isEmpty()) << plan.refusal.toStdString();
    EXPECT_EQ(plan.leftOut, names);
    // The message is the header, the first 10 names, then "and 990 more" for the remaining 1000 −
    // 10.
    EXPECT_EQ(leftOutMessage(plan.leftOut),
              QStringLiteral("These names in the scene are not pictures or sounds of its folders, so they are left "
                             "out of the upload:\n") +
                  names.first(10).join(u'\n') + QStringLiteral("\nand 990 more"));
}

// Letter case of the extension is ignored, and a bare ".jpg" still counts. Any slash, backslash or
// colon makes a name neither a picture nor a sound.
TEST_F(SharePlanTest, PictureAndSoundNames)
{
    const struct {
        const char *name;
        bool picture, sound;
    } rows[] = {
        {"a.jpg", true, false}, {"a.JPG", true, false}, {"a.jpeg", true, false}, {"a.Bmp", true, false},
        {"a.wav", false, true}, {"a.WAV", false, true}, {"a.jpg.exe", false, false}, {"a.scn", false, false},
        {".jpg", true, false}, {"a", false, false}, {"../a.jpg", false, false}, {"a:b.jpg", false, false},
        {"", false, false}, {"a\\b.wav", false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(isSharePictureName(QString::fromUtf8(row.name)), row.picture);
        EXPECT_EQ(isShareSoundName(QString::fromUtf8(row.name)), row.sound);
    }
}

// The expected values fit low + floor(r × (high − low + 1)), held within [low, high]. For example,
// 0.5 gives 100000000 + 450000000, the largest float below 1 gives 999999946, 1.0 and −0.25 are
// held at the bounds, and 0.99 for a die gives 1 + 5 = 6.
TEST_F(SharePlanTest, RandomInRangeStaysWithinItsBounds)
{
    const struct {
        const char *name;
        double r;
        qint32 high, low;
        double result;
    } rows[] = {
        {"zero", 0.0, 999999999, 100000000, 100000000},
        {"a half", 0.5, 999999999, 100000000, 550000000},
        {"largest single below 1", double(std::nextafter(1.0f, 0.0f)), 999999999, 100000000, 999999946},
        {"largest double below 1", std::nextafter(1.0, 0.0), 999999999, 100000000, 999999999},
        {"a source that gives 1", 1.0, 999999999, 100000000, 999999999},
        {"a source below 0", -0.25, 999999999, 100000000, 100000000},
        {"a die", 0.99, 6, 1, 6},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        draws({row.r});
        // The high bound is passed before the low one.
        EXPECT_EQ(RandomInRange(row.high, row.low), row.result);
    }
}

TEST_F(SharePlanTest, ADrawThatMeetsATakenNameDrawsAgain)
{
    put(QStringLiteral("Data/Temp/zips/B550000000-cmnt.txt"), "taken");
    put(QStringLiteral("Data/Temp/zips/B100000000-2.jpg"), "taken");
    put(QStringLiteral("Data/Temp/zips/B325000000.zip/x"), "a folder of that name");
    draws({0.5, 0.0, 0.25, 0.75});
    const QString zipsFolder = baseFolder() + QStringLiteral("Data/Temp/zips");
    EXPECT_EQ(drawUploadName(QStringLiteral("B"), zipsFolder), QStringLiteral("B775000000"));
    EXPECT_TRUE(random.values.isEmpty());

    // Twenty taken names in a row: no name, and the plan refuses.
    random.values.clear();
    for (int i = 0; i < 20; ++i)
        random.values.enqueue(0.5);
    random.values.enqueue(0.0);
    EXPECT_EQ(drawUploadName(QStringLiteral("B"), zipsFolder), QString());
    // At most twenty tries are made, so the twenty-first draw stays queued.
    EXPECT_EQ(random.values.size(), 1);
    // Twenty more taken draws make planning itself fail to find a name.
    for (int i = 0; i < 20; ++i)
        random.values.enqueue(0.5);
    EXPECT_TRUE(planSharePackage(in).refusal.contains(QStringLiteral("no free upload name")));

    // Drawn names always have nine digits.
    draws({0.01, std::nextafter(1.0, 0.0), 0.123456789});
    // The draws 0.01, the largest double below 1 and 0.123456789 give 109000000, 999999999 and
    // 211111110.
    const QRegularExpression shape(QStringLiteral("^B[1-9][0-9]{8}$"));
    for (int i = 0; i < 3; ++i) {
        const QString name = drawUploadName(QStringLiteral("B"), zipsFolder);
        EXPECT_TRUE(shape.match(name).hasMatch()) << name.toStdString();
    }
}

TEST(ShareDestination, TheUploadScriptFollowsTheApprovedBox)
{
    const struct {
        const char *name;
        QString host;
        bool approved;
        QString url;
    } rows[] = {
        {"not approved", QStringLiteral("share.example.org"), false,
         QStringLiteral("http://share.example.org/VSH-APRV/post_dump.php")},
        {"approved", QStringLiteral("share.example.org"), true,
         QStringLiteral("http://share.example.org/VSH/post_dump.php")},
        {"host with a port", QStringLiteral("127.0.0.1:8080"), false,
         QStringLiteral("http://127.0.0.1:8080/VSH-APRV/post_dump.php")},
        {"no host", QString(), false, QStringLiteral("http:///VSH-APRV/post_dump.php")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DestinationUrl(row.host, row.approved), row.url);
    }
}

} // namespace
