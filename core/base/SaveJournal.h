#pragma once
// The journal of a unit of files (core/base/FileTransaction.h). While a unit
// puts its files in place it keeps, beside them, a record of which staged file
// goes over each target and which kept-aside file holds the target's old
// bytes, or that the target is new, and what identifies each of those files;
// after a crash, the next start reads it to put every target back as it was.
//
// The files of a unit, in each folder it writes in:
//   .~save-<process>-<unit>-<n>.new    new bytes staged for a target
//   .~save-<process>-<unit>-0.new      the journal, while it is written
//   .~save-<process>-<unit>-<n>.old    a target's old bytes, kept aside
//   .~save-<process>-<unit>.journal    the journal, while the files go in place
//   .~save-<process>-<unit>.done       the journal once every file is in place
//
// A journal is text of one line each, its fields separated by one space and
// percent-encoded:
//   scenara-save-journal 3
//   old <folder> <name> <staged> <new size> <new hash> <kept> <old size> <old hash>
//   new <folder> <name> <staged> <new size> <new hash>
//   end
// A target is named by the name of its folder and its own name, so that the
// journal holds wherever the folders have moved to since; its staged and kept
// files lie in the same folder. A size and a hash identify the bytes the unit
// wrote (new) and the bytes it kept of the target (old): the recovery changes
// only files that hold exactly those. The hash is XXH3's 128 bits, which tells
// the unit's bytes from others' at the speed the disk reads; it keeps out no
// one who can write the journal itself.
//
// A journal is read from the disk, so its reader trusts nothing in it: it is
// read line by line to a size cap and stops at the first line it refuses,
// every target it names must lie directly in one of the folders the reader is
// given, under a name that is no unit's file and that the file system can
// hold, and every staged and kept file must carry the name of the journal's
// own unit.

#include "core/base/Result.h"

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The beginning of the name of every file of a unit.
inline const QLatin1String UnitFilePrefix(".~save-");

// A file of a unit, by its name.
struct UnitFile {
    enum Kind { Staged, Kept, Journal, Done };
    Kind kind = Staged;
    qint64 process = 0;
    quint64 unit = 0;
    quint64 number = 0; // of a staged or kept file; 0 for the journal

    QString name() const;
    // The beginning of the names of the unit's staged and kept files.
    static QString filesPrefix(qint64 process, quint64 unit);
};

// The unit file that `name` names; nothing for any other name, an earlier
// form of the names among them.
std::optional<UnitFile> parseUnitFileName(const QString &name);

// What identifies the bytes of a file: their number and their hash.
struct FileIdentity {
    qint64 size = 0;
    QByteArray hash; // XXH3-128, 16 bytes, most significant first

    bool operator==(const FileIdentity &) const = default;
};

// The identity of `bytes`.
FileIdentity identityOf(const QByteArray &bytes);

// The identity of the regular file `path`, read from the file itself and never
// through a link; nothing, with errno set, for a link, a folder or anything
// but a regular file (EINVAL), or a file that cannot be read.
std::optional<FileIdentity> identityOfFile(const QByteArray &path);

// What a file named in a journal is now.
struct FileCheck {
    int error = 0;        // why it could not be looked at; ENOENT: there is no file
    bool regular = false; // a regular file, not a link
    quint64 links = 0;    // its number of names
    qsizetype holds = -1; // which of the identities asked about it holds; -1 none
    bool exists() const { return error != ENOENT; }
};

// Looks at `path`, never through a link, and tells which of `identities` it
// holds. Its size is compared first: only a regular file of the size of one
// of them is read, once, whatever its size.
FileCheck checkFile(const QByteArray &path, const QList<FileIdentity> &identities);

struct JournalEntry {
    QByteArray folder; // the name of the target's folder
    QByteArray name;   // the target's name in it
    QByteArray staged; // the name of the file going over it, in its folder
    FileIdentity fresh; // what the staged file holds
    QByteArray kept;   // the name of the file holding its old bytes there; empty for a new target
    FileIdentity old;  // what the kept file holds

    bool isNew() const { return kept.isEmpty(); }
    bool operator==(const JournalEntry &) const = default;
};

struct JournalRead {
    QList<JournalEntry> entries;
    // False when the journal ends before its last line: it was being written
    // when its unit stopped, before any file went in place.
    bool whole = false;
};

// A journal is never read past this size, nor written larger: no unit a save
// makes comes near it.
inline constexpr qint64 JournalMaxSize = 16 * 1024 * 1024;

// No line a unit writes is longer: two names of a file, each percent-encoded,
// and the unit's own names, sizes and hashes.
inline constexpr qsizetype JournalLineMax = 4096;

// The longest name of a file the file system holds, in bytes.
inline constexpr qsizetype FileNameMax = 255;

// The journal of the entries, in order.
QByteArray journalBytes(const QList<JournalEntry> &entries);

// Reads the journal of the unit `unit` of process `process` as its bytes
// come, whose targets must lie in folders named in `folders`. Refused with the
// reason, a phrase that begins "it is not a journal of saved files", at the
// first line its writer does not write: a target elsewhere, a name too long
// for a file, a staged or kept file of another unit, one target named twice, a
// line too long, more bytes than the cap.
class JournalReader {
public:
    JournalReader(qint64 process, quint64 unit, const QStringList &folders);

    // Takes the next bytes of the journal; once it fails, nothing more is taken.
    [[nodiscard]] Result<> add(QByteArrayView bytes);
    // The journal read, of whole lines only: what follows the last line end
    // was being written when the unit stopped.
    [[nodiscard]] Result<JournalRead> finish();

private:
    Result<> takeLine(const QByteArray &line);
    Result<> refused(const QString &why);

    qint64 m_process;
    quint64 m_unit;
    QStringList m_folders;
    QList<QByteArray> m_allowed;
    QByteArray m_line; // the line begun and not yet ended
    qint64 m_size = 0;
    qsizetype m_lines = 0;
    JournalRead m_read;
    QSet<QByteArray> m_targets;
    QString m_error;
};

// The journal in `bytes`, read as JournalReader does.
[[nodiscard]] Result<JournalRead> readJournal(const QByteArray &bytes, qint64 process, quint64 unit,
                                              const QStringList &folders);

// The journal in the open file `fd`, read from its start through the calls in
// use, a part at a time, to the first line refused or one byte past the cap.
[[nodiscard]] Result<JournalRead> readJournalFile(int fd, qint64 process, quint64 unit, const QStringList &folders);
