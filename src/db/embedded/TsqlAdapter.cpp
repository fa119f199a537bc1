/*
 * Rewrites one of the program's T-SQL statements into SQLite text, or refuses it with a reason.
 * rewriteStatement tokenizes the text, drops a leading SET NOCOUNT, refuses unsupported first
 * words and hands EXEC to rewriteExec, which splices literal arguments into a looked-up procedure
 * body. Any other statement is parsed into a tree where parentheses and CASE..END are nodes,
 * transformed bottom-up one level at a time, and rendered back from every token's text. finishNuls
 * then spells out NUL characters inside literals. rewrite puts a shared cache keyed by statement
 * text in front of this and leaves procedure calls out of it.
 */
#include "TsqlAdapter.h"

#include "TsqlStatementCache.h"
#include "TsqlTokens.h"

#include <QSet>
#include <QVector>

namespace {

using TsqlTokens::isPunct;
using TsqlTokens::isWord;
using TsqlTokens::significant;
using TsqlTokens::Token;
using TsqlTokens::tokenize;

// A statement as a tree: parenthesised groups and CASE..END are nodes of their own, so rules can
// work one nesting level at a time.
struct Node
{
    enum Type { Leaf, Paren, Case };
    Type type = Leaf;
    Token tok;   // Leaf; for Paren and Case the opening token
    Token close; // Paren and Case
    // Everything between the opening and closing token, insignificant tokens included, so render
    // can reproduce the original text.
    QVector<Node> kids;
};

// Groups always count. A leaf counts only when TsqlTokens::significant accepts its token; the
// other leaves are kept for rendering but every rule looks past them.
bool significant(const Node& n)
{
    return n.type != Node::Leaf || significant(n.tok);
}

// Builds a node for text the rewrite inserts or substitutes: added parentheses,
// KT_DAYMAKE_MAIN_SUM and CONVERT's length.
Node leaf(Token::Kind kind, const QString& text)
{
    Node n;
    n.tok = {kind, text};
    return n;
}

// Every pass over the tree recurses once per level; SQLite itself refuses far less deep nesting.
constexpr int kMaxNesting = 200;

// Consumes tokens from pos, which all recursion levels share, into out until the closer for
// inside. That closer is ')' for Paren and END for Case; at top level it is the end of input, and
// *closer is left untouched. For example, "a(b)" gives a leaf a and a Paren whose kids are [b].
bool parse(const QVector<Token>& tokens, int& pos, Node::Type inside, QVector<Node>* out, Token* closer,
           QString* error, int depth = 0)
{
    // Paren and CASE levels add up to one depth, so 150 parentheses around 51 nested CASEs already
    // fail.
    if (depth > kMaxNesting) {
        *error = QStringLiteral("parentheses or CASE nested more than %1 levels deep").arg(kMaxNesting);
        return false;
    }
    while (pos < tokens.size()) {
        const Token& t = tokens.at(pos);
        ++pos;
        if (isPunct(t, "(")) {
            Node group;
            group.type = Node::Paren;
            group.tok = t;
            if (!parse(tokens, pos, Node::Paren, &group.kids, &group.close, error, depth + 1))
                return false;
            out->append(group);
        } else if (isPunct(t, ")")) {
            if (inside != Node::Paren) {
                *error = QStringLiteral("unbalanced ')'");
                return false;
            }
            *closer = t;
            return true;
        } else if (isWord(t, "CASE")) {
            Node group;
            group.type = Node::Case;
            group.tok = t;
            if (!parse(tokens, pos, Node::Case, &group.kids, &group.close, error, depth + 1))
                return false;
            out->append(group);
        } else if (isWord(t, "END") && inside == Node::Case) {
            *closer = t;
            return true;
        } else {
            Node n;
            n.tok = t;
            out->append(n);
        }
    }
    // Running out of tokens is acceptable only at top level; an open group means its closer never
    // came.
    if (inside == Node::Paren) {
        *error = QStringLiteral("missing ')'");
        return false;
    }
    if (inside == Node::Case) {
        *error = QStringLiteral("CASE without END");
        return false;
    }
    return true;
}

// Writes each token's text in order, with each group's opening and closing tokens around its kids,
// so an untouched tree renders to exactly the input.
void render(const QVector<Node>& nodes, QString* out)
{
    for (const Node& n : nodes) {
        out->append(n.tok.text);
        if (n.type != Node::Leaf) {
            render(n.kids, out);
            out->append(n.close.text);
        }
    }
}

// Upper-cased significant texts in reading order, brackets and CASE..END included, so fragments
// compare equal regardless of case and layout.
void flatten(const QVector<Node>& nodes, QStringList* out)
{
    for (const Node& n : nodes) {
        if (!significant(n))
            continue;
        out->append(n.tok.text.toUpper());
        if (n.type != Node::Leaf) {
            flatten(n.kids, out);
            out->append(n.close.text.toUpper());
        }
    }
}

// Index of the first significant node after i, or -1. Pass -1 to get the first one in the list.
int nextSignificant(const QVector<Node>& nodes, int i)
{
    for (int j = i + 1; j < nodes.size(); ++j) {
        if (significant(nodes.at(j)))
            return j;
    }
    return -1;
}

const QStringList& aggregateTokens()
{
    // Filtered the same way as flatten, so the comparison is token for token. A tokenizer error on
    // this fixed text is ignored.
    static const QStringList tokens = [] {
        const QString text = QStringLiteral(
            "( SELECT JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, SUM(WEIGHT) AS WEIGHT From MK_DAYMAKE_MAIN "
            "GROUP BY JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN)");
        QVector<Token> toks;
        QString ignored;
        tokenize(text, &toks, &ignored);
        QStringList list;
        for (const Token& t : toks) {
            if (significant(t))
                list.append(t.text.toUpper());
        }
        return list;
    }();
    return tokens;
}

// The list begins with "(" and ends with ")", so the group must be flattened together with its own
// brackets to match.
bool isAggregate(const Node& paren)
{
    QStringList tokens;
    flatten({paren}, &tokens);
    return tokens == aggregateTokens();
}

// Leaves that end a "+" chain at this level. Groups never do, since a parenthesis, a call or a
// CASE is one operand inside a chain.
bool isBoundary(const Node& n)
{
    static const QSet<QString> keywords = {
        QStringLiteral("SELECT"),    QStringLiteral("DISTINCT"), QStringLiteral("ALL"),
        QStringLiteral("FROM"),      QStringLiteral("WHERE"),    QStringLiteral("AND"),
        QStringLiteral("OR"),        QStringLiteral("NOT"),      QStringLiteral("ON"),
        QStringLiteral("JOIN"),      QStringLiteral("INNER"),    QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"),     QStringLiteral("OUTER"),    QStringLiteral("FULL"),
        QStringLiteral("CROSS"),     QStringLiteral("GROUP"),    QStringLiteral("ORDER"),
        QStringLiteral("BY"),        QStringLiteral("HAVING"),   QStringLiteral("AS"),
        QStringLiteral("WHEN"),      QStringLiteral("THEN"),     QStringLiteral("ELSE"),
        QStringLiteral("IS"),        QStringLiteral("LIKE"),     QStringLiteral("IN"),
        QStringLiteral("BETWEEN"),   QStringLiteral("UNION"),    QStringLiteral("EXCEPT"),
        QStringLiteral("INTERSECT"), QStringLiteral("VALUES"),   QStringLiteral("SET"),
        QStringLiteral("INTO"),      QStringLiteral("INSERT"),   QStringLiteral("UPDATE"),
        QStringLiteral("DELETE"),    QStringLiteral("ASC"),      QStringLiteral("DESC"),
        QStringLiteral("ESCAPE"),    QStringLiteral("EXISTS"),   QStringLiteral("COLLATE"),
        QStringLiteral("LIMIT"),     QStringLiteral("OFFSET"),   QStringLiteral("WITH")};
    static const QSet<QString> operators = {QStringLiteral(","),  QStringLiteral(";"),  QStringLiteral("="),
                                            QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("<="),
                                            QStringLiteral(">="), QStringLiteral("<>"), QStringLiteral("!="),
                                            QStringLiteral("!<"), QStringLiteral("!>")};
    if (n.type != Node::Leaf)
        return false;
    if (n.tok.kind == Token::Word)
        return keywords.contains(n.tok.text.toUpper());
    return n.tok.kind == Token::Punct && operators.contains(n.tok.text);
}

// Whether a node can end an operand, which makes a following "+" or "-" binary.
bool endsOperand(const Node& n)
{
    // Any group, word, number or string ends an operand; punctuation does not, so in "a = +b" the
    // sign is unary.
    return n.type != Node::Leaf || n.tok.kind != Token::Punct;
}

// KT_CONVERT is accepted too, because transform's leaf pass renames CONVERT before the chain pass
// asks.
bool isConvertCall(const QVector<Node>& nodes, int i)
{
    const Node& n = nodes.at(i);
    if (n.type != Node::Leaf || !(isWord(n.tok, "CONVERT") || isWord(n.tok, "KT_CONVERT")))
        return false;
    const int j = nextSignificant(nodes, i);
    return j >= 0 && nodes.at(j).type == Node::Paren;
}

// A parenthesised operand whose own chain became a concatenation is text as well.
bool isConcatenationGroup(const Node& n)
{
    if (n.type != Node::Paren)
        return false;
    // Only direct kids are checked. transform finishes inner levels first, so a concatenation
    // inside already shows as "||".
    for (const Node& kid : n.kids) {
        if (kid.type == Node::Leaf && isPunct(kid.tok, "||"))
            return true;
    }
    return false;
}

// One "+" chain of a segment [begin, end): "||" when it is a concatenation.
bool rewriteChain(QVector<Node>& nodes, int begin, int end, QString* error)
{
    // A "+" counts as binary when the previous significant node ends an operand. One at the start
    // of the segment or after other punctuation is a sign.
    QVector<int> pluses;
    int previous = -1;
    for (int i = begin; i < end; ++i) {
        const Node& n = nodes.at(i);
        if (!significant(n))
            continue;
        if (n.type == Node::Leaf && isPunct(n.tok, "+") && previous >= 0 && endsOperand(nodes.at(previous)))
            pluses.append(i);
        previous = i;
    }
    if (pluses.isEmpty())
        return true;

    struct Range
    {
        int first;
        int last; // inclusive
    };
    QVector<Range> operands;
    int from = begin;
    // Operands lie between consecutive binary pluses, with end closing the last one. Each operand
    // is trimmed of insignificant nodes at both ends; an empty operand ends up with first greater
    // than last.
    for (int p : pluses + QVector<int>{end}) {
        int first = from;
        while (first < p && !significant(nodes.at(first)))
            ++first;
        int last = p - 1;
        while (last >= first && !significant(nodes.at(last)))
            --last;
        operands.append({first, last});
        from = p + 1;
    }
    bool concatenation = false;
    for (const Range& r : operands) {
        if (r.first > r.last)
            continue;
        const Node& head = nodes.at(r.first);
        if ((head.type == Node::Leaf && head.tok.kind == Token::String) || isConvertCall(nodes, r.first) ||
            isConcatenationGroup(head))
            concatenation = true;
    }
    if (!concatenation)
        return true;

    // Example: "'a' + b * 2" splits into 'a' and b * 2. The literal makes the chain a
    // concatenation, and the binary "*" wraps the second operand, giving "'a' || (b * 2)", because
    // || binds tighter than * in SQLite.
    QVector<Range> wrap;
    for (const Range& r : operands) {
        bool needsParens = false;
        int prev = -1;
        for (int i = r.first; i <= r.last; ++i) {
            const Node& n = nodes.at(i);
            if (!significant(n))
                continue;
            if (n.type == Node::Leaf && n.tok.kind == Token::Punct && prev >= 0 &&
                endsOperand(nodes.at(prev))) {
                // Operands are split only at "+", so a binary "-" belongs to the same
                // left-to-right chain, and wrapping one operand could not keep its meaning.
                if (n.tok.text == QLatin1String("-")) {
                    *error = QStringLiteral("a '-' inside a string concatenation is not supported");
                    return false;
                }
                if (n.tok.text == QLatin1String("*") || n.tok.text == QLatin1String("/") ||
                    n.tok.text == QLatin1String("%"))
                    needsParens = true;
            }
            prev = i;
        }
        if (needsParens)
            wrap.append(r);
    }
    for (int p : pluses)
        nodes[p].tok.text = QStringLiteral("||");
    // Inserting from the last range backwards, and ')' before '(', keeps every index still to be
    // used valid. Each wrapped operand adds two nodes.
    for (int k = int(wrap.size()) - 1; k >= 0; --k) {
        nodes.insert(wrap[k].last + 1, leaf(Token::Punct, QStringLiteral(")")));
        nodes.insert(wrap[k].first, leaf(Token::Punct, QStringLiteral("(")));
    }
    return true;
}

// Works on the kids of CONVERT's own parentheses: a VARCHAR word, a group holding exactly one
// number, then a comma. Everything from VARCHAR through that group becomes the bare number, so
// "CONVERT(VARCHAR(10), x, 112)" leaves "10, x, 112".
bool rewriteConvert(Node& paren, QString* error)
{
    QVector<Node>& kids = paren.kids;
    const int type = nextSignificant(kids, -1);
    if (type < 0 || kids.at(type).type != Node::Leaf || kids.at(type).tok.kind != Token::Word) {
        *error = QStringLiteral("CONVERT needs a target type");
        return false;
    }
    if (!isWord(kids.at(type).tok, "VARCHAR")) {
        *error =
            QStringLiteral("CONVERT to %1 is not supported (only VARCHAR(n))").arg(kids.at(type).tok.text);
        return false;
    }
    const int length = nextSignificant(kids, type);
    const int comma = length < 0 ? -1 : nextSignificant(kids, length);
    bool lengthOk = length >= 0 && kids.at(length).type == Node::Paren;
    QString lengthText;
    if (lengthOk) {
        const QVector<Node>& inner = kids.at(length).kids;
        const int number = nextSignificant(inner, -1);
        lengthOk = number >= 0 && inner.at(number).type == Node::Leaf &&
                   inner.at(number).tok.kind == Token::Number && nextSignificant(inner, number) < 0;
        if (lengthOk)
            lengthText = inner.at(number).tok.text;
    }
    if (!lengthOk || comma < 0 || !isPunct(kids.at(comma).tok, ",")) {
        *error = QStringLiteral("CONVERT(VARCHAR(n), value[, style]) needs a number for n and a value");
        return false;
    }
    kids.remove(type, length - type + 1);
    kids.insert(type, leaf(Token::Number, lengthText));
    return true;
}

// Runs three passes over one level. First the groups: the aggregate is substituted, and every
// other group is transformed recursively, so inner levels are final. Then the single-token rules,
// then the "+" chains between boundaries. A failure can leave the tree half rewritten.
bool transform(QVector<Node>& nodes, QString* error)
{
    for (int i = 0; i < nodes.size(); ++i) {
        Node& n = nodes[i];
        // Matched before descending. The replacement leaf has no kids, so nothing inside the
        // subquery is rewritten.
        if (n.type == Node::Paren && isAggregate(n)) {
            n = leaf(Token::Word, QStringLiteral("KT_DAYMAKE_MAIN_SUM"));
            continue;
        }
        if (n.type != Node::Leaf && !transform(n.kids, error))
            return false;
    }

    for (int i = 0; i < nodes.size(); ++i) {
        if (nodes.at(i).type != Node::Leaf)
            continue;
        const Token& t = nodes.at(i).tok;
        if (t.kind == Token::Variable) {
            *error = QStringLiteral("variable %1 is not supported").arg(t.text);
            return false;
        }
        if (isWord(t, "TOP")) {
            *error = QStringLiteral("TOP is not supported");
            return false;
        }
        if (isWord(t, "N") && i + 1 < nodes.size() && nodes.at(i + 1).type == Node::Leaf &&
            nodes.at(i + 1).tok.kind == Token::String) {
            *error = QStringLiteral("N'...' literals are not supported");
            return false;
        }
        // Needs the dot right after DBO and something after the dot. Both are removed, and i steps
        // back so the name that moved into slot i goes through these rules too.
        if (isWord(t, "DBO") && i + 2 < nodes.size() && nodes.at(i + 1).type == Node::Leaf &&
            isPunct(nodes.at(i + 1).tok, ".")) {
            nodes.remove(i, 2);
            --i;
            continue;
        }
        // A call is a name whose next significant node is a group, so "ISNULL (a, b)" qualifies
        // while a postfix "x ISNULL" is left alone.
        const int next = nextSignificant(nodes, i);
        const bool call = next >= 0 && nodes.at(next).type == Node::Paren;
        if (isWord(t, "ISNULL") && call) {
            nodes[i].tok.text = QStringLiteral("IFNULL");
        } else if (isWord(t, "CONVERT")) {
            if (!call) {
                *error = QStringLiteral("CONVERT without its arguments");
                return false;
            }
            // The group was already transformed in the first pass; rewriteConvert edits only its
            // leading tokens.
            if (!rewriteConvert(nodes[next], error))
                return false;
            nodes[i].tok.text = QStringLiteral("KT_CONVERT");
        }
    }

    // Each boundary closes the segment [begin, i), and i equal to nodes.size() closes the trailing
    // one. In "SELECT 'a' + b AS c", the segment between SELECT and AS is rewritten.
    int begin = 0;
    for (int i = 0; i <= nodes.size(); ++i) {
        if (i == nodes.size() || isBoundary(nodes.at(i))) {
            const int before = int(nodes.size());
            if (!rewriteChain(nodes, begin, i, error))
                return false;
            // rewriteChain may insert parentheses, so i moves by the growth to stay on the
            // boundary node.
            i += int(nodes.size()) - before;
            begin = i + 1;
        }
    }
    return true;
}

int firstSignificant(const QVector<Token>& tokens, int from)
{
    for (int i = from; i < tokens.size(); ++i) {
        if (significant(tokens.at(i)))
            return i;
    }
    return -1;
}

// Reads an optional DBO., the name and comma-separated literal arguments up to ';' or the end,
// then splices the arguments into the body. For example, EXEC P 'A', -3 with parameters @COM_CODE
// and @N turns "C = @COM_CODE AND N > @N" into "C = 'A' AND N > -3".
bool rewriteExec(const QVector<Token>& tokens, int execAt, const TsqlProcedureLookup& lookup, QString* out,
                 QString* error)
{
    int i = firstSignificant(tokens, execAt + 1);
    if (i >= 0 && isWord(tokens.at(i), "DBO") && i + 2 < tokens.size() && isPunct(tokens.at(i + 1), "."))
        i += 2;
    if (i < 0 || tokens.at(i).kind != Token::Word) {
        *error = QStringLiteral("EXEC needs a procedure name");
        return false;
    }
    const QString name = tokens.at(i).text;

    QStringList args;
    i = firstSignificant(tokens, i + 1);
    while (i >= 0 && !isPunct(tokens.at(i), ";")) {
        const Token& t = tokens.at(i);
        QString arg;
        if (t.kind == Token::String || t.kind == Token::Number || isWord(t, "NULL")) {
            arg = t.text;
        } else if ((isPunct(t, "-") || isPunct(t, "+")) && i + 1 < tokens.size() &&
                   tokens.at(i + 1).kind == Token::Number) {
            // A sign joins a number only when the number follows with no token between, so "- 3"
            // is refused.
            arg = t.text + tokens.at(i + 1).text;
            ++i;
        } else {
            *error = QStringLiteral("EXEC %1: argument %2 is not a literal (%3)")
                         .arg(name)
                         .arg(args.size() + 1)
                         .arg(t.text);
            return false;
        }
        args.append(arg);
        i = firstSignificant(tokens, i + 1);
        if (i >= 0 && isPunct(tokens.at(i), ",")) {
            i = firstSignificant(tokens, i + 1);
            if (i < 0) {
                *error = QStringLiteral("EXEC %1: an argument is missing after the last comma").arg(name);
                return false;
            }
        } else if (i >= 0 && !isPunct(tokens.at(i), ";")) {
            *error = QStringLiteral("EXEC %1: expected ',' after argument %2").arg(name).arg(args.size());
            return false;
        }
    }
    // The loop stops on ';' or at the end; after that ';' only insignificant tokens may follow.
    if (i >= 0 && firstSignificant(tokens, i + 1) >= 0) {
        *error = QStringLiteral("only one statement can be run at a time");
        return false;
    }

    const std::optional<TsqlProcedure> proc = lookup ? lookup(name) : std::nullopt;
    if (!proc) {
        *error = QStringLiteral("procedure %1 does not exist").arg(name);
        return false;
    }
    if (proc->params.size() != args.size()) {
        *error = QStringLiteral("procedure %1 takes %2 arguments, %3 given")
                     .arg(name)
                     .arg(proc->params.size())
                     .arg(args.size());
        return false;
    }
    QVector<Token> body;
    // Because the body is tokenized, an @name inside one of its string literals is not replaced.
    // All other tokens, layout included, are copied as they are.
    if (!tokenize(proc->body, &body, error)) {
        *error = QStringLiteral("procedure %1: %2").arg(name, *error);
        return false;
    }
    out->clear();
    for (const Token& t : body) {
        if (t.kind != Token::Variable) {
            out->append(t.text);
            continue;
        }
        int index = -1;
        for (int p = 0; p < proc->params.size(); ++p) {
            // Parameter names match case-insensitively; if two match, the later one wins.
            if (proc->params.at(p).compare(t.text, Qt::CaseInsensitive) == 0)
                index = p;
        }
        if (index < 0) {
            *error =
                QStringLiteral("procedure %1 uses %2, which is not one of its parameters").arg(name, t.text);
            return false;
        }
        out->append(args.at(index));
    }
    return true;
}

// SQLite reads a statement only up to its first NUL character: a NUL inside a literal would cut
// the statement short, so it is spelled as char(0) joined to the literal's other parts.
QString spellNuls(const QVector<Token>& tokens)
{
    QString out;
    for (const Token& t : tokens) {
        if (t.kind != Token::String || !t.text.contains(QChar(0))) {
            out.append(t.text);
            continue;
        }
        // The token text still has its quotes. They are cut off, the rest is split at each NUL and
        // each part is re-quoted, so 'a<NUL>b' becomes ('a' || char(0) || 'b').
        const QStringList parts = t.text.mid(1, t.text.size() - 2).split(QChar(0));
        QStringList quoted;
        for (const QString& part : parts)
            quoted.append(QLatin1Char('\'') + part + QLatin1Char('\''));
        out.append(QLatin1Char('(') + quoted.join(QStringLiteral(" || char(0) || ")) + QLatin1Char(')'));
    }
    return out;
}

// Runs on the finished SQLite text, so NULs that came from procedure arguments and bodies are
// covered too. Text without a NUL is returned untouched.
bool finishNuls(QString* sqlite, QString* problem)
{
    if (!sqlite->contains(QChar(0)))
        return true;
    QVector<Token> tokens;
    if (!tokenize(*sqlite, &tokens, problem))
        return false;
    *sqlite = spellNuls(tokens);
    return true;
}

} // namespace

