/*
 * Builds the Sound FX dialog with three sound slots whose fields are bound to the document's sound
 * settings. All three LOAD buttons share one picker. It opens the chooser in the Sounds folder of
 * WorkFolder and refuses any file that checkSoundPick rejects. OK hides this dialog and shows the
 * SaveScene form. Destroying the dialog restarts the document's sound values.
 */
#include "scene/Sound.h"

#include "app/Help.h"
#include "core/scene/SceneDocument.h"
#include "core/scene/SceneChecks.h"
#include "platform/WindowServices.h"
#include "scene/DialogControls.h"
#include "core/scene/PickedFile.h"
#include "scene/FramePicks.h"
#include "scene/SaveScene.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Sound::Sound()
{
    SetCaption(QStringLiteral("Sound FX"));
    // The client area is given in twips, 6630 by 6675.
    SetClientTwips(6630, 6675);

    makeText(this, QStringLiteral("Please Set Sound Options"), 120, 150, 4800, 420, true);
    makeText(this, QStringLiteral("(Just hit OK if no Sound FX.)"), 120, 600, 4800, 285);
    makeText(this, QStringLiteral("All sounds must be in Sounds folder. Hit OK when you're done."), 120, 1500, 6300,
             285);
    // OK sits beside the instructions, above the slots, so an empty setup can be confirmed at
    // once.
    Image4 = makeButton(this, "Image4", QStringLiteral("OK"), 5340, 1020, 960, 495);

    makeText(this, QStringLiteral("SOUND ONE"), 120, 1935, 1650, 495);
    Image1 = makeButton(this, "Image1", QStringLiteral("LOAD..."), 1830, 1935, 1275, 495);
    Image1->setAccessibleDescription(QStringLiteral("Sound one"));
    // Only sound one gets loop, pause and loop-delay fields. Sounds two and three carry just a
    // file and a random probability.
    SceneSettings::Sounds &values = sceneDocument().dialogs().sounds;
    Text4 = makeNameBox(this, "Text4", QStringLiteral("Sound one file"), 3345, 2010, 3120, 270);
    // The chosen file's name shows in this box, which is bound to sound1.
    bindText(Text4, values.sound1);
    Text5 = makeTextBox(this, "Text5", QStringLiteral("Random Probability"), QString(), 2385, 2775, 375, 285, 2200);
    bindText(Text5, values.sound1Chance);
    Check1 = makeCheckBox(this, "Check1", QString(), QStringLiteral("Loop?"), 3405, 2835, 195, 195, 800);
    bindTicked(Check1, values.sound1Loop);
    Image5 = makeButton(this, "Image5", QStringLiteral("?"), 5835, 2685, 330, 360);
    Check2 = makeCheckBox(this, "Check2", QString(), QStringLiteral("Stop Sound when Main Character Talks?"), 135,
                          3375, 195, 195, 3700);
    bindTicked(Check2, values.sound1PauseForTalk);
    // Too long for one line beside the pause box's label: two lines.
    Text1 = makeNameBox(this, "Text1", QStringLiteral("Loop Delay in Seconds"), 5985, 3315, 375, 285);
    bindText(Text1, values.sound1LoopDelay);
    // The separate two-line label is made the box's buddy, so it stays tied to the control it
    // describes.
    makeText(this, QStringLiteral("Loop Delay in Seconds"), 4500, 3195, 1425, 525)->setBuddy(Text1);

    makeText(this, QStringLiteral("SOUND TWO"), 120, 4200, 1700, 495);
    Image2 = makeButton(this, "Image2", QStringLiteral("LOAD..."), 1890, 4200, 1215, 495);
    Image2->setAccessibleDescription(QStringLiteral("Sound two"));
    Text6 = makeNameBox(this, "Text6", QStringLiteral("Sound two file"), 3330, 4290, 3120, 270);
    bindText(Text6, values.sound2);
    Text2 = makeTextBox(this, "Text2", QStringLiteral("Random Probability"), QString(), 2460, 4965, 375, 285, 2200);
    bindText(Text2, values.sound2Chance);

    makeText(this, QStringLiteral("SOUND THREE"), 120, 5550, 1815, 495);
    Image3 = makeButton(this, "Image3", QStringLiteral("LOAD..."), 1995, 5550, 1215, 495);
    Image3->setAccessibleDescription(QStringLiteral("Sound three"));
    Text7 = makeNameBox(this, "Text7", QStringLiteral("Sound three file"), 3345, 5640, 3120, 270);
    bindText(Text7, values.sound3);
    Text3 = makeTextBox(this, "Text3", QStringLiteral("Random Probability"), QString(), 2430, 6240, 375, 285, 2200);
    bindText(Text3, values.sound3Chance);

    connect(Image1, &QPushButton::clicked, this, &Sound::Image1_Click);
    connect(Image2, &QPushButton::clicked, this, &Sound::Image2_Click);
    connect(Image3, &QPushButton::clicked, this, &Sound::Image3_Click);
    connect(Image4, &QPushButton::clicked, this, &Sound::Image4_Click);
    connect(Image5, &QPushButton::clicked, this, &Sound::Image5_Click);
}

Sound::~Sound()
{
    sceneDocument().restartSoundValues();
}

void Sound::pickSound(QLineEdit *box)
{
    // The subfolder is joined to WorkFolder, so the chooser starts in WorkFolder plus Sounds/.
    const auto picked = choosePickedFile(cdl, QStringLiteral("Sound Files (*.wav)|*.wav"), QStringLiteral("Sounds/"));
    if (!picked)
        return;
    // A refused pick leaves the box as it was.
    const QString sounds = scene().WorkFolder.toText() + QStringLiteral("Sounds/");
    if (const Result<> fits = checkSoundPick(*picked, sounds); !fits) {
        MsgBox(fits.error);
        return;
    }
    // The pick is noted and written to the box only after checkSoundPick accepts it.
    notePickedFile(*picked);
    box->setText(picked->name);
}

// Each LOAD button hands pickSound its own slot's name box, so one picker serves all three slots.
void Sound::Image1_Click() { pickSound(Text4); }
void Sound::Image2_Click() { pickSound(Text6); }
void Sound::Image3_Click() { pickSound(Text7); }

void Sound::Image4_Click()
{
    // This dialog is hidden before the SaveScene form is shown.
    Hide();
    form<SaveScene>().Show();
}

void Sound::Image5_Click()
{
    // Opens the help page for this dialog.
    OpenHelpPage(QStringLiteral("Docs\\Sound.html"));
}
