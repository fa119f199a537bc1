#pragma once

#include <QString>
#include <optional>

// One line of standard input for a secret. On a terminal the prompt goes to standard error, echo is
// off, and the value is asked twice; from a pipe the first line is taken as it is (without its line
// end). nullopt with an error when nothing could be read or the two entries differ.
std::optional<QString> readSecret(const QString& prompt, QString* error);
