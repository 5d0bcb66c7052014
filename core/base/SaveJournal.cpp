/*
 * Names and parses the files of a unit, hashes files into FileIdentity values, and writes and
 * reads the journal. journalBytes() writes the journal as lines, and JournalReader reads it back.
 * add() splits the bytes it gets into lines and passes each whole line to takeLine(), which checks
 * it and records an entry. finish() then reports the entries or the first refusal. readJournal()
 * and readJournalFile() feed a reader from memory or from a file. checkFile() compares a file on
 * the disk with the identities a journal records.
 */
#include "core/base/SaveJournal.h"

#include "core/base/FileCalls.h"

#include <QFile>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first line of a journal must equal this exactly; any other first line is refused without a
// further reason.
const QByteArray kHeader("scenara-save-journal 3");
// Only this line sets JournalRead::whole, and any line after it is refused.
const QByteArray kEnd("end");

QLatin1String suffixOf(UnitFile::Kind kind)
{
    switch (kind) {
    case UnitFile::Staged:
        return QLatin1String(".new");
    case UnitFile::Kept:
        return QLatin1String(".old");
    case UnitFile::Journal:
        return QLatin1String(".journal");
    case UnitFile::Done:
        return QLatin1String(".done");
    }
    // Only reached for a value outside the enum; the empty suffix then matches no name.
    return QLatin1String();
}

QByteArray encoded(const QByteArray &field)
{
    // Spaces are encoded, so each field stays one space-separated token; '/' is excluded from
    // encoding and stays literal.
    return field.toPercentEncoding("/");
}

QByteArray identityFields(const FileIdentity &identity)
{
    // The hash's 16 bytes become 32 lower-case hex digits, the form hashField() accepts back.
    return QByteArray::number(identity.size) + ' ' + identity.hash.toHex();
}

// A size as a unit writes it: digits, no sign, no leading zero.
std::optional<qint64> sizeField(const QByteArray &field)
{
    // At most 18 digits keeps the value below qint64's 19-digit maximum, so toLongLong cannot
    // overflow; "0" passes and "007" is refused.
    if (field.isEmpty() || field.size() > 18 || (field.size() > 1 && field.startsWith('0')))
        return std::nullopt;
    for (char c : field)
        if (c < '0' || c > '9')
            return std::nullopt;
    return field.toLongLong();
}

// A hash as a unit writes it: 32 digits in lower-case hex.
std::optional<QByteArray> hashField(const QByteArray &field)
{
    if (field.size() != 32)
        return std::nullopt;
    for (char c : field)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    // 32 hex digits decode to the 16 bytes a FileIdentity holds.
    return QByteArray::fromHex(field);
}

bool isTargetName(const QByteArray &name)
{
    return !name.isEmpty() && name.size() <= FileNameMax && name != "." && name != ".." && !name.contains('/') &&
           !name.contains('\0');
}

// A name of the unit, of the kind wanted.
bool isUnitsFile(const QByteArray &name, UnitFile::Kind kind, qint64 process, quint64 unit)
{
    // fromLatin1 maps each byte to one character; since parseUnitFileName() accepts only the name
    // it would build itself, any other byte refuses the name.
    const std::optional<UnitFile> file = parseUnitFileName(QString::fromLatin1(name));
    return file && file->kind == kind && file->process == process && file->unit == unit;
}

} // namespace

QString UnitFile::name() const
{
    // For process 123, unit 4 and number 7, a staged file is ".~save-123-4-7.new"; a journal drops
    // the number: ".~save-123-4.journal".
    QString name = UnitFilePrefix + QString::number(process) + u'-' + QString::number(unit);
    if (kind == Staged || kind == Kept)
        name += u'-' + QString::number(number);
    return name + suffixOf(kind);
}

QString UnitFile::filesPrefix(qint64 process, quint64 unit)
{
    return UnitFilePrefix + QString::number(process) + u'-' + QString::number(unit) + u'-';
}

