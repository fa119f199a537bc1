/*
 * Maps each finder use to a fixed set of texts and widths and copies them into a FinderRequest
 * together with the caller's condition. The settings are kept as UTF-16 literals and are turned
 * into QString only when a request is built.
 */
#include "FinderRequest.h"

namespace {

// The field order must match the brace initialisers in settingsOf, which fill the members by
// position.
struct UseSettings
{
    const char16_t* title;
    const char16_t* table;
    const char16_t* codeColumn;
    const char16_t* nameColumn;
    const char16_t* codeCaption;
    int codeWidth;
    const char16_t* nameCaption;
    int nameWidth;
    const char16_t* letter1;
    const char16_t* letter2;
    const char16_t* letter3;
};

UseSettings settingsOf(FinderUse use)
{
    // The two buyer uses differ only in the title and name caption texts; the two customer uses
    // differ in the letter case of the table and column names and in letter1.
    switch (use) {
    case FinderUse::BuyerButton:
        return {u"바이어 찾기", u"MK_BUYER", u"BUY_CODE", u"BUY_NAME", u"바이어 코드", 10, u"바이어명", 27,
                u"E",           u"N",        u"A"};
    case FinderUse::BuyerEnter:
        return {u"바이어 찾기 ",
                u"MK_BUYER",
                u"BUY_CODE",
                u"BUY_NAME",
                u"바이어 코드",
                10,
                u"바이어 명",
                27,
                u"E",
                u"N",
                u"A"};
    case FinderUse::CustomerButton:
        return {u"거래처 찾기 ", u"TSL15", u"CODE", u"sname", u"거래처코드", 10,
                u"거래처명",     27,       u"E",    u"N",     u"A"};
    case FinderUse::CustomerEnter:
        return {u"거래처 찾기 ", u"tsl15", u"code", u"sname", u"거래처코드", 10,
                u"거래처명",     27,       u"H",    u"N",     u"A"};
    case FinderUse::Style:
        // Style, and any value outside the enumeration, falls through to the settings after the
        // switch, whose code width of 0 hides the PO column.
        break;
    }
    return {u"STYLE 코드 찾기", u"MK_JSTYLE", u"PO_NO", u"STYLE_NO", u"PO 코드 ", 0,
            u"STYLE 코드",      30,           u"E",     u"N",        u"A"};
}

// fromUtf16 reads the literal up to its terminating zero.
QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

} // namespace

FinderRequest finderRequest(FinderUse use, const QString& condition)
{
    const UseSettings s = settingsOf(use);
    FinderRequest r;
    r.title = text(s.title);
    r.table = text(s.table);
    r.codeColumn = text(s.codeColumn);
    r.nameColumn = text(s.nameColumn);
    r.condition = condition;
    r.codeCaption = text(s.codeCaption);
    r.codeWidth = s.codeWidth;
    r.nameCaption = text(s.nameCaption);
    r.nameWidth = s.nameWidth;
    r.letter1 = text(s.letter1);
    r.letter2 = text(s.letter2);
    r.letter3 = text(s.letter3);
    // Every use passes 0, which the finder is handed as 1.
    r.number = 1;
    return r;
}
