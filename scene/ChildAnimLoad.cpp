/*
 * Picks the child animation's frame series for the automatic crop and checks it on OK. LOAD asks
 * for the first frame, using the count from the document's child settings, and stores the pick's
 * names and numbers in the state's ChildFrameSet before showing it in Text1, Label6 and Label9.
 * childFramesAreThere is called by this window's OK and by Child Anim Properties' OK. With the
 * automatic crop on, it first ends the series at the present count and then checks the series'
 * frames, so the window hides only when they pass.
 */
#include "scene/ChildAnimLoad.h"

#include "core/scene/FrameSetFiles.h"
#include "core/scene/SceneDocument.h"
#include "core/scene/SceneFrameFiles.h"
#include "app/Help.h"
#include "scene/ChildAnimProps.h"
#include "scene/DialogControls.h"
#include "scene/FramePicks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ChildAnimLoad::ChildAnimLoad()
{
    SetCaption(QStringLiteral("Automatic Cropper Loader"));
    SetClientTwips(6750, 4065);

    makeText(this, QStringLiteral("Please Load First Frame of Child Animation for Autoctop"), 60, 150, 6240, 420,
             true);
    makeText(this, QStringLiteral("Number of Child Frames:"), 600, 795, 2385, 270)->setAlignment(Qt::AlignRight);
    // The count and the last frame get room for any 16-bit number.
    Label4 = makeNumberLabel(this, "Label4", QString(), QStringLiteral("Number of Child Frames:"),
                             3045, 795, 1200, 270);
    // Label4 follows the same count that Child Anim Properties binds its Frames box to, so a count
    // typed there shows here.
    bindLabel(Label4, sceneDocument().dialogs().child.frames);
    Image1 = makeButton(this, "Image1", QStringLiteral("Child Anim Properties"), 4440, 645, 2085, 645);

    makeText(this,
             QStringLiteral("Load first frame of Child Animation. Use #### convention. ie: Child-0001.bmp . If your "
                            "first frame starts at 16, for example, load frame 16. ie: Child-0016.bmp"),
             240, 1500, 4300, 1100);
    Image2 = makeButton(this, "Image2", QStringLiteral("LOAD..."), 4695, 1785, 1335, 630);
    Text1 = makeNameBox(this, "Text1", QStringLiteral("First frame"), 1515, 2685, 3150, 330);

    makeText(this, QStringLiteral("First Frame:"), 120, 3405, 1335, 270)->setAlignment(Qt::AlignRight);
    Label6 = makeNumberLabel(this, "Label6", QString(), QStringLiteral("First Frame:"), 1515, 3405, 495, 270);
    makeText(this, QStringLiteral("Last Frame:"), 2100, 3405, 1230, 270)->setAlignment(Qt::AlignRight);
    Label9 = makeNumberLabel(this, "Label9", QString(), QStringLiteral("Last Frame:"), 3390, 3405, 1200, 270);

    Image3 = makeButton(this, "Image3", QStringLiteral("OK"), 5745, 3225, 960, 645);
    Image4 = makeButton(this, "Image4", QStringLiteral("?"), 6360, 105, 360, 345);

    connect(Image1, &QPushButton::clicked, this, &ChildAnimLoad::Image1_Click);
    connect(Image2, &QPushButton::clicked, this, &ChildAnimLoad::Image2_Click);
    connect(Image3, &QPushButton::clicked, this, &ChildAnimLoad::Image3_Click);
    connect(Image4, &QPushButton::clicked, this, &ChildAnimLoad::Image4_Click);
}

bool ChildAnimLoad::FileExists(const QString &path) const
{
    return frameFileExists(path);
}

void ChildAnimLoad::Image1_Click()
{
    // Opens the window that holds the Frames count shown in Label4.
    form<ChildAnimProps>().Show();
}

void ChildAnimLoad::Image2_Click()
{
    // Any count that reads as a number will do, even one below 2.
    const auto pick = pickFrameSet(cdl, sceneDocument().dialogs().child.frames, std::nullopt);
    // A cancelled or refused pick changes neither the state nor the boxes.
    if (!pick)
        return;
    sceneDocument().editState([&](SceneState &s) {
        recordFrameNames(s.ChildFrameSet, *pick);
        recordFrameNumbers(s.ChildFrameSet, *pick, false);
    });
    // The series' first number is passed as a plain number, where Extra Anim Properties passes the
    // series' digits.
    showFrameSetPick(*pick, Text1, Label6, QString::number(pick->series.first), Label9, Text1);
}

bool ChildAnimLoad::childFramesAreThere()
{
    // With the automatic crop off there is no child series to check, and OK passes.
    if (!isFlagOn(sceneDocument().state().ChildAutoCropOn))
        return true;
    // The save cuts the series up to its last frame, which follows the count
    // that the user may have changed since the series was loaded.
    if (const auto last = sceneDocument().endSeriesAtCount(&SceneState::ChildFrameSet,
                                                           sceneDocument().dialogs().child.frames))
        Label9->setText(QString::number(*last));
    // The state is read only now, so the check sees the series as endSeriesAtCount left it.
    const SceneState &s = sceneDocument().state();
    return countedFramesAreThere(s.ChildFrameSet, childFramePlan(s, QString(), QString()));
}

void ChildAnimLoad::Image3_Click()
{
    // When a frame is missing the window stays open.
    if (childFramesAreThere())
        Hide();
}

void ChildAnimLoad::Image4_Click()
{
    OpenHelpPage(QStringLiteral("Docs\\ChildAnimLoad.html"));
}
