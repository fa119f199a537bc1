/*
 * Reads one secret line from standard input. Input that is not a terminal is taken once as it is.
 * On a terminal, the prompt goes to standard error, echo is off during each read, and the value
 * must be typed the same way twice.
 */
#include "SecretInput.h"

#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

std::optional<std::string> readLine()
{
    std::string line;
    int c = 0;
    bool any = false;
    // The input is read byte by byte up to the newline, which is dropped. The newline also sets
    // any, so an empty line gives "", while end of input with nothing read gives nullopt.
    while ((c = std::fgetc(stdin)) != EOF) {
        any = true;
        if (c == '\n') {
            break;
        }
        line.push_back(char(c));
    }
    if (!any) {
        return std::nullopt;
    }
    // A trailing carriage return is removed, so "abc\r\n" gives "abc".
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

std::optional<std::string> askWithoutEcho(const QString& prompt)
{
    std::fprintf(stderr, "%s: ", prompt.toLocal8Bit().constData());
    std::fflush(stderr);
    termios old{};
    // If tcgetattr fails, echo is left as it is. TCSAFLUSH discards input typed ahead each time
    // the mode changes.
    const bool haveTerm = tcgetattr(STDIN_FILENO, &old) == 0;
    if (haveTerm) {
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    auto line = readLine();
    if (haveTerm) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
    }
    // The newline the user typed was not echoed, so one is written to keep the next output on its
    // own line.
    std::fprintf(stderr, "\n");
    return line;
}

} // namespace

std::optional<QString> readSecret(const QString& prompt, QString* error)
{
    if (!isatty(STDIN_FILENO)) {
        const auto line = readLine();
        if (!line) {
            *error = QStringLiteral("no %1 on standard input").arg(prompt.toLower());
            return std::nullopt;
        }
        return QString::fromStdString(*line);
    }
    const auto first = askWithoutEcho(prompt);
    // The second prompt is shown only after a first entry has been read.
    const auto second = first ? askWithoutEcho(prompt + QStringLiteral(" (again)")) : std::nullopt;
    if (!first || !second) {
        *error = QStringLiteral("no %1 entered").arg(prompt.toLower());
        return std::nullopt;
    }
    if (*first != *second) {
        *error = QStringLiteral("the two entries differ");
        return std::nullopt;
    }
    return QString::fromStdString(*first);
}
