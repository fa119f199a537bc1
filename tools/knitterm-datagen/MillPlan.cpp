/*
 * Builds a whole mill year in memory from MillOptions, with every random draw taken from one
 * SeededRandom, so the same options and seed always give the same MillPlan. Planner::run checks
 * the options, fills the dates and customers, then builds workers, purchase orders with their
 * requirement lines, sample lines, lots, machines and roll orders in that order. The order matters
 * in two ways: inserting or moving a step shifts every later draw and so changes all data for a
 * seed, and later steps index what earlier ones built, as lots reads the orders' lines and
 * rollOrders reads the pool of lines and the machines.
 */
#include "MillPlan.h"

#include "SeededRandom.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Indexed by OrderLine::fabric through fabricAt; fabricCount gives its size.
const Fabric kFabrics[] = {
    {"면 30수 싱글저지 (Cotton 30s S/J)", "01", 24},
    {"CVC 40수 인터록 (CVC 40s Interlock)", "02", 24},
    {"면스판 2x1 립 (Cotton Span 2x1 Rib)", "03", 18},
    {"폴리 기모 플리스 (Poly Brushed Fleece)", "04", 20},
    {"TC 피케 (TC Pique)", "05", 24},
    {"레이온 스판 싱글 (Rayon Span S/J)", "01", 28},
    {"모달 인터록 (Modal Interlock)", "02", 24},
    {"면 20수 양면 (Cotton 20s Double)", "02", 20},
    {"폴리 스판 립 (Poly Span Rib)", "03", 18},
    {"텐셀 싱글 (Tencel S/J)", "01", 28},
};
// Exactly 12 entries: the pattern colours are taken modulo 12 and the samples use indexes 1 to 6.
const char* const kColours[] = {"BLACK",         "WHITE",    "NAVY",     "MELANGE GREY", "IVORY", "KHAKI",
                                "생지 (GREIGE)", "CHARCOAL", "SKY BLUE", "BURGUNDY",     "OLIVE", "PINK"};
const char* const kYarnHouses[] = {"한일방적",       "대한합섬", "SUNRISE YARN",
                                   "MIRAE SPINNING", "동방사",   "VIET SPIN"};
// One team per department, in department order; workers of team t get kTeams[t] as the prefix of
// their codes.
const char* const kTeams[] = {"3011", "3012", "3013", "3021", "3022", "3023", "3031"};
const char* const kSurnames[] = {"김", "이", "박", "최", "정", "강", "조", "윤", "장", "임",
                                 "한", "오", "서", "신", "권", "황", "안", "송", "류", "홍"};
const char* const kGiven[] = {"민준", "서연", "지훈", "하은", "도윤", "수빈", "현우", "지민",
                              "예준", "유진", "승민", "다은", "준호", "서윤", "건우", "채원",
                              "성민", "지아", "동현", "은지", "재원", "소연", "태희", "영수"};
const char* const kWestern[] = {"NGUYEN VAN AN", "TRAN THI HOA", "LE VAN MINH", "PHAM THI LAN",
                                "DAVID PARK",    "ANNA CHOI",    "JAMES LEE",   "EMMA YOON"};

// Pads with zeros on the left and never cuts: num(7, 4) is "0007", num(123, 2) stays "123".
QByteArray num(int value, int width)
{
    return QByteArray::number(value).rightJustified(width, '0');
}

QByteArray slashDate(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy/MM/dd")).toLatin1();
}

class Planner
{
public:
    explicit Planner(const MillOptions& options) : m_rand(options.seed) { m_plan.options = options; }

