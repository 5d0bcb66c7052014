// The frame-set loader as the extra and trigger dialogs' LOAD buttons run it:
// what a pick records, what the labels show, which messages appear.

#include "core/base/Files.h"
#include "core/scene/FrameSetFiles.h"
#include "core/scene/PickedFile.h"
#include "core/scene/SceneState.h"
#include "scene/CountValidator.h"
#include "scene/ExtraAnimProps.h"
#include "scene/TrigAnimProps.h"
#include "tests/scene/DialogFixture.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Tests drive the LOAD buttons of the extra and trigger dialogs in a started program whose file
// chooser and message boxes are scripted. Each test types a Frames count, queues the chooser's
// answer with pickNext, queues the message-box answers with messages.expect, and clicks. It then
// checks the scene's frame set, the dialog's boxes and labels, and the message texts taken. The
// last two tests call the naming, counting and path rules directly, without a dialog.
const QString kNumbering = QStringLiteral(
    "File is not numbered correctly. Please reference numbering convention. ie: Filename##.bmp or Filename####.bmp");
// Shown for a Frames count the loader will not take, before any chooser is opened.
const QString kFrameCount = QStringLiteral("Problem with number of frames.");

// Each test starts with the extra dialog shown and an Art folder under the test's temporary path;
// drawPicture makes that folder on first use.
class FrameSetLoaderTest : public DialogTest {
protected:
    void SetUp() override
    {
        // Starts the program, so the dialog and scene used below exist.
        DialogTest::SetUp();
        extra = &form<ExtraAnimProps>();
        extra->Show();
        art = tempPath(QStringLiteral("Art"));
    }
    // Loads a two-frame series first, so that a refused pick can be seen to change nothing.
    void loadPriorSeries()
    {
        // Records a Prior01..Prior02 .bmp series through the dialog itself, so later checks
        // compare against a state the loader produced.
        drawSeries(art, QStringLiteral("Prior"), 1, 2, QStringLiteral(".bmp"));
        type(extra->Text2, QStringLiteral("2"));
        pickNext(art + QStringLiteral("/Prior01.bmp"));
        click(extra->Image1);
        ASSERT_EQ(scene().ExtraFrameSet.FrameBaseName.toText(), QStringLiteral("Prior"));
        // Clears the chooser requests so that each case sees exactly the requests its own click
        // makes.
        files.requests.clear();
    }

    ExtraAnimProps *extra = nullptr;
    QString art;
};

// One pick through the extra dialog, and what the loader should record or refuse for it.
struct PickCase {
    const char *count;  // typed into the Frames box
    const char *picked; // file name picked in the Art folder
    // Expected: empty message means the pick is recorded.
    const char *message;
    // The expected frame range, 0 when refused; label8 is the first frame shown with two digits,
    // label12 the last frame as a plain number (first 1 shows "01", last 3 shows "3").
    int first, last;
    // base keeps the padding zeros before the two frame digits: "Walk-0001.bmp" gives base
    // "Walk-00", frame 1.
    const char *label8, *label12, *base, *ext;
};

} // namespace

