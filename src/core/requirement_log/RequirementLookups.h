#pragma once

#include "CodeLookup.h"
#include "FinderRequest.h"

#include <QString>
#include <functional>
#include <memory>

class DbConnection;

// The filter bar's texts that the lookups read and write.
struct LookupFields
{
    CodePair customer; // txtCust_NAME over TxtCust_CODE
    CodePair buyer;    // TXTBUY_NAME over TXTBUY_CODE
    CodePair style;    // TXTSTYLE_NO over TXTPO_NO: the style's code is its PO number
    QString textileGroup;
    QString progressText;
    QString date;
};

// The field the focus goes back to when a lookup ends.
enum class LookupFocus { None, Customer, Buyer, Style };

// Customer, buyer and style: a typed name is looked up exactly, a miss opens the finder limited to
// names that begin with it, and no choice empties the name. The style follows the customer.
class RequirementLookups
{
public:
    // Shows the finder; a choice writes its code and name into the pair, no choice leaves it.
    using Finder = std::function<void(const FinderRequest&, CodePair&)>;
    // A run-time error of a lookup; the lookup carries on with its next step.
    using ErrorReport = std::function<void(const QString&)>;

    RequirementLookups(std::shared_ptr<DbConnection> connection, Finder finder, ErrorReport report);

    // The lookup button or F9: the finder with the field's fixed condition.
    void findBuyer(LookupFields& fields);
    void findCustomer(LookupFields& fields);
    void findStyle(LookupFields& fields);

    // Enter in the field or leaving it.
    LookupFocus resolveBuyer(LookupFields& fields);
    LookupFocus resolveCustomer(LookupFields& fields);
    LookupFocus resolveStyle(LookupFields& fields);

    // The condition that limits the styles to the chosen customer, textile group and progress.
    static QString styleWhere(const LookupFields& fields);

private:
    CodeLookup::CheckResult check(CodePair& pair, const QString& table, const QString& codeColumn,
                                  const QString& nameColumn, const QString& condition);

    std::shared_ptr<DbConnection> m_connection;
    Finder m_finder;
    ErrorReport m_report;
};
