// The OK of the extra, trigger, full-background and child animation dialogs:
// while frames that the Frames box counts are missing it names them and the
// dialog stays open, and it takes a series exactly when the save can read it.
// The series then ends at the count OK took, for the save and for the
// designer that steps through it.

#include "core/scene/SceneDocument.h"
#include "core/scene/SceneFrameFiles.h"
#include "core/scene/SceneState.h"
#include "designers/AnimationDesigner.h"
#include "designers/frmFormDesignE.h"
#include "designers/frmFormDesignF.h"
#include "platform/Controls.h"
#include "scene/ChildAnimLoad.h"
#include "scene/ChildAnimProps.h"
#include "scene/ExtraAnimProps.h"
#include "scene/FullAnimProps.h"
#include "scene/TrigAnimProps.h"
#include "tests/scene/DialogFixture.h"
#include "tests/support/program/SaveFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace {

// One dialog as the user works in it.
struct AtOk {
    const char *name;
    // Shows the windows the user works in and gives the one whose OK is pressed.
    Form &(*show)();
    QLineEdit *(*count)();
    QAbstractButton *(*load)();
    QAbstractButton *(*ok)();
    // What the scene has so that the save reads the series.
    void (*inScene)(SceneState &);
    // LOAD names the missing frames itself.
    bool loadReports;
    // The frames that the save cuts now.
    FramePlan (*plan)();
    // The designer that steps through the series, when there is one.
    AnimationDesigner *(*designer)();
};

FramePlan childPlan()
{
    return childFramePlan(scene(), QString(), QString());
}

// The child's series comes from the automatic crop, which the user chooses
// once; its loader window picks the series.
ChildAnimProps &childWithAutomaticCrop()
{
    ChildAnimProps &props = form<ChildAnimProps>();
    props.Show();
    if (checkValue(props.Check2) != 1)
        DialogActions::click(props.Check2);
    form<ChildAnimLoad>().Show();
    return props;
}

const AtOk kDialogs[] = {
    {"Extra",
     [] () -> Form & { form<ExtraAnimProps>().Show(); return form<ExtraAnimProps>(); },
     [] { return form<ExtraAnimProps>().Text2; },
     [] () -> QAbstractButton * { return form<ExtraAnimProps>().Image1; },
     [] () -> QAbstractButton * { return form<ExtraAnimProps>().Image2; },
     [](SceneState &s) { s.SceneHasExtraAnim = s.ExtraPlaced = FlagOn; }, true,
     [] { return extraFramePlan(scene(), QString(), QString()); },
     [] () -> AnimationDesigner * { return &form<frmFormDesignE>(); }},
    {"Trigger",
     [] () -> Form & { form<TrigAnimProps>().Show(); return form<TrigAnimProps>(); },
     [] { return form<TrigAnimProps>().Text2; },
     [] () -> QAbstractButton * { return form<TrigAnimProps>().Image2; },
     [] () -> QAbstractButton * { return form<TrigAnimProps>().Image1; },
     [](SceneState &s) { s.SceneHasTrigger = s.TriggerPlaced = FlagOn; }, true,
     [] { return triggerFramePlan(scene(), QString(), QString()); },
     [] () -> AnimationDesigner * { return &form<frmFormDesignF>(); }},
    {"FullBackground",
     [] () -> Form & { form<FullAnimProps>().Show(); return form<FullAnimProps>(); },
     [] { return form<FullAnimProps>().Text2; },
     [] () -> QAbstractButton * { return form<FullAnimProps>().Image1; },
     [] () -> QAbstractButton * { return form<FullAnimProps>().Image2; },
     [](SceneState &s) { s.SceneHasFullAnim = FlagOn; }, false,
     [] { return fullAnimFramePlan(scene(), sceneDocument().dialogs().fullAnim.frames, QString(), QString()); },
     nullptr},
    {"Child",
     [] () -> Form & { return childWithAutomaticCrop(); },
     [] { return form<ChildAnimProps>().Text2; },
     [] () -> QAbstractButton * { return form<ChildAnimLoad>().Image2; },
     [] () -> QAbstractButton * { return form<ChildAnimProps>().Image3; },
     [](SceneState &s) { s.SceneHasChildAnim = FlagOn; }, true, childPlan, nullptr},
    {"ChildLoader",
     [] () -> Form & { childWithAutomaticCrop(); return form<ChildAnimLoad>(); },
     [] { return form<ChildAnimProps>().Text2; },
     [] () -> QAbstractButton * { return form<ChildAnimLoad>().Image2; },
     [] () -> QAbstractButton * { return form<ChildAnimLoad>().Image3; },
     [](SceneState &s) { s.SceneHasChildAnim = FlagOn; }, true, childPlan, nullptr},
};