TEST_F(FrameSetLoaderTest, PickTableRecordsTheSeriesOrRefusesIt)
{
    // The last frame is first + count - 1: "Walk-0016.jpg" with 5 gives 16 + 5 - 1 = 20.
    // "Walk00.bmp" with 3 gives 0..2. In the last row, 16 + 32767 - 1 = 32782 exceeds 32767, so
    // the pick is refused with the numbering message.
    const PickCase cases[] = {
        {"12", "Walk-0001.bmp", "", 1, 12, "01", "12", "Walk-00", ".bmp"},
        {"5", "Walk-0016.jpg", "", 16, 20, "16", "20", "Walk-00", ".jpg"},
        {"3", "Walk01.bmp", "", 1, 3, "01", "3", "Walk", ".bmp"},
        {"3", "Walk00.bmp", "", 0, 2, "00", "2", "Walk", ".bmp"},
        {"2", "Sky05.JPG", "", 5, 6, "05", "6", "Sky", ".JPG"},
        // The number is the two digits before the extension, whatever its length.
        {"2", "Walk01.jpeg", "", 1, 2, "01", "2", "Walk", ".jpeg"},
        {"3", "Walkab.bmp", "numbering", 0, 0, "", "", "", ""},
        {"3", "Walk1.bmp", "numbering", 0, 0, "", "", "", ""},
        {"3", "Walk 1.bmp", "numbering", 0, 0, "", "", "", ""},
        {"3", "Walk01", "numbering", 0, 0, "", "", "", ""},
        {"3", "1.bmp", "numbering", 0, 0, "", "", "", ""},
        // The last frame does not fit in 16 bits.
        {"32767", "Walk-0016.bmp", "numbering", 0, 0, "", "", "", ""},
    };
    for (const PickCase &c : cases) {
        SCOPED_TRACE(c.picked);
        // Every case starts from the same Prior series, so a refusal can be checked against known
        // values.
        loadPriorSeries();
        // A copy, taken before the click changes the scene.
        const AnimFrameSet before = scene().ExtraFrameSet;
        const QString name = QString::fromUtf8(c.picked);
        const QString path = art + u'/' + name;
        // The picked file and the rest of its series exist, so no frame is missing.
        if (const auto series = parseFrameSeriesName(name); series && QString::fromUtf8(c.message).isEmpty())
            drawSeries(art, series->base, c.first, c.last, series->ext);
        else
            drawPicture(path);

        // The count is typed after the files exist, so the chooser's answer points at a real file.
        type(extra->Text2, QString::fromUtf8(c.count));
        pickNext(path);
        // "numbering" in the table stands for kNumbering, checked below; the box's answer must be
        // queued before the click that shows it.
        const bool refused = QString::fromUtf8(c.message) == QStringLiteral("numbering");
        if (refused)
            messages.expect(MsgResult::Ok);
        click(extra->Image1);

        // A refused pick still opened the chooser once: the name is judged only after the pick.
        ASSERT_EQ(files.requests.size(), 1);
        EXPECT_EQ(files.requests[0].filter, QStringLiteral("Images Files (*.bmp;*.jpg)|*.bmp;*.jpg"));
        // The work folder goes back to the program's base folder after a pick, whether it is kept
        // or refused.
        EXPECT_EQ(scene().WorkFolder.toText(), baseFolder());
        const AnimFrameSet &set = scene().ExtraFrameSet;
        if (refused) {
            EXPECT_EQ(messages.takeTexts(), QStringList{kNumbering});
            // Nothing of the refused pick is kept.
            EXPECT_EQ(set.FirstFramePath.toText(), before.FirstFramePath.toText());
            EXPECT_EQ(set.FrameFolder.toText(), before.FrameFolder.toText());
            EXPECT_EQ(set.FrameBaseName.toText(), QStringLiteral("Prior"));
            EXPECT_EQ(set.FrameExt.toText(), QStringLiteral(".bmp"));
            EXPECT_EQ(set.FirstFrame.toText(), QStringLiteral("1"));
            EXPECT_EQ(set.LastFrame.toText(), QStringLiteral("2"));
            // The picked-name box still names the prior first frame, and its first-frame label
            // stays "01".
            EXPECT_EQ(extra->Text6->text(), QStringLiteral("Prior01.bmp"));
            EXPECT_EQ(extra->Label8->text(), QStringLiteral("01"));
            continue;
        }
        EXPECT_EQ(messages.takeTexts(), QStringList());
        EXPECT_EQ(set.FirstFramePath.toText(), path);
        EXPECT_EQ(set.FrameFolder.toText(), art + u'/');
        EXPECT_EQ(set.FrameBaseName.toText(), QString::fromUtf8(c.base));
        EXPECT_EQ(set.FrameExt.toText(), QString::fromUtf8(c.ext));
        // The first frame is stored as an integer value, not as the text typed.
        EXPECT_EQ(set.FirstFrame.kind(), Value::Kind::Integer);
        EXPECT_EQ(set.FirstFrame.toText(), QString::number(c.first));
        EXPECT_EQ(set.LastFrame.toText(), QString::number(c.last));
        EXPECT_EQ(set.CurrentFrame.toText(), QString::number(c.first));
        // The frame count is kept as typed, so "12" reads back as "12".
        EXPECT_EQ(set.FrameCount.toText(), QString::fromUtf8(c.count));
        EXPECT_EQ(extra->Label8->text(), QString::fromUtf8(c.label8));
        EXPECT_EQ(extra->Label12->text(), QString::fromUtf8(c.label12));
        EXPECT_EQ(extra->Text6->text(), name);
        EXPECT_EQ(scene().PickedPath.toText(), path);
        EXPECT_EQ(scene().PickedName.toText(), name);
        // A 1-based position: the path is art + '/' + name, so the name starts at character
        // art.size() + 2, as in splitPickedPath's 8 for the 7-character folder "/a.b/c/".
        EXPECT_EQ(scene().PickedNameStart.toDouble(), art.size() + 2);
        // The alpha set is the alpha button's alone.
        EXPECT_TRUE(scene().AlphaFrameSet.FrameBaseName.isUnset());
    }
}

