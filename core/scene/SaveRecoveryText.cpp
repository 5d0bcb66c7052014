#include "core/scene/SaveRecoveryText.h"

#include "core/base/NameList.h"

#include <QDir>

namespace {

// The scene a unit saved: the name of its scene file in Scenes/.
QString sceneOf(const FileTransaction::FoundUnit &unit, bool *first)
{
    for (const QString &target : unit.targets) {
        if (target.startsWith(QLatin1String("Scenes/")) && target.endsWith(QLatin1String(".scn"), Qt::CaseInsensitive)) {
            *first = unit.newTargets.contains(target);
            return shortenedName(target.mid(7).chopped(4));
        }
    }
    return QString();
}

QString undoneSentence(const FileTransaction::FoundUnit &unit)
{
    bool first = false;
    const QString scene = sceneOf(unit, &first);
    if (scene.isEmpty())
        return QStringLiteral("A save that was cut off by a crash or a power cut has been undone: its files are "
                              "back as they were before it.");
    if (first)
        return QStringLiteral("The save of the scene \"%1\" was cut off by a crash or a power cut and has been "
                              "undone: the scene was not saved. Please save it again.")
            .arg(scene);
    return QStringLiteral("The save of the scene \"%1\" was cut off by a crash or a power cut and has been undone: "
                          "the scene is back as it was before that save.")
        .arg(scene);
}

QString finishedSentence(const FileTransaction::FoundUnit &unit)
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

QString journalName(const FileTransaction::FoundUnit &unit)
{
    return shortenedName(QDir::toNativeSeparators(unit.journal));
}

} // namespace

QString saveRecoveryNotice(const FileTransaction::Recovery &recovery)
{
    QStringList parts;
    QStringList saves;
    for (const FileTransaction::FoundUnit &unit : recovery.undone)
        saves << undoneSentence(unit);
    for (const FileTransaction::FoundUnit &unit : recovery.finished)
        saves << finishedSentence(unit);
    if (!saves.isEmpty())
        parts << nameListText(saves);
    if (!recovery.ignored.isEmpty()) {
        QStringList records, files;
        for (const FileTransaction::FoundUnit &unit : recovery.ignored) {
            records << journalName(unit) + QStringLiteral(": ") + unit.reason;
            files << unit.files;
        }
        QString text = QStringLiteral("These records of a save that was cut off were left as they are, and nothing "
                                      "they name was changed: they were not written by this program for these "
                                      "files, or the files have changed since. They are named here at every start "
                                      "until they are deleted:\n") +
                       nameListText(records);
        if (!files.isEmpty())
            text += QStringLiteral("\nThe files they name:\n") + nameListText(files);
        parts << text;
    }
    return parts.join(QStringLiteral("\n\n"));
}

QString saveRecoveryProblem(const FileTransaction::Recovery &recovery)
{
    if (recovery.ok())
        return QString();
    QStringList records, files;
    for (const FileTransaction::FoundUnit &unit : recovery.stuck) {
        records << journalName(unit);
        files << unit.files;
    }
    QString text = QStringLiteral("A save that was cut off could not be undone. Make these files and their folders "
                                  "writable, or free space on their disk: the program tries again at every start "
                                  "and before every save, and no scene can be saved until it has put them back. "
                                  "What it needs is kept in:\n") +
                   nameListText(records) + QStringLiteral("\nThese files are not as they were before that save:\n") +
                   nameListText(files);
    if (const QString notice = saveRecoveryNotice(recovery); !notice.isEmpty())
        text += QStringLiteral("\n\n") + notice;
    return text;
}
