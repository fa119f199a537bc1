// The embedded engine's T-SQL adapter on any text: it never crashes or hangs, it answers the same
// with and without its cache, a refused statement leaves the output alone and names a reason, and
// an accepted one is still one statement with every string literal exactly as given.
#include "FuzzCheck.h"
#include "db/embedded/TsqlAdapter.h"
#include "db/embedded/TsqlTokens.h"

#include <QStringList>

namespace {
using TsqlTokens::Token;

std::optional<TsqlProcedure> lookup(const QString& name)
{
    if (name.compare(QLatin1String("KT_PAIR"), Qt::CaseInsensitive) == 0)
        return TsqlProcedure{{QStringLiteral("@A"), QStringLiteral("@B")},
                             QStringLiteral("SELECT @A AS A, @B AS B")};
    // A body that names a parameter it does not have: the call must fail without output.
    if (name.compare(QLatin1String("KT_BROKEN"), Qt::CaseInsensitive) == 0)
        return TsqlProcedure{{QStringLiteral("@A")}, QStringLiteral("SELECT @A, @Z")};
    return std::nullopt;
}

bool tokens(const QString& s, QVector<Token>* out)
{
    QString ignored;
    return TsqlTokens::tokenize(s, out, &ignored);
}

QStringList literals(const QVector<Token>& toks)
{
    QStringList out;
    for (const Token& t : toks) {
        if (t.kind == Token::String)
            out.append(t.text);
    }
    return out;
}

int firstSignificant(const QVector<Token>& toks)
{
    for (int i = 0; i < toks.size(); ++i) {
        if (TsqlTokens::significant(toks.at(i)))
            return i;
    }
    return -1;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString tsql = fuzzText(data, size);
    const QString untouched = QStringLiteral("\x01untouched");

    QString fresh = untouched;
    QString freshError;
    const bool freshOk = TsqlAdapter::rewriteFresh(tsql, lookup, &fresh, &freshError);
    for (int pass = 0; pass < 2; ++pass) { // the second answer comes from the cache
        QString out = untouched;
        QString error;
        const bool ok = TsqlAdapter::rewrite(tsql, lookup, &out, &error);
        FUZZ_CHECK(ok == freshOk);
        FUZZ_CHECK(ok ? out == fresh : error == freshError);
    }

    if (!freshOk) {
        FUZZ_CHECK(!freshError.isEmpty());
        FUZZ_CHECK(fresh == untouched);
        return 0;
    }
    QVector<Token> in;
    QVector<Token> rewritten;
    FUZZ_CHECK(tokens(tsql, &in));
    FUZZ_CHECK(tokens(fresh, &rewritten));

    // Still one statement.
    bool separator = false;
    for (const Token& t : rewritten) {
        if (separator)
            FUZZ_CHECK(!TsqlTokens::significant(t));
        if (TsqlTokens::isPunct(t, ";"))
            separator = true;
    }

    const int first = firstSignificant(in);
    const bool exec = first >= 0 && (TsqlTokens::isWord(in.at(first), "EXEC") ||
                                     TsqlTokens::isWord(in.at(first), "EXECUTE"));
    // The literals reach the engine exactly as written: for a procedure call, its arguments in
    // the body's order (KT_PAIR uses them in call order).
    // (A literal holding NUL is spelled in parts, checked by the engine tests instead.)
    if (!tsql.contains(QChar(0)))
        FUZZ_CHECK(literals(rewritten) == literals(in));
    else
        FUZZ_CHECK(!fresh.contains(QChar(0)));
    if (exec)
        FUZZ_CHECK(firstSignificant(rewritten) >= 0 &&
                   TsqlTokens::isWord(rewritten.at(firstSignificant(rewritten)), "SELECT"));
    return 0;
}