void PrintTo(const AtOk &d, std::ostream *os)
{
    *os << d.name;
}

std::string dialogName(const ::testing::TestParamInfo<AtOk> &info)
{
    return info.param.name;
}

QString missingText(const QStringList &lines)
{
    return QStringLiteral("These frames of the animation do not exist:\n") + lines.join(u'\n') +
           QStringLiteral("\n\nPlease lower the number of frames, or add the missing files and press OK again.");
}

class FramesAtOkTest : public DialogTest, public ::testing::WithParamInterface<AtOk> {
protected:
    // Types the count and picks `first` with LOAD; what LOAD itself reports is
    // not this test's matter.
    void load(const QString &count, const QString &first, int loadMessages)
    {
        const AtOk &d = GetParam();
        type(d.count(), count);
        pickNext(first);
        if (d.loadReports && loadMessages > 0)
            messages.expect(MsgResult::Ok, loadMessages);
        click(d.load());
        (void)messages.takeTexts();
    }

    // Where the series of Walk01 ends after OK took its count: the frames
    // that the save cuts, and the frame at which "Next frame" in the designer
    // stops, pressed past it, with no message on the way.
    void expectSeriesEndsAt(int last)
    {
        const AtOk &d = GetParam();
        const FramePlan plan = d.plan();
        ASSERT_EQ(plan.frames.size(), last);
        EXPECT_EQ(QFileInfo(plan.frames.last().source).fileName(), QStringLiteral("Walk%1.bmp").arg(last));
        if (!d.designer)
            return;
        AnimationDesigner &designer = *d.designer();
        designer.Show();
        for (int press = 1; press <= last + 2; ++press)
            click(designer.Command2);
        EXPECT_EQ(messages.takeTexts(), QStringList());
        EXPECT_EQ(designer.TextB1->text(), QString::number(last));
        designer.Hide();
    }
};

} // namespace

TEST_P(FramesAtOkTest, OkNamesTheMissingFramesAndWaitsForALowerCountOrTheFiles)
{
    const AtOk &d = GetParam();
    const QString art = tempPath(QStringLiteral("Art"));
    drawSeries(art, QStringLiteral("Walk"), 1, 12, QStringLiteral(".bmp"));
    Form &window = d.show();
    load(QStringLiteral("15"), art + QStringLiteral("/Walk01.bmp"), 3);

    messages.expect(MsgResult::Ok);
    click(d.ok());
    EXPECT_EQ(messages.takeTexts(), QStringList{missingText({art + QStringLiteral("/Walk13.bmp"),
                                                             art + QStringLiteral("/Walk14.bmp"),
                                                             art + QStringLiteral("/Walk15.bmp")})});
    EXPECT_TRUE(window.Visible());
    EXPECT_EQ(d.count()->text(), QStringLiteral("15"));

    // A count that the files cover: OK closes, and the series ends there.
    type(d.count(), QStringLiteral("12"));
    click(d.ok());
    EXPECT_EQ(messages.takeTexts(), QStringList());
    EXPECT_FALSE(window.Visible());
    expectSeriesEndsAt(12);

    // Back to 15: OK refuses again until the files are there.
    d.show();
    type(d.count(), QStringLiteral("15"));
    messages.expect(MsgResult::Ok);
    click(d.ok());
    EXPECT_EQ(messages.takeTexts().size(), 1);
    EXPECT_TRUE(window.Visible());
    drawSeries(art, QStringLiteral("Walk"), 13, 15, QStringLiteral(".bmp"));
    click(d.ok());
    EXPECT_EQ(messages.takeTexts(), QStringList());
    EXPECT_FALSE(window.Visible());
    expectSeriesEndsAt(15);
}

