// The library window's voice boxes, the settings file they write, and what
// the speak buttons do with the settings read at the window's load.

#include "core/base/Files.h"
#include "core/preview/VoiceSettingsFile.h"
#include "tests/library/SpeechWindowFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

using VoiceBoxesTest = SpeechWindowTest;

QByteArray settingsFileBytes()
{
    // Reads at most 1024 bytes; a failed read returns a marker that no expected byte string can
    // equal, so a missing file fails the compare.
    const FileRead read = readFile(voiceSettingsPath(), 1024);
    return read ? read.value : QByteArray("(no file)");
}

} // namespace

// Each box lists two engines and then three voices, and a pick is stored as a number, not as a
// name.
TEST_F(VoiceBoxesTest, BothBoxesListTheEnginesThenTheVoicesAndAPickStoresItsNumber)
{
    VelmNShare &w = openLibrary();
    const QStringList names = {"Talker One", "Talker Two", "Voice A", "Voice B", "Voice C"};
    for (QComboBox *box : {w.Combo1, w.Combo2}) {
        QStringList listed;
        for (int i = 0; i < box->count(); ++i)
            listed << box->itemText(i);
        EXPECT_EQ(listed, names) << box->objectName().toStdString();
        // An index of -1 means no entry is chosen in either box until the user picks one.
        EXPECT_EQ(box->currentIndex(), -1) << "nothing preselected";
    }
    // Just opening the window writes no settings file.
    EXPECT_FALSE(QFile::exists(voiceSettingsPath()));

    // A disengaged optional, which is written as an empty value after "=".
    const std::optional<int32_t> empty;
    // The rows run in order and each builds on the stored state before it. An engine row r is
    // stored as version 4 with number r + 1 (row 1 gives 2); a voice row r as version 5 with
    // number r - 2 (row 4 gives 2). Each write is all six keys, CR LF after each, plus one blank
    // line, and a pick keeps the other interface's number (KV5Num stays 0 after the engine pick).
    const struct {
        const char *name;
        QComboBox *box;
        int row;
        VoiceSettings settings;
        QByteArray bytes;
    } picks[] = {
        {"the first voice for the main character", w.Combo1, 2, {5, empty, 0, empty, empty, empty},
         "KVVer=5;\r\nKV4Num=;\r\nKV5Num=0;\r\nUVVer=;\r\nUV4Num=;\r\nUV5Num=;\r\n\r\n"},
        {"the second engine keeps the voice number", w.Combo1, 1, {4, 2, 0, empty, empty, empty},
         "KVVer=4;\r\nKV4Num=2;\r\nKV5Num=0;\r\nUVVer=;\r\nUV4Num=;\r\nUV5Num=;\r\n\r\n"},
        {"the last voice for the user character", w.Combo2, 4, {4, 2, 0, 5, empty, 2},
         "KVVer=4;\r\nKV4Num=2;\r\nKV5Num=0;\r\nUVVer=5;\r\nUV4Num=;\r\nUV5Num=2;\r\n\r\n"},
        {"the first engine for the user character", w.Combo2, 0, {4, 2, 0, 4, 1, 2},
         "KVVer=4;\r\nKV4Num=2;\r\nKV5Num=0;\r\nUVVer=4;\r\nUV4Num=1;\r\nUV5Num=2;\r\n\r\n"},
    };
    for (const auto &p : picks) {
        SCOPED_TRACE(p.name);
        pick(p.box, p.row);
        EXPECT_EQ(p.box->currentIndex(), p.row);
        EXPECT_EQ(w.Setts, p.settings);
        EXPECT_EQ(settingsFileBytes(), p.bytes);
    }

    // Picking the entry already chosen counts too: the file is written again.
    ASSERT_TRUE(QFile::remove(voiceSettingsPath()));
    pick(w.Combo2, 0);
    EXPECT_EQ(settingsFileBytes(), picks[3].bytes);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(VoiceBoxesTest, APickThatCannotBeStoredIsReportedAndHoldsForTheWindow)
{
    // A file stands where the config folder should be, so nothing can be written inside it, even as root.
    ASSERT_TRUE(writeFileAtomically(env.config + QStringLiteral("/blocked"), "x"));
    // The config path now points at a plain file, so creating the settings file inside it fails.
    env.config += QStringLiteral("/blocked");
    VelmNShare &w = openLibrary();
    messages.answers.enqueue(MsgResult::Ok);
    // Picks row 0, engine 1, and the message queued above answers the report that it could not be
    // stored.
    pick(w.Combo1, 0);
    ASSERT_EQ(messages.shown.size(), 1);
    const ShownMessage &m = messages.shown.front();
    // The report names the path in the platform's native separators.
    EXPECT_TRUE(m.text.contains(QDir::toNativeSeparators(voiceSettingsPath()))) << m.text.toStdString();
    EXPECT_EQ(m.buttons, MsgButtons::Ok);
    EXPECT_EQ(m.title, programTitle());
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    // The pick is kept in memory even though the file was not written.
    EXPECT_EQ(w.Setts.KSapiVers, 4);

    QTest::mouseClick(w.Command4, Qt::LeftButton);
    // Row 0 of the box is engine 1.
    EXPECT_EQ(engines(w).selected, QList<int>{1});
    EXPECT_EQ(engines(w).spoken, QStringList{QStringLiteral("We are good friends.")});
    // Speaking adds no message to the one from the failed store.
    EXPECT_EQ(messages.shown.size(), 1);
}

// Each row: the settings file the window's load finds, a scene with or
// without a user character, a speak button, and what comes of it.
TEST_F(VoiceBoxesTest, TheStoredSettingsDecideWhatTheSpeakButtonsDo)
{
    enum Button { Velm, User };
    enum Outcome { Engine, VoiceSpeaks, ChooseAVoice, NoUser };
    const std::optional<int32_t> empty;
    const struct {
        const char *name;
        const char *file; // nullptr: no settings file
        Button button;
        bool hasUser;
        VoiceSettings read;
        Outcome outcome;
        int engine; // the engine number asked for
    } rows[] = {
        {"no settings file", nullptr, Velm, false, {}, ChooseAVoice, 0},
        {"both keys on one line", "KVVer=4;KV4Num=1;", Velm, false, {4, 1, empty, empty, empty, empty}, Engine, 1},
        {"the user stays empty", "KVVer=4;KV4Num=1;", User, true, {4, 1, empty, empty, empty, empty}, ChooseAVoice,
         0},
        {"LF line ends", "KVVer=;\nKV4Num=;\nKV5Num=;\nUVVer=4;\nUV4Num=2;\nUV5Num=;\n\n", User, true,
         {empty, empty, empty, 4, 2, empty}, Engine, 2},
        {"CR LF line ends", "KVVer=4;\r\nKV4Num=2;\r\nKV5Num=;\r\nUVVer=;\r\nUV4Num=;\r\nUV5Num=;\r\n\r\n", Velm,
         false, {4, 2, empty, empty, empty, empty}, Engine, 2},
        {"a half rounds to even", "KVVer=4;KV4Num=2.5;", Velm, false, {4, 2, empty, empty, empty, empty}, Engine, 2},
        {"a version that is not a number", "KVVer=x;KV4Num=1;", Velm, false, {empty, 1, empty, empty, empty, empty},
         ChooseAVoice, 0},
        {"a version of neither interface", "KVVer=6;KV5Num=0;", Velm, false, {6, empty, 0, empty, empty, empty},
         ChooseAVoice, 0},
        {"an engine number without its semicolon", "KVVer=4;KV4Num=1", Velm, false,
         {4, empty, empty, empty, empty, empty}, ChooseAVoice, 0},
        {"an engine that is no longer there", "KVVer=4;KV4Num=3;", Velm, false, {4, 3, empty, empty, empty, empty},
         ChooseAVoice, 3},
        {"a voice that is no longer there", "KVVer=5;KV5Num=3;", Velm, false, {5, empty, 3, empty, empty, empty},
         ChooseAVoice, 0},
        {"an empty voice number speaks with the first voice", "KVVer=5;KV5Num=;", Velm, false,
         {5, empty, empty, empty, empty, empty}, VoiceSpeaks, 0},
        {"the user's voice", "UVVer=5;UV5Num=1;", User, true, {empty, empty, empty, 5, empty, 1}, VoiceSpeaks, 0},
        {"the user's voice that is no longer there", "UVVer=5;UV5Num=9;", User, true,
         {empty, empty, empty, 5, empty, 9}, ChooseAVoice, 0},
        {"a scene without a user character", "UVVer=5;UV5Num=1;", User, false, {empty, empty, empty, 5, empty, 1},
         NoUser, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = voiceSettingsPath();
        // The result is ignored because the file may not exist.
        QFile::remove(path);
        if (row.file) {
            ASSERT_TRUE(writeFileAtomically(path, row.file));
        }
        VelmNShare &w = openLibrary();
        EXPECT_EQ(w.Setts, row.read);
        // Set after the load, so each row decides on its own whether there is a user character.
        w.Player->HasUser = row.hasUser;
        w.Text1->setText(QStringLiteral("Hello there."));
        messages.shown.clear();
        // An answer is queued only for the rows that expect a message box.
        if (row.outcome == ChooseAVoice || row.outcome == NoUser)
            messages.answers.enqueue(MsgResult::Ok);

        QTest::mouseClick(row.button == Velm ? w.Command4 : w.Command5, Qt::LeftButton);

        // An active scheduler means some speech actually started.
        const bool spoke = speechEngine().scheduler().isActive();
        switch (row.outcome) {
        case Engine:
            EXPECT_TRUE(messages.shown.isEmpty());
            EXPECT_EQ(engines(w).selected, QList<int>{row.engine});
            EXPECT_EQ(engines(w).spoken, QStringList{QStringLiteral("Hello there.")});
            EXPECT_TRUE(spoke);
            break;
        case VoiceSpeaks:
            EXPECT_TRUE(messages.shown.isEmpty());
            EXPECT_TRUE(engines(w).selected.isEmpty());
            EXPECT_TRUE(spoke);
            break;
        case ChooseAVoice:
        case NoUser:
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown.front().text, row.outcome == NoUser
                                                       ? QStringLiteral("Scene does not have a User character.")
                                                       : QStringLiteral("Please choose a voice."));
            EXPECT_EQ(messages.shown.front().buttons, MsgButtons::Ok);
            EXPECT_EQ(messages.shown.front().title, programTitle());
            EXPECT_TRUE(engines(w).spoken.isEmpty());
            EXPECT_FALSE(spoke);
            // The engine-3 row shows that the missing engine was asked for before the voice
            // request appeared.
            if (row.engine) {
                EXPECT_EQ(engines(w).selected, QList<int>{row.engine});
            }
            break;
        }
        if (row.outcome == NoUser) {
            // The missing-user check comes before WhoVoice and FinalOutMessage are set, so both
            // stay empty.
            EXPECT_EQ(w.WhoVoice, QString()) << "nothing was asked of a voice";
        } else {
            EXPECT_EQ(w.WhoVoice, row.button == Velm ? QStringLiteral("Velm") : QStringLiteral("User"));
            EXPECT_EQ(w.FinalOutMessage, QStringLiteral("Hello there."));
        }
        // Closing each row's window lets the next row's load read that row's file.
        closeLibrary();
        EXPECT_FALSE(speechEngine().scheduler().isActive()) << "closing the window ended the speech";
    }
}

// A voice listed by name whose identifier the synthesizer does not know (a
// voice file removed after the list was read): the speak fails before
// anything is spoken and says so; the voice beside it still speaks.
TEST_F(VoiceBoxesTest, AVoiceTheSynthesizerRejectsAsksForAnother)
{
    // Two voices follow the two engines, so they sit in rows 2 and 3 of the box.
    setSpeechVoiceList(QList<SpeechVoiceInfo>{{QStringLiteral("Voice A"), "gmw/en-US"},
                                              {QStringLiteral("Voice Gone"), "no/such-voice"}});
    VelmNShare &w = openLibrary();
    w.Text1->setText(QStringLiteral("Hello there."));
    const struct {
        const char *name;
        int row; // after the two engines
        bool speaks;
    } rows[] = {
        {"the rejected voice", 3, false},
        {"the voice beside it", 2, true},
        {"the rejected voice after one that spoke", 3, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        pick(w.Combo1, row.row);
        messages.shown.clear();
        // Only the failing rows raise a message box, so only they need an answer queued.
        if (!row.speaks)
            messages.answers.enqueue(MsgResult::Ok);
        QTest::mouseClick(w.Command4, Qt::LeftButton);
        EXPECT_EQ(speechEngine().scheduler().isActive(), row.speaks);
        if (row.speaks) {
            EXPECT_TRUE(messages.shown.isEmpty());
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown.front().text, QStringLiteral("Please choose a voice."));
        EXPECT_EQ(messages.shown.front().buttons, MsgButtons::Ok);
    }
}

// A first run: no settings file, no voice chosen. Each speak button with a
// typed text asks for a voice and changes nothing else: nothing is spoken,
// no mouth moves, nothing is stored. Once a voice is picked for each
// character, the same clicks speak.
TEST_F(VoiceBoxesTest, OnAFirstRunTheSpeakButtonsAskForAVoiceUntilOneIsPicked)
{
    // Settings lines that give the scene a user character's mouth: a picture name, height 30,
    // width 40 and position (300, 20).
    const QByteArray user = "UM=BeachUserMouth01.jpg;\r\nUMh=30;\r\nUMw=40;\r\nUMx=300;\r\nUMy=20;\r\n";
    // "0%1" with n from 1 to 7 gives BeachUserMouth01.jpg to BeachUserMouth07.jpg, each in the
    // rest colour of the same number.
    for (int n = 1; n <= 7; ++n)
        writePicture(QStringLiteral("BeachUserMouth0%1.jpg").arg(n), QSize(40, 30), MouthColors[n - 1]);
    writeBeach(QStringLiteral("Beach"), user);
    ASSERT_FALSE(QFile::exists(voiceSettingsPath()));
    VelmNShare &w = openLibrary();
    click(w.List2, QStringLiteral("Beach"));
    ASSERT_TRUE(w.Player->HasUser);
    ASSERT_TRUE(messages.shown.isEmpty());
    recordMouths(w);
    w.Text1->setFocus();
    // Ctrl+A selects the text the box starts with, so the typed text replaces it.
    QTest::keyClick(w.Text1, Qt::Key_A, Qt::ControlModifier); // over the text the box starts with
    QTest::keyClicks(w.Text1, QStringLiteral("Hello there."));

    for (QPushButton *button : {w.Command4, w.Command5}) {
        SCOPED_TRACE(button->text().toStdString());
        messages.answers.enqueue(MsgResult::Ok);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown.front().text, QStringLiteral("Please choose a voice."));
        EXPECT_EQ(messages.shown.front().buttons, MsgButtons::Ok);
        EXPECT_EQ(messages.shown.front().title, programTitle());
        messages.shown.clear();
        EXPECT_FALSE(speechEngine().scheduler().isActive());
        EXPECT_TRUE(engines(w).selected.isEmpty());
        EXPECT_TRUE(engines(w).spoken.isEmpty());
        // `calls` counts mouth events since recordMouths, and asking for a voice must not cause
        // any.
        EXPECT_EQ(calls, 0) << "no mouth moved";
        EXPECT_EQ(w.Text1->text(), QStringLiteral("Hello there."));
        EXPECT_EQ(w.Combo1->currentIndex(), -1);
        EXPECT_EQ(w.Combo2->currentIndex(), -1);
        EXPECT_EQ(w.Setts, VoiceSettings());
        // The settings file is not created either; only a pick writes it.
        EXPECT_FALSE(QFile::exists(voiceSettingsPath()));
    }

    // A voice for the main character, an engine for the user character.
    pick(w.Combo1, 2);
    pick(w.Combo2, 0);
    QTest::mouseClick(w.Command4, Qt::LeftButton);
    EXPECT_TRUE(speechEngine().scheduler().isActive());
    const qint64 samples = synthesize();
    ASSERT_GT(samples, 0);
    playTo(samples);
    EXPECT_FALSE(entriesShownIn(QStringLiteral("VelmMouth")).isEmpty());
    QTest::mouseClick(w.Command5, Qt::LeftButton);
    // Only the user's engine shows up in the engine lists; the main character spoke with a voice.
    EXPECT_EQ(engines(w).selected, QList<int>{1});
    EXPECT_EQ(engines(w).spoken, QStringList{QStringLiteral("Hello there.")});
    EXPECT_TRUE(messages.shown.isEmpty());
}
