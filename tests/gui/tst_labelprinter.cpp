/*
 * Checks LabelPrinter's PDF output and its failures using command-line tools. pdfinfo and
 * pdftotext read the page count, the page size and the nine items back from the file, and the page
 * is rendered with pdftoppm and its bar code decoded with zbarimg. Other tests cover how a roll
 * number becomes a file name inside the label folder, how a repeated name gets a numbered file,
 * and which failures throw NoPrinter rather than Failed. A label goes through setItems, print and
 * finish in that order, and finish without a started label is refused.
 */
#include "core/state/CurrentRoll.h"
#include "screens/label/LabelPrinter.h"

#include <QApplication>
#include <QDir>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Waits up to 30 s. ok is true only for a normal exit with code 0, so a timeout or crash also
// gives false. Standard output is returned either way.
QString run(const QString& program, const QStringList& args, bool* ok)
{
    QProcess p;
    p.start(program, args);
    *ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Unlike the form test's roll, this one has a pass company and a decimal weight.
CurrentRoll sampleRoll()
{
    CurrentRoll r;
    r.ORDER_DATE = QStringLiteral("2024/03/07");
    r.ROLL_NUM = QStringLiteral("K05-24030708");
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

} // namespace

class TstLabelPrinter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A missing tool fails the whole case at once instead of every test failing later with an
        // unclear error.
        for (const char* tool : {"pdftotext", "pdftoppm", "pdfinfo", "zbarimg"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                QFAIL(qPrintable(QStringLiteral("%1 is missing (scripts/install-deps.sh)").arg(tool)));
            }
        }
    }

    void pdfLabelHoldsTheNineItemsAndTheBarCode_data()
    {
        QTest::addColumn<QString>("passCom");
        QTest::addColumn<QString>("lotItem");
        // The lot item is "(PASS_COM) LOT_NO", keeping "()" when the pass company is empty.
        QTest::newRow("with pass company") << "PC01"
                                           << "(PC01) L2403-07";
        QTest::newRow("empty pass company") << ""
                                            << "() L2403-07";
    }

    void pdfLabelHoldsTheNineItemsAndTheBarCode()
    {
        QFETCH(QString, passCom);
        QFETCH(QString, lotItem);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        CurrentRoll roll = sampleRoll();
        roll.PASS_COM = passCom;
        const LabelItems items = LabelItems::fromRoll(roll);
        QCOMPARE(items.lot, lotItem);

        // The printer name "pdf" writes files into the given folder. The test never creates
        // "labels", so the printer makes it.
        LabelPrinter printer({QStringLiteral("pdf"), dir.filePath("labels"), 100.0, 70.0});
        printer.setItems(items);
        printer.print();
        printer.finish();
        // The file is named after the roll number.
        const QString pdf = dir.filePath("labels/K05-24030708.pdf");
        QCOMPARE(printer.lastPdfFile(), pdf);
        QVERIFY(QFileInfo::exists(pdf));

        bool ok = false;
        const QString info = run("pdfinfo", {pdf}, &ok);
        QVERIFY(ok);
        // Exactly one page.
        QVERIFY2(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")).match(info).hasMatch(),
                 qPrintable(info));
        // 100 x 70 mm is 283.46 x 198.43 pt; the PDF writer rounds to whole points.
        const auto size =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        // A 1 pt margin accepts rounding of 283.46 to 283 or 284, and of 198.43 to 198 or 199.
        QVERIFY(qAbs(size.captured(1).toDouble() - 283.46) < 1.0);
        QVERIFY(qAbs(size.captured(2).toDouble() - 198.43) < 1.0);

        const QString text = run("pdftotext", {"-layout", pdf, "-"}, &ok);
        QVERIFY(ok);
        const QStringList expected{"2024/03/07",       "K05-24030708", "ST-2291A", "한일섬유", lotItem,
                                   "면 싱글저지 30수", "무지",         "20.35",    "2640"};
        QCOMPARE(items.inOrder(), expected);
        for (const QString& item : expected) {
            QVERIFY2(text.contains(item), qPrintable(item + " not in:\n" + text));
        }

        // Renders at 300 dpi; -singlefile writes page.png without a page-number suffix.
        run("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, dir.filePath("page")}, &ok);
        QVERIFY(ok);
        // --raw prints only the decoded data, and zbarimg exits with a non-zero code when it finds
        // no symbol, so ok means a code was found.
        const QString code = run("zbarimg", {"--quiet", "--raw", dir.filePath("page.png")}, &ok);
        QVERIFY2(ok, "zbarimg found no bar code");
        QCOMPARE(code.trimmed(), QStringLiteral("K05-24030708"));
    }

    void safeFileStem_data()
    {
        QTest::addColumn<QString>("roll");
        QTest::addColumn<QString>("stem");
        QTest::newRow("plain roll number") << "K05-24030708"
                                           << "K05-24030708";
        // Traced from the rows: "/" becomes "_", giving ".._.._etc_passwd", then a leading "."
        // becomes "_", giving "_._.._etc_passwd". Blanks are trimmed at the ends and replaced
        // inside, non-ASCII letters become "_", and an empty number yields "label".
        QTest::newRow("path separators") << "../../etc/passwd"
                                         << "_._.._etc_passwd";
        QTest::newRow("blanks and slash") << " K05 24/03 "
                                          << "K05_24_03";
        QTest::newRow("hidden file") << ".profile"
                                     << "_profile";
        QTest::newRow("only dots") << ".."
                                   << "_.";
        QTest::newRow("non-ASCII letters") << "한05-01"
                                           << "_05-01";
        QTest::newRow("empty") << ""
                               << "label";
    }

    void safeFileStem()
    {
        QFETCH(QString, roll);
        QFETCH(QString, stem);
        QCOMPARE(LabelPrinter::safeFileStem(roll), stem);
    }

    // Printing the same roll number twice must keep both files inside the folder.
    void rollNumberCannotLeaveTheFolderOrOverwrite()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath("labels");
        DeploymentSettings settings;
        settings.labelPrinter = QStringLiteral("pdf");
        settings.labelPdfFolder = folder;
        LabelPrinter printer(LabelPrinterOptions::fromSettings(settings));
        LabelItems items = LabelItems::fromRoll(sampleRoll());
        // As in the stem rows, this becomes "_._K05_01".
        items.rollNumber = QStringLiteral("../K05/01");
        for (int i = 0; i < 2; ++i) {
            printer.setItems(items);
            printer.print();
            printer.finish();
        }
        // The second print gets "-2" instead of overwriting the first file.
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
                 (QStringList{"_._K05_01-2.pdf", "_._K05_01.pdf"}));
        // Nothing escaped into the parent directory.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    void noPrinterIsItsOwnFailure_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("named printer missing") << "knitterm-no-such-printer";
        QTest::newRow("system default") << "default";
    }

    void noPrinterIsItsOwnFailure()
    {
        QFETCH(QString, name);
        // The system default can only be missing where no printer is installed, so the row is
        // skipped otherwise.
        if (name == "default" && !QPrinterInfo::availablePrinters().isEmpty()) {
            QSKIP("this machine has printers installed");
        }
        LabelPrinter printer({name, QString(), 100.0, 70.0});
        printer.setItems(LabelItems::fromRoll(sampleRoll()));
        try {
            printer.print();
            // Reaching here means print did not throw.
            QFAIL("print succeeded without a printer");
        } catch (const LabelPrintError& e) {
            QCOMPARE(e.kind(), LabelPrintError::NoPrinter);
        }
    }

    void otherFailuresAreNotNoPrinter()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The label folder's place is taken by a file.
        const QString blocker = dir.filePath("labels");
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The folder path is an existing file, so no PDF can be written; the error is Failed and
        // its text names the path.
        LabelPrinter printer({QStringLiteral("pdf"), blocker, 100.0, 70.0});
        printer.setItems(LabelItems::fromRoll(sampleRoll()));
        try {
            printer.print();
            QFAIL("print succeeded into a file");
        } catch (const LabelPrintError& e) {
            QCOMPARE(e.kind(), LabelPrintError::Failed);
            QVERIFY(QString::fromStdString(e.what()).contains(blocker));
        }
        // Finishing without a started label is refused too.
        try {
            printer.finish();
            QFAIL("finish succeeded without a label");
        } catch (const LabelPrintError& e) {
            QCOMPARE(e.kind(), LabelPrintError::Failed);
        }
        // After both failures no PDF is recorded.
        QVERIFY(printer.lastPdfFile().isEmpty());
    }
};

QTEST_MAIN(TstLabelPrinter)
#include "tst_labelprinter.moc"
