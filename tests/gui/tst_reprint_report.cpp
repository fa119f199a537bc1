// The label reprint and the shift report on the real main screen: a listed roll's label printed
// again without a write to the mill's tables and with its record kept; a reprint with the printer
// missing; the two buttons in free space of their panels; the report in the viewer with the
// list's totals, saved as PDF.

#include "MainScreenFixture.h"
#include "RollSeed.h"
#include "core/devices/LabelTexts.h"
#include "platform/TouchGrid.h"
#include "screens/label/FRMPRT.h"
#include "screens/label/LabelPrinter.h"
#include "screens/report_view/FrmRptView.h"
#include "screens/report_view/ReportViewer.h"
#include "screens/rolls/LotPanel.h"
#include "screens/rolls/RollEntryPanel.h"
#include "screens/rolls/ShiftListPanel.h"
#include "tst_rolls_panels_support.h"

#include <QAbstractButton>

#include <QProcess>
#include <QStandardPaths>
#include <QTextBrowser>

using namespace MainScreenTest;

namespace {
// The message a reprint gives when the listed roll's row is gone from MK_DAYMAKE. The data-driven
// test expects it as the second of two messages, after the reprint question, under the title
// "Reprint".
const QString kReprintGone =
    QStringLiteral("이 롤은 더 이상 저장되어 있지 않습니다. 라벨을 인쇄하지 않았습니다.     \r\n\r\n"
                   "This roll is no longer stored. No label was printed.     ");
// Expected both when a reprint finds the roll number stored twice and when a correction with
// BTNMOD does. Each time it is the second message, under the titles "Reprint" and "Update"
// respectively.
const QString kHeldTwice =
    QStringLiteral("이 롤 번호가 두 번 저장되어 있습니다. 사무실에 연락하여 주십시오.     \r\n\r\n"
                   "This roll number is held twice in the database. Please call the office.     ");
// Shown under the title "Report" when the report button is pressed over a list that failed to
// load. The test also checks that it is the only message and that no viewer appears.
const QString kReportListUnread =
    QStringLiteral("생산 목록을 읽지 못하여 보고서를 만들 수 없습니다.     \r\n\r\n"
                   "The production list could not be read, so there is no report.     ");
// The yes/no question every reprint asks before anything else. The tests find it as the first
// record, ahead of any failure message.
const QString kReprintQuestion = QStringLiteral("이 롤의 라벨을 다시 인쇄하시겠습니까?     \r\n\r\n"
                                                "Do you want to print this roll's label again?     ");

// Every row of the mill's tables a roll touches, as text.
QStringList millRows(MainScreen& t)
{
    // One string per row, gathered table by table in a fixed order. Comparing two of these lists
    // proves that a step wrote nothing to any of the four tables.
    QStringList out;
    // The four tables a roll save touches. ORDER BY rowid keeps the row order stable, so equal
    // table contents always give equal lists.
    for (const char* table : {"MK_DAYMAKE", "MK_DAYMAKE_MAIN", "MK_ROLL_ORDER", "MK_DAY_ORDER"}) {
        out << RollSeed::rows(t.fx,
                              QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
    }
    return out;
}

// Returns an empty string when the file cannot be opened. A missing record therefore splits to
// zero lines instead of failing the read.
QString fileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Widgets of a panel that a button placed on it must leave alone: every shown control that is not
// the button, its ancestors or its own children.
QStringList overlapped(QWidget* panel, QWidget* button)
{
    QStringList out;
    // The button's rectangle in the panel's coordinates. Mapping its origin gives the top-left
    // corner however deeply the button is nested, so every rectangle below is compared in one
    // system.
    const QRect placed(button->mapTo(panel, QPoint(0, 0)), button->size());
    for (QWidget* w : panel->findChildren<QWidget*>()) {
        // A container that holds the button always covers it, so ancestors are skipped. Hidden
        // widgets and those with no object name are skipped too, so only named, shown controls
        // count as collisions.
        if (w == button || button->isAncestorOf(w) || w->isAncestorOf(button) || !w->isVisible() ||
            w->objectName().isEmpty()) {
            continue;
        }
        const QRect r(w->mapTo(panel, QPoint(0, 0)), w->size());
        if (r.intersects(placed)) {
            out << w->objectName();
        }
    }
    return out;
}
} // namespace

// Each test builds its own MainScreen on a fresh fixture. The temporary folder is shared by all of
// them: it holds label and report PDFs under labels, and the reprint record under data.
class TstReprintReport : public QObject
{
    Q_OBJECT

private:
    // Lives for the whole run. Label PDFs, report PDFs and the XDG data folder all sit inside it,
    // so no test writes outside it.
    QTemporaryDir m_dir;

