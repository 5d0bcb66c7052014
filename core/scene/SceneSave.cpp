/*
 * Saves a scene in two phases: every check that needs no picture read runs first, and then the
 * files go through one FileTransaction. planSave turns the document's state into a SavePlans once.
 * picturePaths reads those plans for the link and collision checks, and SceneWriter reads them
 * again to export, so both see the same targets in the same order. SceneWriter hands every picture
 * and then the scene file to the unit, and saveScene stages the list file last and commits.
 * MadeFolders records the folders the save created, so that a save undone in full can remove them
 * again.
 */
#include "core/scene/SceneSave.h"

#include "core/base/Files.h"
#include "core/base/FileRecovery.h"
#include "core/base/FileTransaction.h"
#include "core/scene/SaveRecoveryText.h"
#include "core/base/Numbers.h"
#include "core/pictures/ImageWorkspace.h"
#include "core/scene/FrameExport.h"
#include "core/scene/SaveTargets.h"
#include "core/scene/SceneChecks.h"
#include "core/scene/SceneDocument.h"
#include "core/scene/SceneFileText.h"
#include "core/scene/SceneFrameFiles.h"
#include "core/scene/SceneListFile.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

// The folders of the base folder that a save writes in.
const char *const kSaveFolders[] = {"Scenes", "Images", "Data"};

using Outcome = Result<SceneSaved, SceneSaveFailure>;

// Wraps a stage and a reason as a failed outcome; fullAnimFailed is passed along so that a later
// failure still reports a failed full-background group.
Outcome failed(SceneSaveFailure::Stage stage, const QString &reason, bool fullAnimFailed = false)
{
    return Outcome::failure({stage, reason, fullAnimFailed});
}

// One export that loads its source files: which file becomes which picture,
// and the area cut from each (whole without one).
struct PlannedExport {
    FramePlan plan;
    std::optional<PixelCrop> crop;
};

// The pictures of one save, planned once for the checks of the disk and then the export.
struct SavePlans {
    // Each optional stays empty when its layer is not saved; the background is always written, so
    // it is not optional.
    std::optional<PlannedExport> alphaBackground, fullAnim, extra, extraAlpha, child, trigger, smile, brow;
    PlannedExport background;
    std::optional<PlannedExport> alternate;
    // The held-frame groups need no plan, because their frames come from the designer's cuts; only
    // whether each group is placed is kept.
    bool mainBlink = false, userMouth = false, userBlink = false;
};

// A single picture: the source, cut when a crop is given, as scene & suffix in Images.
PlannedExport singlePicture(const QString &source, const QString &root, const QString &name, const QString &suffix,
                            const std::optional<PixelCrop> &crop = {})
{
    // One FrameCopy from the source to its target in Images, with the crop carried beside the
    // plan.
    return {FramePlan{{{source, scenePicturePath(root, name, suffix)}}, QString()}, crop};
}

