#pragma once

#include "core/requirement_log/RequirementLookups.h"
#include "core/requirement_log/RequirementStatements.h"

#include <QDate>
#include <QWidget>

class RequirementLog;
class DateField;
class NumberField;
class QComboBox;
class QLabel;
class TextField;

// The filter bar of the requirement log: date, textile group (name and code lists in step), needle
// count, progress state, and the customer, buyer and style fields with their lookups and hidden
// code boxes. Positions are twips inside the bar.
class RequirementFilterBar : public QWidget
{
    Q_OBJECT

public:
    // log: the look-ups, the lists and where their failures are told.
    RequirementFilterBar(RequirementLog& log, QWidget* parent);

    DateField* NOWDate() const { return m_nowDate; }
    QComboBox* CBOTG_NAME() const { return m_tgName; }
    QComboBox* CBOTG_CODE() const { return m_tgCode; }
    NumberField* txtCHIM_CNT() const { return m_needles; }
    QComboBox* CBOGUBUN() const { return m_progress; }
    TextField* txtCust_NAME() const { return m_custName; }
    TextField* TxtCust_CODE() const { return m_custCode; }
    TextField* TXTBUY_NAME() const { return m_buyName; }
    TextField* TXTBUY_CODE() const { return m_buyCode; }
    TextField* TXTSTYLE_NO() const { return m_styleNo; }
    TextField* TXTPO_NO() const { return m_poNo; }

    // The textile groups from the database and the four progress entries.
    void sbCombo_Default();
    // The date, customer, style and progress as a fresh screen has them; buyer, needle count and
    // textile group stay.
    void setDefaults(const QDate& today);

    RequirementStatements::QueryFilter queryFilter() const;
    LookupFields lookupFields() const;

    // Enter in one of the lookup fields: its resolve sequence. True when the lookup sent the focus
    // back into a field, so the Enter goes no further.
    bool enterIn(QWidget* field);

private:
    void buildControls();
    QLabel* title(const QString& caption, int left, int top);
    void setFields(const LookupFields& fields);
    void focusBack(LookupFocus focus);
    void findFor(TextField* field);
    LookupFocus resolve(TextField* field);
    void showFinder(const FinderRequest& request, CodePair& pair);

    RequirementLog& m_log;
    RequirementLookups& m_lookups;
    DateField* m_nowDate = nullptr;
    QComboBox* m_tgName = nullptr;
    QComboBox* m_tgCode = nullptr;
    NumberField* m_needles = nullptr;
    QComboBox* m_progress = nullptr;
    TextField* m_custName = nullptr;
    TextField* m_custCode = nullptr;
    TextField* m_buyName = nullptr;
    TextField* m_buyCode = nullptr;
    TextField* m_styleNo = nullptr;
    TextField* m_poNo = nullptr;
};
