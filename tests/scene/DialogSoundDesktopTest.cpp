// The sound dialog and the dormant desktop-scene dialog.

#include "core/scene/SceneState.h"
#include "platform/Controls.h"
#include "scene/AltImageLoad.h"
#include "scene/DesktopProps.h"
#include "scene/FullAnimProps.h"
#include "scene/SaveScene.h"
#include "scene/Sound.h"
#include "tests/scene/DialogFixture.h"
#include "tests/support/WavFile.h"
#include "tests/support/program/SaveFixture.h"

#include <QCheckBox>
#include <QPushButton>

#include <array>
#include <functional>

namespace {
using SoundDesktopTest = DialogTest;

// The sound dialog over a scene that saves: a LOAD of each row picks a file
// written into the Sounds folder, and OK leads to the save.
class SoundSaveTest : public SaveFixture {
protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        form<Sound>().Show();
    }

    QLineEdit *box(int slot) const
    {
        Sound &sound = form<Sound>();
        return std::array{sound.Text4, sound.Text6, sound.Text7}[size_t(slot)];
    }

    void load(int slot, const QString &name, const QByteArray &bytes = wavBytes(0.01))
    {
        Sound &sound = form<Sound>();
        const QString path = base(QStringLiteral("Sounds/")) + name;
        ASSERT_TRUE(writeFile(path, bytes));
        files.answers.enqueue(path);
        QTest::mouseClick(std::array{sound.Image1, sound.Image2, sound.Image3}[size_t(slot)], Qt::LeftButton, {},
                          QPoint(4, 4));
    }

    // OK, then a save as Beach: the scene file's bytes.
    QByteArray okAndSave()
    {
        QTest::mouseClick(form<Sound>().Image4, Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_TRUE(form<SaveScene>().Visible());
        save(QStringLiteral("Beach"));
        EXPECT_EQ(messages.takeTexts(), QStringList{kSaved});
        return bytesOf(base(QStringLiteral("Scenes/Beach.scn")));
    }

    static QByteArray sceneWithSounds(const char *one, const char *two, const char *three)
    {
        return QByteArray("BG=BeachBG.jpg;\r\nKM=BeachMouth01.jpg;\r\nKMh=41;\r\nKMw=56;\r\nKMx=350;\r\nKMy=250;\r\n"
                          "Sound1=") +
               one + ";\r\nSound1R=0;\r\nSound1LoopDelay=1;\r\nSound1Loop=False;\r\nSound1PauseForTalk=False;\r\n"
                     "Sound2=" + two + ";\r\nSound2R=30;\r\nSound3=" + three + ";\r\nSound3R=30;\r\n\r\n";
    }
};
}

TEST_F(SoundDesktopTest, SoundPicksMustLieInTheSoundsFolderItself)
{
    Sound &sound = form<Sound>();
    sound.Show();
    const QString base = baseFolder();
    struct Case {
        QString picked;
        bool accepted;
    };
    const QString notInSounds = QStringLiteral("Sound must be in the Sounds folder: ") + base + QStringLiteral("Sounds/");
    const Case cases[] = {
        {base + QStringLiteral("Sounds/Rain.wav"), true},
        {base + QStringLiteral("MySoundsBackup/Thunder.wav"), false},
        {base + QStringLiteral("Sounds/Old/Thunder.wav"), false},
        {base + QStringLiteral("sounds/Thunder.wav"), false},
        {tempPath(QStringLiteral("Elsewhere/Thunder.wav")), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picked.toStdString());
        ASSERT_TRUE(writeFile(c.picked, wavBytes(0.01)));
        pickNext(c.picked);
        if (!c.accepted)
            messages.expect(MsgResult::Ok);
        click(sound.Image1);
        EXPECT_EQ(messages.takeTexts(), c.accepted ? QStringList() : QStringList{notInSounds});
        // Only the file name is kept; a refused pick leaves the box as it was.
        EXPECT_EQ(sound.Text4->text(), QStringLiteral("Rain.wav"));
    }
    const FileChooserRequest &request = files.requests.first();
    EXPECT_EQ(request.initDir, base + QStringLiteral("Sounds/"));
    EXPECT_EQ(request.filter, QStringLiteral("Sound Files (*.wav)|*.wav"));
    EXPECT_EQ(scene().WorkFolder.toText(), base);
    EXPECT_EQ(scene().PickedName.toText(), QStringLiteral("Rain.wav"));

    // Each LOAD fills its own box; a cancel changes nothing and says nothing.
    const QString wind = base + QStringLiteral("Sounds/Wind.wav");
    ASSERT_TRUE(writeFile(wind, wavBytes(0.01)));
    pickNext(wind);
    click(sound.Image2);
    pickNext(wind);
    click(sound.Image3);
    click(sound.Image1);
    EXPECT_EQ(messages.takeTexts(), QStringList());
    EXPECT_EQ(sound.Text4->text(), QStringLiteral("Rain.wav"));
    EXPECT_EQ(sound.Text6->text(), QStringLiteral("Wind.wav"));
    EXPECT_EQ(sound.Text7->text(), QStringLiteral("Wind.wav"));
}

