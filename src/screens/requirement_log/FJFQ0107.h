#pragma once

#include "core/requirement_log/FunctionKeys.h"
#include "core/requirement_log/RequirementFill.h"
#include "core/requirement_log/RequirementLog.h"
#include "screens/dialog/MessageBoxDialog.h"

#include <QWidget>
#include <memory>

class CommandButton;
class QLabel;
class QFrame;
class RequirementFilterBar;
class RequirementGrid;
class RequirementTotalsRow;

// The customer daily requirement log: a second, non-modal window with its filter bar, the
// requirement grid with three total levels, the four grand totals and the standard operation set,
// each operation also on a key (FunctionKeys). Its log (RequirementLog) holds the window's own
// session until Data_Exit.
class FJFQ0107 : public QWidget
{
    Q_OBJECT

public:
    explicit FJFQ0107(const RequirementLog::Opener& open, QWidget* parent = nullptr);
    ~FJFQ0107() override;

    // --- the operation set ---
    void sbForm_Default();
    void Data_Query();
    void Data_Find();
    void Data_Top();
    void Data_Previous();
    void Data_Next();
    void Data_Bottom();
    void Data_Insert();
    void Data_Save();
    void Data_del();
    void Data_Print();
    // Releases the session and unloads the window; a second call does nothing more.
    void Data_Exit();
    // Every query operation runs the same query; the letter is not looked at.
    QString fnDataQuery(const QString& stype);
    void fnDataSSQuery();
    void run(FunctionKeys::Operation operation);

    const RequirementLog& log() const { return *m_log; }
    RequirementFilterBar* filterBar() const { return m_bar; }
    CommandButton* BTNQUERY() const { return m_btnQuery; }
    CommandButton* BTNEXIT() const { return m_btnExit; }

    static inline const QColor kBackColor{0xE0, 0xE0, 0xE0};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void buildWaitPanel();
    void buildKeyLegend();
    void Form_Load();
    // Enter outside the grid: a lookup field resolves, then the focus moves to the next control.
    bool enterPressed(QWidget* focus);
    void endWait();

    MessageBoxDialog m_dialog{this};
    std::unique_ptr<RequirementLog> m_log;
    RequirementFilterBar* m_bar = nullptr;
    RequirementGrid* m_grid = nullptr;
    CommandButton* m_btnQuery = nullptr;
    CommandButton* m_btnExit = nullptr;
    std::unique_ptr<RequirementTotalsRow> m_totals;
    QFrame* m_waitPanel = nullptr;
    bool m_closing = false;
};
