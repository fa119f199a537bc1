#pragma once

#include "core/rolls/ShiftReport.h"

#include <QString>

// The shift report as a page for the viewer and the printer: a heading, the machines, the rolls
// and the totals, each heading in Korean and English as the production list has them.
namespace ShiftReportPage {

QString html(const ShiftReport::Report& report);
// A file name stem: "shift-report-2024-03-07-D-M01".
QString fileStem(const ShiftReport::Report& report, const QString& machineCode);

} // namespace ShiftReportPage
