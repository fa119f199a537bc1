/*
 * Fills an embedded database with the mill year described by a MillPlan, one SqliteInsert per
 * target table, in the fixed order that write() sets out. Almost every value comes from the plan.
 * The exceptions are the per-line produced weights, which production() adds up in m_producedKg and
 * orderedKg() then reads. Two SeededRandom streams, both seeded from options.seed, add jitter to
 * rolls and ordered weights. The same plan therefore always gives the same rows.
 */
#include "YearWriter.h"

#include "SeededRandom.h"
#include "SqliteInsert.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace {

// Index s pairs a shift code with its start hour. The last shift starts at 22:00, so its roll
// times run past midnight and stamp() carries them into the next calendar day.
const char* const kShifts[3] = {"D", "N", "V"};
const int kShiftStart[3] = {6, 14, 22};

// Job, requirement, shipment and style dates are all written as "yyyy/MM/dd" in Latin-1 bytes.
QByteArray slashDate(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy/MM/dd")).toLatin1();
}

// "yyyy-MM-dd HH:mm:ss.000" of a job date, moved on by minutes (past midnight for the night shift).
void stamp(char* out, size_t size, const QDate& date, int minutes, int seconds)
{
    // Whole days are split off the minute count. For example, 1740 minutes gives one extra day and
    // m = 300, which is 05:00.
    const QDate day = date.addDays(minutes / (24 * 60));
    const int m = minutes % (24 * 60);
    std::snprintf(out, size, "%04d-%02d-%02d %02d:%02d:%02d.000", day.year(), day.month(), day.day(), m / 60,
                  m % 60, seconds);
}

// As the terminal records a roll: up to the next tenth, with 0.25 % more for customer 0002.
double recordedWeight(double realKg, const QByteArray& com)
{
    // The arithmetic is done in float, as the terminal does it. Adding 0.09 before the floor
    // pushes any hundredths up to the next tenth: 24.35 becomes 244.4, floors to 244 and gives
    // 24.4, while 24.30 stays 24.3. The last step rounds the float product to one decimal in
    // double, so float noise does not reach the table.
    const float x = com == "0002" ? float(realKg) * 1.0025f : float(realKg);
    const float z = std::floor(10.0f * (x + 0.09f));
    return std::round(double(z * 0.1f) * 10.0) / 10.0;
}

} // namespace

void YearWriter::write()
{
    // Sized to the plan's lines and zeroed before production() adds to it. orderedKg() reads these
    // sums, so it must run after production().
    m_producedKg.assign(m_plan.lines.size(), 0.0);
    codes();
    workers();
    purchaseOrders();
    requirements();
    samples();
    lotPasses();
    machines();
    rollOrders();
    production();
    orderedKg();
}

void YearWriter::codes()
{
    static const char* const names[] = {"한빛섬유",     "대원니트", "Seoul Fashion", "태광어패럴",
                                        "Green Valley", "동양텍스", "Pacific Knit",  "우성섬유",
                                        "Blue Ocean",   "삼일텍스", "Hanoi Apparel", "미래패션"};
    SqliteInsert tsl(m_db, "TSL15", {"CODE", "SNAME", "FNAME", "SELL_COM", "TRANS_GUBUN"});
    for (size_t i = 0; i < m_plan.customers.size(); ++i) {
        // The twelve names cycle. From the thirteenth customer on, a round number is appended: i =
        // 13 gives names[1] plus " 2".
        const QByteArray name =
            QByteArray(names[i % 12]) + (i >= 12 ? " " + QByteArray::number(int(i / 12) + 1) : "");
        // SELL_COM and TRANS_GUBUN are both "Y" for every customer.
        tsl.text(m_plan.customers[i]).text(name).text(name + " Co., Ltd.").text("Y").text("Y").exec();
    }
    SqliteInsert buyer(m_db, "MK_BUYER", {"BUY_CODE", "BUY_NAME"});
    static const char* const buyers[] = {"NORTHFIELD OUTDOOR", "BLUECOAST", "하늘패션",    "URBAN TRAIL",
                                         "모닝스타",           "RIVERSIDE", "SUMMIT WEAR", "코리아스포츠"};
    // Sixteen buyers, B001 to B016. The eight names repeat, and the second round gets " II", so b
    // = 9 is "B009" with buyers[0] + " II".
    for (int b = 1; b <= 16; ++b)
        buyer.text("B" + QByteArray::number(b).rightJustified(3, '0'))
            .text(QByteArray(buyers[(b - 1) % 8]) + (b > 8 ? " II" : ""))
            .exec();
    SqliteInsert tg(m_db, "MK_TEXTILE_GROUP", {"TG_CODE", "TG_NAME", "SORT_SEQ"});
    static const char* const groups[] = {"싱글저지 (Single Jersey)", "인터록 (Interlock)", "립 (Rib)",
                                         "플리스 (Fleece)", "피케 (Pique)"};
    for (int g = 1; g <= 5; ++g) {
        // The textile group code doubles as its SORT_SEQ, "01" to "05".
        const QByteArray code = QByteArray::number(g).rightJustified(2, '0');
        tg.text(code).text(groups[g - 1]).text(code).exec();
    }
    SqliteInsert cls(m_db, "TCF011", {"UPMUGU_CODE", "BULRU_CODE", "CLASS_CODE", "CLASS_NAME"});
    // Three fixed class rows under UPMUGU_CODE "30" and BULRU_CODE "20".
    cls.text("30").text("20").text("01").text("몸판").exec();
    cls.text("30").text("20").text("02").text("소매").exec();
    cls.text("30").text("20").text("03").text("시보리").exec();
}