// The chooser lists WAV files only, but a name typed into it is taken as it
// is. Every LOAD refuses a file whose name does not end in ".wav" (in any
// letter case), names it, and keeps its box; the save then holds the sounds
// picked before.
TEST_F(SoundSaveTest, ALoadRefusesASoundThatIsNoWavFileAndTheSceneKeepsItsSounds)
{
    QString kept[] = {QStringLiteral("Rain.wav"), QStringLiteral("Bird.wav"), QStringLiteral("Wind.wav")};
    for (int slot = 0; slot < 3; ++slot)
        load(slot, kept[slot]);
    EXPECT_EQ(messages.takeTexts(), QStringList());

    const struct {
        const char *typed;
        bool accepted; // by sound three's LOAD; a refused name is tried on all three
    } rows[] = {
        {"notes.mp3", false}, {"fake.ogg", false}, {"x.WAV", true},     {"x.wav.txt", false},
        {"notes", false},     {"wav", false},      {"Rain.wave", false}, {"y.Wav", true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed);
        const QString typed = QString::fromUtf8(row.typed);
        if (row.accepted) {
            load(2, typed);
            EXPECT_EQ(messages.takeTexts(), QStringList());
            kept[2] = typed;
        }
        for (int slot = 0; slot < 3 && !row.accepted; ++slot) {
            messages.expect(MsgResult::Ok);
            load(slot, typed);
            EXPECT_EQ(messages.takeTexts(),
                      QStringList{QStringLiteral("The sound ") + typed +
                                  QStringLiteral(" is not a WAV file. Sounds must be WAV files, with names that end "
                                                 "in \".wav\".")});
        }
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(box(slot)->text(), kept[slot]) << slot;
        EXPECT_EQ(scene().PickedName.toText(), kept[2]);
    }
    EXPECT_EQ(okAndSave(), sceneWithSounds("Rain.wav", "Bird.wav", "y.Wav"));
}

