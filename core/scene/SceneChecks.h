#pragma once
// What the scene writer refuses before it writes anything: names and values
// that would leave the scene's folders or break the scene file's readers; and
// the sounds the sound dialog refuses when they are picked.

#include "core/base/Result.h"
#include "core/scene/PickedFile.h"
#include "core/scene/SceneFileText.h"
#include "core/scene/SceneState.h"

#include <QString>

// Refused, with the message for the name box, when the name cannot be used.
// The empty name has its own message in the writer.
Result<> checkSceneName(const QString &name);

// Refused, with a message naming the field, at the first entry whose typed or
// picked value the file cannot hold (";", "=", a line break, a character
// outside the code page).
Result<> checkSceneFields(const QList<SceneEntry> &entries);

// Refused, with its message, when the save would need frames or a picture
// that were never chosen (the child animation cut along with the extra
// animation, the alternate background).
Result<> checkSourcesChosen(const SceneState &s);

// Refused, with the message that names the file or the folder, when the
// scene cannot hold the picked sound: a file whose name does not end in
// ".wav" (in any letter case), one outside `soundsFolder` itself, where the
// scene finds its sounds by file name alone, or one that does not begin as a
// WAV file does (an MP3 or a text named ".wav"; only its first bytes are read).
Result<> checkSoundPick(const PickedFile &pick, const QString &soundsFolder);