void YearWriter::workers()
{
    SqliteInsert user(m_db, "TCFUSER", {"EMP_CODE", "EMP_KNAME", "TEAM_CODE", "USE_OX"});
    // The four worker vectors are parallel, so index i must exist in each. USE_OX is "0" for an
    // active worker and "1" otherwise.
    for (size_t i = 0; i < m_plan.workerCodes.size(); ++i)
        user.text(m_plan.workerCodes[i])
            .text(m_plan.workerNames[i])
            .text(m_plan.workerTeams[i])
            .text(m_plan.workerActive[i] ? "0" : "1")
            .exec();
}

void YearWriter::purchaseOrders()
{
    SqliteInsert style(m_db, "MK_JSTYLE", {"COM_CODE", "PO_NO", "STYLE_NO", "IS_MAKE", "MAKE_DATE"});
    SqliteInsert sheet(m_db, "MK_WORKSHEET",
                       {"COM_CODE", "PO_NO", "WS_SERL", "WS_NAME", "STYLE_NO", "BUY_CODE", "DIV_CODE",
                        "TG_CODE", "CHIM_SU"});
    SqliteInsert dept(m_db, "MK_DEPT", {"COM_CODE", "BUY_CODE", "DIV_CODE", "DEPT_CODE", "DEPT_NAME"});
    std::set<QByteArray> depts;
    for (const PurchaseOrder& po : m_plan.orders) {
        // An empty makeDate is bound as NULL. exec() then runs on whichever chained call returned
        // the statement.
        style.text(po.com).text(po.po).text(po.style).text(po.isMake);
        (po.makeDate.isEmpty() ? style.null() : style.text(po.makeDate)).exec();
        int lastWs = 0;
        // A purchase order's lines are the patterns consecutive entries from firstLine. Only a
        // change of wsSerl from the previous line writes a worksheet row, so lines sharing a
        // worksheet must be adjacent.
        for (int i = 0; i < po.patterns; ++i) {
            const OrderLine& l = m_plan.lines[size_t(po.firstLine + i)];
            if (l.wsSerl == lastWs)
                continue;
            lastWs = l.wsSerl;
            const Fabric& f = fabricAt(l.fabric);
            // The division is "K" plus the worksheet serial, and the department code is "0" plus
            // the same serial: serial 2 gives "K2" and "02".
            const QByteArray div = "K" + QByteArray::number(l.wsSerl);
            sheet.text(po.com).text(po.po).integer(l.wsSerl).text(f.name).text(po.style).text(po.buyer).text(
                div);
            sheet.text(f.tg).integer(f.chimSu).exec();
            // The set keys on company, buyer and division, so each department row is written once
            // however many orders share it.
            if (depts.insert(po.com + "/" + po.buyer + "/" + div).second)
                dept.text(po.com)
                    .text(po.buyer)
                    .text(div)
                    .text("0" + QByteArray::number(l.wsSerl))
                    .text("편직 (Knitting)")
                    .exec();
        }
    }
}

