/*
 * Sets the child animation's options and chooses which of two frame sources it uses: preloaded
 * frames or the automatic crop. The text boxes and the Start/End options are bound to the
 * document's child settings. The two check boxes hold no choice of their own: a click calls
 * chooseChildFrames on the document, and showFrameSource, which runs at construction and on each
 * document change, ticks them to match. Choosing the automatic crop opens the Automatic Cropper
 * Loader, whose childFramesAreThere also decides this window's OK; both OK and closing are refused
 * while no source is chosen.
 */
#include "scene/ChildAnimProps.h"

#include "core/base/Files.h"
#include "core/scene/FrameSetFiles.h"
#include "core/scene/PickedFile.h"
#include "core/scene/SceneDocument.h"
#include "app/Help.h"
#include "platform/WindowServices.h"
#include "platform/Controls.h"
#include "scene/ChildAnimLoad.h"
#include "scene/CountValidator.h"
#include "scene/DialogControls.h"
#include "scene/FramePicks.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {
// One message serves both refusals made while no source is chosen: the OK button and closing the
// window.
QString chooseMessage() { return QStringLiteral("Please select AUTOMATIC CROP or PRELOADFRAMES"); }
}

ChildAnimProps::ChildAnimProps()
{
    SetCaption(QStringLiteral("Child Animation Properties"));
    SetClientTwips(6750, 5460);

    makeText(this, QStringLiteral("Please Set Child Animation Options"), 120, 150, 6000, 420, true);

    SceneSettings::Child &values = sceneDocument().dialogs().child;
    Text2 = makeTextBox(this, "Text2", QStringLiteral("Frames"), QString(), 1080, 810, 255, 285, 900);
    bindText(Text2, values.frames);
    // The Frames count is the same value the loader's Label4 shows, and the box takes only counts.
    acceptCountsOnly(Text2);
    Text1 = makeTextBox(this, "Text1", QStringLiteral("Random"), QString(), 1215, 1260, 375, 285, 1000);
    bindText(Text1, values.random);

    makeText(this, QStringLiteral("Will fire at Start or End of Extra Animation?"), 2100, 780, 4500, 300);
    Option1 = makeOption(this, "Option1", QStringLiteral("Start"), QStringLiteral("Start"), 3360, 1125, 225, 195, 900);
    Option2 = makeOption(this, "Option2", QStringLiteral("End"), QStringLiteral("End"), 3360, 1440, 240, 225, 900);
    bindOption(Option1, values.atStart);
    bindOption(Option2, values.atEnd);

    Check2 = makeCheckBox(this, "Check2", QStringLiteral("AUTOMATICALLY CROP "),
                          QStringLiteral("Automatically Crop along with Extra Anim?"), 285, 1920, 210, 240, 4400);
    Image1 = makeButton(this, "Image1", QStringLiteral("LOAD..."), 4785, 2250, 1290, 585);
    // Both LOAD buttons share one caption; the descriptions tell them apart.
    Image1->setAccessibleDescription(QStringLiteral("Opens the Automatic Cropper Loader"));

    Check1 = makeCheckBox(this, "Check1", QStringLiteral("PRELOAD FRAMES"), QStringLiteral("Use preloaded images."),
                          270, 3075, 225, 240, 4400);
    makeText(this,
             QStringLiteral("Load the first frame of your Extra Animation.\n"
                            "Use #### convention, ie: Picture-0001.bmp"),
             285, 3450, 4900, 650);
    Image2 = makeButton(this, "Image2", QStringLiteral("LOAD..."), 5310, 3615, 1380, 570);
    Image2->setAccessibleDescription(QStringLiteral("Picks the first preloaded frame"));
    Text3 = makeNameBox(this, "Text3", QStringLiteral("Preloaded first frame"), 1365, 4170, 3165, 330);
    // The box is bound to the dialog's preloadBox, while a good pick in Image2_Click writes
    // ChildPreloadName into the state and the name into the box.
    bindText(Text3, sceneDocument().dialogs().childBoxes.preloadBox);

    Image3 = makeButton(this, "Image3", QStringLiteral("OK"), 5610, 4695, 1110, 690);
    Image4 = makeButton(this, "Image4", QStringLiteral("?"), 6330, 105, 330, 345);

    // Shown once here, so the boxes match the document before its first change signal.
    showFrameSource();
    connect(&sceneDocument(), &SceneDocument::changed, this, &ChildAnimProps::showFrameSource);
    onCheckClick(Check1, this, &ChildAnimProps::Check1_Click);
    onCheckClick(Check2, this, &ChildAnimProps::Check2_Click);
    connect(Image1, &QPushButton::clicked, this, &ChildAnimProps::Image1_Click);
    connect(Image2, &QPushButton::clicked, this, &ChildAnimProps::Image2_Click);
    connect(Image3, &QPushButton::clicked, this, &ChildAnimProps::Image3_Click);
    connect(Image4, &QPushButton::clicked, this, &ChildAnimProps::Image4_Click);
}

