/*
 * Resolves the customer, buyer and style fields of the requirement log's filter bar against the
 * database, turning a typed name into a code. Each resolve method first runs an exact name check
 * through CodeLookup. On a miss it opens the injected finder, limited to names that begin with the
 * typed text, and a field still without a code loses its name and asks for the focus. The find
 * methods open the finder at once with the field's fixed condition. Styles are limited by the
 * customer and the other filters, so resolving a customer re-checks or clears the chosen style.
 */
#include "RequirementLookups.h"

#include "RequirementStatements.h"

#include <exception>

namespace S = RequirementStatements;

RequirementLookups::RequirementLookups(std::shared_ptr<DbConnection> connection, Finder finder,
                                       ErrorReport report)
    : m_connection(std::move(connection)), m_finder(std::move(finder)), m_report(std::move(report))
{
}

// Runs CodeLookup::check in ByName mode. Any std::exception goes to the error report and becomes a
// count of -1 with no focus, so callers go on to their next step.
CodeLookup::CheckResult RequirementLookups::check(CodePair& pair, const QString& table,
                                                  const QString& codeColumn, const QString& nameColumn,
                                                  const QString& condition)
{
    try {
        return CodeLookup::check(m_connection, pair, table, codeColumn, nameColumn, S::CheckMode::ByName,
                                 condition);
    } catch (const std::exception& e) {
        m_report(QString::fromStdString(e.what()));
        return {-1, CodeLookup::Focus::None};
    }
}

// Passes the fields in StyleFilter's member order: customer code, textile group, progress text,
// date; the style itself plays no part.
QString RequirementLookups::styleWhere(const LookupFields& fields)
{
    return S::styleWhere({fields.customer.code, fields.textileGroup, fields.progressText, fields.date});
}

void RequirementLookups::findBuyer(LookupFields& fields)
{
    // The buyer button passes an empty condition.
    m_finder(finderRequest(FinderUse::BuyerButton, QString()), fields.buyer);
}

void RequirementLookups::findCustomer(LookupFields& fields)
{
    m_finder(finderRequest(FinderUse::CustomerButton, S::customerCondition()), fields.customer);
}

void RequirementLookups::findStyle(LookupFields& fields)
{
    m_finder(finderRequest(FinderUse::Style, styleWhere(fields)), fields.style);
}

LookupFocus RequirementLookups::resolveBuyer(LookupFields& fields)
{
    CodePair& buyer = fields.buyer;
    // A name of blanks only counts as cleared: the code goes with it, and no field needs the
    // focus.
    if (buyer.name.trimmed().isEmpty()) {
        buyer.code.clear();
        return LookupFocus::None;
    }
    check(buyer, QStringLiteral("MK_BUYER"), QStringLiteral("BUY_CODE"), QStringLiteral("BUY_NAME"),
          QString());
    // A matching check writes the code into the pair; a code still empty here means no exact
    // match, so the finder lists the names that begin with the typed one.
    if (buyer.code.isEmpty()) {
        m_finder(finderRequest(FinderUse::BuyerEnter, S::buyerNameBeginsWith(buyer.name)), buyer);
    }
    // Trimmed: a code of blanks counts as no choice; the name is emptied and the focus goes back
    // to the buyer.
    if (buyer.code.trimmed().isEmpty()) {
        buyer.name.clear();
        return LookupFocus::Buyer;
    }
    return LookupFocus::None;
}

LookupFocus RequirementLookups::resolveCustomer(LookupFields& fields)
{
    CodePair& customer = fields.customer;
    if (customer.name.trimmed().isEmpty()) {
        customer.code.clear();
        // Styles are limited by the customer, so a cleared customer takes the style with it.
        fields.style = {};
        return LookupFocus::None;
    }
    check(customer, QStringLiteral("tsl15"), QStringLiteral("code"), QStringLiteral("sname"),
          S::customerCondition());
    if (customer.code.isEmpty()) {
        m_finder(finderRequest(FinderUse::CustomerEnter, S::customerNameBeginsWith(customer.name)), customer);
    }
    if (customer.code.trimmed().isEmpty()) {
        customer.name.clear();
        fields.style = {};
        return LookupFocus::Customer;
    }
    // Without a chosen style there is nothing to re-check.
    if (fields.style.code.trimmed().isEmpty()) {
        return LookupFocus::None;
    }
    // The chosen style stays only when the new customer has a style of that number.
    const CodeLookup::CheckResult r =
        check(fields.style, QStringLiteral("MK_JSTYLE"), QStringLiteral("PO_NO"), QStringLiteral("STYLE_NO"),
              styleWhere(fields));
    // Only a count of 0 drops the style; the -1 left by a reported error keeps it. The style field
    // gets the focus only when the check reports Focus::Name.
    if (r.count == 0) {
        fields.style = {};
        return r.focus == CodeLookup::Focus::Name ? LookupFocus::Style : LookupFocus::None;
    }
    return LookupFocus::None;
}

LookupFocus RequirementLookups::resolveStyle(LookupFields& fields)
{
    // Built once from the customer and filters, then used for both the exact check and the
    // finder's prefix condition.
    const QString where = styleWhere(fields);
    CodePair& style = fields.style;
    if (style.name.trimmed().isEmpty()) {
        style.code.clear();
        return LookupFocus::None;
    }
    check(style, QStringLiteral("MK_JSTYLE"), QStringLiteral("PO_NO"), QStringLiteral("STYLE_NO"), where);
    if (style.code.isEmpty()) {
        // The finder keeps the whole style condition and adds a prefix match on STYLE_NO.
        m_finder(finderRequest(FinderUse::Style, S::styleNoBeginsWith(where, style.name)), style);
    }
    if (style.code.trimmed().isEmpty()) {
        style.name.clear();
        return LookupFocus::Style;
    }
    return LookupFocus::None;
}
