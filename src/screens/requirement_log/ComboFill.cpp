#include "ComboFill.h"

#include "core/requirement_log/CodeLookup.h"
#include "core/requirement_log/RequirementLog.h"

#include <QComboBox>
#include <exception>

void sbCombo_Fill(QComboBox* codes, QComboBox* names, const QString& sql,
                  const std::shared_ptr<DbConnection>& connection, RequirementLog& log)
{
    codes->clear();
    names->clear();
    try {
        if (const auto rows = CodeLookup::readPairs(connection, sql)) {
            for (const CodePair& row : *rows) {
                names->addItem(row.name);
                codes->addItem(row.code);
            }
        }
    } catch (const std::exception& e) {
        log.failed(QString::fromStdString(e.what()));
    }
    codes->setCurrentIndex(-1);
    names->setCurrentIndex(-1);
}