std::optional<UnitFile> parseUnitFileName(const QString &name)
{
    if (!name.startsWith(UnitFilePrefix))
        return std::nullopt;
    const qsizetype dot = name.lastIndexOf(u'.');
    // The dot must come after at least one character past the prefix; the prefix's own leading dot
    // is at 0.
    if (dot <= UnitFilePrefix.size())
        return std::nullopt;
    UnitFile file;
    const QStringView suffix = QStringView(name).mid(dot);
    bool known = false;
    for (UnitFile::Kind kind : {UnitFile::Staged, UnitFile::Kept, UnitFile::Journal, UnitFile::Done}) {
        if (suffix == suffixOf(kind)) {
            file.kind = kind;
            known = true;
        }
    }
    const QStringList numbers = name.mid(UnitFilePrefix.size(), dot - UnitFilePrefix.size()).split(u'-');
    // When no suffix matched, kind keeps its default of Staged, but `known` refuses the name in
    // the next check anyway.
    const bool numbered = file.kind == UnitFile::Staged || file.kind == UnitFile::Kept;
    if (!known || numbers.size() != (numbered ? 3 : 2))
        return std::nullopt;
    bool processOk = false, unitOk = false, numberOk = !numbered;
    file.process = numbers[0].toLongLong(&processOk);
    file.unit = numbers[1].toULongLong(&unitOk);
    if (numbered)
        file.number = numbers[2].toULongLong(&numberOk);
    // Only the names a unit gives: no sign, no leading zero, nothing around the numbers.
    if (!processOk || !unitOk || !numberOk || file.process <= 0 || file.name() != name)
        return std::nullopt;
    return file;
}

namespace {

// XXH3's 128 bits of what was added, most significant byte first.
class Hash {
public:
    Hash()
    {
        // The state is initialised before reset, as XXH3 needs for a state declared on the stack.
        XXH3_INITSTATE(&m_state);
        XXH3_128bits_reset(&m_state);
    }
    void add(const char *data, qint64 size) { XXH3_128bits_update(&m_state, data, size_t(size)); }
    QByteArray result() const
    {
        XXH128_canonical_t canonical;
        // The canonical form puts the most significant byte first, so the hex in a journal does
        // not depend on the machine's byte order.
        XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(&m_state));
        return QByteArray(reinterpret_cast<const char *>(canonical.digest), sizeof canonical.digest);
    }

private:
    XXH3_state_t m_state;
};

// Hashes the open file, which must hold exactly `size` bytes.
std::optional<FileIdentity> identityOfOpenFile(int fd, qint64 size)
{
    Hash hash;
    char buffer[64 * 1024];
    qint64 done = 0;
    // For size 10 the first read asks for 11 bytes. A file of 10 gives 10 and then 0, so done
    // equals size. A file grown to 12 gives 11, done ends at 11, and the call fails. A file shrunk
    // to 8 ends at 8 and also fails.
    while (done <= size) {
        // One byte more than is left, to see a file that grew.
        const qint64 n = fileCalls().read(fd, buffer, std::min<qint64>(sizeof buffer, size - done + 1));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        hash.add(buffer, n);
        done += n;
    }
    if (done != size) {
        errno = EAGAIN; // it changed while it was read
        return std::nullopt;
    }
    return FileIdentity{size, hash.result()};
}

int openNoLink(const QByteArray &path)
{
    // O_NOFOLLOW refuses a symbolic link as the last part of the path, and O_NONBLOCK keeps the
    // open of a FIFO from waiting for a writer.
    return ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
}

} // namespace

FileIdentity identityOf(const QByteArray &bytes)
{
    Hash hash;
    hash.add(bytes.constData(), bytes.size());
    return {bytes.size(), hash.result()};
}

std::optional<FileIdentity> identityOfFile(const QByteArray &path)
{
    const int fd = openNoLink(path);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    std::optional<FileIdentity> identity;
    if (::fstat(fd, &st) != 0)
        identity = std::nullopt;
    else if (!S_ISREG(st.st_mode))
        errno = EINVAL;
    else
        identity = identityOfOpenFile(fd, st.st_size);
    // close() may change errno, so the reason from fstat, the type check or the read is saved and
    // put back.
    const int error = errno;
    ::close(fd);
    errno = error;
    return identity;
}

