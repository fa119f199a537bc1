/*
 * Builds a fixed demo data set for the embedded database from a date: a seeded generator makes the
 * same random choices each run, so one `today` always yields the same rows. `Builder::run` fills
 * the tables in a set order. Codes and workers come first, then styles, which collect the order
 * lines that machines and requirements later draw from. Every row goes through `Inserter`, which
 * keeps one prepared INSERT per table and column list and throws on the first refused row.
 * `DemoData::create` catches that throw and rolls the whole fill back.
 */
#include "DemoData.h"

#include "EmbeddedDatabase.h"

#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <cmath>
#include <stdexcept>

namespace {

// A fixed-seed generator of our own: the same numbers on every platform and library.
class Random
{
public:
    // The seed is the whole state, so two generators with the same seed give the same sequence.
    explicit Random(quint64 seed) : m_state(seed) {}
    quint32 next()
    {
        // One 64-bit linear congruential step; the multiplication and addition wrap modulo 2^64 by
        // unsigned arithmetic.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Shifting out the low 33 bits keeps the top 31 bits of the state.
        return quint32(m_state >> 33);
    }
    // Inclusive at both ends: range(1, 3) is next() % 3 + 1, so 1, 2 or 3.
    int range(int low, int high) { return low + int(next() % quint32(high - low + 1)); }
    // A multiple of 0.1 between low and high.
    double tenths(double low, double high) { return range(int(low * 10), int(high * 10)) / 10.0; }

private:
    // Changing the number or order of calls on this state changes every value drawn after it.
    quint64 m_state;
};

// Prepared inserts, one per table and column list; a refused row ends the whole fill.
class Inserter
{
public:
    // The connection is held by reference and must outlive the inserter and its cached queries.
    explicit Inserter(QSqlDatabase& db) : m_db(db) {}

    // Columns and values pair by position; a prepare or exec failure is thrown as
    // std::runtime_error naming the table.
    void add(const QString& table, const QStringList& columns, const QVariantList& values)
    {
        // The key tells apart inserts into one table with different column lists, e.g.
        // "TSL15:CODE,SNAME,FNAME,SELL_COM,TRANS_GUBUN".
        const QString key = table + QLatin1Char(':') + columns.join(QLatin1Char(','));
        auto it = m_queries.find(key);
        if (it == m_queries.end()) {
            QSqlQuery q(m_db);
            const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "));
            if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, columns.join(QStringLiteral(", ")), marks)))
                throw std::runtime_error(
                    QStringLiteral("%1: %2").arg(table, q.lastError().text()).toStdString());
            // Cached so later rows with the same key only rebind and execute.
            it = m_queries.insert(key, q);
        }
        QSqlQuery& q = it.value();
        // Binds by index, so values must follow the order of the columns given when the query was
        // first prepared.
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            throw std::runtime_error(QStringLiteral("%1: %2").arg(table, q.lastError().text()).toStdString());
    }

private:
    QSqlDatabase& m_db;
    QHash<QString, QSqlQuery> m_queries;
};

