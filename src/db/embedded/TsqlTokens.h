#pragma once

#include <QString>
#include <QVector>

// The T-SQL adapter's tokenizer: the statement's text cut into tokens that keep every character,
// so joining the token texts gives the statement back unchanged.
namespace TsqlTokens {

struct Token
{
    enum Kind { Space, Comment, Word, Number, String, Quoted, Variable, Punct };
    Kind kind = Space;
    QString text;
};

// False (with the reason) on an unterminated literal or comment and on a [bracketed] name.
bool tokenize(const QString& s, QVector<Token>* out, QString* error);
// Not blank and not a comment.
bool significant(const Token& t);
bool isWord(const Token& t, const char* word);
bool isPunct(const Token& t, const char* p);

} // namespace TsqlTokens
