#pragma once
// The section names of a program file, read from its ELF section headers as
// "readelf -S" lists them: enough to tell whether a program carries debug
// information (.debug_* or compressed .zdebug_* sections). The programs here
// are 64-bit little-endian ELF files; any other file is refused with why.

#include "core/base/Result.h"

#include <QByteArray>
#include <QStringList>

Result<QStringList> elfSectionNames(const QByteArray &file);
// The same of a file on disk of at most 64 MB.
Result<QStringList> elfSectionNamesOf(const QString &path);
// The names among `sections` of debug information.
QStringList debugSections(const QStringList &sections);