void YearWriter::requirements()
{
    static const char* const shipTo[] = {"본사 창고 (HQ Warehouse)", "동진염색 (Dongjin Dyeing)",
                                         "Binh Duong DC", "한성염색"};
    static const char* const memos[] = {
        "납기 엄수 (Keep the delivery date)", "", "", "색상 확인 후 출고", "Partial shipment OK", ""};
    SqliteInsert req(m_db, "MK_WS_STYLE",
                     {"COM_CODE", "PO_NO", "WS_SERL", "STEP", "NAME_NO", "REQ_DATE", "DELI_DATE", "ORDER_KG",
                      "OUT_NAME", "SUB_COM", "OUT_COM", "SOYO_MEMO"});
    SqliteInsert ship(m_db, "KT_SHIPMENT",
                      {"COM_CODE", "PO_NO", "WS_SERL", "STEP", "NAME_NO", "OUT_DATE", "OUT_KG"});
    const QByteArray end = slashDate(m_plan.options.endDate);
    std::map<QByteArray, int> memoOfStep; // the memo belongs to the worksheet line and step
    for (const Requirement& r : m_plan.requirements) {
        const OrderLine& l = m_plan.lines[size_t(r.line)];
        const QByteArray key = l.po + "/" + QByteArray::number(l.wsSerl) + "/" + QByteArray::number(r.step);
        // emplace keeps the first memo stored for a key. Later requirements for the same worksheet
        // line and step reuse it, whatever their own r.memo holds.
        const int memo = memoOfStep.emplace(key, r.memo).first->second;
        req.text(l.com).text(l.po).integer(l.wsSerl).integer(r.step).integer(l.nameNo).text(r.reqDate).text(
            r.deliDate);
        // shipTo indexes the four destinations and must be 0 to 3. OUT_COM cycles O1, O2, O3, so
        // shipTo 3 gives "O1". memo must index the six memos.
        req.real(r.orderKg)
            .text(shipTo[r.shipTo])
            .text("S" + l.com)
            .text("O" + QByteArray::number(1 + r.shipTo % 3));
        req.text(memos[memo]).exec();
        // Each requirement gets up to two shipment rows: an earlier one on earlierDate and one on
        // the plan's end date. A zero quantity writes none.
        if (r.shippedBefore > 0)
            ship.text(l.com)
                .text(l.po)
                .integer(l.wsSerl)
                .integer(r.step)
                .integer(l.nameNo)
                .text(r.earlierDate)
                .real(r.shippedBefore)
                .exec();
        if (r.shippedOnEnd > 0)
            ship.text(l.com)
                .text(l.po)
                .integer(l.wsSerl)
                .integer(r.step)
                .integer(l.nameNo)
                .text(end)
                .real(r.shippedOnEnd)
                .exec();
    }
}

void YearWriter::samples()
{
    SqliteInsert style(m_db, "MK_JSTYLE", {"COM_CODE", "PO_NO", "STYLE_NO", "IS_MAKE", "MAKE_DATE"});
    SqliteInsert main(m_db, "SMP_MAIN", {"SMP_NO", "STYLE_NO", "COM_CODE"});
    SqliteInsert pattern(m_db, "SMP_PATTERN", {"SMP_NO", "BODY_GUBUN", "SERL", "GUBUN_NAME"});
    for (const OrderLine& l : m_plan.lines) {
        // Only sample lines, those with an SMP_NO, get a style, a sample header and a pattern row.
        if (l.smpNo.isEmpty())
            continue;
        // Sample styles are always marked as made, dated on the plan's first day.
        style.text(l.com).text(l.po).text(l.style).text("Y").text(slashDate(m_plan.dates.front())).exec();
        // mid(4) drops the first four characters of the sample number before "SS-" is prefixed.
        main.text(l.smpNo).text("SS-" + l.smpNo.mid(4)).text(l.com).exec();
        pattern.text(l.smpNo).text(l.body).integer(l.nameNo).text(l.gubunName).exec();
    }
}

void YearWriter::lotPasses()
{
    SqliteInsert pass(m_db, "KT_LOT_PASS",
                      {"COM_CODE", "PO_NO", "WS_SERL", "NAME_NO", "SMP_NO", "BODY_GUBUN", "LOT_NO",
                       "PASS_COM", "PASS_DATE"});
    for (const OrderLine& l : m_plan.lines) {
        // One pass row per lot of the line, taken from lots[firstLot] through lots[firstLot +
        // lotCount - 1].
        for (int k = 0; k < l.lotCount; ++k) {
            const Lot& lot = m_plan.lots[size_t(l.firstLot + k)];
            pass.text(l.com).text(l.po).integer(l.wsSerl).integer(l.nameNo).text(l.smpNo).text(l.body);
            pass.text(lot.lotNo).text(lot.passCom).text(lot.passDate).exec();
        }
    }
}