    // A main screen with its own settings: labels and reports to PDF in the test's folder.
    void useSettings(MainScreen& t, bool reprint, const QString& printer = QStringLiteral("pdf"))
    {
        DeploymentSettings s;
        s.fullScreen = false;
        s.localAddress = kTerminalAddress;
        s.scaleDevice = kNoScale;
        s.labelPrinter = printer;
        s.labelPdfFolder = m_dir.filePath(QStringLiteral("labels"));
        s.labelReprint = reprint;
        // The old screen is destroyed before the new one is built on the same connection, so only
        // one main screen exists at a time.
        t.frm.reset();
        t.frm = drivenMainScreen(t.fx.connection(), s);
        t.frm->show();
        t.frm->activateWindow();
        // The clicks that follow need the window to be active. Without this wait they could land
        // before the screen can take them.
        QVERIFY(QTest::qWaitForWindowActive(t.frm.get()));
    }
    // Two rolls of machine M01 in the day shift, and one of the evening before (not listed).
    void seedRolls(MainScreen& t)
    {
        // As with every QVERIFY in a helper, a failure ends only this helper; the calling test is
        // marked failed but runs on.
        QVERIFY(RollSeed::savableOrder(t.fx, 3));
        // The two day-shift weights are 12.4 and 1234.5. Their sum, 1246.9, is what the report
        // test expects as "1,246.90".
        QVERIFY(RollSeed::roll(t.fx, "M01", "2024/03/07", "D", 1, "K-01-24030701", "L-OLD", 12.4));
        QVERIFY(RollSeed::roll(t.fx, "M01", "2024/03/07", "D", 1, "K-01-24030702", "L-OLD", 1234.5));
        // Dated the evening before with shift "V", so it must stay out of the day list. The report
        // test checks that its number does not appear.
        QVERIFY(RollSeed::roll(t.fx, "M01", "2024/03/06", "V", 1, "K-01-24030601", "L-OLD", 99));
    }
    void listShift(MainScreen& t)
    {
        // After a save the department stays chosen (its button hidden) until the next clock tick.
        if (t.find<QAbstractButton>(QStringLiteral("BTN_S_1"))->isVisible()) {
            // Only when the department button shows is it pressed. Pressing it while hidden would
            // fail the click.
            t.click(QStringLiteral("BTN_S_1"));
        }
        // The machine button first, then the list button. The list shows on panel SP6, which is
        // asserted before any row is touched.
        t.click(QStringLiteral("BTN_HO_1"));
        t.click(QStringLiteral("BTNSNOW"));
        QCOMPARE(t.shownPanel(), QStringLiteral("SP6"));
    }
    void openListedRoll(MainScreen& t, int row)
    {
        listShift(t);
        // Touching a row of the list grid opens that roll on entry panel SP4. The reprint tests
        // rely on row 1 being K-01-24030701, the number they look for on the label.
        QVERIFY(touchCell(t.find<TouchGrid>(QStringLiteral("SS1")), 1, row));
        QCOMPARE(t.shownPanel(), QStringLiteral("SP4"));
    }
    // The label PDFs the last step added to the label folder, as pdftotext reads them.
    QStringList newLabelTexts(const QStringList& before)
    {
        QStringList out;
        const QDir labels(m_dir.filePath(QStringLiteral("labels")));
        for (const QString& name : labels.entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
            // Names present before the step are skipped, so only files this step wrote are read. A
            // reprint that prints nothing gives an empty list.
            if (before.contains(name)) {
                continue;
            }
            QProcess p;
            // With "-" as output, pdftotext writes the text to standard output. simplified() then
            // folds line breaks and runs of spaces, so the contains() checks do not depend on the
            // label's layout.
            p.start(QStringLiteral("pdftotext"), {labels.filePath(name), QStringLiteral("-")});
            // The result is not checked here. A tool that hangs or fails gives empty text, and the
            // callers' checks then fail on content.
            p.waitForFinished(30000);
            out << QString::fromUtf8(p.readAllStandardOutput()).simplified();
        }
        return out;
    }
    QStringList labelFiles() const
    {
        return QDir(m_dir.filePath(QStringLiteral("labels")))
            .entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }
    // Built from the XDG_DATA_HOME set in initTestCase plus the application name, the place where
    // the tests expect reprint records.
    QString recordPath() const
    {
        return QDir(m_dir.filePath(QStringLiteral("data")))
            .filePath(QCoreApplication::applicationName() + QStringLiteral("/reprints.log"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Where the terminal keeps its own data: the record file of reprints.
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
    }
    // Runs before each test. Removing the record means a file of two lines is always the header
    // plus exactly one reprint.
    void init() { QFile::remove(recordPath()); }

    void reprintIsTheFirstLabelMarkedAndRecorded()
    {
        MainScreen t(dayShift(), false);
        QVERIFY2(t.ok(), qPrintable(t.fx.error()));
        QVERIFY(RollSeed::savableOrder(t.fx, 3));
        useSettings(t, true);
        // Swaps the printer for t.labels, which keeps each printed LabelItems. It must come after
        // useSettings, because useSettings replaces t.frm.
        t.frm.useLabels(&t.labels);

        // The first label, from a save.
        t.chooseMachine(1, 1);
        // The save path: choose machine and order, touch the roll count and type 130, feed a scale
        // reading, then save.
        t.click(QStringLiteral("BTNORD_1"));
        QTest::mouseClick(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT")),
                          Qt::LeftButton);
        t.typeKeys(QStringLiteral("130"));
        // The weight enters through the terminal's scale reading, as text with its unit, not
        // through a typed field.
        t.frm->terminal().rolls().scaleReading(QStringLiteral("12.31kg"));
        t.click(QStringLiteral("BTNSAVE"));
        QCOMPARE(t.labels.printed.size(), 1);
        // Clears the save's messages, so takeRecords after the reprint holds only what the reprint
        // showed.
        MessageBox::clear();
        // Taken after the save, so the comparison below covers the reprint alone.
        const QStringList before = millRows(t);

        openListedRoll(t, 1);
        QVERIFY(t.rollEntry()->BTNREPRINT()->isVisible());
        t.click(QStringLiteral("BTNREPRINT"));

        const auto shown = MessageBox::takeRecords();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, kReprintQuestion);
        // No answer is set, and the second label below shows the question was taken as yes.
        QCOMPARE(shown.first().buttons, MessageBox::YesNo);
        QCOMPARE(t.labels.printed.size(), 2);
        const LabelItems first = t.labels.printed.at(0);
        const LabelItems again = t.labels.printed.at(1);
        // The reprint carries the same items as the first label. Only the mark differs: empty on
        // the first, and starting with the reprint words and today's date on the second.
        QCOMPARE(again.inOrder(), first.inOrder());
        QVERIFY(first.mark.isEmpty());
        QVERIFY2(again.mark.startsWith(QStringLiteral("재발행 REPRINT ") +
                                       QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"))),
                 qPrintable(again.mark));
        QCOMPARE(millRows(t), before);
        // A successful reprint leaves the roll and returns to SP1.
        QCOMPARE(t.shownPanel(), QStringLiteral("SP1"));

        // The record is a header line followed by one line per reprint, each with nine
        // tab-separated fields.
        const QStringList lines = fileText(recordPath()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), QStringLiteral("time\tterminal_address\thost\troll\tmachine\tjob_date\tshift\t"
                                             "order_line\tlot"));
        const QStringList fields = lines.at(1).split(u'\t');
        QCOMPARE(fields.size(), 9);
        QCOMPARE(fields.at(1), kTerminalAddress);
        // From field 3 on come roll, machine, job date, shift, order line and lot. The lot is the
        // label's lot after its first space; "(P3) L03" gives "L03".
        QCOMPARE(fields.mid(3),
                 (QStringList{first.rollNumber, "M01", "2024/03/07", "D", "1", first.lot.section(u' ', 1)}));
        // The time is in ISO form and must be within a minute of now. The host field is not
        // checked.
        QVERIFY(QDateTime::fromString(fields.at(0), Qt::ISODate).secsTo(QDateTime::currentDateTime()) < 60);
    }

    // The label is the roll as stored at the moment of the reprint, read again from the database:
    // a lot chosen but not saved is not the roll's, a correction made here or elsewhere is, and a
    // roll gone or held twice gets no label and no record.
    void reprintPrintsTheRollAsStoredNow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("lotOnLabel");
        QTest::addColumn<QString>("message");
        // The lot is picked on the lot panel but never saved, so the label must still show the
        // stored L-OLD.
        QTest::newRow("lot chosen on the lot panel, not saved") << "choose"
                                                                << "(P1) L-OLD" << QString();
        // The lot is picked and then saved with BTNMOD, after which the stored row reads L03 with
        // P3.
        QTest::newRow("lot corrected and saved here") << "correct"
                                                      << "(P3) L03" << QString();
        // An UPDATE made straight to the table while the roll is open on this screen.
        QTest::newRow("lot corrected at another terminal") << "elsewhere"
                                                           << "(P2) L02" << QString();
        // The row is deleted while the roll is open: no label, no record, and the screen stays on
        // SP4.
        QTest::newRow("deleted at another terminal") << "delete" << QString() << kReprintGone;
        // A second row with the same roll number but lot L02 and a different weight.
        QTest::newRow("roll number saved again with another lot") << "twice" << QString() << kHeldTwice;
    }
    void reprintPrintsTheRollAsStoredNow()
    {
        QFETCH(QString, change);
        QFETCH(QString, lotOnLabel);
        QFETCH(QString, message);
        // The skip comes before the screen is built, so nothing is seeded for a run that cannot
        // read labels.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QSKIP("pdftotext is not installed");
        }
        MainScreen t(dayShift(), false);
        QVERIFY2(t.ok(), qPrintable(t.fx.error()));
        seedRolls(t);
        useSettings(t, true);
        // The roll is opened before any change. The screen then holds the old values, and the
        // label shows whether the reprint reads the database at the time of the click.
        openListedRoll(t, 1);
        RollEntryPanel* e = t.rollEntry();
        if (change == QLatin1String("choose") || change == QLatin1String("correct")) {
            QTest::mouseClick(e->findChild<TouchLabel*>(QStringLiteral("LBLLOT_NO")), Qt::LeftButton);
            // Row 3 of the lot grid is the lot L03, as the next check confirms on the entry panel.
            QVERIFY(touchCell(
                t.find<LotPanel>(QStringLiteral("sspLot_IN"))->findChild<TouchGrid*>(QStringLiteral("ssLot")),
                1, 3));
            QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLLOT_NO"))->text(), QStringLiteral("L03"));
        }
        if (change == QLatin1String("correct")) {
            t.click(QStringLiteral("BTNMOD"));
            // The correction shows two messages; after it the stored row must carry both new
            // values.
            QCOMPARE(MessageBox::takeRecords().size(), 2);
            QCOMPARE(RollSeed::rows(t.fx, QStringLiteral("SELECT LOT_NO, PASS_COM FROM MK_DAYMAKE WHERE "
                                                         "ROLL_NUM = 'K-01-24030701'")),
                     QStringList{QStringLiteral("L03|P3")});
            // The save leaves the entry panel, so the roll is opened again before the reprint.
            openListedRoll(t, 1);
        }
        if (change == QLatin1String("elsewhere")) {
            // Written behind the screen's back, as another terminal would.
            QVERIFY(t.fx.exec(QStringLiteral("UPDATE MK_DAYMAKE SET LOT_NO = 'L02', PASS_COM = 'P2' "
                                             "WHERE ROLL_NUM = 'K-01-24030701'")));
        }
        if (change == QLatin1String("delete")) {
            QVERIFY(t.fx.exec(QStringLiteral("DELETE FROM MK_DAYMAKE WHERE ROLL_NUM = 'K-01-24030701'")));
        }
        if (change == QLatin1String("twice")) {
            QVERIFY(RollSeed::roll(t.fx, "M01", "2024/03/07", "D", 1, "K-01-24030701", "L02", 14.0));
        }
        // Clears earlier messages so the counts below are the reprint's own.
        MessageBox::clear();
        const QStringList before = labelFiles();
        t.click(QStringLiteral("BTNREPRINT"));