// A name that ends in ".wav" is not enough: every LOAD reads the file's first
// bytes and takes only a file that begins as a WAV file does, of any rate,
// width and channel count. Any other file is named in a message, and its row
// keeps the sound it held, in the dialog and in the saved scene.
TEST_F(SoundSaveTest, ALoadRefusesAFileNamedWavThatIsNoWavSound)
{
    QString kept[] = {QStringLiteral("Rain.wav"), QStringLiteral("Bird.wav"), QStringLiteral("Wind.wav")};
    for (int slot = 0; slot < 3; ++slot)
        load(slot, kept[slot]);
    ASSERT_EQ(messages.takeTexts(), QStringList());
    QString picked = kept[2];

    QByteArray mp3;
    for (int frame = 0; frame < 4; ++frame) // MPEG-1 Layer III frames at 128 kbit/s, 44.1 kHz
        mp3 += QByteArray("\xFF\xFB\x90\x64", 4) + QByteArray(413, '\x55');
    const QByteArray wav = wavBytes(0.01);
    QByteArray wavx = wav;
    wavx[11] = 'X';
    const QString notBegun = QStringLiteral("it does not begin as a WAV file does");
    const struct {
        const char *name;
        QByteArray bytes;
        QString refusal; // the reason, or empty where the sound is taken
    } rows[] = {
        {"x.wav", mp3, notBegun},
        {"id3.wav", QByteArray("ID3\x03\x00\x00\x00\x00\x00\x0a", 10) + QByteArray(10, '\0') + mp3, notBegun},
        {"text.wav", "This is a note, not a sound.\nRIFF WAVE\n", notBegun},
        {"empty.wav", QByteArray(), QStringLiteral("the file is empty")},
        {"short.wav", wav.left(11), notBegun},
        {"riff.wav", QByteArray("RIFF"), notBegun},
        {"wavx.wav", wavx, notBegun},
        {"avi.wav", QByteArray("RIFF\x04\x00\x00\x00AVI ", 12), notBegun},
        {"start.wav", wav.left(12), {}}, // the header alone: the player judges the rest
        {"mono8.wav", wavBytes(0.01, {11025, 8, 1}), {}},
        {"stereo8.wav", wavBytes(0.01, {22050, 8, 2}), {}},
        {"mono16.WAV", wavBytes(0.01, {44100, 16, 1}), {}},
        {"stereo16.wav", wavBytes(0.01, {48000, 16, 2}), {}},
    };
    for (int slot = 0; slot < 3; ++slot) {
        for (const auto &row : rows) {
            SCOPED_TRACE(std::string(row.name) + " in row " + std::to_string(slot + 1));
            const QString name = QString::fromUtf8(row.name);
            if (!row.refusal.isEmpty())
                messages.expect(MsgResult::Ok);
            load(slot, name, row.bytes);
            if (row.refusal.isEmpty()) {
                EXPECT_EQ(messages.takeTexts(), QStringList());
                kept[slot] = picked = name;
            } else {
                EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("The sound ") + name +
                                                            QStringLiteral(" is not a WAV sound: ") + row.refusal +
                                                            QStringLiteral(". Please choose a WAV file.")});
            }
            for (int each = 0; each < 3; ++each)
                EXPECT_EQ(box(each)->text(), kept[each]) << each;
            EXPECT_EQ(scene().PickedName.toText(), picked);
        }
    }
    EXPECT_EQ(okAndSave(), sceneWithSounds("stereo16.wav", "stereo16.wav", "stereo16.wav"));
}

// A sound that cannot be read is named with the reason, and its row is kept.
TEST_F(SoundDesktopTest, ALoadNamesASoundThatCannotBeRead)
{
    Sound &sound = form<Sound>();
    sound.Show();
    const QString sounds = baseFolder() + QStringLiteral("Sounds/");
    ASSERT_TRUE(writeFile(sounds + QStringLiteral("Rain.wav"), wavBytes(0.01)));
    pickNext(sounds + QStringLiteral("Rain.wav"));
    click(sound.Image1);
    ASSERT_TRUE(QDir().mkpath(sounds + QStringLiteral("Folder.wav")));
    const struct {
        const char *name;
        const char *reason;
    } rows[] = {{"Gone.wav", "the file does not exist"}, {"Folder.wav", "it is a folder"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        pickNext(sounds + QLatin1String(row.name));
        messages.expect(MsgResult::Ok);
        click(sound.Image1);
        EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("The sound %1 could not be read: %2.")
                                                        .arg(QLatin1String(row.name), QLatin1String(row.reason))});
        EXPECT_EQ(sound.Text4->text(), QStringLiteral("Rain.wav"));
    }
}

