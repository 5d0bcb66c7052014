/*
 * Builds the text a message box shows for file names: a list cut to NameListShown lines and a
 * count of the rest, and long names cut in the middle.
 */
#include "core/base/NameList.h"

QString nameListText(const QStringList &names)
{
    // With 11 names all 11 are listed, because "and 1 more" would take a line anyway; 12 names
    // give ten names and "and 2 more".
    if (names.size() <= NameListShown + 1)
        return names.join(u'\n');
    return names.first(NameListShown).join(u'\n') +
           QStringLiteral("\nand %1 more").arg(names.size() - NameListShown);
}

QString shortenedName(const QString &name)
{
    if (name.size() <= 2 * ShortenedNameEnds + 1)
        return name;
    return name.first(ShortenedNameEnds) + QStringLiteral("...") + name.last(ShortenedNameEnds);
}