ChildAnimProps::~ChildAnimProps()
{
    // The window that goes shows nothing more.
    disconnect(&sceneDocument(), nullptr, this, nullptr);
    // The restart comes after the disconnect, so a change it signals cannot reach this window's
    // controls.
    sceneDocument().restartChildValues();
}

void ChildAnimProps::Form_Unload(bool &cancel)
{
    if (sceneDocument().dialogs().childBoxes.source == ChildFrameSource::Unchosen) {
        MsgBox(chooseMessage());
        // Cancelling keeps the window open until a source is chosen.
        cancel = true;
    }
}

void ChildAnimProps::showFrameSource()
{
    const ChildDialogBoxes &boxes = sceneDocument().dialogs().childBoxes;
    const bool preloaded = boxes.source == ChildFrameSource::Preloaded;
    const bool autoCrop = boxes.source == ChildFrameSource::AutoCrop;
    // Showing the choice is no click.
    const QSignalBlocker preload(Check1), crop(Check2);
    // Each box is set only where it differs; for example, with the source Preloaded, a ticked
    // Check2 is set to 0 and an unticked Check1 to 1.
    if ((checkValue(Check1) == 1) != preloaded)
        setCheckValue(Check1, preloaded ? 1 : 0);
    if ((checkValue(Check2) == 1) != autoCrop)
        setCheckValue(Check2, autoCrop ? 1 : 0);
    Text3->setEnabled(preloaded);
    // Only the automatic-crop box can be disabled; the preload box stays usable either way.
    Check2->setEnabled(boxes.autoCropOffered);
}

// The two boxes act as a pair: a click on either chooses one source, which
// the pair then shows, so after any click exactly one is ticked.
void ChildAnimProps::Check1_Click()
{
    // Unticking the preload box chooses the automatic crop; any value other than 0 or 1 chooses
    // nothing.
    switch (checkValue(Check1)) {
    case 1: sceneDocument().chooseChildFrames(ChildFrameSource::Preloaded); break;
    case 0: chooseAutoCrop(); break;
    default: break;
    }
}

void ChildAnimProps::Check2_Click()
{
    // Mirror of Check1_Click: unticking the crop box chooses preloaded frames.
    switch (checkValue(Check2)) {
    case 1: chooseAutoCrop(); break;
    case 0: sceneDocument().chooseChildFrames(ChildFrameSource::Preloaded); break;
    default: break;
    }
}

void ChildAnimProps::chooseAutoCrop()
{
    // The source is set first; the loader then picks the series.
    sceneDocument().chooseChildFrames(ChildFrameSource::AutoCrop);
    form<ChildAnimLoad>().Show();
}

void ChildAnimProps::Image1_Click()
{
    form<ChildAnimLoad>().Show();
}

void ChildAnimProps::Image2_Click()
{
    const auto picked = choosePickedFile(cdl, imageFilter());
    if (!picked)
        return;
    // The preview finds preloaded frames by name in the Images folder itself.
    if (!liesDirectlyIn(picked->path, sceneDocument().state().WorkFolder.toText() + QStringLiteral("Images"))) {
        MsgBox(QStringLiteral("Child Animation Images must reside in the Images directory of Dollvane. Please fix "
                              "and try again."));
        Text3->setText(QStringLiteral("Please put Child Anim Images in Images directory of Dollvane."));
        return;
    }
    // The only test of the name is that it contains 01, as Picture-0001.bmp does.
    if (!picked->name.contains(QStringLiteral("01"))) {
        MsgBox(QStringLiteral("The name of this image does not fit convention or is not the first frame of the "
                              "animation."));
        Text3->setText(QStringLiteral("Error! Please load 1st frame."));
        return;
    }
    notePickedFile(*picked);
    // Only the name is stored, since the folder is fixed to Images.
    sceneDocument().editState([&](SceneState &s) { s.ChildPreloadName = picked->name; });
    Text3->setText(picked->name);
}

void ChildAnimProps::Image3_Click()
{
    // With a source chosen, the loader's check decides; for preloaded frames it passes at once
    // unless ChildAutoCropOn is set.
    if (sceneDocument().dialogs().childBoxes.source == ChildFrameSource::Unchosen)
        MsgBox(chooseMessage());
    else if (form<ChildAnimLoad>().childFramesAreThere())
        Hide();
}

void ChildAnimProps::Image4_Click()
{
    OpenHelpPage(QStringLiteral("Docs\\ChildAnim.html"));
}