    MillPlan run()
    {
        const MillOptions& o = m_plan.options;
        // Department 1 must hold the big-line machines plus at least one more, so at least one of
        // its machines is left for ordinary work.
        if (o.days < 30 || o.departmentSizes.size() != 7 || o.departmentSizes.at(0) < o.bigLineMachines + 1)
            throw std::runtime_error(
                "a year needs at least 30 days, 7 departments and room for the long line");
        // Day index d maps to endDate - (days - 1 - d): with 365 days, index 0 is 364 days before
        // the end date and index 364 is the end date.
        for (int d = 0; d < o.days; ++d)
            m_plan.dates.push_back(o.endDate.addDays(d - o.days + 1));
        for (int c = 1; c <= 24; ++c)
            m_plan.customers.push_back(num(c, 4));
        workers();
        ordersAndRequirements();
        samples();
        lots();
        machines();
        rollOrders();
        return std::move(m_plan);
    }

private:
    void workers()
    {
        // Team 0 gets options.bigTeamWorkers active workers and each other team 24 to 40; every
        // team also gets two inactive workers numbered after its active ones.
        for (int t = 0; t < 7; ++t) {
            const int active = t == 0 ? m_plan.options.bigTeamWorkers : m_rand.range(24, 40);
            std::vector<int> members;
            std::vector<QByteArray> used;
            for (int n = 1; n <= active + 2; ++n) { // the last two have left
                QByteArray name;
                // Redraws until the name is new within the team; the same name may still appear in
                // another team.
                do {
                    name = m_rand.chance(12)
                               ? QByteArray(kWestern[m_rand.range(0, 7)])
                               : QByteArray(kSurnames[m_rand.range(0, 19)]) + kGiven[m_rand.range(0, 23)];
                } while (std::find(used.begin(), used.end(), name) != used.end());
                used.push_back(name);
                // A code is the team plus a two-digit number: team "3012" worker 5 is "301205".
                m_plan.workerCodes.push_back(QByteArray(kTeams[t]) + num(n, 2));
                m_plan.workerNames.push_back(name);
                m_plan.workerTeams.push_back(kTeams[t]);
                m_plan.workerActive.push_back(n <= active);
                if (n <= active)
                    members.push_back(int(m_plan.workerCodes.size()) - 1);
            }
            m_plan.teamWorkers.push_back(members);
        }
    }

    // Purchase orders until the requirement log lists exactly the wanted number of lines on the
    // end date; some lines more that it does not list (noticed later, or shipped in full before).
    void ordersAndRequirements()
    {
        const QDate end = m_plan.options.endDate;
        int listed = 0;
        // Runs until exactly requirementLines listed lines exist; the inner loops check the same
        // bound, so the last order may end with fewer lines or patterns than it drew.
        for (int p = 1; listed < m_plan.options.requirementLines; ++p) {
            PurchaseOrder po;
            po.com = m_plan.customers[size_t(m_rand.range(0, int(m_plan.customers.size()) - 1))];
            po.po = "PO-" + num(p, 5);
            po.style = "ST-" + num(1000 + p, 5);
            po.buyer = "B" + num(m_rand.range(1, 16), 3);
            const int state = m_rand.range(1, 100);
            // The first 40 orders are always in work; after that state 1-80 gives "Y", 81-92 "N"
            // and 93-100 "H". Only "Y" orders get a make date: in 5% of cases up to 20 days after
            // the end date, otherwise up to 400 days before it.
            po.isMake = p <= 40 || state <= 80 ? "Y" : state <= 92 ? "N" : "H";
            if (po.isMake == "Y")
                po.makeDate =
                    slashDate(end.addDays(m_rand.chance(5) ? m_rand.range(1, 20) : -m_rand.range(0, 400)));
            po.wsLines = m_rand.range(1, 3);
            po.firstLine = int(m_plan.lines.size());
            for (int w = 1; w <= po.wsLines && listed < m_plan.options.requirementLines; ++w) {
                const int fabric = m_rand.range(0, fabricCount() - 1);
                const int patterns = m_rand.range(1, 4);
                const int firstColour = m_rand.range(0, 11);
                for (int n = 1; n <= patterns && listed < m_plan.options.requirementLines; ++n) {
                    OrderLine l;
                    l.com = po.com;
                    l.po = po.po;
                    l.style = po.style;
                    l.wsSerl = w;
                    l.nameNo = n;
                    // Stepping by 5 modulo 12 gives distinct colours to the up to four patterns of
                    // one worksheet line: with firstColour 3, patterns 1 to 4 get indexes 8, 1, 6
                    // and 11.
                    l.gubunName = kColours[(firstColour + 5 * n) % 12];
                    l.fabric = fabric;
                    l.rollKg = m_rand.range(18, 28);
                    // 300 to 9000 kg in steps of 25.
                    l.orderKgIfIdle = m_rand.range(12, 360) * 25;
                    m_plan.lines.push_back(l);
                    ++po.patterns;
                    // 60% of lines get two requirement steps; requirements that are not listed are
                    // still stored but do not count toward the target.
                    const int steps = m_rand.chance(60) ? 2 : 1;
                    for (int step = 1; step <= steps && listed < m_plan.options.requirementLines; ++step)
                        listed += requirement(int(m_plan.lines.size()) - 1, step) ? 1 : 0;
                }
            }
            m_plan.orders.push_back(po);
        }
        m_plan.listedRequirements = listed;
    }