// A count that no series can have is refused before the chooser opens; the prior series stays.
TEST_F(FrameSetLoaderTest, AFrameCountThatIsNoCountOpensNoChooser)
{
    loadPriorSeries();
    // "abc" and "99999" cannot be typed; code can still set them.
    for (const char *count : {"1", "0", "-4", "", "abc", "99999", "2.5x"}) {
        SCOPED_TRACE(count);
        // setText skips the box's validator, which type() goes through, so texts no user could
        // type reach the loader.
        extra->Text2->setText(QString::fromUtf8(count));
        messages.expect(MsgResult::Ok);
        click(extra->Image1);
        EXPECT_EQ(messages.takeTexts(), QStringList{kFrameCount});
        // No chooser request was made, because loadPriorSeries cleared the list and the refusal
        // comes first.
        EXPECT_TRUE(files.requests.isEmpty());
        EXPECT_EQ(scene().ExtraFrameSet.FrameBaseName.toText(), QStringLiteral("Prior"));
        EXPECT_EQ(scene().ExtraFrameSet.LastFrame.toText(), QStringLiteral("2"));
    }
}

// The Frames box takes only whole numbers that fit in 16 bits.
TEST_F(FrameSetLoaderTest, CountBoxesTakeOnlySixteenBitWholeNumbers)
{
    // The fifth 9 is refused as a key, since 99999 exceeds 32767, leaving "9999".
    type(extra->Text2, QStringLiteral("99999"));
    EXPECT_EQ(extra->Text2->text(), QStringLiteral("9999"));
    // The letter is dropped and the digits around it are kept.
    type(extra->Text2, QStringLiteral("1x2"));
    EXPECT_EQ(extra->Text2->text(), QStringLiteral("12"));
    type(extra->Text2, QStringLiteral("-32768"));
    EXPECT_EQ(extra->Text2->text(), QStringLiteral("-32768"));

    // "" and "-" can still become a number, so they are Intermediate; leading zeros are
    // Acceptable.
    CountValidator validator;
    int pos = 0;
    for (const auto &[text, state] : std::initializer_list<std::pair<const char *, QValidator::State>>{
             {"", QValidator::Intermediate}, {"-", QValidator::Intermediate}, {"32767", QValidator::Acceptable},
             {"32768", QValidator::Invalid}, {"1.5", QValidator::Invalid}, {"007", QValidator::Acceptable}}) {
        QString t = QString::fromUtf8(text);
        EXPECT_EQ(validator.validate(t, pos), state) << text;
    }
}