namespace {

// Helper errors collect in problem and leave through fail as one message; *sqlite is written only
// on success.
bool rewriteStatement(const QString& tsql, const TsqlProcedureLookup& lookup, QString* sqlite, QString* error,
                      bool* runsProcedure)
{
    *runsProcedure = false;
    QString problem;
    auto fail = [&](const QString& why) {
        *error = QStringLiteral("The embedded database cannot run this statement: %1.").arg(why);
        return false;
    };

    QVector<Token> tokens;
    if (!tokenize(tsql, &tokens, &problem))
        return fail(problem);
    for (const Token& t : tokens) {
        if (t.kind != Token::String && t.text.contains(QChar(0)))
            return fail(QStringLiteral("a NUL character outside a string literal"));
    }

    int first = firstSignificant(tokens, 0);
    // Only SET NOCOUNT ON or OFF is removed, with a ';' right after it. The rest is then checked
    // as a whole statement, so "SET NOCOUNT ON; SET X 1" is refused by the first-word list below.
    if (first >= 0 && isWord(tokens.at(first), "SET")) {
        const int option = firstSignificant(tokens, first + 1);
        const int value = option < 0 ? -1 : firstSignificant(tokens, option + 1);
        if (option < 0 || value < 0 || !isWord(tokens.at(option), "NOCOUNT") ||
            !(isWord(tokens.at(value), "ON") || isWord(tokens.at(value), "OFF")))
            return fail(QStringLiteral("SET %1 is not supported")
                            .arg(option < 0 ? QString() : tokens.at(option).text));
        int last = value;
        const int semicolon = firstSignificant(tokens, value + 1);
        if (semicolon >= 0 && isPunct(tokens.at(semicolon), ";"))
            last = semicolon;
        tokens.remove(first, last - first + 1);
        first = firstSignificant(tokens, 0);
    }

    if (first >= 0) {
        static const char* const refused[] = {"DECLARE",   "IF",  "BEGIN", "WHILE", "PRINT",
                                              "RAISERROR", "USE", "GO",    "SET"};
        for (const char* word : refused) {
            if (isWord(tokens.at(first), word))
                return fail(QStringLiteral("%1 is not supported").arg(tokens.at(first).text));
        }
        // EXEC must be the first significant token; its answer is finished here and never goes
        // through the tree rules.
        if (isWord(tokens.at(first), "EXEC") || isWord(tokens.at(first), "EXECUTE")) {
            *runsProcedure = true;
            QString out;
            if (!rewriteExec(tokens, first, lookup, &out, &problem) || !finishNuls(&out, &problem))
                return fail(problem);
            *sqlite = out;
            return true;
        }
    }

    // A trailing ';' is allowed; a ';' with anything significant after it starts a second
    // statement.
    for (int i = 0; i < tokens.size(); ++i) {
        if (isWord(tokens.at(i), "EXEC") || isWord(tokens.at(i), "EXECUTE"))
            return fail(QStringLiteral("EXEC must begin the statement"));
        if (isPunct(tokens.at(i), ";") && firstSignificant(tokens, i + 1) >= 0)
            return fail(QStringLiteral("only one statement can be run at a time"));
    }

    QVector<Node> tree;
    int pos = 0;
    Token unused;
    if (!parse(tokens, pos, Node::Leaf, &tree, &unused, &problem) || !transform(tree, &problem))
        return fail(problem);
    QString out;
    render(tree, &out);
    if (!finishNuls(&out, &problem))
        return fail(problem);
    *sqlite = out;
    return true;
}

} // namespace