    // Returns whether the requirement log lists the line on the end date.
    bool requirement(int line, int step)
    {
        const QDate end = m_plan.options.endDate;
        Requirement r;
        r.line = line;
        r.step = step;
        // 200 to 10000 kg in steps of 25.
        r.orderKg = m_rand.range(8, 400) * 25;
        r.deliDate = slashDate(end.addDays(m_rand.range(-10, 90)));
        r.memo = m_rand.range(0, 5);
        r.shipTo = m_rand.range(0, 3);
        r.earlierDate = slashDate(end.addDays(-3));
        const int kind = m_rand.range(1, 100);
        bool listed = true;
        // kind 1-80 is open (80%), 81-85 has the rest shipped on the end date (5%), 86-93 was
        // shipped in full earlier (8%), and 94-100 has a requirement date after the end date (7%);
        // only the first two are listed.
        if (kind <= 80) { // open, some shipped
            r.reqDate = slashDate(end.addDays(-m_rand.range(1, 120)));
            // At most 90% ships before, so an open line is never complete beforehand.
            r.shippedBefore = m_rand.chance(50) ? r.orderKg * m_rand.range(1, 90) / 100.0 : 0;
            r.shippedOnEnd = m_rand.chance(10) ? 12.5 * m_rand.range(1, 8) : 0;
            // Keeps an open line open: orderKg 200 with 180 shipped before and 25 on the end date
            // makes 205, so the end-date shipment is dropped.
            if (r.shippedBefore + r.shippedOnEnd >= r.orderKg)
                r.shippedOnEnd = 0;
        } else if (kind <= 85) { // the rest shipped on the end date
            r.reqDate = slashDate(end.addDays(-m_rand.range(5, 60)));
            // Half before and the rest on the end date makes the shipped total equal orderKg.
            r.shippedBefore = r.orderKg / 2;
            r.shippedOnEnd = r.orderKg - r.shippedBefore;
        } else if (kind <= 93) { // shipped in full before
            r.reqDate = slashDate(end.addDays(-m_rand.range(30, 200)));
            r.shippedBefore = r.orderKg;
            listed = false;
        } else { // noticed after the end date
            r.reqDate = slashDate(end.addDays(m_rand.range(1, 30)));
            listed = false;
        }
        m_plan.requirements.push_back(r);
        return listed;
    }

    // Sample orders: style 샘플, names and targets from the sample tables.
    void samples()
    {
        // Six sample lines go after all order lines; their customers, by s % 5, are 1, 2, 3, 4, 0,
        // 1, their bodies run "02", "03", "01" and repeat, and their indexes are kept in m_samples
        // for pickLine.
        for (int s = 1; s <= 6; ++s) {
            OrderLine l;
            l.com = m_plan.customers[size_t(s % 5)];
            l.po = "SMP-PO-" + num(s, 3);
            l.style = "샘플";
            l.smpNo = "SMP-" + num(2400 + s, 4);
            l.body = num(1 + s % 3, 2);
            l.gubunName = kColours[s];
            l.fabric = s % fabricCount();
            l.rollKg = 15;
            l.orderKgIfIdle = 300;
            m_samples.push_back(int(m_plan.lines.size()));
            m_plan.lines.push_back(l);
        }
    }