// Each chooser opens in the folder it was last used in, also after its
// window was closed and opened again; before that in its own folder, else in
// the pictures folder, never in the program's.
TEST_F(SoundDesktopTest, ChoosersOpenWhereTheyWereLastUsed)
{
    const QString base = baseFolder();
    const QString elsewhere = tempPath(QStringLiteral("Elsewhere"));
    struct Case {
        const char *name;
        std::function<Form &()> window;
        std::function<QAbstractButton *()> load;
        QString firstFolder;
        QString picked; // in `elsewhere`
        bool refused;   // the pick gives a message
    };
    const Case cases[] = {
        {"sound", [] () -> Form & { return form<Sound>(); }, [] { return form<Sound>().Image1; },
         base + QStringLiteral("Sounds/"), QStringLiteral("Rain.wav"), true},
        {"alternate picture", [] () -> Form & { return form<AltImageLoad>(); }, [] { return form<AltImageLoad>().Image1; },
         base + QStringLiteral("Images/"), QStringLiteral("Night.jpg"), false},
        {"full-background frames", [] () -> Form & { return form<FullAnimProps>(); },
         [] { return form<FullAnimProps>().Image1; }, env.pictures, QStringLiteral("Sky01.jpg"), false},
        {"alpha background", [] () -> Form & { return form<DesktopProps>(); },
         [] { return form<DesktopProps>().Command1; }, env.pictures, QStringLiteral("Desk.jpg"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = elsewhere + u'/' + QString::fromLatin1(c.name);
        const QString picked = folder + u'/' + c.picked;
        ASSERT_TRUE(writeFile(picked, QByteArray("RIFF")));
        c.window().Show();
        click(c.load()); // cancelled
        pickNext(picked);
        if (c.refused)
            messages.expect(MsgResult::Ok);
        click(c.load());
        messages.take();
        click(c.load());
        closeFromWindowBox(c.window());
        c.window().Show();
        click(c.load());
        ASSERT_EQ(files.requests.size(), 4);
        EXPECT_EQ(files.requests[0].initDir, c.firstFolder);
        EXPECT_EQ(files.requests[1].initDir, c.firstFolder);
        EXPECT_EQ(files.requests[2].initDir, folder);
        EXPECT_EQ(files.requests[3].initDir, folder);
        files.requests.clear();
    }
    // The base folder's own folders are there from the start.
    for (const char *sub : {"Scenes", "Images", "Sounds", "Data"})
        EXPECT_TRUE(QFileInfo(base + QLatin1String(sub)).isDir()) << sub;
}

TEST_F(SoundDesktopTest, SoundOkLeadsToTheSaveWindowAndKeepsTheBoxes)
{
    Sound *sound = &form<Sound>();
    sound->Show();
    EXPECT_EQ(sound->Caption(), QStringLiteral("Sound FX"));
    struct Box {
        QLineEdit *Sound::*box;
        const char *start, *typed;
    };
    const Box boxes[] = {
        {&Sound::Text4, "", "a.wav"}, {&Sound::Text5, "0", "5"},  {&Sound::Text1, "1", "2"},
        {&Sound::Text6, "", "b.wav"}, {&Sound::Text2, "30", "7"}, {&Sound::Text7, "", "c.wav"},
        {&Sound::Text3, "30", "9"},
    };
    for (const Box &b : boxes) {
        EXPECT_EQ((sound->*b.box)->text(), QString::fromUtf8(b.start));
        EXPECT_FALSE((sound->*b.box)->accessibleName().isEmpty());
        type(sound->*b.box, QString::fromUtf8(b.typed));
    }
    click(sound->Check1);
    click(sound->Check2);
    click(sound->Image4);
    EXPECT_FALSE(sound->Visible());
    ASSERT_TRUE(formExists<SaveScene>());
    EXPECT_TRUE(form<SaveScene>().Visible());
    for (const Box &b : boxes)
        EXPECT_EQ((form<Sound>().*b.box)->text(), QString::fromUtf8(b.typed));
    EXPECT_EQ(checkValue(sound->Check1), 1);
    EXPECT_EQ(checkValue(sound->Check2), 1);

    // Closed from its window box: the next showing starts over, and no save window follows.
    form<SaveScene>().Hide();
    sound->Show();
    closeFromWindowBox(*sound);
    EXPECT_FALSE(form<SaveScene>().Visible());
    sound = &form<Sound>();
    for (const Box &b : boxes)
        EXPECT_EQ((sound->*b.box)->text(), QString::fromUtf8(b.start));
    EXPECT_EQ(checkValue(sound->Check1), 0);
    EXPECT_EQ(checkValue(sound->Check2), 0);
}

TEST_F(SoundDesktopTest, DesktopDialogChoosesTheAlphaBackground)
{
    DesktopProps *desktop = &form<DesktopProps>();
    EXPECT_EQ(desktop->Caption(), QStringLiteral("Form3"));
    EXPECT_EQ(desktop->Text1->text(), QStringLiteral("Text1"));
    EXPECT_EQ(desktop->Command1->text(), QStringLiteral("Load Alpha Background"));
    desktop->Show();
    const QString picked = tempPath(QStringLiteral("Pics/Desk.jpg"));
    drawPicture(picked);
    pickNext(picked);
    click(desktop->Command1);
    EXPECT_EQ(scene().AlphaBackgroundPath, picked);
    EXPECT_EQ(desktop->Text1->text(), QStringLiteral("Desk.jpg"));
    EXPECT_EQ(scene().PickedName.toText(), QStringLiteral("Desk.jpg"));
    EXPECT_EQ(scene().WorkFolder.toText(), baseFolder());
    EXPECT_EQ(files.requests.last().initDir, env.pictures); // no folder of its own

    // A cancel keeps the chosen picture; a close forgets the box, not the path.
    click(desktop->Command1);
    EXPECT_EQ(scene().AlphaBackgroundPath, picked);
    EXPECT_EQ(desktop->Text1->text(), QStringLiteral("Desk.jpg"));
    closeFromWindowBox(*desktop);
    EXPECT_EQ(form<DesktopProps>().Text1->text(), QStringLiteral("Text1"));
    EXPECT_EQ(scene().AlphaBackgroundPath, picked);
}

TEST_F(SoundDesktopTest, DesktopCutTakesAFixedAreaOnlyForADesktopSceneWithAlphaFrames)
{
    DesktopProps &desktop = form<DesktopProps>();
    desktop.Show();
    const QString picked = tempPath(QStringLiteral("Pics/Desk.jpg"));
    QDir().mkpath(tempPath(QStringLiteral("Pics")));
    QImage big(500, 700, QImage::Format_RGB32);
    big.fill(Qt::darkGreen);
    ASSERT_TRUE(big.save(picked, "JPG"));
    QDir().mkpath(baseFolder() + QStringLiteral("Images"));
    pickNext(picked);
    click(desktop.Command1);
    const QString out = baseFolder() + QStringLiteral("Images/Desk.jpgAlphaBG.jpg");

    for (const auto &[alpha, desk] : {std::pair{FlagOff, FlagOn}, std::pair{FlagOn, FlagOff}}) {
        scene().ExtraHasAlpha = alpha;
        scene().SceneIsDesktop = desk;
        click(desktop.Command2);
        EXPECT_FALSE(QFileInfo::exists(out));
    }
    scene().ExtraHasAlpha = scene().SceneIsDesktop = FlagOn;
    click(desktop.Command2);
    EXPECT_EQ(messages.takeTexts(), QStringList());
    const QImage cut(out);
    EXPECT_EQ(cut.size(), QSize(138, 333));

    // The box names the file; it may not lead out of the Images folder.
    desktop.Text1->setText(QStringLiteral("../Desk"));
    messages.expect(MsgResult::Ok);
    click(desktop.Command2);
    EXPECT_EQ(messages.takeTexts(),
              QStringList{QStringLiteral("The alpha background name ../Desk must be a plain file name.")});
    EXPECT_FALSE(QFileInfo::exists(baseFolder() + QStringLiteral("DeskAlphaBG.jpg")));
    // A picture that cannot be read is said, not saved.
    desktop.Text1->setText(QStringLiteral("Gone"));
    scene().AlphaBackgroundPath = tempPath(QStringLiteral("Pics/Gone.jpg"));
    messages.expect(MsgResult::Ok);
    click(desktop.Command2);
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Could not load the picture ") +
                                                scene().AlphaBackgroundPath +
                                                QStringLiteral(": the file does not exist.")});
    EXPECT_FALSE(QFileInfo::exists(baseFolder() + QStringLiteral("Images/GoneAlphaBG.jpg")));
}
