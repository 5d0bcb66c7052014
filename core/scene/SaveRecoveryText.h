#pragma once
// What the start says about the saves that a crash or a power cut cut off,
// once the recovery (core/base/FileRecovery.h) has made them whole: which
// scene's save was undone or kept, which was set aside because its files had
// changed since and where the earlier files are, and what the user can do
// about the files it could not put back.

#include "core/base/FileRecovery.h"

#include <QString>

// The message about the saves put back, kept or set aside, and the records
// left as they are; empty when there was none.
QString saveRecoveryNotice(const Recovery &recovery);

// The message about the saves whose files could not all be put back, first
// what the user can do and the records that stay, then the files; followed by
// the notice. Empty when every save was made whole.
QString saveRecoveryProblem(const Recovery &recovery);