    void lots()
    {
        // Knitted lines are the patterns of orders in work; the first is knitted on many
        // machines all year, the second on one machine all year.
        for (size_t o = 0; o < m_plan.orders.size() && m_pool.size() < 800; ++o) {
            const PurchaseOrder& po = m_plan.orders[o];
            if (po.isMake != "Y")
                continue;
            for (int i = 0; i < po.patterns; ++i)
                m_pool.push_back(po.firstLine + i);
        }
        // Pool layout: 0 is the big line, 1 the small line, 2 to 21 the twenty popular lines, 22
        // the waiting order in rollOrders; pickLine's ordinary picks start at 22.
        m_plan.bigLine = m_pool[0];
        m_plan.smallLine = m_pool[1];
        for (int i = 2; i < 22; ++i)
            m_popular.push_back(m_pool[size_t(i)]);
        const QDate first = m_plan.dates.front();
        int serial = 0;
        // Every line gets its own lots, stored one after another from firstLot, including samples
        // and lines of orders not in work.
        for (size_t i = 0; i < m_plan.lines.size(); ++i) {
            OrderLine& l = m_plan.lines[i];
            l.firstLot = int(m_plan.lots.size());
            l.lotCount = int(i) == m_plan.bigLine ? m_plan.options.bigLineLots : m_rand.range(3, 8);
            for (int k = 0; k < l.lotCount; ++k) {
                Lot lot;
                ++serial;
                // Serial 1 gives "YL20-A001", 1234 gives "YL20-B234" and 12345 gives "YL21-M345":
                // the thousands pick the letter modulo 26 and the ten-thousands raise the number
                // after YL.
                lot.lotNo = "YL" + num(20 + serial / 10000, 2) + "-" +
                            QByteArray(1, char('A' + serial / 1000 % 26)) + num(serial % 1000, 3);
                lot.passCom = kYarnHouses[m_rand.range(0, 5)];
                // A line's lots pass six days apart, the first 30 days before the first date of
                // the year.
                lot.passDate = slashDate(first.addDays(-30 + k * 6));
                m_plan.lots.push_back(lot);
            }
        }
    }

    void machines()
    {
        for (int d = 1; d <= 7; ++d) {
            const int size = m_plan.options.departmentSizes.at(d - 1);
            // Machines size+1 and size+2 are marked not in use. Codes are "K" plus department and
            // number, as "K0105" with the name "105", and team is the department index counted
            // from 0.
            for (int m = 1; m <= size + 2; ++m) { // two retired machines per department
                Machine mc;
                mc.code = "K" + num(d, 2) + num(m, 2);
                mc.name = QByteArray::number(d * 100 + m);
                mc.dept = num(d, 2);
                mc.inUse = m <= size;
                mc.team = d - 1;
                m_plan.machines.push_back(mc);
            }
        }
    }

    // samplePercent is tried first, then popularPercent of what is left: pickLine(20, 10) gives
    // about 10% samples, 18% popular lines and 72% ordinary pool lines from index 22 on.
    int pickLine(int popularPercent, int samplePercent)
    {
        if (m_rand.chance(samplePercent))
            return m_samples[size_t(m_rand.range(0, int(m_samples.size()) - 1))];
        if (m_rand.chance(popularPercent))
            return m_popular[size_t(m_rand.range(0, int(m_popular.size()) - 1))];
        return m_pool[size_t(m_rand.range(22, int(m_pool.size()) - 1))];
    }