SavePlans planSave(const SceneDocument &document, const QString &root, const QString &name)
{
    const SceneState &s = document.state();
    // Converts the designer's crop, held in twips, to a pixel crop; the NegativeOrigin value is
    // passed on to CropRectToPixels.
    auto crop = [&](CanvasLayer designer, NegativeOrigin origin) {
        return std::optional<PixelCrop>(CropRectToPixels(document.cropTwips(designer), origin));
    };
    SavePlans p;
    // Only a desktop scene whose extra animation has alpha gets this picture.
    if (isFlagOn(s.SceneHasExtraAnim) && isFlagOn(s.ExtraHasAlpha) && isFlagOn(s.SceneIsDesktop)) {
        // The chosen picture cut to the extra animation's box as placed on the canvas.
        const LayerPlacement &box = s.LayerPlacements[LayerExtraAnim];
        // Right and bottom are rounded from the summed edges rather than from the size, so the
        // crop meets the same pixel grid as the edges: x 10.4 and width 20.2 give left 10 and
        // right round(30.6) = 31, a width of 21 rather than round(20.2) = 20.
        const double x = box.LayerX.toDouble(), y = box.LayerY.toDouble();
        const int left = int(roundHalfEven(x)), top = int(roundHalfEven(y));
        const int right = int(roundHalfEven(x + box.LayerWidth.toDouble()));
        const int bottom = int(roundHalfEven(y + box.LayerHeight.toDouble()));
        p.alphaBackground = singlePicture(s.AlphaBackgroundPath, root, name, QStringLiteral("AlphaBG.jpg"),
                                          PixelCrop{left, top, right - left, bottom - top});
    }
    if (isFlagOn(s.SceneHasFullAnim))
        p.fullAnim = PlannedExport{fullAnimFramePlan(s, document.dialogs().fullAnim.frames, root, name), {}};
    p.mainBlink = isFlagOn(s.MainBlinkPlaced);
    p.userMouth = isFlagOn(s.UserMouthPlaced);
    p.userBlink = isFlagOn(s.UserBlinkPlaced);
    // Computed even when the extra is not placed, because the child animation is cut with the same
    // box.
    const auto extraBox = crop(LayerExtraAnim, NegativeOrigin::RaiseToZero);
    if (isFlagOn(s.ExtraPlaced)) {
        p.extra = PlannedExport{extraFramePlan(s, root, name), extraBox};
        if (isFlagOn(s.ExtraHasAlpha) && isFlagOn(s.SceneIsDesktop))
            p.extraAlpha = PlannedExport{alphaFramePlan(s, root, name), extraBox};
    }
    // The child is exported only with auto-crop on, and then with the extra's box.
    if (isFlagOn(s.SceneHasChildAnim) && isFlagOn(s.ChildAutoCropOn))
        p.child = PlannedExport{childFramePlan(s, root, name), extraBox};
    if (isFlagOn(s.TriggerPlaced))
        p.trigger = PlannedExport{triggerFramePlan(s, root, name), crop(LayerTriggerAnim, NegativeOrigin::RaiseToZero)};
    // The smile is cut with the mouth designer's rectangle, the brow with the blink designer's.
    if (isFlagOn(s.SceneHasSmile))
        p.smile = PlannedExport{smileFramePlan(s, root, name), crop(LayerMainMouth, NegativeOrigin::RaiseToZero)};
    if (isFlagOn(s.SceneHasBrow))
        p.brow = PlannedExport{browFramePlan(s, root, name), crop(LayerMainBlink, NegativeOrigin::Keep)};
    // Always planned: its source is the primary layer's first frame.
    p.background = singlePicture(s.PrimaryFirstFramePath.toText(), root, name, QStringLiteral("BG.jpg"));
    if (isFlagOn(s.SceneHasAltImage))
        p.alternate = singlePicture(s.AltImagePath.toText(), root, name, QStringLiteral("Alternate.jpg"));
    return p;
}

// Every picture the save writes, in the order it writes them.
QStringList picturePaths(const SavePlans &p, const QString &root, const QString &name)
{
    // The order here must match SceneWriter::write, because the checks and the export read the
    // same plans; change one and change both.
    QStringList paths;
    auto add = [&](const std::optional<PlannedExport> &planned) {
        if (planned)
            for (const FrameCopy &copy : planned->plan.frames)
                paths << copy.target;
    };
    add(p.alphaBackground);
    add(p.fullAnim);
    // The main mouth's seven frames are listed unconditionally, as write() always saves them.
    paths << heldFrameTargets(root, name, QStringLiteral("Mouth"), 7);
    if (p.mainBlink)
        paths << heldFrameTargets(root, name, QStringLiteral("Blink"), 4);
    if (p.userMouth)
        paths << heldFrameTargets(root, name, QStringLiteral("UserMouth"), 7);
    if (p.userBlink)
        paths << heldFrameTargets(root, name, QStringLiteral("UserBlink"), 4);
    for (const std::optional<PlannedExport> *planned : {&p.extra, &p.extraAlpha, &p.child, &p.trigger, &p.smile,
                                                        &p.brow})
        add(*planned);
    add(p.background);
    add(p.alternate);
    return paths;
}

