/*
 * Clears both combo boxes, adds each pair's name and code at the same index so the two lists stay
 * in step, and leaves both with no current item.
 */
#include "ComboFill.h"

#include <QComboBox>

void sbCombo_Fill(QComboBox* codes, QComboBox* names, const QVector<CodePair>& rows)
{
    codes->clear();
    names->clear();
    for (const CodePair& row : rows) {
        names->addItem(row.name);
        codes->addItem(row.code);
    }
    codes->setCurrentIndex(-1);
    names->setCurrentIndex(-1);
}