void YearWriter::machines()
{
    SqliteInsert mc(m_db, "MK_MACHINE", {"MACH_CODE", "MACH_NAME", "USE_YN", "FT_CODE"});
    for (const Machine& m : m_plan.machines)
        mc.text(m.code).text(m.name).text(m.inUse ? "Y" : "N").text(m.dept).exec();
}

namespace {

const Lot& lotOn(const MillPlan& plan, const RollOrder& r, int day)
{
    const OrderLine& l = plan.lines[size_t(r.line)];
    // The order moves to its line's next lot every 15 days after startDay, and wraps. For example,
    // startDay 10, day 40, baseLot 1 and lotCount 2 give used = 2 and (1 + 2) % 2 = 1. Days before
    // startDay count as 0, and lotCount must not be 0.
    const int used = std::max(0, day - r.startDay) / 15;
    return plan.lots[size_t(l.firstLot + (r.baseLot + used) % l.lotCount)];
}

QByteArray workerOf(const MillPlan& plan, int machine, int day, int shift)
{
    const std::vector<int>& team = plan.teamWorkers[size_t(plan.machines[size_t(machine)].team)];
    // Workers rotate through the machine's team. Machine 2, day 5, shift 1 and a team of four give
    // (14 + 15 + 1) % 4 = 2. The team must not be empty.
    return plan.workerCodes[size_t(team[size_t((machine * 7 + day * 3 + shift) % int(team.size()))])];
}

} // namespace

void YearWriter::rollOrders()
{
    SqliteInsert order(m_db, "MK_ROLL_ORDER",
                       {"MACH_CODE", "SERL", "COM_CODE", "PO_NO", "WS_SERL", "NAME_NO", "SMP_NO",
                        "BODY_GUBUN", "LOT_NO", "PASS_COM", "IPT_CODE", "WORK_ID", "CHIM_SU", "UNITCOUNT",
                        "ROLL_KG", "WORK_TIME", "CHG_RATE", "HIDE_YN", "INS_DATE"});
    const int days = m_plan.options.days;
    char when[40];
    for (const RollOrder& r : m_plan.rollOrders) {
        const OrderLine& l = m_plan.lines[size_t(r.line)];
        const Machine& mc = m_plan.machines[size_t(r.machine)];
        // The lot is the one in use on the order's end day, clamped to the plan's last day.
        const Lot& lot = lotOn(m_plan, r, std::min(r.endDay, days - 1));
        // Waiting orders arrive on the end date around 07:00; the others arrive the day before
        // they start, around 16:00. For example, serl 75 adds 15 minutes, giving 16:15, and the
        // machine index modulo 60 sets the seconds.
        const QDate arrived =
            r.waiting ? m_plan.options.endDate : m_plan.dates[size_t(r.startDay)].addDays(-1);
        stamp(when, sizeof when, arrived, (r.waiting ? 7 * 60 : 16 * 60) + r.serl % 60, r.machine % 60);
        order.text(mc.code).integer(r.serl).text(l.com).text(l.po).integer(l.wsSerl).integer(l.nameNo);
        // As on a mill's server, some ordinary lines hold NULL keys in MK_ROLL_ORDER.
        if (l.smpNo.isEmpty() && r.serl % 5 == 4) {
            // Both SMP_NO and BODY_GUBUN are bound NULL, which keeps the column count right.
            order.null().null();
        } else {
            order.text(l.smpNo).text(l.body);
        }
        // Every roll order gets IPT_CODE "01" and, as WORK_ID, the worker of day 0, shift 0.
        order.text(lot.lotNo).text(lot.passCom).text("01").text(workerOf(m_plan, r.machine, 0, 0));
        // WORK_TIME is 1.5 plus a tenth per unit of serl % 15, and CHG_RATE is 0.8 plus a tenth
        // per unit of serl % 3. For serl 37 these are 2.2 and 0.9.
        order.integer(fabricAt(l.fabric).chimSu)
            .integer(r.unitCount)
            .real(l.rollKg)
            .real(1.5 + r.serl % 15 / 10.0);
        order.real(0.8 + r.serl % 3 / 10.0).text(r.hidden ? "Y" : "N").text(when).exec();
    }
}

