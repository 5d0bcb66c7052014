/*
 * Names the pictures a scene writes under a root folder and plans its frame exports. Each plan
 * function reads a count and a first frame from the scene state, turns them into 16-bit numbers
 * with wholeNumber16, and hands numbered a function that names source frame k. numbered pairs each
 * source with its target picture, the word followed by the position's number text. A number that
 * does not fit gives a plan holding only an error, so a caller must look at error before frames.
 * missingSources takes a finished plan and checks each source against its folder's listing, in the
 * order the plan holds them.
 */
#include "core/scene/SceneFrameFiles.h"

#include "core/base/Files.h"
#include "core/base/Numbers.h"
#include "core/scene/PrimaryFrameSeries.h"

#include <cmath>
#include <functional>
#include <optional>

QString saveRootFolder(const QString &baseFolder)
{
    // joinPath with an empty second part gives the base folder in the form joinPath writes paths;
    // the slash is added only when that form lacks one.
    QString root = joinPath(baseFolder, QString());
    if (!root.endsWith(u'/'))
        root += u'/';
    return root;
}

QString scenePicturePath(const QString &root, const QString &scene, const QString &suffix)
{
    return joinPath(root, QStringLiteral("Images/") + scene + suffix);
}

QString sceneFramePath(const QString &root, const QString &scene, const QString &word, int position)
{
    return scenePicturePath(root, scene, word + frameNumberText(position) + QStringLiteral(".jpg"));
}

QString sceneFilePath(const QString &root, const QString &scene)
{
    return joinPath(root, QStringLiteral("/Scenes/") + scene + QStringLiteral(".scn"));
}

QString animFrameSource(const AnimFrameSet &set, int n, const QString &ext)
{
    return joinPath(set.FrameFolder.toText(), frameFileName(set.FrameBaseName.toText(), n, ext));
}

std::optional<int16_t> wholeNumber16(const Value &v)
{
    // An unset value reads as 0, not as nothing, so a missing FirstFrame makes a plan start at
    // frame 0.
    if (v.isUnset())
        return int16_t(0);
    if (v.isText())
        return toInt16(v.toText());
    // nearbyint rounds in the current rounding mode, half to even by default: 2.5 gives 2, 3.5
    // gives 4.
    const double r = std::nearbyint(v.toDouble());
    // Written as a negation so that NaN, for which both comparisons are false, is refused too.
    if (!(r >= -32768 && r <= 32767))
        return std::nullopt;
    return int16_t(r);
}

QStringList heldFrameTargets(const QString &root, const QString &scene, const QString &word, int k)
{
    QStringList targets;
    // A k below 1 gives an empty list.
    for (int n = 1; n <= k; ++n)
        targets << sceneFramePath(root, scene, word, n);
    return targets;
}

namespace {

QString countError(const char *what, const Value &v)
{
    return QStringLiteral("The %1 (\"%2\") is not a whole number from -32768 to 32767.")
        .arg(QLatin1String(what), v.toText());
}

// Positions 1 .. count, position i read from source frame first + i - 1.
FramePlan numbered(int count, int first, const std::function<QString(int)> &source, const QString &root,
                   const QString &scene, const QString &word)
{
    // A count of 0 or below returns an empty plan with no error, so nothing is exported and
    // nothing is reported.
    FramePlan plan;
    if (count < 1)
        return plan;
    plan.frames.reserve(count);
    // The number and ".jpg" hold no separator, so the joined prefix serves every frame.
    const QString prefix = scenePicturePath(root, scene, word);
    // Example: count 3 and first 5 read source frames 5, 6 and 7 into positions 1, 2 and 3.
    for (int i = 1; i <= count; ++i)
        plan.frames.append({source(first + i - 1), prefix + frameNumberText(i) + QStringLiteral(".jpg")});
    return plan;
}

FramePlan failed(const QString &error)
{
    FramePlan plan;
    plan.error = error;
    return plan;
}

// FirstFrame .. FirstFrame + count - 1 of `numbers`, files named by `files`.
FramePlan fromFirstFrame(const AnimFrameSet &numbers, const Value &count, const AnimFrameSet &files,
                         const char *countName, const char *firstName, const QString &root, const QString &scene,
                         const QString &word)
{
    // The count is checked before the first frame, so when both are bad the message names the
    // count.
    const auto n = wholeNumber16(count);
    if (!n)
        return failed(countError(countName, count));
    const auto first = wholeNumber16(numbers.FirstFrame);
    if (!first)
        return failed(countError(firstName, numbers.FirstFrame));
    // Numbers come from `numbers` and file names from `files`: the alpha plan reads the extra
    // animation's frame numbers but AlphaFrameSet's folder, base name and extension.
    const QString folder = files.FrameFolder.toText(), base = files.FrameBaseName.toText();
    const QString ext = files.FrameExt.toText();
    return numbered(*n, *first, [&](int k) { return joinPath(folder, frameFileName(base, k, ext)); }, root, scene,
                    word);
}

} // namespace

