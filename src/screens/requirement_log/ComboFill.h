#pragma once

#include <QString>
#include <memory>

class DbConnection;
class RequirementLog;
class QComboBox;

// Fills a code list and a name list in step from a statement's rows (code in column 0, name in
// column 1), on a temporary session; both end without a selection. A refused statement leaves both
// empty and says nothing; a run-time error is shown as the standard error message.
void sbCombo_Fill(QComboBox* codes, QComboBox* names, const QString& sql,
                  const std::shared_ptr<DbConnection>& connection, RequirementLog& log);