// Every day: each machine's day orders for the three shifts and about fifteen rolls, written in
// job-date order as the terminals would have.
void YearWriter::production()
{
    SqliteInsert dayOrder(m_db, "MK_DAY_ORDER",
                          {"MACH_CODE", "ORDER_DATE", "DAY_GUBUN", "ORD_SERL",    "COM_CODE",
                           "PO_NO",     "WS_SERL",    "NAME_NO",   "SMP_NO",      "BODY_GUBUN",
                           "ORDER_KG",  "TG_CODE",    "TGT_RPM",   "RPM",         "THIS_COUNT",
                           "ROLL_CNT",  "ORDER_ID",   "WORK_ID",   "MACH_STATUS", "CHIM_SU"});
    SqliteInsert roll(m_db, "MK_DAYMAKE",
                      {"JOB_DATE", "MACH_CODE", "ORD_SERL", "DAY_GUBUN", "ROLL_NUM", "LOT_NO", "RPM",
                       "THIS_COUNT", "WEIGHT", "REAL_KG", "IPT_CODE", "MANAGER", "PASS_COM", "INS_DATE",
                       "INS_SCODE"});
    // This stream is separate from orderedKg's, so the roll jitter does not depend on how the
    // ordered weights draw.
    SeededRandom rand(m_plan.options.seed * 7919 + 17);
    const int days = m_plan.options.days;

    // Roll orders are grouped by machine once, so each day only scans its own machine's orders.
    std::vector<std::vector<int>> ordersOf(m_plan.machines.size());
    for (size_t i = 0; i < m_plan.rollOrders.size(); ++i)
        ordersOf[size_t(m_plan.rollOrders[i].machine)].push_back(int(i));

    char rollNum[48];
    char when[40];
    char orderId[64];
    for (int d = 0; d < days; ++d) {
        const QDate date = m_plan.dates[size_t(d)];
        const QByteArray jobDate = slashDate(date);
        const QByteArray yymmdd = date.toString(QStringLiteral("yyMMdd")).toLatin1();
        const bool lastDay = d == days - 1;
        for (size_t mi = 0; mi < m_plan.machines.size(); ++mi) {
            const Machine& mc = m_plan.machines[mi];
            std::vector<const RollOrder*> active;
            for (int i : ordersOf[mi]) {
                const RollOrder& r = m_plan.rollOrders[size_t(i)];
                // Both start and end days are inclusive. A machine with no active order that day
                // gets neither day orders nor rolls.
                if (r.startDay <= d && d <= r.endDay)
                    active.push_back(&r);
            }
            if (active.empty())
                continue;
            // seq numbers the machine's rolls across all three shifts of the day and forms the
            // two-digit suffix of the roll number.
            int seq = 0;
            for (int s = 0; s < 3; ++s) {
                const QByteArray worker = workerOf(m_plan, int(mi), d, s);
                for (size_t a = 0; a < active.size(); ++a) {
                    const RollOrder& r = *active[a];
                    const OrderLine& l = m_plan.lines[size_t(r.line)];
                    // One active order plans five rolls. With more, the first plans three and each
                    // of the others two.
                    const int planned = active.size() == 1 ? 5 : a == 0 ? 3 : 2;
                    // The ID is built from the day, the machine code, the shift code and the
                    // serial: yymmdd, shift "N" and serl 12 give "DO" + yymmdd + "-" + code +
                    // "-N12".
                    std::snprintf(orderId, sizeof orderId, "DO%s-%s-%s%d", yymmdd.constData(),
                                  mc.code.constData(), kShifts[s], r.serl);
                    dayOrder.text(mc.code)
                        .text(jobDate)
                        .text(kShifts[s])
                        .integer(r.serl)
                        .text(l.com)
                        .text(l.po);
                    dayOrder.integer(l.wsSerl).integer(l.nameNo).text(l.smpNo).text(l.body).real(planned *
                                                                                                 l.rollKg);
                    // The recorded RPM falls 0 to 2 below target by (d + s) % 3, and THIS_COUNT
                    // starts at 0.
                    dayOrder.text(fabricAt(l.fabric).tg)
                        .integer(r.tgtRpm)
                        .integer(r.tgtRpm - (d + s) % 3)
                        .integer(0);
                    dayOrder.integer(planned).text(orderId).text(worker).text("RUN").integer(
                        fabricAt(l.fabric).chimSu);
                    dayOrder.exec();
                    ++m_dayOrders;
                }
                // The end date stands early in its day shift.
                if (lastDay && s > 0)
                    continue;
                // On the last day only the day shift reaches this point, and it gets two rolls.
                const int count = lastDay ? 2 : rand.range(4, 6);
                for (int k = 0; k < count; ++k) {
                    // A roll goes to the second active order when chance(60) fails, otherwise to
                    // the first. Orders past the second get day orders but no rolls.
                    const RollOrder& r = active.size() > 1 && !rand.chance(60) ? *active[1] : *active[0];
                    const OrderLine& l = m_plan.lines[size_t(r.line)];
                    const Lot& lot = lotOn(m_plan, r, d);
                    // The real weight stays within 2.5 kg of the line's roll weight, in
                    // hundredths: 25 kg with a draw of -130 gives 2370 / 100 = 23.70.
                    const double realKg = std::round((l.rollKg * 100 + rand.range(-250, 250))) / 100.0;
                    const double weight = recordedWeight(realKg, l.com);
                    // The recorded weight, not the real one, is what orderedKg() later compares
                    // against.
                    m_producedKg[size_t(r.line)] += weight;
                    std::snprintf(rollNum, sizeof rollNum, "%s-%s%02d", mc.name.constData(),
                                  yymmdd.constData(), ++seq);
                    // Rolls are spaced 90 minutes apart, starting 20 minutes into the shift, plus
                    // up to 40 minutes of jitter. Night shift roll k = 2 starts at 1320 + 20 + 180
                    // = 1520 minutes, which is after 01:20 on the next calendar day, while
                    // JOB_DATE keeps the shift's date.
                    stamp(when, sizeof when, date, kShiftStart[s] * 60 + 20 + k * 90 + rand.range(0, 40),
                          rand.range(0, 59));
                    roll.text(jobDate)
                        .text(mc.code)
                        .integer(r.serl)
                        .text(kShifts[s])
                        .text(rollNum)
                        .text(lot.lotNo);
                    roll.integer(r.tgtRpm - rand.range(0, 2))
                        .integer(r.unitCount + rand.range(-20, 20))
                        .real(weight);
                    roll.real(realKg)
                        .text(rand.chance(70) ? "01" : "02")
                        .text(worker)
                        .text(lot.passCom)
                        .text(when);
                    // MANAGER and INS_SCODE both hold the shift's worker.
                    roll.text(worker).exec();
                    ++m_rolls;
                }
            }
        }
    }
}

