#pragma once

#include "core/requirement_log/CodeLookup.h"
#include "core/requirement_log/FinderRequest.h"

#include <QDialog>
#include <QVector>

class RequirementLog;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The code finder: a modal, touch-sized list of a table's codes and names under a condition, with a
// filter box. A row is chosen by a double touch or by OK; cancel chooses nothing.
class CodeFinder : public QDialog
{
    Q_OBJECT

public:
    CodeFinder(const FinderRequest& request, const QVector<CodePair>& rows, QWidget* parent = nullptr);

    // Lists the request's rows and shows the finder modally; a choice is written into the pair.
    // True when a row was chosen. A list that cannot be read is reported as a server error and
    // chooses nothing.
    static bool find(QWidget* parent, const FinderRequest& request, CodePair& pair, RequirementLog& log);

    const FinderRequest& request() const { return m_request; }
    // Valid after a choice.
    const CodePair& chosen() const { return m_chosen; }
    // The rows the filter leaves shown.
    int shownRows() const;

private:
    void applyFilter(const QString& text);
    void chooseCurrent();

    FinderRequest m_request;
    QVector<CodePair> m_rows;
    CodePair m_chosen;
    QLineEdit* m_filter;
    QTableWidget* m_list;
    QPushButton* m_ok;
};
