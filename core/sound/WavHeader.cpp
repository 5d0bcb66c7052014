/*
 * Checks WAV bytes against their own length fields before they are decoded, and checks a picked
 * file by its first bytes. beginsAsWav looks at the 12-byte start. checkSoundBytes walks the
 * chunks from byte 12 within the RIFF length, refusing the first length that reaches past it.
 * checkWavFileStart opens the file and reads only the start for beginsAsWav.
 */
#include "core/sound/WavHeader.h"

#include "core/base/Files.h"

#include <QtEndian>

namespace {

quint32 littleEndian32(const QByteArray &bytes, qsizetype at)
{
    // The caller must hold four bytes at `at`; checkSoundBytes keeps every read within riffEnd,
    // which is no more than the size.
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

Result<> refused(const QString &reason)
{
    return Result<>::failure(reason);
}

} // namespace

bool beginsAsWav(const QByteArray &bytes)
{
    return bytes.size() >= WavStartSize && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE";
}

Result<> checkSoundBytes(const QByteArray &bytes)
{
    // Bytes that are not WAV pass unchecked.
    if (!beginsAsWav(bytes))
        return Result<>::success();
    const qint64 held = bytes.size();
    // The RIFF length counts the bytes after its own 8-byte header.
    const qint64 riffEnd = 8 + qint64(littleEndian32(bytes, 4));
    if (riffEnd > held)
        return refused(QStringLiteral("the file claims %1 bytes but holds %2").arg(riffEnd).arg(held));
    // at + 8 <= riffEnd keeps each chunk's header inside the data. A RIFF length of 36 gives
    // riffEnd 44: a chunk of 16 at 12 ends at 36, and one of 0 at 36 ends at 44.
    for (qint64 at = 12; at + 8 <= riffEnd;) {
        const qint64 length = littleEndian32(bytes, at + 4);
        const qint64 end = at + 8 + length;
        if (end > riffEnd)
            return refused(QStringLiteral("its chunk \"%1\" claims %2 bytes past the end of the file")
                               .arg(QString::fromLatin1(bytes.mid(at, 4)))
                               .arg(end - riffEnd));
        at = end + (length & 1); // chunks start on an even byte
    }
    return Result<>::success();
}

Result<> checkWavFileStart(const QString &path, const QString &shown)
{
    const OpenedFile opened(path);
    if (!opened.ok())
        return Result<>::failure(QStringLiteral("The sound %1 could not be read: %2.").arg(shown, opened.reason()));
    const QString notWav = QStringLiteral("The sound %1 is not a WAV sound: %2. Please choose a WAV file.");
    // An empty file gets its own reason before any read.
    if (opened.size() == 0)
        return Result<>::failure(notWav.arg(shown, QStringLiteral("the file is empty")));
    // The start alone, however large the file is.
    const FileRead start = readOpenedFile(opened, qMin(opened.size(), WavStartSize), path);
    if (!start)
        return Result<>::failure(start.error);
    if (!beginsAsWav(start.value))
        return Result<>::failure(notWav.arg(shown, QStringLiteral("it does not begin as a WAV file does")));
    return Result<>::success();
}