TEST_F(FrameSetLoaderTest, CancelledChooserChangesNothingButTheWorkFolder)
{
    loadPriorSeries();
    scene().WorkFolder = QStringLiteral("/elsewhere/");
    type(extra->Text2, QStringLiteral("4"));
    // With no answer queued, the scripted chooser returns as cancelled.
    click(extra->Image1); // no answer queued: the chooser is cancelled
    EXPECT_EQ(files.requests.size(), 1);
    EXPECT_EQ(messages.takeTexts(), QStringList());
    // Even a cancelled pick resets the work folder to the base folder.
    EXPECT_EQ(scene().WorkFolder.toText(), baseFolder());
    EXPECT_EQ(scene().ExtraFrameSet.FrameBaseName.toText(), QStringLiteral("Prior"));
    EXPECT_EQ(scene().ExtraFrameSet.LastFrame.toText(), QStringLiteral("2"));
    EXPECT_EQ(extra->Text6->text(), QStringLiteral("Prior01.bmp"));
}

// Frames 2 and 4 of 1..5 are never drawn.
TEST_F(FrameSetLoaderTest, MissingFramesAreReportedInOrderAndTheSetIsKept)
{
    drawSeries(art, QStringLiteral("Walk-00"), 1, 5, QStringLiteral(".bmp"), {2, 4});
    type(extra->Text2, QStringLiteral("5"));
    pickNext(art + QStringLiteral("/Walk-0001.bmp"));
    // Two answers are queued, one for each missing frame's message, which come in frame order.
    messages.expect(MsgResult::Ok, 2);
    click(extra->Image1);
    EXPECT_EQ(messages.takeTexts(), (QStringList{QStringLiteral("File Walk-0002.bmp does not exist!"),
                                             QStringLiteral("File Walk-0004.bmp does not exist!")}));
    // The picked-name box shows the last frame found missing, while the series is still recorded
    // with its count.
    EXPECT_EQ(extra->Text6->text(), QStringLiteral("Can't Find: Walk-0004.bmp"));
    EXPECT_EQ(scene().ExtraFrameSet.LastFrame.toText(), QStringLiteral("5"));
    EXPECT_EQ(scene().ExtraFrameSet.FrameBaseName.toText(), QStringLiteral("Walk-00"));

    // The last frame missing: the message and the report box name it. A frame
    // whose name differs only in letter case is found.
    QFile::remove(art + QStringLiteral("/Walk-0003.bmp"));
    // Redraws frames 1..11, so frame 3 exists again; only frame 12 of a count of 12 is then
    // missing.
    drawSeries(art, QStringLiteral("Walk-00"), 1, 11, QStringLiteral(".bmp"));
    // The renamed frame differs only in letter case and still counts as present.
    QFile::rename(art + QStringLiteral("/Walk-0010.bmp"), art + QStringLiteral("/WALK-0010.BMP"));
    type(extra->Text2, QStringLiteral("12"));
    pickNext(art + QStringLiteral("/Walk-0001.bmp"));
    messages.expect(MsgResult::Ok);
    click(extra->Image1);
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("File Walk-0012.bmp does not exist!")});
    EXPECT_EQ(extra->Text6->text(), QStringLiteral("Can't Find: Walk-0012.bmp"));
    EXPECT_EQ(extra->Label12->text(), QStringLiteral("12"));
}

