#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTargets.h"

#include "core/sound/WavHeader.h"

void fuzzWavStart(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString shown = QStringLiteral("Picked.wav");
    const Result<> picked = checkWavFileStart(fuzzFileOf(bytes), shown);

    // The file is taken exactly when its bytes begin as a WAV file does.
    FUZZ_CHECK(picked.ok() == beginsAsWav(bytes));
    // A refusal names the file, on one line.
    FUZZ_CHECK(picked || (picked.error.contains(shown) && !picked.error.contains(u'\n')));

    // Only the start is judged: whatever follows it changes nothing, and a
    // file cut before its end is refused.
    const QByteArray start = bytes.left(WavStartSize);
    FUZZ_CHECK(checkWavFileStart(fuzzFileOf(start), shown).ok() == picked.ok());
    if (!start.isEmpty())
        FUZZ_CHECK(!checkWavFileStart(fuzzFileOf(start.chopped(1)), shown));
}
