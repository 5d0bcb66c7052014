/*
 * Reads the section names of a 64-bit little-endian ELF image in memory: it checks the header,
 * finds the section header table and, through the header's index, the section-name table, then
 * reads each section's NUL-terminated name from it. Each offset is range-checked first, so
 * malformed input fails with a reason. elfSectionNamesOf feeds it a file's bytes, and
 * debugSections filters the names.
 */
#include "tests/sharing/ElfSections.h"

#include "core/base/Files.h"

#include <QtEndian>

namespace {

// An unsigned little-endian number of `T` at `offset`, which the caller has
// checked lies inside the file.
template <typename T>
quint64 number(const QByteArray &file, quint64 offset)
{
    return qFromLittleEndian<T>(file.constData() + offset);
}

bool inside(const QByteArray &file, quint64 offset, quint64 size)
{
    const auto length = quint64(file.size());
    // Compares size with what remains after offset instead of adding the two, so a huge offset or
    // size cannot wrap around: length 100, offset 90, size 20 fails because 20 > 10.
    return offset <= length && size <= length - offset;
}

} // namespace

Result<QStringList> elfSectionNames(const QByteArray &file)
{
    using Names = Result<QStringList>;
    constexpr quint64 kHeaderSize = 64;
    constexpr quint64 kSectionHeaderSize = 64;
    if (!inside(file, 0, kHeaderSize) || !file.startsWith("\x7f" "ELF"))
        return Names::failure(QStringLiteral("not an ELF file"));
    if (file[4] != 2 || file[5] != 1)
        return Names::failure(QStringLiteral("not a 64-bit little-endian ELF file"));
    const quint64 tableOffset = number<quint64>(file, 0x28);
    const quint64 entrySize = number<quint16>(file, 0x3a);
    const quint64 count = number<quint16>(file, 0x3c);
    const quint64 namesIndex = number<quint16>(file, 0x3e);
    // count and entrySize are 16-bit, so their product fits in 64 bits; entrySize may exceed 64,
    // and header() steps by it.
    if (count == 0 || entrySize < kSectionHeaderSize || namesIndex >= count
        || !inside(file, tableOffset, count * entrySize))
        return Names::failure(QStringLiteral("its section headers lie outside it"));
    const auto header = [&](quint64 index) { return tableOffset + index * entrySize; };
    const quint64 namesOffset = number<quint64>(file, header(namesIndex) + 0x18);
    const quint64 namesSize = number<quint64>(file, header(namesIndex) + 0x20);
    if (!inside(file, namesOffset, namesSize))
        return Names::failure(QStringLiteral("its section names lie outside it"));
    const QByteArray names = file.mid(qsizetype(namesOffset), qsizetype(namesSize));
    QStringList sections;
    for (quint64 i = 0; i < count; ++i) {
        const quint64 at = number<quint32>(file, header(i));
        // A name offset past the table, or a name with no closing NUL, leaves end at -1 and fails
        // the whole read.
        const qsizetype end = at < namesSize ? names.indexOf('\0', qsizetype(at)) : -1;
        if (end < 0)
            return Names::failure(QStringLiteral("the name of section %1 lies outside its section names").arg(i));
        sections << QString::fromLatin1(names.mid(qsizetype(at), end - qsizetype(at)));
    }
    return Names::success(sections);
}

Result<QStringList> elfSectionNamesOf(const QString &path)
{
    const FileRead read = readFile(path, 64LL * 1024 * 1024);
    if (!read)
        return Result<QStringList>::failure(read.error);
    return elfSectionNames(read.value);
}

QStringList debugSections(const QStringList &sections)
{
    QStringList debug;
    for (const QString &name : sections)
        if (name.startsWith(QLatin1String(".debug_")) || name.startsWith(QLatin1String(".zdebug_")))
            debug << name;
    return debug;
}
