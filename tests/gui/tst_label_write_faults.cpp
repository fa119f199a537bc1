// The label file written for real and interrupted: a label folder with only a few KB left (a small
// tmpfs mounted in a mount namespace of a child process) and a child process killed with SIGKILL
// while it writes labels. A file under the roll's name is always a whole PDF, a failed write shows
// the label message in the process that lives on, and the label can then be printed again. The
// shift report's PDF meets the same full folder.

#include "core/state/CurrentRoll.h"
#include "platform/MessageBox.h"
#include "platform/ThreeDButton.h"
#include "screens/label/FRMPRT.h"
#include "screens/label/LabelPrinter.h"
#include "screens/report_view/FrmRptView.h"
#include "screens/report_view/ReportViewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstdio>

namespace {

const QString kRoll = QStringLiteral("K05-24030708");
const QString kNotPrinted = QStringLiteral("라벨을 인쇄하지 못했습니다. 롤은 저장되었습니다.\r\n\r\n"
                                           "The label was not printed. The roll is saved.");
const QString kReportNotPrinted =
    QStringLiteral("보고서를 인쇄하지 못했습니다.     \r\n\r\nThe report was not printed.     ");
const QString kReportStem = QStringLiteral("shift-report-2024-03-07-D-M01");

CurrentRoll sampleRoll()
{
    CurrentRoll r;
    r.ORDER_DATE = QStringLiteral("2024/03/07");
    r.ROLL_NUM = kRoll;
    r.STYLE_NO = QStringLiteral("ST-2291A");
    r.SNAME = QStringLiteral("한일섬유");
    r.PASS_COM = QStringLiteral("PC01");
    r.LOT_NO = QStringLiteral("L2403-07");
    r.WS_NAME = QStringLiteral("면 싱글저지 30수");
    r.GUBUN_NAME = QStringLiteral("무지");
    r.WEIGHT = QStringLiteral("20.35");
    r.CHIM_SU = QStringLiteral("2640");
    return r;
}

// The folder's files with their sizes, and whether each is a whole PDF (header and end marker).
QJsonObject folderState(const QString& folder)
{
    QJsonObject files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        QFile f(info.filePath());
        QByteArray head;
        QByteArray tail;
        if (f.open(QIODevice::ReadOnly)) {
            head = f.read(5);
            if (f.size() >= 6) {
                f.seek(f.size() - 6);
            }
            tail = f.readAll();
        }
        files.insert(info.fileName(), QJsonObject{{"size", info.size()},
                                                  {"whole", head == "%PDF-" && tail.contains("%%EOF")}});
    }
    return files;
}

void report(const QJsonObject& o)
{
    std::fputs(QJsonDocument(o).toJson(QJsonDocument::Compact).append('\n').constData(), stdout);
    std::fflush(stdout);
}

// A report page of a few hundred rolls, in Korean and English.
QString reportHtml()
{
    QString rows;
    for (int i = 1; i <= 300; ++i) {
        rows += QStringLiteral("<tr><td>K-01-2403%1</td><td>면 싱글저지 30수</td><td>20.35</td></tr>")
                    .arg(i, 4, 10, QLatin1Char('0'));
    }
    return QStringLiteral("<html><body><h1>생산 보고서 Production report</h1><table>") + rows +
           QStringLiteral("</table></body></html>");
}

