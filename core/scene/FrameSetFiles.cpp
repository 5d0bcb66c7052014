/*
 * Names, checks and records the numbered frame series that a layer dialog picks, and gives the
 * texts its dialogs show. parseFrameSeriesName splits a picked name. frameSetPickOf joins that
 * split with a count from frameSetCount to find the last frame and the frames the folder lacks.
 * recordFrameSet, or recordFrameNames and recordFrameNumbers on their own, then copies the pick
 * into an AnimFrameSet. A pick should come from a successful frameSetPickOf before it is recorded,
 * since the recorders take its series and last frame as they stand.
 */
#include "core/scene/FrameSetFiles.h"

#include "core/base/Files.h"
#include "core/base/NameList.h"
#include "core/base/Numbers.h"
#include "core/scene/SceneState.h"

#include <QDir>

namespace {
// Missing frames reported one message each; the rest are counted in one more.
constexpr int kReportedOneByOne = 3;

// Only '0' to '9' count, so the two digits that parseFrameSeriesName accepts always read as a
// number from 0 to 99, which fits the int16_t it stores.
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
}

// For example, 5 gives "05", 10 gives "10", 123 gives "123" and -3 gives "-3": only 0 to 9 are
// padded.
QString frameNumberText(int n)
{
    if (n < 0 || n > 9)
        return QString::number(n);
    // The text starts as "00", and its second character is then replaced by the digit.
    QString text(2, u'0');
    text[1] = QChar(u'0' + n);
    return text;
}

QString frameFileName(const QString &base, int n, const QString &ext)
{
    // frameFileName("Walk-00", 16, ".bmp") gives "Walk-0016.bmp", and frameFileName("Walk", 5,
    // ".bmp") gives "Walk05.bmp".
    return base + frameNumberText(n) + ext;
}

std::optional<FrameSeriesName> parseFrameSeriesName(const QString &name)
{
    // The last dot marks the extension. When there is no dot, dot is -1, and dot < 2 refuses it;
    // the same test keeps dot - 2 in range. "Walk01.bmp" has dot 6, giving digits "01", first 1,
    // base "Walk" and ext ".bmp".
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 2 || !isAsciiDigit(name[dot - 2]) || !isAsciiDigit(name[dot - 1]))
        return std::nullopt;
    FrameSeriesName series;
    series.digits = name.mid(dot - 2, 2);
    series.first = int16_t(series.digits.toInt());
    series.base = name.left(dot - 2);
    series.ext = name.mid(dot);
    return series;
}

std::optional<int16_t> lastFrameOf(int first, int count)
{
    // The inputs are int, so the sum cannot overflow before the 16-bit check. First 16 and count
    // 10 give 25. First 32760 and count 10 give 32769, which is refused. A count of 0 gives first
    // - 1.
    const int last = first + count - 1;
    if (last < INT16_MIN || last > INT16_MAX)
        return std::nullopt;
    return int16_t(last);
}

std::optional<QString> lastFrameLabel(const QString &countText, const QString &firstText)
{
    const auto count = toInt16(countText);
    const auto first = toInt16(firstText);
    if (!count || !first)
        return std::nullopt;
    const auto last = lastFrameOf(*first, *count);
    if (!last)
        return std::nullopt;
    return QString::number(*last);
}

bool frameFileExists(const QString &path)
{
    return fileExists(resolvePathIgnoringCase(path));
}

QStringList missingFrames(const QString &folder, const QString &base, const QString &ext, int first, int last)
{
    // One listing of the folder serves every frame, however long the series.
    FolderNames names(folder.isEmpty() ? QStringLiteral(".") : folder);
    QStringList missing;
    // With a last below the first, as a count of 0 or less gives, the loop does not run and
    // nothing is missing.
    for (int n = first; n <= last; ++n) {
        const QString name = frameFileName(base, n, ext);
        if (!fileExists(names.find(name)))
            missing << name;
    }
    return missing;
}