// Only frame 1 exists, so a count of n leaves n - 1 frames missing.
TEST_F(FrameSetLoaderTest, ALongRunOfMissingFramesGivesAFewMessagesAndACount)
{
    drawPicture(art + QStringLiteral("/Walk-0001.bmp"));
    struct Case {
        const char *count;
        QStringList texts;
        const char *lastMissing;
    };
    // With 3000 frames, 2999 are missing: three are named, and one message counts the other 2996.
    // Frame 3000 appends all four digits to "Walk-00", giving "Walk-003000.bmp".
    const Case cases[] = {
        // Four missing: each has its own message.
        {"5",
         {QStringLiteral("File Walk-0002.bmp does not exist!"), QStringLiteral("File Walk-0003.bmp does not exist!"),
          QStringLiteral("File Walk-0004.bmp does not exist!"), QStringLiteral("File Walk-0005.bmp does not exist!")},
         "Walk-0005.bmp"},
        // Thousands missing: three, then one message for the rest.
        {"3000",
         {QStringLiteral("File Walk-0002.bmp does not exist!"), QStringLiteral("File Walk-0003.bmp does not exist!"),
          QStringLiteral("File Walk-0004.bmp does not exist!"),
          QStringLiteral("2996 more files of this series do not exist! The last one is Walk-003000.bmp.")},
         "Walk-003000.bmp"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        type(extra->Text2, QString::fromUtf8(c.count));
        pickNext(art + QStringLiteral("/Walk-0001.bmp"));
        // One queued answer for each message the case expects.
        messages.expect(MsgResult::Ok, int(c.texts.size()));
        click(extra->Image1);
        EXPECT_EQ(messages.takeTexts(), c.texts);
        EXPECT_EQ(extra->Text6->text(), QStringLiteral("Can't Find: ") + QString::fromUtf8(c.lastMissing));
        EXPECT_EQ(scene().ExtraFrameSet.LastFrame.toText(), QString::fromUtf8(c.count));
    }
}

TEST_F(FrameSetLoaderTest, TheAlphaLoaderKeepsNamesApartAndNumbersWithTheExtraSeries)
{
    // The alpha button is hidden, so it is pressed with click() rather than a mouse click.
    EXPECT_FALSE(extra->Command1->isVisible());
    EXPECT_TRUE(extra->Text7->isVisible());

    // A Frames box of 1 still marks the alpha frames as asked for.
    messages.expect(MsgResult::Ok);
    // The alpha flag is set even though the Frames count of 1 is then refused.
    extra->Command1->click();
    EXPECT_EQ(scene().ExtraHasAlpha, FlagOn);
    EXPECT_EQ(messages.takeTexts(), QStringList{kFrameCount});

    drawSeries(art, QStringLiteral("Walk-00"), 1, 4, QStringLiteral(".bmp"));
    // The alpha series lies in its own subfolder, with its own name, extension and numbers 3..6.
    drawSeries(art + QStringLiteral("/Alpha"), QStringLiteral("Mask"), 3, 6, QStringLiteral(".jpg"));
    type(extra->Text2, QStringLiteral("4"));
    pickNext(art + QStringLiteral("/Walk-0001.bmp"));
    click(extra->Image1);
    // Picked after the extra series 1..4 is recorded, with the same count of 4.
    pickNext(art + QStringLiteral("/Alpha/Mask03.jpg"));
    extra->Command1->click();

    EXPECT_EQ(messages.takeTexts(), QStringList());
    const SceneState &s = scene();
    EXPECT_EQ(s.AlphaFrameSet.FrameFolder.toText(), art + QStringLiteral("/Alpha/"));
    EXPECT_EQ(s.AlphaFrameSet.FrameBaseName.toText(), QStringLiteral("Mask"));
    EXPECT_EQ(s.AlphaFrameSet.FrameExt.toText(), QStringLiteral(".jpg"));
    // The alpha set keeps a folder, name and extension only; its path and frame numbers stay
    // unset.
    EXPECT_TRUE(s.AlphaFrameSet.FirstFramePath.isUnset());
    EXPECT_TRUE(s.AlphaFrameSet.FirstFrame.isUnset());
    // The extra series now carries the alpha series' numbers, and its own names.
    EXPECT_EQ(s.ExtraFrameSet.FirstFrame.toText(), QStringLiteral("3"));
    EXPECT_EQ(s.ExtraFrameSet.LastFrame.toText(), QStringLiteral("6"));
    EXPECT_EQ(s.ExtraFrameSet.CurrentFrame.toText(), QStringLiteral("3"));
    EXPECT_EQ(s.ExtraFrameSet.FrameBaseName.toText(), QStringLiteral("Walk-00"));
    EXPECT_EQ(s.ExtraFrameSet.FirstFramePath.toText(), art + QStringLiteral("/Walk-0001.bmp"));
    EXPECT_EQ(extra->Text7->text(), QStringLiteral("Mask03.jpg"));
    EXPECT_EQ(extra->Text6->text(), QStringLiteral("Walk-0001.bmp"));
    EXPECT_EQ(extra->Label8->text(), QStringLiteral("03"));
    EXPECT_EQ(extra->Label12->text(), QStringLiteral("6"));
}

// The trigger dialog's LOAD button is Image2; it writes the trigger set and the trigger dialog's
// own boxes only.
TEST_F(FrameSetLoaderTest, TheTriggerLoaderFillsTheTriggerSetAndItsOwnBoxes)
{
    TrigAnimProps &trigger = form<TrigAnimProps>();
    trigger.Show();
    messages.expect(MsgResult::Ok);
    // Its Frames box starts at 1, which the loader refuses.
    click(trigger.Image2); // Frames box at its start value 1
    EXPECT_EQ(messages.takeTexts(), QStringList{kFrameCount});

    // Frames 16..19, with 18 left out.
    drawSeries(art, QStringLiteral("TrigAnim-00"), 16, 19, QStringLiteral(".bmp"), {18});
    type(trigger.Text2, QStringLiteral("4"));
    pickNext(art + QStringLiteral("/TrigAnim-0016.bmp"));
    messages.expect(MsgResult::Ok);
    click(trigger.Image2);

    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("File TrigAnim-0018.bmp does not exist!")});
    const AnimFrameSet &set = scene().TriggerFrameSet;
    EXPECT_EQ(set.FirstFramePath.toText(), art + QStringLiteral("/TrigAnim-0016.bmp"));
    EXPECT_EQ(set.FrameBaseName.toText(), QStringLiteral("TrigAnim-00"));
    EXPECT_EQ(set.FirstFrame.toText(), QStringLiteral("16"));
    EXPECT_EQ(set.LastFrame.toText(), QStringLiteral("19"));
    EXPECT_EQ(set.CurrentFrame.toText(), QStringLiteral("16"));
    EXPECT_EQ(trigger.Label8->text(), QStringLiteral("16"));
    EXPECT_EQ(trigger.Label12->text(), QStringLiteral("19"));
    EXPECT_EQ(trigger.Text6->text(), QStringLiteral("Can't Find: TrigAnim-0018.bmp"));
    EXPECT_TRUE(scene().ExtraFrameSet.FrameBaseName.isUnset());
    // The extra dialog is untouched; its last-frame label keeps its starting "0".
    EXPECT_EQ(extra->Label12->text(), QStringLiteral("0"));
}

