/*
 * Wraps the shared file chooser for the layer dialogs. choosePickedFile sets WorkFolder and runs
 * the chooser. pickFrameSet checks the Frames count before the chooser opens and the numbering
 * after it. The other two functions turn missing-frame lists into message boxes.
 */
#include "scene/FramePicks.h"

#include "platform/WindowServices.h"
#include "platform/CommonDialog.h"

std::optional<PickedFile> choosePickedFile(CommonDialog &cdl, const QString &filter, const QString &subfolder)
{
    const QString work = setWorkFolderFromBase();
    if (!subfolder.isEmpty())
        cdl.InitDir = work + subfolder;
    cdl.Filter = filter;
    cdl.ShowOpen();
    // An empty FileName after ShowOpen is read as a cancel.
    if (cdl.FileName.isEmpty())
        return std::nullopt;
    return splitPickedPath(cdl.FileName);
}

std::optional<FrameSetPick> pickFrameSet(CommonDialog &cdl, const QString &countText,
                                         std::optional<int> minimumCount)
{
    // A bad count is refused before the chooser opens, so the user never picks a file only to have
    // it thrown away.
    const Result<int16_t> count = frameSetCount(countText, minimumCount);
    if (!count) {
        MsgBox(count.error);
        return std::nullopt;
    }
    const auto file = choosePickedFile(cdl, imageFilter());
    if (!file)
        return std::nullopt;
    // Everything is checked before anything is stored, so a refused pick
    // leaves the set as it was.
    Result<FrameSetPick> pick = frameSetPickOf(*file, count.value);
    if (!pick) {
        MsgBox(pick.error);
        return std::nullopt;
    }
    // The pick is noted only once it has been accepted.
    notePickedFile(pick.value.file);
    return std::move(pick.value);
}

void reportMissingFrames(const QStringList &missing)
{
    for (const QString &message : missingFramesMessages(missing))
        MsgBox(message);
}

bool countedFramesAreThere(const AnimFrameSet &set, const FramePlan &plan)
{
    // With no folder picked yet there is nothing to test, so OK goes through.
    if (set.FrameFolder.toText().isEmpty())
        return true;
    const QStringList missing = missingSources(plan);
    if (missing.isEmpty())
        return true;
    MsgBox(countedFramesMissingText(missing));
    return false;
}