// Writes every picture and then the scene file into the unit, stopping at the
// first failure.
class SceneWriter {
public:
    // m_s is bound to the document's own state, so the CurrentFrame resets in write() change the
    // document.
    SceneWriter(SceneDocument &document, const SavePlans &plans, const QString &root, const QString &name,
                FileTransaction &unit)
        : m_document(document), m_s(document.state()), m_plans(plans), m_root(root), m_name(name), m_unit(unit)
    {
    }

    // Returns the first failure. A failed full-animation export instead sets *fullAnimFailed and
    // the save goes on.
    Result<> write(bool *fullAnimFailed)
    {
        if (m_plans.alphaBackground)
            if (Result<> saved = exportPlan(*m_plans.alphaBackground); !saved)
                return saved;
        // The result is ignored beyond its truth value, so whatever frames this export gave the
        // unit stay in it.
        if (m_plans.fullAnim && !exportPlan(*m_plans.fullAnim))
            *fullAnimFailed = true;

        if (Result<> held = heldFrames(LayerMainMouth, QStringLiteral("Mouth"), 7); !held)
            return held;
        if (m_plans.mainBlink)
            if (Result<> held = heldFrames(LayerMainBlink, QStringLiteral("Blink"), 4); !held)
                return held;
        if (m_plans.userMouth)
            if (Result<> held = heldFrames(LayerUserMouth, QStringLiteral("UserMouth"), 7); !held)
                return held;
        if (m_plans.userBlink)
            if (Result<> held = heldFrames(LayerUserBlink, QStringLiteral("UserBlink"), 4); !held)
                return held;

        if (m_plans.extra) {
            // The set's CurrentFrame is left at 0 whether or not the export that follows succeeds;
            // the alpha export sets it again.
            m_s.ExtraFrameSet.CurrentFrame = Value::integer(0);
            if (Result<> cut = exportPlan(*m_plans.extra); !cut)
                return cut;
            if (m_plans.extraAlpha) {
                m_s.ExtraFrameSet.CurrentFrame = Value::integer(0);
                if (Result<> cut = exportPlan(*m_plans.extraAlpha); !cut)
                    return cut;
            }
        }
        if (m_plans.child)
            if (Result<> cut = exportPlan(*m_plans.child); !cut)
                return cut;
        if (m_plans.trigger) {
            // As with the extra set, the trigger set is left at frame 0 even when its export
            // fails.
            m_s.TriggerFrameSet.CurrentFrame = Value::integer(0);
            if (Result<> cut = exportPlan(*m_plans.trigger); !cut)
                return cut;
        }
        for (const std::optional<PlannedExport> *planned : {&m_plans.smile, &m_plans.brow})
            if (*planned)
                if (Result<> cut = exportPlan(**planned); !cut)
                    return cut;

        // The background is exported after every layer and before the alternate picture.
        if (Result<> saved = exportPlan(m_plans.background); !saved)
            return saved;
        if (m_plans.alternate)
            if (Result<> saved = exportPlan(*m_plans.alternate); !saved)
                return saved;

        // The scene file goes in place after every picture it names.
        if (const FileResult file =
                m_unit.stage(sceneFilePath(m_root, m_name), sceneFileBytes(m_s.SceneText.toText()));
            !file)
            return Result<>::failure(file.error);
        // Reached only when every picture and the scene file were handed to the unit.
        return Result<>::success();
    }

private:
    // The frames a character designer cut, 1 to k, as word 01 .. k.
    Result<> heldFrames(CanvasLayer designer, const QString &word, int k)
    {
        // Exactly k workspaces are passed: designer frames beyond k are ignored, and a missing
        // frame leaves its workspace default-constructed.
        const QList<QImage> &frames = m_document.cutFrames(designer);
        // A vector sized once and never resized, so the pointers taken into it stay valid while
        // saveHeldFrames runs.
        std::vector<ImageWorkspace> held(k);
        QList<ImageWorkspace *> workspaces;
        for (int n = 0; n < k; ++n) {
            if (n < frames.size())
                held[n].SetPicture(frames[n]);
            workspaces << &held[n];
        }
        return saveHeldFrames(workspaces, heldFrameTargets(m_root, m_name, word, k), &m_unit);
    }