// frameFileName pads numbers below 10 to two digits (9 becomes "09") and writes larger numbers as
// they are, so 100 gives "Walk-00100.bmp".
TEST(FrameSetRules, FrameNamesAndFileTests)
{
    EXPECT_EQ(frameFileName(QStringLiteral("Walk-00"), 9, QStringLiteral(".bmp")), QStringLiteral("Walk-0009.bmp"));
    EXPECT_EQ(frameFileName(QStringLiteral("Walk-00"), 12, QStringLiteral(".bmp")), QStringLiteral("Walk-0012.bmp"));
    EXPECT_EQ(frameFileName(QStringLiteral("Walk-00"), 100, QStringLiteral(".bmp")),
              QStringLiteral("Walk-00100.bmp"));
    EXPECT_EQ(frameFileName(QStringLiteral("Walk"), 0, QStringLiteral(".bmp")), QStringLiteral("Walk00.bmp"));
    // lastFrameOf gives first + count - 1 when it fits in int16_t: 32760 + 8 - 1 = 32767; with 9
    // it would be 32768, so it gives nothing. A count of 0 gives first - 1, so 5 becomes 4.
    EXPECT_EQ(lastFrameOf(32760, 8), int16_t(32767));
    EXPECT_FALSE(lastFrameOf(32760, 9));
    EXPECT_EQ(lastFrameOf(5, 0), int16_t(4));

    QTemporaryDir dir;
    const QString folder = dir.path();
    // A folder bearing a frame's file name is not a frame file.
    QDir(folder).mkdir(QStringLiteral("Walk02.bmp"));
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/Walk01.bmp"), QByteArray()));
    EXPECT_TRUE(frameFileExists(folder + QStringLiteral("/Walk01.bmp")));
    EXPECT_TRUE(frameFileExists(folder + QStringLiteral("/WALK01.BMP")));
    EXPECT_FALSE(frameFileExists(folder + QStringLiteral("/Walk02.bmp"))); // a folder
    EXPECT_FALSE(frameFileExists(folder + QStringLiteral("/Walk03.bmp")));
    // An empty path is no file.
    EXPECT_FALSE(frameFileExists(QString()));
    EXPECT_EQ(missingFrames(folder, QStringLiteral("Walk"), QStringLiteral(".bmp"), 1, 3),
              (QStringList{QStringLiteral("Walk02.bmp"), QStringLiteral("Walk03.bmp")}));
    // As the designers and the save open a frame: a file in another letter
    // case counts, but not beside a folder of the exact name, which they open.
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/WALK03.BMP"), QByteArray()));
    // Now WALK03.BMP counts as frame 3, but walk02.bmp does not count for frame 2, since the
    // folder Walk02.bmp has the exact name.
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/walk02.bmp"), QByteArray()));
    EXPECT_EQ(missingFrames(folder, QStringLiteral("Walk"), QStringLiteral(".bmp"), 1, 3),
              QStringList{QStringLiteral("Walk02.bmp")});
}

