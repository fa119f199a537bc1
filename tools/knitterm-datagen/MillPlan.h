#pragma once

#include <QByteArray>
#include <QDate>
#include <QVector>
#include <vector>

// What a year of a full knitting mill looks like, worked out in memory from a seed before anything
// is written: customers' orders and their requirement lines, the order lines the machines knit,
// the machines, and each machine's roll orders over the year.
struct MillOptions
{
    quint64 seed = 1;
    QDate endDate = QDate(2025, 6, 30); // the last job date; production runs up to its day shift
    int days = 365;
    QVector<int> departmentSizes{70, 30, 30, 30, 30, 30, 30};
    int requirementLines = 10000; // listed by the requirement log on the end date
    int bigLineMachines = 34;     // machines of department 1 that knit one line all year
    int bigLineLots = 60;
    int bigTeamWorkers = 80; // active workers of department 1's team
};

struct Fabric
{
    const char* name;
    const char* tg;
    int chimSu;
};

// A pattern of a worksheet line of a purchase order (MK_WS_PATTERN), or a sample request.
struct OrderLine
{
    QByteArray com, po, style;
    int wsSerl = 1, nameNo = 1;
    QByteArray smpNo, body; // empty for an ordinary line
    QByteArray gubunName;
    int fabric = 0;
    double rollKg = 22;
    int firstLot = 0; // index into MillPlan::lots
    int lotCount = 0;
    double orderKgIfIdle = 0; // the ordered kg when no machine knits it
};

struct PurchaseOrder
{
    QByteArray com, po, style, buyer, isMake, makeDate; // makeDate empty: none
    int wsLines = 1;
    int firstLine = 0; // its patterns are lines[firstLine .. firstLine + patterns - 1]
    int patterns = 0;
};

// One requirement line (MK_WS_STYLE) and its shipments (KT_SHIPMENT).
struct Requirement
{
    int line = 0;
    int step = 1;
    QByteArray reqDate, deliDate;
    double orderKg = 0;
    double shippedBefore = 0; // three days before the end date
    double shippedOnEnd = 0;  // on the end date
    QByteArray earlierDate;
    int memo = 0;
    int shipTo = 0;
};

struct Lot
{
    QByteArray lotNo, passCom, passDate;
};

struct Machine
{
    QByteArray code, name, dept; // dept "01".."07"
    bool inUse = true;
    int team = 0;
};

// A roll order of one machine: the line it knits from startDay to endDay (day indexes of the
// year, both included; endDay >= days means it still runs on the end date).
struct RollOrder
{
    int machine = 0;
    int serl = 0;
    int line = 0;
    int startDay = 0;
    int endDay = 0;
    int track = 0; // 0: the machine's main work, 1: a second order beside it
    bool hidden = false;
    int baseLot = 0;
    int unitCount = 1800;
    int tgtRpm = 28;
    bool waiting = false; // arrived on the end date, nothing made yet
};

struct MillPlan
{
    MillOptions options;
    std::vector<QDate> dates; // day index -> job date
    std::vector<QByteArray> customers;
    std::vector<PurchaseOrder> orders;
    std::vector<OrderLine> lines;
    std::vector<Requirement> requirements;
    std::vector<Lot> lots;
    std::vector<Machine> machines;
    std::vector<RollOrder> rollOrders;         // by machine, then serial
    std::vector<std::vector<int>> teamWorkers; // per team: indexes into workerCodes
    std::vector<QByteArray> workerCodes, workerNames, workerTeams;
    std::vector<bool> workerActive;
    int bigLine = -1;   // knitted all year on options.bigLineMachines machines
    int smallLine = -1; // knitted all year on one machine
    int listedRequirements = 0;

    static MillPlan make(const MillOptions& options);
};

const Fabric& fabricAt(int index);
int fabricCount();