    RollOrder order(int machine, int line, int start, int end, int track)
    {
        RollOrder r;
        r.machine = machine;
        r.line = line;
        r.startDay = start;
        r.endDay = end;
        r.track = track;
        // baseLot 0 to 7, unitCount 1200 to 2400 in hundreds, tgtRpm 24 to 32.
        r.baseLot = m_rand.range(0, 7);
        r.unitCount = m_rand.range(12, 24) * 100;
        r.tgtRpm = m_rand.range(24, 32);
        return r;
    }

    void rollOrders()
    {
        const int days = m_plan.options.days;
        int bigLeft = m_plan.options.bigLineMachines;
        for (int mi = 0; mi < int(m_plan.machines.size()); ++mi) {
            const Machine& mc = m_plan.machines[size_t(mi)];
            if (!mc.inUse)
                continue;
            std::vector<RollOrder> mine;
            // The first bigLineMachines in-use machines of department "01", in vector order, take
            // the big line; bigLeft counts them down.
            const bool big = mc.dept == "01" && bigLeft > 0;
            const bool small = mc.code == "K0201";
            if (big || small) {
                // One line the whole year, and the next order already waiting.
                if (big)
                    --bigLeft;
                // An endDay equal to days lies past the last day index, so the order still runs on
                // the end date.
                mine.push_back(order(mi, big ? m_plan.bigLine : m_plan.smallLine, 0, days, 0));
                if (mc.code == "K0101" || small) {
                    // The same next order on both, so their boards differ only by the running line.
                    RollOrder w = order(mi, m_pool[22], days, days, 1);
                    w.waiting = true;
                    mine.push_back(w);
                }
            } else {
                // The main work: one order after another; now and then a long one.
                for (int day = -m_rand.range(0, 10); day < days;) {
                    const int kind = m_rand.range(1, 100);
                    // 70% of orders run 4 to 20 days, 25% 21 to 60 and 5% 90 to 200; the last one
                    // can end past days - 1 and so still run on the end date.
                    const int length = kind <= 70   ? m_rand.range(4, 20)
                                       : kind <= 95 ? m_rand.range(21, 60)
                                                    : m_rand.range(90, 200);
                    mine.push_back(order(mi, pickLine(25, 0), std::max(day, 0), day + length - 1, 0));
                    day += length;
                }
                // A second order beside it, some of the time.
                for (int day = m_rand.range(0, 30); day < days;) {
                    const int length = m_rand.range(3, 20);
                    mine.push_back(order(mi, pickLine(20, 10), day, day + length - 1, 1));
                    // Each second-track order is followed by 5 to 40 idle days before the next
                    // one.
                    day += length + m_rand.range(5, 40);
                }
            }
            // Orders are numbered by start day, with the main track before the second track on the
            // same day; the stable sort keeps generation order for any other ties, so serl is
            // fixed for a seed.
            std::stable_sort(mine.begin(), mine.end(), [](const RollOrder& a, const RollOrder& b) {
                return a.startDay < b.startDay || (a.startDay == b.startDay && a.track < b.track);
            });
            int serl = 0;
            for (RollOrder& r : mine) {
                r.serl = ++serl;
                // Finished orders are closed from the board, except a few that were forgotten.
                r.hidden = r.endDay < days - 1 && !m_rand.chance(5);
                m_plan.rollOrders.push_back(r);
            }
        }
    }

    SeededRandom m_rand;
    MillPlan m_plan;
    // m_pool, m_popular and m_samples hold indexes into m_plan.lines and are used only while
    // planning.
    std::vector<int> m_pool;
    std::vector<int> m_popular;
    std::vector<int> m_samples;
};

} // namespace

// index must lie in 0 .. fabricCount() - 1, as every fabric value the planner sets does.
const Fabric& fabricAt(int index)
{
    return kFabrics[index];
}

int fabricCount()
{
    return int(std::size(kFabrics));
}

// Each call builds a fresh Planner, so the plan depends on the options alone.
MillPlan MillPlan::make(const MillOptions& options)
{
    return Planner(options).run();
}
