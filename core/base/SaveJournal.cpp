#include "core/base/SaveJournal.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kHeader("scenara-save-journal 2");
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
    return QLatin1String();
}

QByteArray encoded(const QByteArray &field)
{
    return field.toPercentEncoding("/");
}

QByteArray identityFields(const FileIdentity &identity)
{
    return QByteArray::number(identity.size) + ' ' + identity.sha256.toHex();
}

// A size as a unit writes it: digits, no sign, no leading zero.
std::optional<qint64> sizeField(const QByteArray &field)
{
    if (field.isEmpty() || field.size() > 18 || (field.size() > 1 && field.startsWith('0')))
        return std::nullopt;
    for (char c : field)
        if (c < '0' || c > '9')
            return std::nullopt;
    return field.toLongLong();
}

// A SHA-256 as a unit writes it: 64 digits in lower-case hex.
std::optional<QByteArray> hashField(const QByteArray &field)
{
    if (field.size() != 64)
        return std::nullopt;
    for (char c : field)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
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
    const std::optional<UnitFile> file = parseUnitFileName(QString::fromLatin1(name));
    return file && file->kind == kind && file->process == process && file->unit == unit;
}

} // namespace

QString UnitFile::name() const
{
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

FileIdentity identityOf(const QByteArray &bytes)
{
    return {bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

namespace {

// Hashes up to `size` bytes of the open file, which must hold exactly that many.
std::optional<FileIdentity> identityOfOpenFile(int fd, qint64 size)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char buffer[64 * 1024];
    qint64 done = 0;
    while (done <= size) {
        // One byte more than is left, to see a file that grew.
        const ssize_t n = ::read(fd, buffer, size_t(std::min<qint64>(sizeof buffer, size - done + 1)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        hash.addData(QByteArrayView(buffer, n));
        done += n;
    }
    if (done != size) {
        errno = EAGAIN; // it changed while it was read
        return std::nullopt;
    }
    return FileIdentity{size, hash.result()};
}

} // namespace

std::optional<FileIdentity> identityOfFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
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
    const int error = errno;
    ::close(fd);
    errno = error;
    return identity;
}

bool holdsBytes(const QByteArray &path, const FileIdentity &identity)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != identity.size)
        return false;
    const std::optional<FileIdentity> seen = identityOfFile(path);
    return seen && *seen == identity;
}

QByteArray journalBytes(const QList<JournalEntry> &entries)
{
    QByteArray bytes = kHeader + '\n';
    for (const JournalEntry &entry : entries) {
        const QByteArray target = encoded(entry.folder) + ' ' + encoded(entry.name) + ' ' + encoded(entry.staged) +
                                  ' ' + identityFields(entry.fresh);
        if (entry.isNew())
            bytes += "new " + target + '\n';
        else
            bytes += "old " + target + ' ' + encoded(entry.kept) + ' ' + identityFields(entry.old) + '\n';
    }
    return bytes + kEnd + '\n';
}

Result<JournalRead> readJournal(const QByteArray &bytes, qint64 process, quint64 unit, const QStringList &folders)
{
    using Read = Result<JournalRead>;
    const auto refused = [](const QString &why) {
        return Read::failure(QStringLiteral("it is not a journal of saved files") + (why.isEmpty() ? why : QStringLiteral(": ") + why));
    };
    if (bytes.size() > JournalMaxSize)
        return refused(QStringLiteral("it is larger than %1 bytes").arg(JournalMaxSize));
    QList<QByteArray> allowed;
    for (const QString &folder : folders)
        allowed << QFile::encodeName(folder);

    JournalRead journal;
    QSet<QByteArray> targets;
    // Only whole lines count; what follows the last line end was being written when the unit stopped.
    const qsizetype lastEnd = bytes.lastIndexOf('\n');
    const QList<QByteArray> lines = lastEnd < 0 ? QList<QByteArray>() : bytes.left(lastEnd).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const QString lineNumber = QString::number(i + 1);
        if (journal.whole)
            return refused(QStringLiteral("line %1 follows its last line").arg(lineNumber));
        if (i == 0) {
            if (line != kHeader)
                return refused(QString());
            continue;
        }
        if (line == kEnd) {
            journal.whole = true;
            continue;
        }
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
        if (!allowed.contains(entry.folder))
            return refused(QStringLiteral("line %1 names a file outside the folders %2")
                               .arg(lineNumber, folders.join(QStringLiteral(", "))));
        if (entry.name.size() > FileNameMax)
            return refused(QStringLiteral("line %1 names a file whose name is longer than a file's name can be")
                               .arg(lineNumber));
        if (!isTargetName(entry.name))
            return refused(QStringLiteral("line %1 names a file outside the folders %2")
                               .arg(lineNumber, folders.join(QStringLiteral(", "))));
        if (entry.name.startsWith(QByteArray(UnitFilePrefix.data(), UnitFilePrefix.size())))
            return refused(QStringLiteral("line %1 names a file of a save as its target").arg(lineNumber));
        if (!isUnitsFile(entry.staged, UnitFile::Staged, process, unit) ||
            (kind == "old" && !isUnitsFile(entry.kept, UnitFile::Kept, process, unit)))
            return refused(QStringLiteral("line %1 names a file of another save").arg(lineNumber));
        const QByteArray target = entry.folder + '/' + entry.name;
        if (targets.contains(target))
            return refused(QStringLiteral("line %1 names a file named before").arg(lineNumber));
        targets.insert(target);
        journal.entries << entry;
    }
    return Read::success(journal);
}
