#pragma once

// A test case that starts the terminal's executables: the build folder that holds them and a
// temporary folder for the terminals' folders and logs.

#include "TerminalFolder.h"

#include <QFile>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TerminalTestCase : public QObject
{
protected:
    // For initTestCase: the test build of the terminal (and with configTool knitterm-config) was
    // built, and the temporary folder made.
    void findBuild(bool configTool)
    {
        m_bin = qEnvironmentVariable("KNITTERM_BINARY_DIR");
        QVERIFY(QFile::exists(m_bin + "/tests/knitterm-testable"));
        if (configTool) {
            QVERIFY(QFile::exists(m_bin + "/tools/knitterm-config/knitterm-config"));
        }
        QVERIFY(m_dir.isValid());
    }
    // The test build of the terminal on the configuration folder dir; its messages go to log.
    void startTerminal(QProcess& p, const QString& dir, const QString& log)
    {
        TerminalFolder::start(p, m_bin, dir, log);
    }

    QString m_bin;
    QTemporaryDir m_dir;
};