// Job dates are stored as text with slashes, e.g. yyyy/MM/dd.
QString day(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy/MM/dd"));
}
// Insert times are text with milliseconds, which are always zero here.
QString stamp(const QDate& d, int hour, int minute, int second = 0)
{
    return QDateTime(d, QTime(hour, minute, second)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// Index t is also department t + 1: rollOrder takes its workers from m_teamWorkers[department -
// 1].
const QString kTeams[7] = {"3011", "3012", "3013", "3021", "3022", "3023", "3031"};
// Machines per department; department 5 has machines but none in use.
const int kMachines[7] = {34, 12, 10, 8, 3, 9, 7};

// One ordered line (style, worksheet line, name number) that machines can knit and requirements
// refer to.
struct Line
{
    QString com, po, style;
    // Set only for sample lines; ordinary lines keep them empty, and requirement and lot keys
    // include them.
    QString smpNo = QStringLiteral(""), body = QStringLiteral(""); // '' for ordinary orders
    int wsSerl = 0, nameNo = 0;
    QString wsName, gubunName, tgCode;
    // Defaults stay in force for sample lines, which never set chimSu or tgCode.
    int chimSu = 24;
    double rollKg = 22.0;
};

struct Shift
{
    QString code;
    int startHour;
};
// Start hours decide where roll times fall: a V shift at 22 with 370 minutes gone lands at 4 on
// the next calendar day.
const Shift kShifts[3] = {{"D", 6}, {"N", 14}, {"V", 22}};

class Builder
{
public:
    // The seed is fixed, so the data depends only on `today`.
    Builder(QSqlDatabase& db, const QDate& today) : m_in(db), m_today(today), m_rand(0x6b6e6974u) {}

    // The order is needed: rollOrder uses the workers and lines filled earlier, and requirements
    // uses m_allLines. Any reordering also shifts the random sequence and so changes the data.
    void run()
    {
        codes();
        workers();
        styles();
        machinesAndOrders();
        requirements();
    }

private:
    // Fixed reference rows: customers (the last one has both flags "N"), buyers, textile groups
    // and three body-part classes.
    void codes()
    {
        const QStringList tsl{"CODE", "SNAME", "FNAME", "SELL_COM", "TRANS_GUBUN"};
        m_in.add("TSL15", tsl, {"0001", "한빛섬유", "(주)한빛섬유 Hanbit Textile Co., Ltd.", "Y", "Y"});
        m_in.add("TSL15", tsl, {"0002", "대원니트", "대원니트(주) Daewon Knit Corp.", "Y", "Y"});
        m_in.add("TSL15", tsl, {"0003", "Seoul Fashion", "Seoul Fashion Co., Ltd.", "Y", "Y"});
        m_in.add("TSL15", tsl, {"0004", "태광어패럴", "태광어패럴(주) Taekwang Apparel", "Y", "Y"});
        m_in.add("TSL15", tsl, {"0005", "Green Valley", "Green Valley Apparel Inc.", "Y", "Y"});
        m_in.add("TSL15", tsl, {"0006", "동양텍스", "동양텍스 (거래중지)", "N", "N"});

        const QStringList buyer{"BUY_CODE", "BUY_NAME"};
        m_in.add("MK_BUYER", buyer, {"B001", "NORTHFIELD OUTDOOR"});
        m_in.add("MK_BUYER", buyer, {"B002", "BLUECOAST"});
        m_in.add("MK_BUYER", buyer, {"B003", "하늘패션"});
        m_in.add("MK_BUYER", buyer, {"B004", "URBAN TRAIL"});
        m_in.add("MK_BUYER", buyer, {"B005", "모닝스타"});

        const QStringList tg{"TG_CODE", "TG_NAME", "SORT_SEQ"};
        m_in.add("MK_TEXTILE_GROUP", tg, {"01", "싱글저지 (Single Jersey)", "01"});
        m_in.add("MK_TEXTILE_GROUP", tg, {"02", "인터록 (Interlock)", "02"});
        m_in.add("MK_TEXTILE_GROUP", tg, {"03", "립 (Rib)", "03"});
        m_in.add("MK_TEXTILE_GROUP", tg, {"04", "플리스 (Fleece)", "04"});
        m_in.add("MK_TEXTILE_GROUP", tg, {"05", "피케 (Pique)", "05"});

        const QStringList cls{"UPMUGU_CODE", "BULRU_CODE", "CLASS_CODE", "CLASS_NAME"};
        const QString up = QStringLiteral("30"); // body-part classes
        m_in.add("TCF011", cls, {up, "20", "01", "몸판"});
        m_in.add("TCF011", cls, {up, "20", "02", "소매"});
        m_in.add("TCF011", cls, {up, "20", "03", "시보리"});
    }

    // Each team gets its active workers plus two more marked USE_OX "1". Only the active ones go
    // to m_teamWorkers.
    void workers()
    {
        static const char* const surnames[] = {"김", "이", "박", "최", "정", "강", "조", "윤", "장", "임",
                                               "한", "오", "서", "신", "권", "황", "안", "송", "류", "홍"};
        static const char* const given[] = {"민준", "서연", "지훈", "하은", "도윤", "수빈", "현우", "지민",
                                            "예준", "유진", "승민", "다은", "준호", "서윤", "건우", "채원",
                                            "성민", "지아", "동현", "은지", "재원", "소연", "태희", "영수"};
        static const char* const western[] = {"NGUYEN VAN AN", "TRAN THI HOA", "LE VAN MINH", "PHAM THI LAN",
                                              "DAVID PARK",    "ANNA CHOI",    "JAMES LEE",   "EMMA YOON"};
        // Team 3011 has more workers than one page of the worker panel shows.
        const int active[7] = {45, 12, 9, 14, 6, 11, 8};
        const QStringList cols{"EMP_CODE", "EMP_KNAME", "TEAM_CODE", "USE_OX"};
        for (int t = 0; t < 7; ++t) {
            QStringList used;
            // With active 45, numbers 46 and 47 are the ones that have left.
            const int total = active[t] + 2; // the last two have left
            for (int n = 1; n <= total; ++n) {
                QString name;
                do {
                    // About one draw in seven takes a western name; otherwise a surname and a
                    // given name are joined.
                    name = m_rand.range(0, 6) == 0 ? QString::fromUtf8(western[m_rand.range(0, 7)])
                                                   : QString::fromUtf8(surnames[m_rand.range(0, 19)]) +
                                                         QString::fromUtf8(given[m_rand.range(0, 23)]);
                } while (used.contains(name));
                used << name;
                // Team code plus a two-digit number, e.g. team 3011 worker 7 is "301107".
                const QString code = kTeams[t] + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
                m_in.add("TCFUSER", cols, {code, name, kTeams[t], n <= active[t] ? "0" : "1"});
                if (n <= active[t])
                    m_teamWorkers[t] << code;
            }
        }
    }

    // Each purchase order gets one or two worksheet lines, each with two or three colour names,
    // and each name becomes one Line. Fabrics are handed out in turn across all worksheet lines.
    void styles()
    {
        struct Po
        {
            const char *com, *po, *style, *isMake;
            int makeOffset; // days before today; < 0: no date
            const char* buyer;
        };
        // IS_MAKE "H" orders get worksheets and requirements but never machine orders (see m_lines
        // below).
        static const Po pos[] = {
            {"0001", "HB-P101", "HS-2401", "Y", 30, "B001"}, {"0001", "HB-P102", "HS-2415", "Y", 10, "B003"},
            {"0001", "HB-P103", "HS-2433", "N", -1, "B001"}, {"0002", "DW-P201", "DW-7710", "Y", 20, "B002"},
            {"0002", "DW-P202", "DW-7725", "Y", 5, "B002"},  {"0003", "SF-P301", "SF-M330", "Y", 15, "B004"},
            {"0003", "SF-P302", "SF-W118", "H", -1, "B004"}, {"0004", "TK-P401", "TK-1002", "Y", 25, "B005"},
            {"0005", "GV-P501", "GV-OUT9", "Y", 8, "B001"},
        };
        struct Fabric
        {
            const char *name, *tg;
            int chim;
        };
        static const Fabric fabrics[] = {
            {"면 30수 싱글저지 (Cotton 30s S/J)", "01", 24},
            {"CVC 40수 인터록 (CVC 40s Interlock)", "02", 24},
            {"면스판 2x1 립 (Cotton Span 2x1 Rib)", "03", 18},
            {"폴리 기모 플리스 (Poly Brushed Fleece)", "04", 20},
            {"TC 피케 (TC Pique)", "05", 24},
            {"레이온 스판 싱글 (Rayon Span S/J)", "01", 28},
            {"모달 인터록 (Modal Interlock)", "02", 24},
        };
        static const char* const colours[] = {"BLACK", "WHITE",         "NAVY",     "MELANGE GREY", "IVORY",
                                              "KHAKI", "생지 (GREIGE)", "CHARCOAL", "SKY BLUE"};
        const QStringList js{"COM_CODE", "PO_NO", "STYLE_NO", "IS_MAKE", "MAKE_DATE"};
        const QStringList ws{"COM_CODE", "PO_NO",    "WS_SERL", "WS_NAME", "STYLE_NO",
                             "BUY_CODE", "DIV_CODE", "TG_CODE", "CHIM_SU"};
        const QStringList pat{"COM_CODE", "PO_NO", "WS_SERL", "NAME_NO", "GUBUN_NAME", "ORDER_KG"};
        const QStringList dept{"COM_CODE", "BUY_CODE", "DIV_CODE", "DEPT_CODE", "DEPT_NAME"};
        int fabric = 0;
        QStringList depts;
        for (const Po& p : pos) {
            m_in.add("MK_JSTYLE", js,
                     {p.com, p.po, p.style, p.isMake,
                      p.makeOffset < 0 ? QVariant(QMetaType::fromType<QString>())
                                       : QVariant(day(m_today.addDays(-p.makeOffset)))});
            const int lines = m_rand.range(1, 2);
            for (int w = 1; w <= lines; ++w) {
                // The fabric counter runs over every worksheet line, so the eighth line takes the
                // first fabric again.
                const Fabric& f = fabrics[fabric++ % 7];
                const QString div = QStringLiteral("K%1").arg(w);
                m_in.add("MK_WORKSHEET", ws,
                         {p.com, p.po, w, QString::fromUtf8(f.name), p.style, p.buyer, div, f.tg, f.chim});
                const QString deptKey = QStringLiteral("%1/%2/%3").arg(p.com, p.buyer, div);
                // One MK_DEPT row per customer, buyer and division; a second worksheet line of the
                // same buyer reuses it.
                if (!depts.contains(deptKey)) {
                    depts << deptKey;
                    m_in.add("MK_DEPT", dept,
                             {p.com, p.buyer, div, QStringLiteral("0%1").arg(w), "편직 (Knitting)"});
                }
                const int names = m_rand.range(2, 3);
                const int firstColour = m_rand.range(0, 8);
                for (int n = 1; n <= names; ++n) {
                    // Steps of 2 modulo 9 never repeat within three names: from colour 4 the names
                    // get 6, 8 and 1.
                    const QString colour = QString::fromUtf8(colours[(firstColour + 2 * n) % 9]);
                    // Several machines knit each line, and their rolls of the last day (up to about
                    // 1,000 kg) count against it: more ordered than that leaves every order takeable.
                    m_in.add("MK_WS_PATTERN", pat, {p.com, p.po, w, n, colour, m_rand.range(30, 64) * 50});
                    Line l;
                    l.com = p.com;
                    l.po = p.po;
                    l.style = p.style;
                    l.wsSerl = w;
                    l.nameNo = n;
                    l.wsName = QString::fromUtf8(f.name);
                    l.gubunName = colour;
                    l.tgCode = f.tg;
                    l.chimSu = f.chim;
                    // A whole number of kilograms from 20 to 25.
                    l.rollKg = m_rand.range(20, 25);
                    if (QLatin1String(p.isMake) != QLatin1String("H"))
                        m_lines << l;
                    m_allLines << l;
                }
            }
        }
        // Runs after the ordinary lines so the random draws for them stay the same.
        sampleStyles();
    }

    // Sample orders: style 샘플, names and targets from the sample tables. Worksheet line and name
    // number are both 1, so the joins on either of them find the request.
    void sampleStyles()
    {
        struct Sample
        {
            const char *com, *po, *smp, *style, *body, *wsName, *colour;
            double kg;
        };
        // The first two rows are two bodies of one sample order, so that order gets two requests
        // but one style and main row.
        static const Sample samples[] = {
            {"0001", "HB-S901", "SMP-2401", "HS-2450", "01", "면 30수 싱글저지", "BLACK", 600},
            {"0001", "HB-S901", "SMP-2401", "HS-2450", "02", "면스판 2x1 립", "BLACK", 450},
            {"0003", "SF-S902", "SMP-2402", "SF-W130", "01", "TC 피케", "WHITE", 500},
        };
        QStringList seen;
        for (const Sample& s : samples) {
            // Keyed by order number so MK_JSTYLE and SMP_MAIN get one row per sample order.
            if (!seen.contains(QLatin1String(s.po))) {
                seen << QLatin1String(s.po);
                m_in.add("MK_JSTYLE", {"COM_CODE", "PO_NO", "STYLE_NO", "IS_MAKE", "MAKE_DATE"},
                         {s.com, s.po, "샘플", "Y", day(m_today.addDays(-3))});
                m_in.add("SMP_MAIN", {"SMP_NO", "STYLE_NO", "COM_CODE"}, {s.smp, s.style, s.com});
            }
            m_in.add("SMP_REQ", {"SMP_NO", "BODY_GUBUN", "SERL", "WS_NAME", "ORDER_KG"},
                     {s.smp, s.body, 1, QString::fromUtf8(s.wsName), s.kg});
            m_in.add("SMP_PATTERN", {"SMP_NO", "BODY_GUBUN", "SERL", "GUBUN_NAME"},
                     {s.smp, s.body, 1, s.colour});
            Line l;
            l.com = s.com;
            l.po = s.po;
            l.style = QStringLiteral("샘플");
            l.smpNo = s.smp;
            l.body = s.body;
            l.wsSerl = 1;
            l.nameNo = 1;
            // Sample lines leave wsName, gubunName and tgCode empty.
            l.rollKg = 15;
            m_samples << l;
        }
    }

    // Allowed lots of a line: a few, or many for the first line (more than one page of the lot
    // panel); one more passes only tomorrow. Returns the lot the roll order starts with.
    QPair<QString, QString> lots(const Line& l, int count)
    {
        // Writes count + 1 lots the first time a line is seen. Later calls for the same line write
        // nothing and return the cached first lot and its passer.
        static const char* const passers[] = {"한일방적", "대한합섬", "SUNRISE YARN", "MIRAE SPINNING"};
        const QString key =
            QStringList{l.com, l.po, QString::number(l.wsSerl), QString::number(l.nameNo), l.smpNo, l.body}
                .join('/');
        // Lines that come back on other machines share their lots and start lot.
        if (m_lotsOf.contains(key))
            return m_lotsOf.value(key);
        const QStringList cols{"COM_CODE",   "PO_NO",  "WS_SERL",  "NAME_NO",  "SMP_NO",
                               "BODY_GUBUN", "LOT_NO", "PASS_COM", "PASS_DATE"};
        QPair<QString, QString> first;
        // i runs to count inclusive; only the last lot, i == count, passes tomorrow, and the
        // others passed 60 - i days ago.
        for (int i = 0; i <= count; ++i) {
            // The serial is shared by all lines: serial 123 gives letter 'B' (123 / 100 = 1) and
            // "23", after "YL" and the yyMM of 40 days ago.
            const QString lot = QStringLiteral("YL%1-%2%3")
                                    .arg(m_today.addDays(-40).toString("yyMM"))
                                    .arg(QChar('A' + (m_lotSerial / 100) % 26))
                                    .arg(m_lotSerial % 100, 2, 10, QLatin1Char('0'));
            ++m_lotSerial;
            const QString passer = QString::fromUtf8(passers[m_rand.range(0, 3)]);
            const QDate passed = i == count ? m_today.addDays(1) : m_today.addDays(-60 + i);
            m_in.add("KT_LOT_PASS", cols,
                     {l.com, l.po, l.wsSerl, l.nameNo, l.smpNo, l.body, lot, passer, day(passed)});
            if (i == 0)
                first = {lot, passer};
        }
        m_lotsOf.insert(key, first);
        return first;
    }

    // Writes every machine of the seven departments, then gives each in-use machine its roll
    // orders. Ordinary lines and sample lines are handed out in turn from their lists.
    void machinesAndOrders()
    {
        const QStringList mc{"MACH_CODE", "MACH_NAME", "USE_YN", "FT_CODE"};
        int lineIndex = 0;
        int sampleIndex = 0;
        for (int d = 1; d <= 7; ++d) {
            // Department number as two digits, used both as FT_CODE and inside the machine code.
            const QString ft = QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
            for (int m = 1; m <= kMachines[d - 1]; ++m) {
                const QString code = QStringLiteral("K%1%2").arg(ft).arg(m, 2, 10, QLatin1Char('0'));
                // d = 1, m = 5 gives code "K0105" and name "105"; the name starts each roll
                // number.
                const QString name = QString::number(d * 100 + m);
                // Department 5 is written with USE_YN "N" and gets no orders.
                const bool inUse = d != 5;
                m_in.add("MK_MACHINE", mc, {code, name, inUse ? "Y" : "N", ft});
                if (!inUse)
                    continue;
                // The first machine has more orders than the board shows; the last of department 3
                // has none.
                int orders = m == 1 && d == 1 ? 7 : m_rand.range(1, 3);
                if (d == 3 && m == kMachines[d - 1])
                    orders = 0;
                // Ensures an order 2 exists beside the hidden order 1.
                if (d == 2 && m == 2)
                    orders = qMax(orders, 2); // its first order is closed (hidden)
                for (int s = 1; s <= orders; ++s) {
                    // Only the first order of machine 1 in departments 2, 4 and 6 takes a sample
                    // line, so three sample orders in all.
                    const bool sample = m == 1 && s == 1 && (d == 2 || d == 4 || d == 6);
                    // The modulo wraps round the list, so a line can be on several machines.
                    const Line& l = sample ? m_samples[sampleIndex++ % m_samples.size()]
                                           : m_lines[lineIndex++ % m_lines.size()];
                    const bool hidden = d == 2 && m == 2 && s == 1;
                    // The last order of the first machine came today and has no day order yet.
                    const bool withDayOrders = !(d == 1 && m == 1 && s == orders);
                    // As on a mill's server, some ordinary lines hold NULL keys in MK_ROLL_ORDER.
                    const bool nullKeys = !sample && s == 2 && m % 3 == 0;
                    rollOrder(d - 1, code, name, s, l, hidden, withDayOrders, nullKeys);
                }
            }
        }
        // Department 1 ends at K0134, so this code does not clash with the loop above.
        m_in.add("MK_MACHINE", mc, {"K0135", "135", "N", "01"}); // retired
    }

    // Writes one roll order and, unless withDayOrders is false, nine day orders for yesterday,
    // today and tomorrow across the three shifts, plus rolls for the shifts already worked.
    void rollOrder(int dept, const QString& mach, const QString& machName, int serl, const Line& l,
                   bool hidden, bool withDayOrders, bool nullKeys)
    {
        const QVariant smpNo = nullKeys ? QVariant() : QVariant(l.smpNo);
        const QVariant body = nullKeys ? QVariant() : QVariant(l.body);
        // Only the very first call sees no lots yet, so only that line (machine K0101, order 1)
        // gets 46 lots.
        const bool manyLots = m_lotsOf.isEmpty();
        const auto lot = lots(l, manyLots ? 45 : m_rand.range(3, 6));
        const QStringList& team = m_teamWorkers[dept];
        // Teams have at least six active workers, so the draw always finds one.
        const QString worker = team.at(m_rand.range(0, int(team.size()) - 1));
        // 1,200 to 2,400 in steps of 100; the rolls of this order copy it within ±20.
        const int unitCount = m_rand.range(12, 24) * 100;
        m_in.add("MK_ROLL_ORDER",
                 {"MACH_CODE", "SERL", "COM_CODE", "PO_NO", "WS_SERL", "NAME_NO", "SMP_NO", "BODY_GUBUN",
                  "LOT_NO", "PASS_COM", "IPT_CODE", "WORK_ID", "CHIM_SU", "UNITCOUNT", "ROLL_KG", "WORK_TIME",
                  "CHG_RATE", "HIDE_YN", "INS_DATE"},
                 {mach, serl, l.com, l.po, l.wsSerl, l.nameNo, smpNo, body, lot.first, lot.second, "01",
                  worker, l.chimSu, unitCount, l.rollKg, m_rand.tenths(1.5, 3.0), m_rand.tenths(0.8, 1.0),
                  hidden ? "Y" : "N", stamp(m_today.addDays(withDayOrders ? -20 + serl : 0), 8, 10 + serl)});
        if (!withDayOrders)
            return;

        const QStringList dayCols{"MACH_CODE", "ORDER_DATE", "DAY_GUBUN", "ORD_SERL",    "COM_CODE",
                                  "PO_NO",     "WS_SERL",    "NAME_NO",   "SMP_NO",      "BODY_GUBUN",
                                  "ORDER_KG",  "TG_CODE",    "TGT_RPM",   "RPM",         "THIS_COUNT",
                                  "ROLL_CNT",  "ORDER_ID",   "WORK_ID",   "MACH_STATUS", "CHIM_SU"};
        for (int offset = -1; offset <= 1; ++offset) {
            const QDate date = m_today.addDays(offset);
            for (const Shift& sh : kShifts) {
                // A whole number of rolls, 4 to 9, times the roll weight, so ROLL_CNT below gets
                // that number back; with 22 kg rolls and 5 drawn, 110 kg and 5 rolls.
                const double kg = m_rand.range(4, 9) * l.rollKg;
                const int target = m_rand.range(26, 32);
                const QString shiftWorker = team.at(m_rand.range(0, int(team.size()) - 1));
                m_in.add("MK_DAY_ORDER", dayCols,
                         {mach,
                          day(date),
                          sh.code,
                          serl,
                          l.com,
                          l.po,
                          l.wsSerl,
                          l.nameNo,
                          l.smpNo,
                          l.body,
                          kg,
                          l.tgCode,
                          target,
                          target - m_rand.range(0, 2),
                          0,
                          int(kg / l.rollKg),
                          QStringLiteral("DO%1-%2-%3")
                              .arg(date.toString("yyMMdd"), mach, sh.code + QString::number(serl)),
                          shiftWorker,
                          "RUN",
                          l.chimSu});
                // Rolls already made: yesterday's three shifts and today's day shift.
                if (offset < 0 || (offset == 0 && sh.code == QLatin1String("D")))
                    rolls(mach, machName, date, sh, serl, lot, shiftWorker, unitCount, target);
            }
        }
    }

    // Writes 0 to 3 rolls for one shift of one order. Roll numbers count on per machine and job
    // date across all of that machine's orders.
    void rolls(const QString& mach, const QString& machName, const QDate& date, const Shift& sh, int serl,
               const QPair<QString, QString>& lot, const QString& worker, int unitCount, int rpm)
    {
        const QStringList cols{"JOB_DATE", "MACH_CODE", "ORD_SERL",   "DAY_GUBUN", "ROLL_NUM",
                               "LOT_NO",   "RPM",       "THIS_COUNT", "WEIGHT",    "REAL_KG",
                               "IPT_CODE", "MANAGER",   "PASS_COM",   "INS_DATE",  "INS_SCODE"};
        const int count = m_rand.range(0, 3);
        for (int r = 0; r < count; ++r) {
            // A reference into the hash: the entry starts at 0 on first use, and the increment is
            // kept for the next roll.
            int& seq = m_rollSeq[mach + day(date)];
            ++seq;
            // Machine name "105", the job date and sequence 3 give "105-<yyMMdd>03".
            const QString rollNum = QStringLiteral("%1-%2%3")
                                        .arg(machName, date.toString("yyMMdd"))
                                        .arg(seq, 2, 10, QLatin1Char('0'));
            const double realKg = m_rand.range(1500, 3000) / 100.0;
            // The weight adds 0.09 and cuts to tenths, so 22.47 kg becomes floor(225.6) / 10 =
            // 22.5.
            const double weight = std::floor(10 * (realKg + 0.09)) / 10.0; // as the terminal rounds
            // Rolls are about 140 minutes apart: 30 to 370 minutes after the shift starts.
            const int minutes = 30 + r * 140 + m_rand.range(0, 60);
            const int hour = (sh.startHour + minutes / 60) % 24;
            // A night shift that runs past midnight gets the next calendar day in INS_DATE, while
            // JOB_DATE stays the shift's date.
            const QDate calendar = sh.startHour + minutes / 60 >= 24 ? date.addDays(1) : date;
            m_in.add("MK_DAYMAKE", cols,
                     {day(date), mach, serl, sh.code, rollNum, lot.first, rpm,
                      unitCount + m_rand.range(-20, 20), weight, realKg,
                      QStringLiteral("0%1").arg(m_rand.range(1, 4)), worker, lot.second,
                      stamp(calendar, hour, minutes % 60, m_rand.range(0, 59)), worker});
        }
    }

    // Customer requirement lines: every worksheet pattern in step 1, some in step 2, with
    // shipments before and on today.
    void requirements()
    {
        static const char* const shipTo[] = {"본사 창고 (HQ Warehouse)", "동진염색 (Dongjin Dyeing)",
                                             "Binh Duong DC"};
        static const char* const memos[] = {"납기 엄수 (Keep the delivery date)", "", "", "색상 확인 후 출고",
                                            "Partial shipment OK"};
        const QStringList cols{"COM_CODE",  "PO_NO",    "WS_SERL",  "STEP",    "NAME_NO", "REQ_DATE",
                               "DELI_DATE", "ORDER_KG", "OUT_NAME", "SUB_COM", "OUT_COM", "SOYO_MEMO"};
        const QStringList ship{"COM_CODE", "PO_NO", "WS_SERL", "STEP", "NAME_NO", "OUT_DATE", "OUT_KG"};
        // A memo is drawn once per order, worksheet line and step, and is shared by all names of
        // that step.
        QHash<QString, QString> memoOfStep;
        for (const Line& l : m_allLines) {
            const int steps = l.nameNo == 1 && l.wsSerl == 1 ? 2 : 1;
            for (int step = 1; step <= steps; ++step) {
                const QString stepKey =
                    QStringList{l.com, l.po, QString::number(l.wsSerl), QString::number(step)}.join('/');
                if (!memoOfStep.contains(stepKey))
                    memoOfStep.insert(stepKey, QString::fromUtf8(memos[m_rand.range(0, 4)]));
                // 200 to 1,000 kg in steps of 25.
                const double kg = m_rand.range(8, 40) * 25;
                m_in.add("MK_WS_STYLE", cols,
                         {l.com, l.po, l.wsSerl, step, l.nameNo, day(m_today.addDays(-m_rand.range(2, 20))),
                          day(m_today.addDays(m_rand.range(5, 40) * step)), kg,
                          QString::fromUtf8(shipTo[m_rand.range(0, 2)]), QStringLiteral("S%1").arg(l.com),
                          QStringLiteral("O%1").arg(m_rand.range(1, 3)), memoOfStep.value(stepKey)});
                if (step == 1) {
                    const double earlier = m_rand.range(0, 8) * 25.0;
                    const double todays = m_rand.range(0, 3) * 12.5;
                    // A zero draw writes no shipment row, so a line can have none, one or both.
                    if (earlier > 0)
                        m_in.add("KT_SHIPMENT", ship,
                                 {l.com, l.po, l.wsSerl, step, l.nameNo, day(m_today.addDays(-3)), earlier});
                    if (todays > 0)
                        m_in.add("KT_SHIPMENT", ship,
                                 {l.com, l.po, l.wsSerl, step, l.nameNo, day(m_today), todays});
                }
            }
        }
    }

    // Declared first so it is built first; the other members do not depend on it.
    Inserter m_in;
    QDate m_today;
    Random m_rand;
    // Skips IS_MAKE "H" orders; only these are put on machines.
    QVector<Line> m_lines;    // ordinary lines in work or waiting (not on hold)
    QVector<Line> m_allLines; // every ordinary line
    QVector<Line> m_samples;
    QStringList m_teamWorkers[7];
    // Keyed by com/po/wsSerl/nameNo/smpNo/body; holds the first lot and passer written for that
    // line.
    QHash<QString, QPair<QString, QString>> m_lotsOf;
    // Keyed by machine code plus job date; the last roll sequence used.
    QHash<QString, int> m_rollSeq;
    int m_lotSerial = 0;
};

} // namespace

namespace DemoData {

// The schema is committed in its own step before the fill. A failed fill therefore rolls back only
// the demo rows and leaves the tables in place.
bool create(QSqlDatabase& db, const QDate& today, QString* error)
{
    // Stores the message only when the caller passed somewhere to put it.
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!today.isValid())
        return fail(QStringLiteral("demo data: no valid date given"));
    if (!EmbeddedDatabase::createSchema(db, error))
        return false;
    {
        QSqlQuery q(db);
        // Any machine row counts as a working database; nothing is written then.
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM MK_MACHINE")) || !q.next())
            return fail(q.lastError().text());
        if (q.value(0).toInt() > 0)
            return fail(QStringLiteral("demo data needs an empty database: it already holds machines"));
    }
    if (!db.transaction())
        return fail(db.lastError().text());
    try {
        // Any refused insert throws out of run(), so no partial demo data is ever committed.
        Builder(db, today).run();
    } catch (const std::exception& e) {
        db.rollback();
        return fail(QStringLiteral("demo data not written: %1").arg(QString::fromStdString(e.what())));
    }
    // A failed commit is followed by a rollback so the connection is not left inside the
    // transaction.
    if (!db.commit()) {
        const QString text = db.lastError().text();
        db.rollback();
        return fail(text);
    }
    return true;
}

} // namespace DemoData