// Child: the label form prints (or the report viewer saves its PDF) into a folder that has only
// `room` bytes left (a filler takes the rest), then again once the filler is gone.
int fullFolderChild(const QString& folder, qint64 room, bool reportPdf)
{
    MessageBox::setTestMode(true);
    const qint64 total = QStorageInfo(folder).bytesAvailable();
    QFile filler(QDir(folder).filePath(QStringLiteral(".filler")));
    if (!filler.open(QIODevice::WriteOnly) || filler.write(QByteArray(int(total - room), 'x')) < 0 ||
        !filler.flush()) {
        report({{"error", "no filler: " + filler.errorString()}});
        return 1;
    }
    filler.close();
    const CurrentRoll roll = sampleRoll();
    LabelPrinter printer({QStringLiteral("pdf"), folder, 100.0, 70.0});
    FRMPRT form(roll, printer);
    auto now = std::make_shared<qint64>(0);
    form.setWaitClock([now] { return *now += 1000; });
    FrmRptView viewer;
    viewer.showReport(reportHtml(), kReportStem, {QStringLiteral("pdf"), folder});
    auto round = [&](const char* name) {
        if (reportPdf) {
            viewer.CRViewer1()->BTNPDF()->click();
        } else {
            form.exec();
        }
        QJsonArray shown;
        for (const auto& r : MessageBox::takeRecords()) {
            shown.append(QJsonObject{{"text", r.text}, {"title", r.title}});
        }
        report({{"round", name}, {"messages", shown}, {"files", folderState(folder)}});
    };
    round("full");
    QFile::remove(filler.fileName());
    round("again");
    return 0;
}

// Child: labels of one roll number written one after another until the process is killed.
int endlessChild(const QString& folder)
{
    LabelPrinter printer({QStringLiteral("pdf"), folder, 100.0, 70.0});
    const LabelItems items = LabelItems::fromRoll(sampleRoll());
    for (int n = 1;; ++n) {
        printer.setItems(items);
        printer.print();
        printer.finish();
        report({{"printed", n}});
    }
}

char processState(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() ? line.at(close + 2) : char(0);
}

// Whether the process holds a file of the folder open (a label being written).
bool hasFileOpenIn(pid_t pid, const QString& folder)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System)) {
        if (fd.symLinkTarget().startsWith(folder + QLatin1Char('/'))) {
            return true;
        }
    }
    return false;
}

QString self()
{
    return QCoreApplication::applicationFilePath();
}

} // namespace

class TstLabelWriteFaults : public QObject
{
    Q_OBJECT

private slots:
    void fullFolderLeavesNoFileAndSaysSo();
    void fullFolderLeavesNoReportAndSaysSo();
    void killedWhileWritingLeavesNoPartialLabel();
};

namespace {
// Runs a child that writes a label (or the report) into a 1 MB tmpfs of its own with 6 KB left,
// then again with room; its two rounds as JSON, or empty with the reason in *skip.
QList<QJsonObject> fullFolderRounds(const QString& folder, bool report, QString* skip)
{
    QProcess child;
    child.start(
        QStringLiteral("unshare"),
        {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
         QStringLiteral("mount -t tmpfs -o size=1m knitterm-labels \"$1\" && exec \"$2\" $3 \"$1\" 6144"),
         QStringLiteral("sh"), folder, self(),
         report ? QStringLiteral("--full-report") : QStringLiteral("--full-folder")});
    if (!child.waitForFinished(20000)) {
        return {};
    }
    const QByteArray out = child.readAllStandardOutput();
    if (child.exitCode() != 0 && out.isEmpty()) {
        *skip = QStringLiteral("no tmpfs of the test's own here: ") + child.readAllStandardError();
        return {};
    }
    QList<QJsonObject> rounds;
    for (const QByteArray& line : out.trimmed().split('\n')) {
        rounds << QJsonDocument::fromJson(line).object();
    }
    return rounds;
}
} // namespace