FileCheck checkFile(const QByteArray &path, const QList<FileIdentity> &identities)
{
    FileCheck check;
    struct stat named;
    // lstat does not follow a link, so a link is seen as itself; its ENOENT is what
    // FileCheck::exists() reads.
    if (::lstat(path.constData(), &named) != 0) {
        check.error = errno;
        return check;
    }
    check.links = named.st_nlink;
    if (!S_ISREG(named.st_mode))
        return check; // a link, a folder, a device: nothing of a unit's, and never opened
    // Between lstat and open the name may come to hold another file, so regular and links are
    // taken again from the file that is open.
    const int fd = openNoLink(path);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        check.error = errno;
        if (fd >= 0)
            ::close(fd);
        return check;
    }
    check.regular = S_ISREG(st.st_mode);
    check.links = st.st_nlink;
    const bool sized = std::any_of(identities.begin(), identities.end(),
                                   [&](const FileIdentity &identity) { return identity.size == st.st_size; });
    // Only a file of a matching size is read. When reading fails, holds stays -1 and error stays
    // 0.
    if (check.regular && sized) {
        if (const std::optional<FileIdentity> seen = identityOfOpenFile(fd, st.st_size))
            check.holds = identities.indexOf(*seen);
    }
    ::close(fd);
    return check;
}

QByteArray journalBytes(const QList<JournalEntry> &entries)
{
    QByteArray bytes = kHeader + '\n';
    for (const JournalEntry &entry : entries) {
        const QByteArray target = encoded(entry.folder) + ' ' + encoded(entry.name) + ' ' + encoded(entry.staged) +
                                  ' ' + identityFields(entry.fresh);
        // A new target writes 6 fields and a kept one writes 9, the two counts takeLine() demands.
        if (entry.isNew())
            bytes += "new " + target + '\n';
        else
            bytes += "old " + target + ' ' + encoded(entry.kept) + ' ' + identityFields(entry.old) + '\n';
    }
    return bytes + kEnd + '\n';
}

JournalReader::JournalReader(qint64 process, quint64 unit, const QStringList &folders)
    : m_process(process), m_unit(unit), m_folders(folders)
{
    for (const QString &folder : folders)
        m_allowed << QFile::encodeName(folder);
}

Result<> JournalReader::refused(const QString &why)
{
    // The message is stored, so that every later add() and finish() returns this same failure.
    m_error = QStringLiteral("it is not a journal of saved files") + (why.isEmpty() ? why : QStringLiteral(": ") + why);
    return Result<>::failure(m_error);
}

Result<> JournalReader::add(QByteArrayView bytes)
{
    if (!m_error.isEmpty())
        return Result<>::failure(m_error);
    // The size counts every byte given before any line is parsed, so a part that passes the cap is
    // refused even when its earlier lines were good.
    m_size += bytes.size();
    if (m_size > JournalMaxSize)
        return refused(QStringLiteral("it is larger than %1 bytes").arg(JournalMaxSize));
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        const QByteArrayView part = end < 0 ? bytes : bytes.first(end);
        // m_lines counts finished lines, so the line being built is m_lines + 1.
        if (m_line.size() + part.size() > JournalLineMax)
            return refused(QStringLiteral("line %1 is longer than a line of a journal").arg(m_lines + 1));
        // Bytes with no line end wait in m_line for the next add(); finish() drops them if none
        // comes.
        if (end < 0) {
            m_line.append(part);
            break;
        }
        m_line.append(part);
        const Result<> taken = takeLine(m_line);
        m_line.clear();
        if (!taken)
            return taken;
        bytes = bytes.sliced(end + 1);
    }
    return Result<>::success();
}

Result<JournalRead> JournalReader::finish()
{
    if (!m_error.isEmpty())
        return Result<JournalRead>::failure(m_error);
    return Result<JournalRead>::success(m_read);
}