TEST_P(FramesAtOkTest, FrameNumbersPastTwoDigitsAreCountedAndALongListIsCut)
{
    const AtOk &d = GetParam();
    const QString art = tempPath(QStringLiteral("Art"));
    drawSeries(art, QStringLiteral("Run"), 1, 99, QStringLiteral(".bmp"));
    Form &window = d.show();
    // 21 frames missing: LOAD names three and counts the rest.
    load(QStringLiteral("120"), art + QStringLiteral("/Run01.bmp"), 4);

    QStringList listed;
    for (int n = 100; n <= 109; ++n)
        listed << art + QStringLiteral("/Run%1.bmp").arg(n);
    listed << QStringLiteral("and 11 more");
    messages.expect(MsgResult::Ok);
    click(d.ok());
    EXPECT_EQ(messages.takeTexts(), QStringList{missingText(listed)});
    EXPECT_TRUE(window.Visible());

    drawSeries(art, QStringLiteral("Run"), 100, 120, QStringLiteral(".bmp"));
    click(d.ok());
    EXPECT_EQ(messages.takeTexts(), QStringList());
    EXPECT_FALSE(window.Visible());
}

TEST_P(FramesAtOkTest, OkWithNoSeriesLoadedClosesAsBefore)
{
    const AtOk &d = GetParam();
    Form &window = d.show();
    type(d.count(), QStringLiteral("15"));
    click(d.ok());
    EXPECT_EQ(messages.takeTexts(), QStringList());
    EXPECT_FALSE(window.Visible());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FramesAtOkTest, ::testing::ValuesIn(kDialogs), dialogName);

namespace {

// The save of a scene whose series the dialog's OK took or refused.
class FramesAtOkSaveTest : public SaveFixture, public ::testing::WithParamInterface<AtOk>, protected DialogActions {};

} // namespace

// The series on disk as the user left it, what OK then says, and what the
// save says: OK refuses exactly the series that the save cannot read.
TEST_P(FramesAtOkSaveTest, OkTakesASeriesExactlyWhenTheSaveCanReadIt)
{
    const AtOk &d = GetParam();
    d.inScene(scene());
    struct Case {
        const char *name;
        const char *count;     // typed after LOAD picked Walk01 with 3 frames
        void (*change)(const QString &folder);
        const char *missing;   // what OK names, empty when it takes the series
    };
    const Case cases[] = {
        {"all there", "3", [](const QString &) {}, ""},
        {"a frame in another letter case", "3",
         [](const QString &folder) { QFile::rename(folder + "Walk02.bmp", folder + "WALK02.BMP"); }, ""},
        // The save opens the folder of the exact name, not the file beside it.
        {"a folder under a frame's name", "3",
         [](const QString &folder) {
             QFile::rename(folder + "Walk02.bmp", folder + "walk02.bmp");
             QDir().mkdir(folder + "Walk02.bmp");
         },
         "Walk02.bmp"},
        {"the first frame deleted after the pick", "3",
         [](const QString &folder) { QFile::remove(folder + "Walk01.bmp"); }, "Walk01.bmp"},
        {"a count of 1 over the first frame alone", "1",
         [](const QString &folder) {
             QFile::remove(folder + "Walk02.bmp");
             QFile::remove(folder + "Walk03.bmp");
         },
         ""},
        {"a count of 0 over no frames", "0",
         [](const QString &folder) {
             for (int n = 1; n <= 3; ++n)
                 QFile::remove(folder + QStringLiteral("Walk0%1.bmp").arg(n));
         },
         ""},
    };
    int saves = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = tempPath(QStringLiteral("case%1/").arg(saves));
        QDir().mkpath(folder);
        for (int n = 1; n <= 3; ++n)
            draw(folder + QStringLiteral("Walk0%1.bmp").arg(n), n);

        Form &window = d.show();
        type(d.count(), QStringLiteral("3"));
        files.answers.enqueue(folder + QStringLiteral("Walk01.bmp"));
        click(d.load());
        EXPECT_EQ(messages.takeTexts(), QStringList());
        c.change(folder);
        type(d.count(), QString::fromUtf8(c.count));

        const QString missing = QString::fromUtf8(c.missing);
        if (!missing.isEmpty())
            messages.expect(MsgResult::Ok);
        click(d.ok());
        EXPECT_EQ(messages.takeTexts(),
                  missing.isEmpty() ? QStringList() : QStringList{missingText({folder + missing})});
        EXPECT_EQ(window.Visible(), !missing.isEmpty());

        save(QStringLiteral("Case%1").arg(saves++));
        const QStringList said = messages.takeTexts();
        if (missing.isEmpty())
            EXPECT_EQ(said, QStringList{kSaved});
        else
            EXPECT_NE(said, QStringList{kSaved});
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FramesAtOkSaveTest, ::testing::ValuesIn(kDialogs), dialogName);