    Result<> exportPlan(const PlannedExport &planned)
    {
        // Every export reuses the one workspace m_work, so exports must run one after another.
        return exportFramePlan(m_work, planned.plan, planned.crop, &m_unit);
    }

    SceneDocument &m_document;
    SceneState &m_s;
    // Held by reference: the plans must outlive the writer, as saveScene's local plans do.
    const SavePlans &m_plans;
    const QString m_root, m_name;
    FileTransaction &m_unit;
    // Kept as a member so that consecutive exports reuse it rather than building one each time.
    ImageWorkspace m_work; // the picture of every export that loads its sources
};

// The folders a save makes, removed again when the save leaves nothing.
class MadeFolders {
public:
    // Makes `folder` and the folders on its way that are missing; false when it cannot.
    bool make(const QString &folder)
    {
        // Walks up from the cleaned path, collecting each missing folder outermost first, until an
        // existing one or a root whose parent is itself. With /a existing, /a/b/c gives [/a/b,
        // /a/b/c].
        QStringList missing;
        for (QString path = QDir::cleanPath(folder); !path.isEmpty() && !QFileInfo(path).exists();) {
            missing.prepend(path);
            const QString parent = QFileInfo(path).path();
            if (parent == path)
                break;
            path = parent;
        }
        // mkpath creates all of them; only those that are folders afterwards are recorded, so a
        // partial failure records just what it made.
        const bool made = QDir().mkpath(folder);
        for (const QString &path : std::as_const(missing))
            if (QFileInfo(path).isDir())
                m_made << path;
        return made;
    }
    // Removes what make() made, last first, as far as it is still empty.
    void remove()
    {
        // Last first, so each child goes before its parent; rmdir leaves a folder that still holds
        // something.
        for (qsizetype i = m_made.size() - 1; i >= 0; --i)
            QDir().rmdir(m_made[i]);
        // Cleared, so a second call removes nothing.
        m_made.clear();
    }

private:
    QStringList m_made;
};

} // namespace