FramePlan extraFramePlan(const SceneState &s, const QString &root, const QString &scene)
{
    return fromFirstFrame(s.ExtraFrameSet, s.ExtraFrameSet.FrameCount, s.ExtraFrameSet,
                          "extra animation's frame count", "extra animation's first frame", root, scene,
                          QStringLiteral("Extra"));
}

FramePlan alphaFramePlan(const SceneState &s, const QString &root, const QString &scene)
{
    return fromFirstFrame(s.ExtraFrameSet, s.ExtraFrameSet.FrameCount, s.AlphaFrameSet,
                          "extra animation's frame count", "extra animation's first frame", root, scene,
                          QStringLiteral("ExtraAlpha"));
}

// The frames of `range` of the primary series.
static FramePlan primaryFrames(const SceneState &s, PrimaryFrameRange range, const QString &root,
                               const QString &scene, const QString &word)
{
    const QString prefix = s.PrimaryFramePrefix.toText(), ext = s.PrimaryFrameExt.toText();
    // The range is inclusive; a last below its first gives a count below 1 and so an empty plan.
    return numbered(range.last - range.first + 1, range.first,
                    [&](int p) { return PrimaryFrameName(prefix, ext, p); }, root, scene, word);
}

FramePlan smileFramePlan(const SceneState &s, const QString &root, const QString &scene)
{
    return primaryFrames(s, SmileFrames, root, scene, QStringLiteral("Smile"));
}

FramePlan browFramePlan(const SceneState &s, const QString &root, const QString &scene)
{
    return primaryFrames(s, BrowFrames, root, scene, QStringLiteral("Brow"));
}

FramePlan childFramePlan(const SceneState &s, const QString &root, const QString &scene)
{
    const AnimFrameSet &set = s.ChildFrameSet;
    const auto first = wholeNumber16(set.FirstFrame);
    if (!first)
        return failed(countError("child animation's first frame", set.FirstFrame));
    const auto last = wholeNumber16(set.LastFrame);
    if (!last)
        return failed(countError("child animation's last frame", set.LastFrame));
    // Worked in int, so first -32768 and last 32767 give 65536 without wrapping, and the check
    // below turns that into an error; a last below the first gives an empty plan.
    const int count = *last - *first + 1;
    if (count < -32768 || count > 32767)
        return failed(countError("child animation's frame count", Value::longValue(count)));
    const QString ext = set.FrameExt.toText();
    return numbered(count, *first, [&](int n) { return animFrameSource(set, n, ext); }, root, scene,
                    QStringLiteral("Child"));
}

FramePlan fullAnimFramePlan(const SceneState &s, const QString &framesBox, const QString &root,
                            const QString &scene)
{
    const auto count = toInt16(framesBox);
    if (!count)
        return failed(countError("full background animation's frame count", Value(framesBox)));
    const AnimFrameSet &set = s.FullAnimFrameSet;
    // The dot is added here before the set's extension; animFrameSource is given ext as it stands.
    const QString ext = QStringLiteral(".") + set.FrameExt.toText();
    // The series is read from frame 01, whatever frame was picked.
    return numbered(*count, 1, [&](int n) { return animFrameSource(set, n, ext); }, root, scene,
                    QStringLiteral("FullAnim"));
}

// A FrameCount held as text is read by wholeNumber16 through toInt16.
FramePlan triggerFramePlan(const SceneState &s, const QString &root, const QString &scene)
{
    // Read from the recorded first frame, the frame the loader checked and the designer cut.
    return fromFirstFrame(s.TriggerFrameSet, s.TriggerFrameSet.FrameCount, s.TriggerFrameSet,
                          "trigger animation's frame count", "trigger animation's first frame", root, scene,
                          QStringLiteral("Trigger"));
}

QStringList missingSources(const FramePlan &plan)
{
    QStringList missing;
    QString listedFolder;
    // The listing is kept between frames and built again only when a frame's folder differs from
    // the previous frame's.
    std::optional<FolderNames> names;
    for (const FrameCopy &frame : plan.frames) {
        // The frame's folder and name as resolvePathIgnoringCase splits them.
        const QString path = joinPath(frame.source, QString());
        const qsizetype slash = path.lastIndexOf(u'/');
        // With no slash the folder is "." and the whole path is the name looked up.
        const QString folder = slash < 0 ? QStringLiteral(".") : path.left(slash + 1);
        if (!names || folder != listedFolder) {
            names.emplace(folder);
            listedFolder = folder;
        }
        // A frame not found is listed by its source as the plan holds it, not by the joined path.
        if (!fileExists(names->find(path.mid(slash + 1))))
            missing << frame.source;
    }
    return missing;
}