Result<> JournalReader::takeLine(const QByteArray &line)
{
    // The count goes up before each check, so a refusal names the line that was refused.
    const QString lineNumber = QString::number(++m_lines);
    if (m_read.whole)
        return refused(QStringLiteral("line %1 follows its last line").arg(lineNumber));
    if (m_lines == 1)
        return line == kHeader ? Result<>::success() : refused(QString());
    if (line == kEnd) {
        m_read.whole = true;
        return Result<>::success();
    }
    // An empty line splits into one empty field and is refused as not a line of a journal.
    const QList<QByteArray> fields = line.split(' ');
    const QByteArray &kind = fields.first();
    if (!((kind == "old" && fields.size() == 9) || (kind == "new" && fields.size() == 6)))
        return refused(QStringLiteral("line %1 is not one of a journal").arg(lineNumber));
    JournalEntry entry;
    entry.folder = QByteArray::fromPercentEncoding(fields[1]);
    entry.name = QByteArray::fromPercentEncoding(fields[2]);
    entry.staged = QByteArray::fromPercentEncoding(fields[3]);
    const std::optional<qint64> freshSize = sizeField(fields[4]);
    const std::optional<QByteArray> freshHash = hashField(fields[5]);
    // A new entry has no kept file; these engaged defaults let it pass the check below with an old
    // identity of 0 and an empty hash.
    std::optional<qint64> oldSize = 0;
    std::optional<QByteArray> oldHash = QByteArray();
    if (kind == "old") {
        entry.kept = QByteArray::fromPercentEncoding(fields[6]);
        oldSize = sizeField(fields[7]);
        oldHash = hashField(fields[8]);
    }
    if (!freshSize || !freshHash || !oldSize || !oldHash)
        return refused(QStringLiteral("line %1 is not one of a journal").arg(lineNumber));
    entry.fresh = {*freshSize, *freshHash};
    entry.old = {*oldSize, *oldHash};
    if (!m_allowed.contains(entry.folder))
        return refused(QStringLiteral("line %1 names a file outside the folders %2")
                           .arg(lineNumber, m_folders.join(QStringLiteral(", "))));
    // This length is checked first so the refusal gives its own reason; isTargetName() also
    // refuses such a name.
    if (entry.name.size() > FileNameMax)
        return refused(
            QStringLiteral("line %1 names a file whose name is longer than a file's name can be").arg(lineNumber));
    if (!isTargetName(entry.name))
        return refused(QStringLiteral("line %1 names a file outside the folders %2")
                           .arg(lineNumber, m_folders.join(QStringLiteral(", "))));
    if (entry.name.startsWith(QByteArray(UnitFilePrefix.data(), UnitFilePrefix.size())))
        return refused(QStringLiteral("line %1 names a file of a save as its target").arg(lineNumber));
    // Both staged and kept names must parse as exactly this process's and unit's files of the
    // right kind.
    if (!isUnitsFile(entry.staged, UnitFile::Staged, m_process, m_unit) ||
        (kind == "old" && !isUnitsFile(entry.kept, UnitFile::Kept, m_process, m_unit)))
        return refused(QStringLiteral("line %1 names a file of another save").arg(lineNumber));
    // The folder and name together are the key, so one name in two different folders is allowed.
    const QByteArray target = entry.folder + '/' + entry.name;
    if (m_targets.contains(target))
        return refused(QStringLiteral("line %1 names a file named before").arg(lineNumber));
    m_targets.insert(target);
    m_read.entries << entry;
    return Result<>::success();
}

Result<JournalRead> readJournal(const QByteArray &bytes, qint64 process, quint64 unit, const QStringList &folders)
{
    JournalReader reader(process, unit, folders);
    (void)reader.add(bytes);
    return reader.finish();
}

Result<JournalRead> readJournalFile(int fd, qint64 process, quint64 unit, const QStringList &folders)
{
    JournalReader reader(process, unit, folders);
    char buffer[64 * 1024];
    for (qint64 done = 0; done <= JournalMaxSize;) {
        // To one byte past the cap, which the reader refuses by its size.
        const qint64 n = fileCalls().read(fd, buffer, std::min<qint64>(sizeof buffer, JournalMaxSize + 1 - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Result<JournalRead>::failure(QString::fromLocal8Bit(std::strerror(errno)));
        if (n == 0)
            break;
        // After a refusal nothing more is read; finish() returns the stored error.
        if (!reader.add(QByteArrayView(buffer, n)))
            break;
        done += n;
    }
    return reader.finish();
}