Result<SceneSaved, SceneSaveFailure> saveScene(SceneDocument &document, const QString &name,
                                               const QString &baseFolder)
{
    using Stage = SceneSaveFailure::Stage;
    // The empty name fails with an empty reason, which the caller reports on its own.
    if (name.isEmpty())
        return failed(Stage::Refused, QString());
    if (const Result<> checked = checkSceneName(name); !checked)
        return failed(Stage::Refused, checked.error);
    SceneState &s = document.state();
    // The entries are built before any disk access and are turned into SceneText later, so the
    // checked values and the written text agree.
    const QList<SceneEntry> entries = sceneEntries(sceneSettings(document, name));
    if (const Result<> checked = checkSceneFields(entries); !checked)
        return failed(Stage::Refused, checked.error);
    if (const Result<> checked = checkSourcesChosen(s); !checked)
        return failed(Stage::Refused, checked.error);

    // A save cut off earlier is made whole before this one looks at the disk.
    if (const auto recovered = recoverSaves(baseFolder); !recovered)
        return failed(Stage::Refused, QStringLiteral("The scene was not saved: ") + recovered.error);

    // Planning reads only the state and computes paths, so it comes after recovery and before the
    // disk checks that use its targets.
    const QString root = saveRootFolder(baseFolder);
    const SavePlans plans = planSave(document, root, name);
    // What is on disk: a link in place of a file, another scene's pictures.
    const QStringList pictures = picturePaths(plans, root, name);
    const QString listPath = sceneListPath(root);
    // The scene file, the list file and every picture target are checked for links before anything
    // is written.
    if (const Result<> checked = checkNoLinkedFiles(QStringList{sceneFilePath(root, name), listPath} + pictures);
        !checked)
        return failed(Stage::Refused, checked.error);
    // Keeps each target's file name: ".../Images/x.jpg" gives "x.jpg", and a path without '/'
    // stays whole because lastIndexOf gives -1.
    QStringList pictureNames;
    for (const QString &path : pictures)
        pictureNames << path.mid(path.lastIndexOf(u'/') + 1);
    // The names are checked against the Scenes folder, together with the scene name.
    if (const Result<> checked = checkPictureCollisions(root + QStringLiteral("Scenes"), name, pictureNames);
        !checked)
        return failed(Stage::Refused, checked.error);

    // The list is read before any folder is made; when list.value is empty, the list file is not
    // staged at all.
    const auto list = sceneListWithName(listPath, name);
    if (!list)
        return failed(Stage::NotSaved, list.error);

    // Folders are made only after every refusal, and on a failure those already made are removed.
    MadeFolders made;
    for (const char *folder : kSaveFolders) {
        const QString path = root + QLatin1String(folder);
        if (!made.make(path)) {
            made.remove();
            return failed(Stage::Refused, QStringLiteral("The scene was not saved: the folder %1 could not be created.")
                                              .arg(QDir::toNativeSeparators(path)));
        }
    }

    // Set before writing, because SceneWriter stages m_s.SceneText as the scene file; a refusal
    // above leaves it as it was.
    s.SceneText = sceneText(entries);

    // Optional so that the transaction can be destroyed early, before the folders are removed.
    std::optional<FileTransaction> unit(std::in_place);
    bool fullAnimFailed = false;
    Result<> written = SceneWriter(document, plans, root, name, *unit).write(&fullAnimFailed);
    // The list file is staged last, and only when every picture and the scene file were staged.
    if (written && list.value)
        if (const FileResult staged = unit->stage(listPath, *list.value); !staged)
            written = Result<>::failure(staged.error);
    // Commits only a complete unit; otherwise the write error becomes the reported error.
    const FileResult committed = written ? unit->commit() : FileResult::failure(written.error);
    if (committed)
        return Outcome::success({fullAnimFailed});
    // Partly committed files stay, so the folders stay too and the stage is Stopped.
    if (unit->partlyCommitted())
        return failed(Stage::Stopped, committed.error, fullAnimFailed);
    unit.reset(); // its temporary files go, so that the folders made for it are empty
    // After the unit is gone, the folders the save made are empty and rmdir can remove them.
    made.remove();
    return failed(Stage::NotSaved, committed.error, fullAnimFailed);
}

QString existingSceneName(const QString &baseFolder, const QString &name)
{
    // checkSceneName's result is tested by its truth, so a refused name gives no match.
    if (name.isEmpty() || !checkSceneName(name))
        return QString();
    const QString file = findFileIgnoringCase(saveRootFolder(baseFolder) + QStringLiteral("Scenes"),
                                              name + QStringLiteral(".scn"));
    // A link is no scene of its own: the save refuses to write through it.
    const QFileInfo info(file);
    // A folder, a missing file or a link all give the empty name.
    if (!info.isFile() || info.isSymLink())
        return QString();
    // chopped(4) removes the four-character extension: a file found as Park.SCN gives "Park".
    return info.fileName().chopped(4);
}

Result<QString> recoverSaves(const QString &baseFolder)
{
    // The same three folders that saveScene makes.
    QStringList folders;
    for (const char *folder : kSaveFolders)
        folders << saveRootFolder(baseFolder) + QLatin1String(folder);
    const Recovery recovery = recoverUnits(folders);
    // A failed recovery becomes the user's sentence from saveRecoveryProblem, and a success gives
    // saveRecoveryNotice.
    if (!recovery.ok())
        return Result<QString>::failure(saveRecoveryProblem(recovery));
    return Result<QString>::success(saveRecoveryNotice(recovery));
}