namespace TsqlAdapter {

TsqlStatementCache& statementCache()
{
    // About 2 MB at most: a department's work-order statements with room to spare.
    static TsqlStatementCache cache(512, 1000000);
    return cache;
}

bool rewriteFresh(const QString& tsql, const TsqlProcedureLookup& lookup, QString* sqlite, QString* error)
{
    bool runsProcedure = false;
    return rewriteStatement(tsql, lookup, sqlite, error, &runsProcedure);
}

// A hit never comes from an EXEC, since those are never stored, so runsProcedure stays false.
// Refusals are cached too, so rejected text fails again without re-parsing.
bool rewrite(const QString& tsql, const TsqlProcedureLookup& lookup, QString* sqlite, QString* error,
             bool* runsProcedure)
{
    bool calls = false;
    if (runsProcedure)
        *runsProcedure = false;
    TsqlStatementCache& cache = statementCache();
    if (const auto hit = cache.find(tsql)) {
        (hit->ok ? *sqlite : *error) = hit->text;
        return hit->ok;
    }
    QString out;
    QString why;
    const bool ok = rewriteStatement(tsql, lookup, &out, &why, &calls);
    if (runsProcedure)
        *runsProcedure = calls;
    // A procedure call depends on the body stored in the database, which may change.
    if (!calls)
        cache.insert(tsql, {ok, ok ? out : why});
    (ok ? *sqlite : *error) = ok ? out : why;
    return ok;
}

} // namespace TsqlAdapter