// What was ordered, known only now that the year's production is: most lines a little over or
// under what was made; the two all-year lines still under, so their boards take orders.
void YearWriter::orderedKg()
{
    SqliteInsert pattern(m_db, "MK_WS_PATTERN",
                         {"COM_CODE", "PO_NO", "WS_SERL", "NAME_NO", "GUBUN_NAME", "ORDER_KG"});
    SqliteInsert request(m_db, "SMP_REQ", {"SMP_NO", "BODY_GUBUN", "SERL", "WS_NAME", "ORDER_KG"});
    // A fixed offset from the seed keeps this stream apart from production's.
    SeededRandom rand(m_plan.options.seed * 104729 + 3);
    for (size_t i = 0; i < m_plan.lines.size(); ++i) {
        const OrderLine& l = m_plan.lines[i];
        const double made = m_producedKg[i];
        const bool allYear = int(i) == m_plan.bigLine || int(i) == m_plan.smallLine;
        // A line that made nothing takes orderKgIfIdle. The all-year lines take 105 % of what they
        // made. Only the other producing lines draw a factor from 85 to 120: 1000 kg at 0.97 gives
        // 970.
        const double kg =
            made <= 0 ? l.orderKgIfIdle : std::round(made * (allYear ? 1.05 : rand.range(85, 120) / 100.0));
        // Ordinary lines are written to MK_WS_PATTERN; sample lines go to SMP_REQ, with the fabric
        // name as WS_NAME.
        if (l.smpNo.isEmpty())
            pattern.text(l.com)
                .text(l.po)
                .integer(l.wsSerl)
                .integer(l.nameNo)
                .text(l.gubunName)
                .real(kg)
                .exec();
        else
            request.text(l.smpNo)
                .text(l.body)
                .integer(l.nameNo)
                .text(fabricAt(l.fabric).name)
                .real(kg)
                .exec();
    }
}
