/*
 * Turns a Recovery, with its saves sorted into undone, finished, set aside, refused and stuck,
 * into the texts shown to the user. saveRecoveryNotice reports what was done, with one paragraph
 * per kind of result. saveRecoveryProblem leads with the stuck saves and adds the notice after
 * them. Where a save wrote a scene file under Scenes/, it is named by that scene; otherwise a
 * sentence without a name is used.
 */
#include "core/scene/SaveRecoveryText.h"

#include "core/base/NameList.h"

#include <QDir>

namespace {

// The scene a unit saved: the name of its scene file in Scenes/.
QString sceneOf(const FoundUnit &unit, bool *first)
{
    // The first matching target wins. "Scenes/" must match in case, while ".scn" may be in any
    // case. "Scenes/My Walk.scn" gives "My Walk".
    for (const QString &target : unit.targets) {
        if (target.startsWith(QLatin1String("Scenes/")) && target.endsWith(QLatin1String(".scn"), Qt::CaseInsensitive)) {
            *first = unit.newTargets.contains(target);
            return shortenedName(target.mid(7).chopped(4));
        }
    }
    return QString();
}

QString undoneSentence(const FoundUnit &unit)
{
    bool first = false;
    const QString scene = sceneOf(unit, &first);
    if (scene.isEmpty())
        return QStringLiteral("A save that was cut off by a crash or a power cut has been undone: its files are "
                              "back as they were before it.");
    // A scene that was new gets the request to save again; an existing one is said to be back as
    // it was.
    if (first)
        return QStringLiteral("The save of the scene \"%1\" was cut off by a crash or a power cut and has been "
                              "undone: the scene was not saved. Please save it again.")
            .arg(scene);
    return QStringLiteral("The save of the scene \"%1\" was cut off by a crash or a power cut and has been undone: "
                          "the scene is back as it was before that save.")
        .arg(scene);
}

QString finishedSentence(const FoundUnit &unit)
{
    bool first = false;
    const QString scene = sceneOf(unit, &first);
    if (scene.isEmpty())
        return QStringLiteral("A save that was cut off by a crash or a power cut had written all its files: they "
                              "are kept.");
    return QStringLiteral("The save of the scene \"%1\" was cut off by a crash or a power cut after it had written "
                          "all its files: the scene is kept as it was saved.")
        .arg(scene);
}

QString journalName(const FoundUnit &unit)
{
    // Separators are made native before the name is shortened.
    return shortenedName(QDir::toNativeSeparators(unit.journal));
}

// A save set aside: nothing of it was put back, since files of it had changed.
QString setAsideSentence(const FoundUnit &unit)
{
    bool first = false;
    const QString scene = sceneOf(unit, &first);
    const QString save = scene.isEmpty() ? QStringLiteral("A save")
                                         : QStringLiteral("The save of the scene \"%1\"").arg(scene);
    return save + QStringLiteral(" was cut off by a crash or a power cut, and some of its files have changed since. "
                                 "So as not to undo those changes, none of its files was put back, and its record "
                                 "%1 was removed: it will not act again. Please check the scene and save it again.")
                      .arg(journalName(unit)) +
           (unit.keptEnding.isEmpty()
                ? QString()
                : QStringLiteral(" What the files it had replaced held before it is kept beside each, under its "
                                 "name followed by \"%1\".")
                      .arg(unit.keptEnding)) +
           QStringLiteral(" The files it left as they are:");
}

} // namespace

QString saveRecoveryNotice(const Recovery &recovery)
{
    // Undone and finished saves share one list. Each set-aside save gets its own paragraph with
    // its files, and refused records are gathered in one more. Paragraphs are separated by a blank
    // line.
    QStringList parts;
    QStringList saves;
    for (const FoundUnit &unit : recovery.undone)
        saves << undoneSentence(unit);
    for (const FoundUnit &unit : recovery.finished)
        saves << finishedSentence(unit);
    if (!saves.isEmpty())
        parts << nameListText(saves);
    for (const FoundUnit &unit : recovery.setAside)
        parts << setAsideSentence(unit) + u'\n' + nameListText(unit.files);
    // Each refused record is named by its journal and followed by its reason.
    if (!recovery.refused.isEmpty()) {
        QStringList records;
        for (const FoundUnit &unit : recovery.refused)
            records << journalName(unit) + QStringLiteral(": ") + unit.reason;
        parts << QStringLiteral("These records of a save were left as they are, and nothing they name was changed: "
                                "they were not written by this program for these folders, or could not be read. "
                                "They are named here at every start until they are deleted:\n") +
                     nameListText(records);
    }
    return parts.join(QStringLiteral("\n\n"));
}

QString saveRecoveryProblem(const Recovery &recovery)
{
    // When recovery.ok() holds, there is no problem text.
    if (recovery.ok())
        return QString();
    QStringList records, files;
    // Records are listed one per stuck save, and the files of all stuck saves are merged into one
    // list.
    for (const FoundUnit &unit : recovery.stuck) {
        records << journalName(unit);
        files << unit.files;
    }
    QString text = QStringLiteral("A save that was cut off could not be undone. Make these files and their folders "
                                  "writable, or free space on their disk: the program tries again at every start "
                                  "and before every save, and no scene can be saved until it has put them back. "
                                  "What it needs is kept in:\n") +
                   nameListText(records) + QStringLiteral("\nThese files are not as they were before that save:\n") +
                   nameListText(files);
    // The notice is added after a blank line only when it has something to say.
    if (const QString notice = saveRecoveryNotice(recovery); !notice.isEmpty())
        text += QStringLiteral("\n\n") + notice;
    return text;
}