// liesDirectlyIn accepts a path only when its parent folder is the given folder itself.
TEST(FrameSetRules, PickedFilesLieInAFolderOnlyWhenItIsTheirOwn)
{
    QTemporaryDir dir;
    const QString base = dir.path() + QStringLiteral("/Velm5Pro/");
    for (const char *sub : {"Images/Deeper", "MyImagesBackup", "images"})
        QDir().mkpath(base + QString::fromUtf8(sub));
    const QString images = base + QStringLiteral("Images");
    EXPECT_TRUE(liesDirectlyIn(base + QStringLiteral("Images/Kick01.bmp"), images));
    // "./" and a doubled slash in the path still name the Images folder.
    EXPECT_TRUE(liesDirectlyIn(base + QStringLiteral("./Images//Kick01.bmp"), images));
    EXPECT_FALSE(liesDirectlyIn(base + QStringLiteral("Images/Deeper/Kick01.bmp"), images));
    // A folder whose name merely contains "Images" is another folder, and so is "images" in
    // another letter case.
    EXPECT_FALSE(liesDirectlyIn(base + QStringLiteral("MyImagesBackup/Kick01.bmp"), images));
    EXPECT_FALSE(liesDirectlyIn(base + QStringLiteral("images/Kick01.bmp"), images));
    EXPECT_FALSE(liesDirectlyIn(base + QStringLiteral("Kick01.bmp"), images));
    // The same folder through a link counts.
    ASSERT_TRUE(QFile::link(images, dir.path() + QStringLiteral("/Linked")));
    // The link is followed: a file under it lies in the folder it points to.
    EXPECT_TRUE(liesDirectlyIn(dir.path() + QStringLiteral("/Linked/Kick01.bmp"), images));

    // The name is split off at the last slash, so a dot in a folder's name does not matter.
    const PickedFile p = splitPickedPath(QStringLiteral("/a.b/c/Walk01.bmp"));
    EXPECT_EQ(p.name, QStringLiteral("Walk01.bmp"));
    EXPECT_EQ(p.folder, QStringLiteral("/a.b/c/"));
    EXPECT_EQ(p.nameStart, 8);
}