        const auto shown = MessageBox::takeRecords();
        const QStringList printed = newLabelTexts(before);
        if (message.isEmpty()) {
            // A successful reprint shows only its question.
            QCOMPARE(shown.size(), 1);
            QCOMPARE(printed.size(), 1);
            QVERIFY2(printed.first().contains(lotOnLabel), qPrintable(printed.first()));
            QVERIFY2(printed.first().contains(QStringLiteral("K-01-24030701")), qPrintable(printed.first()));
            const QStringList lines = fileText(recordPath()).split(u'\n', Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), 2);
            // The record's last field is the lot, which must match the label's lot after its first
            // space.
            QCOMPARE(lines.at(1).split(u'\t').last(), lotOnLabel.section(u' ', 1));
            QCOMPARE(t.shownPanel(), QStringLiteral("SP1"));
        } else {
            // The question, then the refusal. The failed reprint stays on the roll's panel.
            QCOMPARE(shown.size(), 2);
            QCOMPARE(shown.at(1).text, message);
            QCOMPARE(shown.at(1).title, QStringLiteral("Reprint"));
            QCOMPARE(printed, QStringList());
            QVERIFY(!QFileInfo::exists(recordPath()));
            QCOMPARE(t.shownPanel(), QStringLiteral("SP4"));
        }
    }

    // A correction or deletion of a roll whose number is held twice is refused, and the operator
    // learns why and whom to call.
    void heldTwiceIsRefusedAndSaidSo()
    {
        MainScreen t(dayShift(), false);
        QVERIFY2(t.ok(), qPrintable(t.fx.error()));
        seedRolls(t);
        useSettings(t, true);
        openListedRoll(t, 1);
        // The duplicate is added after the roll is open, so the screen still shows a single roll
        // when BTNMOD is pressed.
        QVERIFY(RollSeed::roll(t.fx, "M01", "2024/03/07", "D", 1, "K-01-24030701", "L02", 14.0));
        const QStringList before = millRows(t);
        MessageBox::clear();
        t.click(QStringLiteral("BTNMOD"));
        const auto shown = MessageBox::takeRecords();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(1).text, kHeldTwice);
        QCOMPARE(shown.at(1).title, QStringLiteral("Update"));
        // The refused correction leaves every table as it was.
        QCOMPARE(millRows(t), before);
    }

    void reportOfAListThatCouldNotBeReadIsRefused()
    {
        MainScreen t(dayShift(), false);
        QVERIFY2(t.ok(), qPrintable(t.fx.error()));
        seedRolls(t);
        useSettings(t, true);
        // A weight that is no number: the list cannot be read and comes up empty.
        QVERIFY(
            t.fx.exec(QStringLiteral("UPDATE MK_DAYMAKE SET WEIGHT = 'x' WHERE ROLL_NUM = 'K-01-24030702'")));
        // Listing the shift with the bad weight in place.
        listShift(t);
        // The failed read shows one message of its own, taken here so only the report's message is
        // counted next.
        QCOMPARE(MessageBox::takeRecords().size(), 1);
        t.click(QStringLiteral("BTNREPORT"));
        const auto shown = MessageBox::takeRecords();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, kReportListUnread);
        QCOMPARE(shown.first().title, QStringLiteral("Report"));
        auto* viewer = t.frm->findChild<FrmRptView*>(QStringLiteral("FrmRptView"));
        // The viewer may never have been created, so a missing viewer passes as well as a hidden
        // one.
        QVERIFY(!viewer || !viewer->isVisible());
    }

    void answeringNoPrintsAndRecordsNothing()
    {
        MainScreen t(dayShift(), false);
        QVERIFY2(t.ok(), qPrintable(t.fx.error()));
        seedRolls(t);
        useSettings(t, true);
        t.frm.useLabels(&t.labels);
        openListedRoll(t, 2);
        // Applies to the next message box, which is the reprint question.
        MessageBox::setNextAnswer(MessageBox::No);
        t.click(QStringLiteral("BTNREPRINT"));
        QCOMPARE(MessageBox::takeRecords().size(), 1);
        QVERIFY(t.labels.printed.isEmpty());
        QVERIFY(!QFileInfo::exists(recordPath()));
        // Refusing the question leaves the roll open on SP4.
        QCOMPARE(t.shownPanel(), QStringLiteral("SP4"));
    }

    void missingPrinterShowsTheLabelMessageAndRecordsNothing()
    {
        MainScreen t(dayShift(), false);
        QVERIFY2(t.ok(), qPrintable(t.fx.error()));
        QVERIFY(RollSeed::savableOrder(t.fx, 3));
        useSettings(t, true);
        // The real label printer on a CUPS queue that does not exist.
        LabelPrinter missing(
            LabelPrinterOptions{QStringLiteral("knitterm-no-such-queue"), QString(), 100, 70});
        // A real LabelPrinter, so both the save and the reprint go through the same failing print
        // path.
        t.frm.useLabels(&missing);

        // The first label meets the same missing printer: its message is the label message.
        t.chooseMachine(1, 1);
        t.click(QStringLiteral("BTNORD_1"));
        QTest::mouseClick(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT")),
                          Qt::LeftButton);
        t.typeKeys(QStringLiteral("130"));
        t.frm->terminal().rolls().scaleReading(QStringLiteral("12.31kg"));
        t.click(QStringLiteral("BTNSAVE"));
        // The save's single message is the printer failure, kept to compare with the reprint's.
        const auto atSave = MessageBox::takeRecords();
        QCOMPARE(atSave.size(), 1);
        const QStringList before = millRows(t);

        openListedRoll(t, 1);
        t.click(QStringLiteral("BTNREPRINT"));
        const auto atReprint = MessageBox::takeRecords();
        QCOMPARE(atReprint.size(), 2);
        QCOMPARE(atReprint.at(0).text, kReprintQuestion);
        // Text, title and icon all match the save's message, so the reprint reports the failure
        // exactly as a first label does.
        QCOMPARE(atReprint.at(1).text, atSave.at(0).text);
        QCOMPARE(atReprint.at(1).title, atSave.at(0).title);
        QCOMPARE(atReprint.at(1).icon, atSave.at(0).icon);
        QVERIFY(!QFileInfo::exists(recordPath()));
        QCOMPARE(millRows(t), before);
        // Nothing happened: the roll stays open for another try.
        QCOMPARE(t.shownPanel(), QStringLiteral("SP4"));
    }

    void buttonsUseFreeSpaceOnly()
    {
        MainScreen t(dayShift(), false);
        QVERIFY2(t.ok(), qPrintable(t.fx.error()));
        seedRolls(t);
        useSettings(t, true);
        // A fixed window size, so the placement checks run against one known layout.
        t.frm->resize(1024, 768);
        listShift(t);
        QWidget* list = t.panelContent(Panel::ShiftList);
        QWidget* report = t.find<QWidget>(QStringLiteral("BTNREPORT"));
        QVERIFY(report->isVisible());
        // The button must lie wholly inside its panel.
        QVERIFY(list->rect().contains(QRect(report->mapTo(list, QPoint(0, 0)), report->size())));
        QCOMPARE(overlapped(list, report), QStringList{});

        // The list is already shown, so the row is touched directly rather than through
        // openListedRoll.
        QVERIFY(touchCell(t.find<TouchGrid>(QStringLiteral("SS1")), 1, 1));
        QWidget* entry = t.rollEntry();
        QWidget* reprint = t.rollEntry()->BTNREPRINT();
        QVERIFY(reprint->isVisible());
        QVERIFY(entry->rect().contains(QRect(reprint->mapTo(entry, QPoint(0, 0)), reprint->size())));
        QCOMPARE(overlapped(entry, reprint), QStringList{});
        // The machine buttons step aside from a shown panel, the reprint button with it.
        for (auto* machine :
             t.frm->findChildren<ThreeDButton*>(QRegularExpression(QStringLiteral("^BTN_HO_")))) {
            // Hidden machine buttons are skipped. Shown ones are compared with the reprint button
            // in the main screen's coordinates.
            if (machine->isVisible()) {
                QVERIFY2(!QRect(machine->mapTo(t.frm.get(), QPoint(0, 0)), machine->size())
                              .intersects(QRect(reprint->mapTo(t.frm.get(), QPoint(0, 0)), reprint->size())),
                         qPrintable(machine->objectName()));
            }
        }
    }

    void reprintOffShowsNoButton()
    {
        MainScreen t(dayShift(), false);
        QVERIFY2(t.ok(), qPrintable(t.fx.error()));
        seedRolls(t);
        // Reprint is turned off in the settings.
        useSettings(t, false);
        t.frm.useLabels(&t.labels);
        openListedRoll(t, 1);
        QVERIFY(t.rollEntry()->BTNMOD()->isVisible());
        QVERIFY(!t.rollEntry()->BTNREPRINT()->isVisible());
        // Not even a touch that reaches the handler prints.
        t.frm->BTNREPRINT_Click();
        QVERIFY(t.labels.printed.isEmpty());
        // Not even the question is asked.
        QCOMPARE(MessageBox::takeRecords().size(), 0);
    }

    void newRollOffersNoReprint()
    {
        MainScreen t(dayShift(), false);
        QVERIFY2(t.ok(), qPrintable(t.fx.error()));
        // One light roll: the order keeps room for another.
        QVERIFY(RollSeed::savableOrder(t.fx, 3));
        QVERIFY(RollSeed::roll(t.fx, "M01", "2024/03/07", "D", 1, "K-01-24030701", "L-OLD", 12.4));
        useSettings(t, true);
        openListedRoll(t, 1);
        // Closes the listed roll. The order button then opens a fresh roll entry for the same
        // order.
        t.click(QStringLiteral("BTNCAN"));
        t.click(QStringLiteral("BTNORD_1"));
        // No message, since the order still has room for a roll.
        QCOMPARE(MessageBox::takeRecords().size(), 0);
        QVERIFY(t.rollEntry()->BTNSAVE()->isVisible());
        // A roll not yet saved offers Save but no reprint.
        QVERIFY(!t.rollEntry()->BTNREPRINT()->isVisible());
    }

    void reportShowsTheListsTotalsAndSavesAPdf()
    {
        MainScreen t(dayShift(), false);
        QVERIFY2(t.ok(), qPrintable(t.fx.error()));
        seedRolls(t);
        useSettings(t, true);
        listShift(t);
        const QString count = t.find<ThreeDPanel>(QStringLiteral("SPCNT"))->caption();
        const QString kg = t.find<ThreeDPanel>(QStringLiteral("SPKG"))->caption();
        // Two rolls are listed because the evening roll is left out. Its weight of 99 is not in
        // the total, which is shown as 12.4 + 1234.5 with a thousands separator and two decimals.
        QCOMPARE(count, QStringLiteral("2"));
        QCOMPARE(kg, QStringLiteral("1,246.90  (Kg)"));
        // Taken so the end of the test can show that viewing and saving the report wrote no rows.
        const QStringList before = millRows(t);

        t.click(QStringLiteral("BTNREPORT"));
        auto* viewer = t.frm->findChild<FrmRptView*>(QStringLiteral("FrmRptView"));
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        // The report page as plain text, searched for the title, shift, machine, both roll
        // numbers, the total and the subtotal words.
        const QString page = viewer->CRViewer1()->page()->toPlainText();
        for (const QString& expected :
             {QStringLiteral("생산 보고서"), QStringLiteral("2024/03/07 (Day)"), QStringLiteral("K-01 호기"),
              QStringLiteral("K-01-24030701"), QStringLiteral("K-01-24030702"), QStringLiteral("1,246.90"),
              QStringLiteral("소  계"), QStringLiteral("(Total)")}) {
            QVERIFY2(page.contains(expected), qPrintable(expected + " not in:\n" + page));
        }
        QVERIFY(!page.contains(QStringLiteral("K-01-24030601")));

        QTest::mouseClick(viewer->CRViewer1()->BTNPDF(), Qt::LeftButton);
        const auto shown = MessageBox::takeRecords();
        QCOMPARE(shown.size(), 1);
        const QString pdf = viewer->lastPdf();
        // The file name is built from date, shift and machine, and the file is placed in the label
        // folder.
        QCOMPARE(pdf, m_dir.filePath(QStringLiteral("labels/shift-report-2024-03-07-D-M01.pdf")));
        // The confirmation message ends with the saved file's path.
        QVERIFY2(shown.first().text.endsWith(pdf), qPrintable(shown.first().text));
        // The skip comes after the naming checks, so those run even without pdftotext.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QSKIP("pdftotext is not installed");
        }
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("K-01-24030702")) && text.contains(QStringLiteral("1,246.90")),
                 qPrintable(text));
        // A second save keeps the first file.
        QTest::mouseClick(viewer->CRViewer1()->BTNPDF(), Qt::LeftButton);
        // A second save adds "-2" to the name instead of overwriting the first file.
        QCOMPARE(viewer->lastPdf(),
                 m_dir.filePath(QStringLiteral("labels/shift-report-2024-03-07-D-M01-2.pdf")));
        QVERIFY(QFileInfo::exists(pdf));
        QCOMPARE(millRows(t), before);

        QTest::mouseClick(viewer->CRViewer1()->BTNCLOSE(), Qt::LeftButton);
        QVERIFY(!viewer->isVisible());
    }

    void reportPrintFollowsTheLabelsPrinter()
    {
        MainScreen t(dayShift(), false);
        QVERIFY2(t.ok(), qPrintable(t.fx.error()));
        seedRolls(t);
        // A label printer queue that does not exist: the report says so, and nothing of a roll.
        useSettings(t, true, QStringLiteral("knitterm-no-such-queue"));
        listShift(t);
        t.click(QStringLiteral("BTNREPORT"));
        auto* viewer = t.frm->findChild<FrmRptView*>(QStringLiteral("FrmRptView"));
        QVERIFY(viewer);
        // All files are listed, not just PDFs, so any file a failed print writes would show.
        const QStringList filesBefore = QDir(m_dir.filePath(QStringLiteral("labels"))).entryList(QDir::Files);
        QTest::mouseClick(viewer->CRViewer1()->BTNPRINT(), Qt::LeftButton);
        const auto shown = MessageBox::takeRecords();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("설치된 프린터가 없습니다.\r\n프린터를 설치한 후 "
                                                    "시도해주십시오.\r\n\r\nNo printer is installed. "
                                                    "Install one, then try again."));
        // The general printer message is shown, not the roll label's message.
        QVERIFY(!shown.first().text.contains(QStringLiteral("roll")));
        // A failed print does not fall back to saving a PDF.
        QVERIFY(viewer->lastPdf().isEmpty());
        QCOMPARE(QDir(m_dir.filePath(QStringLiteral("labels"))).entryList(QDir::Files), filesBefore);
    }
};

// QTEST_MAIN creates the application and runs every private slot in order. The moc include follows
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TstReprintReport)
#include "tst_reprint_report.moc"
