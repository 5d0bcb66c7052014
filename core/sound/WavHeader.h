#pragma once
// A sound file's bytes checked before they are decoded. A RIFF WAVE file says
// how long it is and how long each of its chunks is; a decoder reserves what
// a chunk claims before it reads it, so a file of a hundred bytes that claims
// two gigabytes of sound would cost two gigabytes. Such a file is refused, as
// a missing sound is. Bytes of any other kind pass to the decoder as they are.
// A sound picked for a scene is checked by its first bytes when it is picked,
// so that a file of another kind named ".wav" never enters a scene.

#include "core/base/Result.h"

#include <QByteArray>
#include <QString>

// How many bytes every WAV file begins with: "RIFF", the length of the RIFF
// data as 4 bytes, and "WAVE".
inline constexpr qint64 WavStartSize = 12;

// True when the bytes begin as a WAV file does.
bool beginsAsWav(const QByteArray &bytes);

// Refuses a RIFF WAVE file whose RIFF length, or the length of any chunk up to
// the end of the RIFF data, reaches past the end of the bytes; the reason
// says which.
Result<> checkSoundBytes(const QByteArray &bytes);

// Reads no more than the first WavStartSize bytes of the file at `path` and
// refuses it, with a sentence that names it as `shown`, unless it is a regular
// file that begins as a WAV file does. (A read that fails after the open, on a
// file cut meanwhile, names the path.)
[[nodiscard]] Result<> checkWavFileStart(const QString &path, const QString &shown);
