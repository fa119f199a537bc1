#include "ComboFill.h"

#include "Fjfq0107Texts.h"
#include "core/requirement_log/CodeLookup.h"
#include "platform/MessageBox.h"

#include <QComboBox>
#include <exception>

void sbCombo_Fill(QComboBox* codes, QComboBox* names, const QString& sql,
                  const std::shared_ptr<DbConnection>& connection)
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
        MessageBox::show(QString::fromStdString(e.what()), Fjfq0107Texts::kDataTitle, MessageBox::Exclamation,
                         MessageBox::Ok, codes->window());
    }
    codes->setCurrentIndex(-1);
    names->setCurrentIndex(-1);
}