void TstLabelWriteFaults::fullFolderLeavesNoFileAndSaysSo()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("labels"));
    QVERIFY(QDir().mkpath(folder));
    QString skip;
    const QList<QJsonObject> rounds = fullFolderRounds(folder, false, &skip);
    if (!skip.isEmpty()) {
        QSKIP(qPrintable(skip));
    }
    QCOMPARE(rounds.size(), 2);
    const QJsonObject full = rounds[0];
    const QJsonObject again = rounds[1];

    // Full: the label message with the reason, and no file of the roll at all.
    const QJsonArray messages = full["messages"].toArray();
    QCOMPARE(messages.size(), 1);
    const QString text = messages[0].toObject()["text"].toString();
    QVERIFY2(text.startsWith(kNotPrinted + "\r\n\r\n"), qPrintable(text));
    QVERIFY2(text.contains(kRoll + ".pdf"), qPrintable(text));
    QCOMPARE(messages[0].toObject()["title"].toString(), QStringLiteral("Error"));
    QCOMPARE(full["files"].toObject().keys(), QStringList{QStringLiteral(".filler")});

    // With room again the same roll's label is printed whole under its name.
    QCOMPARE(again["messages"].toArray().size(), 0);
    const QJsonObject files = again["files"].toObject();
    QCOMPARE(files.keys(), QStringList{kRoll + ".pdf"});
    QVERIFY(files[kRoll + ".pdf"].toObject()["whole"].toBool());
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TstLabelWriteFaults::fullFolderLeavesNoReportAndSaysSo()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("labels"));
    QVERIFY(QDir().mkpath(folder));
    QString skip;
    const QList<QJsonObject> rounds = fullFolderRounds(folder, true, &skip);
    if (!skip.isEmpty()) {
        QSKIP(qPrintable(skip));
    }
    QCOMPARE(rounds.size(), 2);

    // Full: the report's message naming the file, and no report under any name.
    const QJsonArray messages = rounds[0]["messages"].toArray();
    QCOMPARE(messages.size(), 1);
    const QString text = messages[0].toObject()["text"].toString();
    QVERIFY2(text.startsWith(kReportNotPrinted), qPrintable(text));
    QVERIFY2(text.contains(kReportStem + ".pdf"), qPrintable(text));
    QCOMPARE(messages[0].toObject()["title"].toString(), QStringLiteral("Report"));
    QCOMPARE(rounds[0]["files"].toObject().keys(), QStringList{QStringLiteral(".filler")});

    // With room again the report is saved whole under its name, and said so.
    const QJsonArray saved = rounds[1]["messages"].toArray();
    QCOMPARE(saved.size(), 1);
    QVERIFY(saved[0].toObject()["text"].toString().startsWith(QStringLiteral("보고서를 저장하였습니다.")));
    const QJsonObject files = rounds[1]["files"].toObject();
    QCOMPARE(files.keys(), QStringList{kReportStem + ".pdf"});
    QVERIFY(files[kReportStem + ".pdf"].toObject()["whole"].toBool());
}

void TstLabelWriteFaults::killedWhileWritingLeavesNoPartialLabel()
{
    int midWrite = 0;
    int labels = 0;
    for (int attempt = 0; attempt < 20 && midWrite < 3; ++attempt) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess child;
        child.start(self(), {QStringLiteral("--endless"), dir.path()});
        QVERIFY(child.waitForStarted());
        // Into the second label at least, then a kill at a random moment of a write.
        QVERIFY(child.waitForReadyRead(10000));
        QTest::qSleep(QRandomGenerator::global()->bounded(5, 60));
        // Stopped first, so what it has open is what the kill interrupts.
        const auto pid = pid_t(child.processId());
        ::kill(pid, SIGSTOP);
        QVERIFY(QTest::qWaitFor([pid] { return processState(pid) == 'T'; }, 5000));
        const bool writing = hasFileOpenIn(pid, dir.path());
        ::kill(pid, SIGKILL);
        QVERIFY(child.waitForFinished(5000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // Every file is a whole label under a roll's name: none half-written, none left over.
        const QJsonObject files = folderState(dir.path());
        for (auto it = files.begin(); it != files.end(); ++it) {
            QVERIFY2(it.key().endsWith(QLatin1String(".pdf")) && it.value().toObject()["whole"].toBool(),
                     qPrintable(it.key() + " is not a whole label: " +
                                QJsonDocument(files).toJson(QJsonDocument::Compact)));
            ++labels;
        }
        midWrite += writing ? 1 : 0;
    }
    qInfo("%d kills landed while a label was written; %d whole labels kept", midWrite, labels);
    QVERIFY2(midWrite > 0, "no kill landed while a label was written");
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 &&
        (args[1] == QLatin1String("--full-folder") || args[1] == QLatin1String("--full-report"))) {
        return fullFolderChild(args[2], args[3].toLongLong(), args[1] == QLatin1String("--full-report"));
    }
    if (args.size() == 3 && args[1] == QLatin1String("--endless")) {
        return endlessChild(args[2]);
    }
    TstLabelWriteFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_label_write_faults.moc"