QStringList missingFramesMessages(const QStringList &missing)
{
    // A single frame past the first few gets its own message rather than a count of one.
    const qsizetype oneByOne = missing.size() <= kReportedOneByOne + 1 ? missing.size() : kReportedOneByOne;
    QStringList messages;
    for (qsizetype i = 0; i < oneByOne; ++i)
        messages << QStringLiteral("File ") + missing[i] + QStringLiteral(" does not exist!");
    if (missing.size() > oneByOne)
        messages << QStringLiteral("%1 more files of this series do not exist! The last one is %2.")
                        .arg(missing.size() - oneByOne)
                        .arg(missing.last());
    return messages;
}

QString countedFramesMissingText(const QStringList &missing)
{
    QStringList shown;
    shown.reserve(missing.size());
    // The paths are shown with the platform's separators; the list keeps its order.
    for (const QString &path : missing)
        shown << QDir::toNativeSeparators(path);
    return QStringLiteral("These frames of the animation do not exist:\n") + nameListText(shown) +
           QStringLiteral("\n\nPlease lower the number of frames, or add the missing files and press OK again.");
}

QString cantFindText(const QString &name)
{
    return QStringLiteral("Can't Find: ") + name;
}

QString numberingMessage()
{
    return QStringLiteral("File is not numbered correctly. Please reference numbering convention. ie: "
                          "Filename##.bmp or Filename####.bmp");
}

QString frameCountMessage()
{
    return QStringLiteral("Problem with number of frames.");
}

QString imageFilter()
{
    return QStringLiteral("Images Files (*.bmp;*.jpg)|*.bmp;*.jpg");
}

Result<int16_t> frameSetCount(const QString &countText, std::optional<int> minimumCount)
{
    // Without a minimumCount, any 16-bit count passes, including 0 and negative ones.
    const auto count = toInt16(countText);
    if (!count || (minimumCount && *count < *minimumCount))
        return Result<int16_t>::failure(frameCountMessage());
    return Result<int16_t>::success(*count);
}

Result<FrameSetPick> frameSetPickOf(const PickedFile &file, int16_t count)
{
    FrameSetPick pick;
    pick.file = file;
    const auto series = parseFrameSeriesName(pick.file.name);
    // A name that is not numbered and a last frame that overflows both end in numberingMessage.
    // lastFrameOf is only asked when the name parsed.
    const auto last = series ? lastFrameOf(series->first, count) : std::nullopt;
    if (!last)
        return Result<FrameSetPick>::failure(numberingMessage());
    pick.series = *series;
    pick.last = *last;
    // Missing frames do not refuse the pick: they are reported in it, and the caller decides.
    pick.missing = missingFrames(pick.file.folder, pick.series.base, pick.series.ext, pick.series.first, pick.last);
    return Result<FrameSetPick>::success(std::move(pick));
}

void recordFrameSet(AnimFrameSet &set, const FrameSetPick &pick)
{
    set.FirstFramePath = pick.file.path;
    recordFrameNames(set, pick);
    // A whole pick also resets the current frame to the series' first.
    recordFrameNumbers(set, pick, true);
}

void recordFrameNames(AnimFrameSet &set, const FrameSetPick &pick)
{
    set.FrameFolder = pick.file.folder;
    set.FrameBaseName = pick.series.base;
    set.FrameExt = pick.series.ext;
}

void recordFrameNumbers(AnimFrameSet &set, const FrameSetPick &pick, bool withCurrentFrame)
{
    set.FirstFrame = Value::integer(pick.series.first);
    set.LastFrame = Value::integer(pick.last);
    if (withCurrentFrame)
        set.CurrentFrame = Value::integer(pick.series.first);
}

std::optional<WholeFrameName> parseWholeFrameName(const QString &name)
{
    // The numbering of any frame series, with a picture extension of three letters.
    const auto series = parseFrameSeriesName(name);
    if (!series)
        return std::nullopt;
    // The dot is dropped and the letter case kept, so "Sky01.JPG" gives base "Sky" and ext "JPG".
    // ".jpeg" is refused.
    const QString ext = series->ext.mid(1);
    if (ext.compare(QStringLiteral("bmp"), Qt::CaseInsensitive) != 0
        && ext.compare(QStringLiteral("jpg"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return WholeFrameName{series->base, ext};
}
