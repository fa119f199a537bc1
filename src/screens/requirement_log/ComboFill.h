#pragma once

#include "core/requirement_log/CodeLookup.h"

#include <QVector>

class QComboBox;

// Fills a code list and a name list in step from code and name pairs; both end without a
// selection.
void sbCombo_Fill(QComboBox* codes, QComboBox* names, const QVector<CodePair>& rows);
