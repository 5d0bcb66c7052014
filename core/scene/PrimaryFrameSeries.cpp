/*
 * Builds and checks the file names of the primary frame series (frame 0001 on), and the texts and
 * size checks its loader uses. ParsePrimaryFrameName takes a first frame's path apart into the
 * prefix and extension that PrimaryFrameName joins with a four-digit number. PrimaryFramePath does
 * the same from the prefix and extension stored in the scene state. The stage functions compare a
 * frame's size with SceneStageSize.
 */
#include "core/scene/PrimaryFrameSeries.h"

#include "core/base/Files.h"
#include "core/scene/SceneState.h"

#include <algorithm>

SeriesName ParsePrimaryFrameName(const QString &firstFramePath)
{
    SeriesName name;
    // Checking the size after right(4) is harmless, since right returns the whole text when it is
    // shorter.
    const QString ext = firstFramePath.right(4);
    if (firstFramePath.size() < 4 || (ext.compare(QStringLiteral(".bmp"), Qt::CaseInsensitive) != 0 &&
                                      ext.compare(QStringLiteral(".jpg"), Qt::CaseInsensitive) != 0))
        return name;
    name.ext = ext;
    // The prefix and extension are filled even when the number check fails. For
    // "C:/s/Face0001.JPG" they are "C:/s/Face" and ".JPG", and the check is Ok. For "Face1.bmp"
    // the four characters checked are "ace1", giving NoFrameNumber.
    name.prefix = firstFramePath.left(firstFramePath.size() - 8);
    name.check = firstFramePath.size() >= 8 && firstFramePath.mid(firstFramePath.size() - 8, 4) == QStringLiteral("0001")
                     ? SeriesNameCheck::Ok
                     : SeriesNameCheck::NoFrameNumber;
    return name;
}

QString PrimaryFrameName(const QString &prefix, const QString &ext, int frame)
{
    // Frame 12 gives "0012"; numbers above 9999 get more digits.
    return prefix + QStringLiteral("%1").arg(frame, 4, 10, QLatin1Char('0')) + ext;
}

QString PrimaryFramePath(int frame)
{
    const SceneState &s = scene();
    return resolvePathIgnoringCase(PrimaryFrameName(s.PrimaryFramePrefix.toText(), s.PrimaryFrameExt.toText(), frame));
}

QList<int> LayerPrimaryFrames(bool smile, bool brow)
{
    QList<int> frames;
    // The loop starts at 8, so frames 5 to 7 of the brow range, already among the required seven,
    // are never listed. Both layers together give 8 to 21, each frame once; brow alone gives 8 to
    // 13.
    for (int frame = RequiredPrimaryFrames + 1; frame <= std::max(SmileFrames.last, BrowFrames.last); ++frame) {
        const bool inSmile = smile && frame >= SmileFrames.first && frame <= SmileFrames.last;
        const bool inBrow = brow && frame >= BrowFrames.first && frame <= BrowFrames.last;
        if (inSmile || inBrow)
            frames << frame;
    }
    return frames;
}

QString MissingLayerFramesMessage(bool smile, bool brow, const QStringList &missing)
{
    const auto range = [](PrimaryFrameRange r) {
        // SmileFrames reads "0008 to 0021".
        return QStringLiteral("%1 to %2").arg(r.first, 4, 10, QLatin1Char('0')).arg(r.last, 4, 10, QLatin1Char('0'));
    };
    QString takes;
    if (smile && brow)
        takes = QStringLiteral("The smile animation takes frames %1 of the series, the brow animation frames %2.")
                    .arg(range(SmileFrames), range(BrowFrames));
    else if (smile)
        takes = QStringLiteral("The smile animation takes frames %1 of the series.").arg(range(SmileFrames));
    else
        takes = QStringLiteral("The brow animation takes frames %1 of the series.").arg(range(BrowFrames));
    return takes + QStringLiteral(" These frames do not exist:\n") + missing.join(u'\n');
}

bool SeriesLargerThanStage(QSize size)
{
    return size.width() > SceneStageSize.width() || size.height() > SceneStageSize.height();
}

bool SeriesTakesStageLayout(QSize size)
{
    // An equal width is enough. 1200 x 800 takes the stage layout, yet raises no question, since
    // it is not larger than the stage.
    return size.width() == SceneStageSize.width() || SeriesLargerThanStage(size);
}

QString SeriesLargerThanStageQuestion(QSize size)
{
    if (!SeriesLargerThanStage(size))
        return QString();
    return QStringLiteral("The pictures of this series are %1 x %2 pixels. The canvas and the croppers show at most "
                          "%3 x %4 pixels, so only the top-left part of each picture can be cropped and placed. "
                          "Pictures of %3 x %4 pixels (or 700 x 500, the same 7:5 shape) fit whole. Go on anyway?")
        .arg(size.width())
        .arg(size.height())
        .arg(SceneStageSize.width())
        .arg(SceneStageSize.height());
}
