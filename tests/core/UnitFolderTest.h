#pragma once
// A folder for the tests of a unit of files and its recovery, with the calls
// the test installs in place of the system's while it runs.

#include "core/base/FileCalls.h"
#include "core/base/FileTransaction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/TestFiles.h"

template <typename Calls>
class UnitFolderTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setFileCalls(&calls);
    }
    void TearDown() override { setFileCalls(nullptr); }

    QString path(const QString &name) const { return dir.filePath(name); }
    void put(const QString &name, const QByteArray &bytes) { writeFile(path(name), bytes); }
    QByteArray bytesOf(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // The temporary files of units in a folder of the test.
    QStringList temporaries(const QString &folder = QString()) const
    {
        QStringList found;
        const QStringList names = QDir(path(folder)).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : names)
            if (FileTransaction::isTemporaryName(name))
                found << name;
        return found;
    }

    QTemporaryDir dir;
    Calls calls;
};
