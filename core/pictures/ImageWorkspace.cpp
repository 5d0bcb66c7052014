/*
 * Loads pictures and holds one for editing and saving. ReadPictureFile() opens the file once and
 * checks its size and header before reading all of it. DecodePictureBytes() turns the bytes into
 * an RGB32 image. ImageWorkspace keeps that image in m_picture; its crop and resize operations
 * replace it, and it is encoded as JPEG either for a file written directly or for a unit of files.
 * HeldPicture and the display sizes work from the same decoding and from the picture's pixel size.
 */
#include "core/pictures/ImageWorkspace.h"

#include "core/base/Files.h"
#include "core/base/FileTransaction.h"
#include "core/base/Numbers.h"
#include "core/pictures/BmpFile.h"
#include "core/pictures/PictureFile.h"
#include "core/system/Services.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cmath>

namespace {

// Pictures are opaque; one pixel format keeps copies and comparisons simple.
QImage opaque(const QImage &image)
{
    // A picture already in RGB32 is returned as it is, so no conversion is made.
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

namespace {
QString refusal(const QString &path, const QString &why)
{
    // Every refusal to load begins this way; each reason passed to it ends with a full stop.
    return QStringLiteral("Could not load the picture %1: %2").arg(shown(path), why);
}

const QString &cutShortReason()
{
    static const QString reason = QStringLiteral("the file ends before its picture does; it may have been copied or "
                                                 "saved only in part.");
    return reason;
}

} // namespace

Result<QImage> LoadPicture(const QString &path)
{
    const PictureBytes read = ReadPictureFile(path);
    if (!read)
        return Result<QImage>::failure(read.error);
    // A failed read already carries its full refusal, so only decoding adds a path here.
    return DecodePictureBytes(read.value.bytes, path);
}

PictureBytes ReadPictureFile(const QString &path)
{
    PictureFileBytes result;
    auto refuse = [&](const QString &why) { return PictureBytes::failure(refusal(path, why)); };
    // One open, and every check on the file that is open, so that a file
    // swapped or grown since it was chosen is never read past what passed.
    const OpenedFile opened(path);
    switch (opened.problem()) {
    case OpenedFile::Problem::None:
        break;
    case OpenedFile::Problem::Folder:
        return refuse(QStringLiteral("it is a folder, not a picture file."));
    default:
        return refuse(opened.reason() + u'.');
    }
    // An empty file is refused before any read.
    if (opened.size() == 0)
        return refuse(QStringLiteral("the file is empty."));
    // Every picture is held at 4 bytes a pixel, within the readers' allocation
    // limit; no file larger than twice that holds one.
    if (!pictureFileFitsInMemory(opened.size()))
        return refuse(QStringLiteral("the file is too large to be a picture this program can load."));

    // Only enough bytes for a BMP header are read first, or the whole file if it is shorter; these
    // decide the format and, for a BMP, its size.
    const FileRead start = readOpenedFile(opened, std::min<qint64>(opened.size(), BmpHeadBytes), path);
    if (!start)
        return refuse(start.error);
    const QByteArray format = pictureFormat(start.value);
    if (format.isEmpty())
        return refuse(notBmpOrJpegRefusal() + u'.');
    // A BMP of the program's own reader gives its size, or why it is not read.
    const auto own = format == "bmp" ? readBmpLayout(start.value) : Result<std::optional<BmpLayout>>::success();
    if (!own)
        return refuse(own.error + u'.');
    if (own.value) {
        result.size = QSize(int(own.value->width), int(own.value->height));
    } else {
        // The header first, so that a picture too large is refused before its file is read.
        QFile file;
        // Unbuffered: the reader takes only the header's bytes, not a buffer's worth.
        if (!file.open(opened.descriptor(), QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
            return refuse(file.errorString() + u'.');
        QImageReader header(&file, format);
        header.setAutoDetectImageFormat(false);
        // A picture stored with fewer bits a pixel passes the reader's limit and
        // would then grow fourfold or more in memory.
        const QSize size = header.size();
        // A BMP stored top down reports a negative height, so both sides are made positive before
        // the limit is checked.
        const qint64 width = qAbs(qint64(size.width())), height = qAbs(qint64(size.height()));
        if (const QString tooLarge = pictureSizeRefusal(width, height); !tooLarge.isEmpty())
            return refuse(tooLarge + u'.');
        // When the reader cannot tell a size, result.size stays an invalid QSize.
        if (size.isValid()) // a negative height: rows stored top down
            result.size = QSize(int(width), int(height));
    }
    const FileRead read = readOpenedFile(opened, opened.size(), path);
    if (!read)
        return refuse(read.error);
    // A whole read can still be refused when the bytes end before the picture they describe does.
    if (pictureFileCutShort(read.value))
        return refuse(cutShortReason());
    result.bytes = read.value;
    return PictureBytes::success(std::move(result));
}

Result<QImage> DecodePictureBytes(const QByteArray &bytes, const QString &path, QSize shownSize)
{
    const DecodedPicture decoded = decodePicture(bytes, shownSize);
    // A cut-short file gives its own reason even when an image was decoded; otherwise a null image
    // gives the decoder's error.
    const QString why = decoded.cutShort ? cutShortReason()
                        : decoded.image.isNull() ? decoded.error + u'.'
                                                 : QString();
    if (why.isEmpty())
        return Result<QImage>::success(opaque(decoded.image));
    return Result<QImage>::failure(refusal(path, why));
}

QImage HeldPicture::make() const
{
    // No path is given because only the value is used; a failure yields a null image.
    QImage picture = DecodePictureBytes(m_bytes, QString(), m_size).value;
    if (picture.isNull() || picture.size() == m_size)
        return picture;
    // For a held size of 200 x 100 and a decoded picture of 400 x 200, the result is scaled to 200
    // x 100. A held size that is empty or too large gives a null image instead.
    if (m_size.isEmpty() || !pictureFitsInMemory(m_size.width(), m_size.height()))
        return QImage();
    return picture.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}


namespace {
// When no encoder is set, every JPEG is written by QImageWriter.
JpegRowEncoder rowEncoder = nullptr;
}

void setJpegRowEncoder(JpegRowEncoder encoder)
{
    rowEncoder = encoder;
}

Result<> EncodeJpeg(const QImage &picture, QByteArray *bytes)
{
    // When the row encoder returns false, encoding goes on through QImageWriter, which first
    // empties whatever the failed encoder left in the bytes.
    if (rowEncoder && rowEncoder(picture, JpegQuality, bytes))
        return Result<>::success();
    QBuffer buffer(bytes);
    buffer.open(QIODevice::WriteOnly); // empties the bytes, keeping their memory
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(JpegQuality);
    if (writer.write(picture))
        return Result<>::success();
    return Result<>::failure(writer.errorString());
}

QSize HimetricSize(const QImage &picture)
{
    // Himetric is hundredths of a millimetre, taken at 96 pixels an inch: 96 pixels give 2540, and
    // 100 pixels give 2645.83, rounded to 2646.
    auto himetric = [](int pixels) { return int(std::floor(pixels * 2540.0 / 96.0 + 0.5)); };
    return QSize(himetric(picture.width()), himetric(picture.height()));
}

void ImageWorkspace::SetPicture(const QImage &picture)
{
    m_picture = picture.isNull() ? QImage() : opaque(picture);
}

Result<> ImageWorkspace::LoadImageFile(const QString &path)
{
    return take(LoadPicture(path));
}

Result<> ImageWorkspace::LoadImageBytes(const QByteArray &bytes, const QString &path)
{
    return take(DecodePictureBytes(bytes, path));
}

Result<> ImageWorkspace::take(Result<QImage> loaded)
{
    // The held picture is replaced by whatever the result carries, on failure as well.
    m_picture = std::move(loaded.value);
    return loaded ? Result<>::success() : Result<>::failure(loaded.error);
}

Result<> ImageWorkspace::CropImage(int x, int y, int width, int height)
{
    // The right and bottom edges are added in 64 bits, so x = INT_MAX with width 10 does not wrap.
    return cropTo(x, y, qint64(x) + width, qint64(y) + height);
}

Result<> ImageWorkspace::CropImageArea(int left, int top, int right, int bottom)
{
    return cropTo(left, top, right, bottom);
}

Result<QRect> CropAreaInPicture(QSize size, qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    // In 64 bits, so that no area, however far out, wraps round into the picture.
    const qint64 insideLeft = std::max<qint64>(left, 0), insideTop = std::max<qint64>(top, 0);
    const qint64 insideRight = std::min<qint64>(right, size.width());
    const qint64 insideBottom = std::min<qint64>(bottom, size.height());
    // For a 100 x 50 picture, the area -10, 20 to 30, 80 becomes QRect(0, 20, 30, 30). An area
    // with no width, or one wholly outside the picture, fails.
    if (right <= left || bottom <= top || insideRight <= insideLeft || insideBottom <= insideTop)
        return Result<QRect>::failure(QStringLiteral("The crop area %1, %2, %3 x %4 lies outside the picture.")
                                          .arg(left).arg(top).arg(right - left).arg(bottom - top));
    return Result<QRect>::success(QRect(int(insideLeft), int(insideTop), int(insideRight - insideLeft),
                                        int(insideBottom - insideTop)));
}

Result<> ImageWorkspace::cropTo(qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    if (m_picture.isNull())
        return Result<>::failure(QStringLiteral("There is no picture to crop."));
    const Result<QRect> inside = CropAreaInPicture(m_picture.size(), left, top, right, bottom);
    if (!inside) {
        // A crop that fails clears the picture.
        m_picture = QImage();
        return Result<>::failure(inside.error);
    }
    m_picture = m_picture.copy(inside.value);
    return Result<>::success();
}

Result<> ImageWorkspace::ResizeImage(int width, int height)
{
    if (m_picture.isNull())
        return Result<>::failure(QStringLiteral("There is no picture to resize."));
    if (width <= 0 || height <= 0)
        return Result<>::failure(QStringLiteral("A picture cannot be resized to %1 x %2 pixels.").arg(width).arg(height));
    if (!pictureFitsInMemory(width, height))
        return Result<>::failure(QStringLiteral("A picture of %1 x %2 pixels is too large to hold.").arg(width).arg(height));
    // The aspect ratio is not kept; the picture takes exactly the size asked for.
    QImage scaled = m_picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Memory that cannot be had gives a null picture; the old one is kept.
    if (scaled.isNull())
        return Result<>::failure(QStringLiteral("There is not enough memory for a picture of %1 x %2 pixels.").arg(width).arg(height));
    m_picture = std::move(scaled);
    return Result<>::success();
}

Result<> ImageWorkspace::MakeThumbnail(int width, int height)
{
    // A thumbnail is a resize, with the same checks and no aspect ratio kept.
    return ResizeImage(width, height);
}

Result<> ImageWorkspace::encodeForSave(QByteArray *bytes)
{
    // The picture is checked before the name, so a workspace with neither reports the missing
    // picture.
    if (m_picture.isNull())
        return Result<>::failure(QStringLiteral("There is no picture to save as %1.").arg(shown(m_saveName)));
    if (m_saveName.isEmpty())
        return Result<>::failure(QStringLiteral("No file name was given for the picture."));
    if (const Result<> encoded = EncodeJpeg(m_picture, bytes); !encoded)
        return Result<>::failure(QStringLiteral("Could not encode the picture for %1: %2").arg(shown(m_saveName), encoded.error));
    return Result<>::success();
}

Result<> ImageWorkspace::SaveImageFile()
{
    QByteArray bytes;
    if (Result<> encoded = encodeForSave(&bytes); !encoded)
        return encoded;
    // The file is written directly here; the other overload hands the bytes to a unit instead.
    const FileResult written = writeFileAtomically(m_saveName, bytes);
    return written ? Result<>::success() : Result<>::failure(written.error);
}

Result<> ImageWorkspace::SaveImageFile(FileTransaction &unit)
{
    QByteArray bytes;
    if (Result<> encoded = encodeForSave(&bytes); !encoded)
        return encoded;
    // The bytes go to the unit through stage() rather than to the file itself.
    const FileResult staged = unit.stage(m_saveName, bytes);
    return staged ? Result<>::success() : Result<>::failure(staged.error);
}

int ImageWorkspace::ImageDisplayWidth() const
{
    // The pixel width times twips per pixel is rounded by roundHalfEven; an empty picture gives 0.
    return int(roundHalfEven(m_picture.width() * services().environment->twipsPerPixelX()));
}

int ImageWorkspace::ImageDisplayHeight() const
{
    return int(roundHalfEven(m_picture.height() * services().environment->twipsPerPixelY()));
}
