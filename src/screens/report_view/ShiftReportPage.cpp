/*
 * Turns a ShiftReport::Report into one HTML page: a title, the job date and shift, a per-machine
 * table, the roll list in the production list's visible columns, and a totals table, with every
 * heading stacking Korean over English. Text taken from the report passes through esc, and number
 * cells are right-aligned. fileStem builds a file name stem from the date, the shift and the
 * machine code that holds only ASCII letters, digits, hyphens and underscores.
 */
#include "ShiftReportPage.h"

#include "ReportTexts.h"
#include "core/rolls/ShiftListLayout.h"

#include <QStringList>

namespace ShiftReportPage {

namespace {
QString esc(const QString& text)
{
    // Blanks inside a caption ("소  계") are part of it; HTML would fold them into one.
    return text.toHtmlEscaped().replace(QStringLiteral("  "), QStringLiteral("&nbsp; "));
}

QString heading(const QString& kor, const QString& eng)
{
    // With no Korean caption only the English line is shown, so the cell does not start with an
    // empty line.
    return kor.isEmpty() ? esc(eng) : esc(kor) + QStringLiteral("<br>") + esc(eng);
}

QString cell(const QString& tag, const QString& content, bool number = false)
{
    // cell("td", "12", true) gives <td align="right">12</td>. All three values are substituted in
    // one pass, so a % sign inside the content is not replaced again.
    return QStringLiteral("<%1%2>%3</%1>")
        .arg(tag, number ? QStringLiteral(" align=\"right\"") : QString(), content);
}
} // namespace

QString html(const ShiftReport::Report& r)
{
    using namespace ReportTexts;
    QString h;
    h += QStringLiteral("<html><head><style>"
                        // Blanks from DejaVu: NanumGothic's space reaches a PDF's text as U+0001.
                        "body { font-family: 'DejaVu Sans', 'NanumGothic'; font-size: 10pt; }"
                        "table { border-collapse: collapse; }"
                        "th { background: #d9d9e6; font-weight: bold; padding: 3px; white-space: pre; }"
                        "td { padding: 3px; white-space: pre; }"
                        "h1 { font-size: 16pt; } h2 { font-size: 12pt; }"
                        "</style></head><body>");
    h += QStringLiteral("<h1>%1 %2</h1>").arg(esc(kTitleKor), esc(kTitleEng));
    h += QStringLiteral("<p>%1 %2: <b>%3 %4</b></p>")
             .arg(esc(kJobDateKor), esc(kJobDateEng), esc(r.jobDate),
                  esc(ShiftReport::shiftCaption(r.shiftCode)));

    // The same opening tag is reused for all three tables, giving each one a border, no cell
    // spacing and the full page width.
    const QString table = QStringLiteral("<table border=\"1\" cellspacing=\"0\" width=\"100%\">");
    h += QStringLiteral("<h2>%1 %2</h2>").arg(esc(kMachinesKor), esc(kMachinesEng));
    h += table + QStringLiteral("<tr>") + cell(QStringLiteral("th"), heading(kMachineKor, kMachineEng)) +
         cell(QStringLiteral("th"), heading(kRollsKor, kRollsEng)) +
         cell(QStringLiteral("th"), heading(kKgKor, kKgEng)) + QStringLiteral("</tr>");
    for (const auto& m : r.machines) {
        h += QStringLiteral("<tr>") + cell(QStringLiteral("td"), esc(m.machineName)) +
             cell(QStringLiteral("td"), ShiftReport::countText(m.rolls), true) +
             cell(QStringLiteral("td"), ShiftReport::kgText(m.kg), true) + QStringLiteral("</tr>");
    }
    h += QStringLiteral("</table>");

    h += QStringLiteral("<h2>%1 %2</h2>").arg(esc(kListKor), esc(kListEng));
    const auto& columns = ShiftListLayout::visibleColumns();
    // With no rolls a sentence takes the place of the table, so no header row stands alone.
    if (r.rolls.isEmpty()) {
        h += QStringLiteral("<p>%1</p>").arg(esc(kNoRolls));
    } else {
        h += table + QStringLiteral("<tr>");
        for (const auto& c : columns) {
            // The list's header wraps its English caption by blanks; one line is enough here.
            h += cell(QStringLiteral("th"), heading(c.korean, c.english.simplified()));
        }
        h += QStringLiteral("</tr>");
        for (const QStringList& roll : r.rolls) {
            h += QStringLiteral("<tr>");
            // The columns drive this loop, not the roll's length: value(i) gives an empty cell for
            // a missing field, and extra fields are dropped.
            for (int i = 0; i < columns.size(); ++i) {
                h += cell(QStringLiteral("td"), esc(roll.value(i)), columns.at(i).number);
            }
            h += QStringLiteral("</tr>");
        }
        h += QStringLiteral("</table>");
    }

    h += QStringLiteral("<h2>%1 %2</h2>").arg(esc(kTotalKor), esc(kTotalEng));
    h += table + QStringLiteral("<tr>") + cell(QStringLiteral("th"), heading(kRollsKor, kRollsEng)) +
         cell(QStringLiteral("th"), heading(kKgKor, kKgEng)) + QStringLiteral("</tr><tr>") +
         cell(QStringLiteral("td"), QStringLiteral("<b>%1</b>").arg(ShiftReport::countText(r.totalRolls)),
              true) +
         cell(QStringLiteral("td"), QStringLiteral("<b>%1</b>").arg(ShiftReport::kgText(r.totalKg)), true) +
         QStringLiteral("</tr></table>");
    h += QStringLiteral("</body></html>");
    return h;
}

QString fileStem(const ShiftReport::Report& r, const QString& machineCode)
{
    QString stem = QStringLiteral("shift-report-%1-%2-%3")
                       .arg(QString(r.jobDate).replace(u'/', u'-'), r.shiftCode, machineCode.trimmed());
    // Any other character, such as a blank or Hangul, becomes an underscore; a shift code "A B"
    // would appear as "A_B".
    for (QChar& c : stem) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                           c == u'-' || c == u'_';
        if (!plain) {
            c = u'_';
        }
    }
    return stem;
}

} // namespace ShiftReportPage
