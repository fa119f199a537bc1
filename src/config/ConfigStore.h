#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The scrambled connection file HVCONF_VIET.DAT in the configuration directory: one 121-character
// record (a leading character, then server, login user, login password and database name, each
// blank-padded to 30 characters), scrambled by a per-character shift over the printable codes 32..126.
//
// Generator: a 32-bit linear congruential generator, x' = x * 1664525 + 1013904223 (mod 2^32);
// each draw steps it once and gives r = (x' >> 16) % 95.
// Seed: 32-bit FNV-1a over the UTF-8 bytes of the configuration name
// (h = 2166136261; per byte: h ^= b, h *= 16777619), so "HVCONF_VIET" gives 0xC89CA93A.
// With this seed none of the first 121 draws is 0 or 12, so padding blanks never scramble to a
// blank or a comma, which the file reader would drop.

inline constexpr const char* kConfigName = "HVCONF_VIET";
inline constexpr const char* kConfigFileName = "HVCONF_VIET.DAT";
inline constexpr int kConfigFieldLength = 30;
inline constexpr int kConfigRecordLength = 121;
// The writer's file is one record and a line end; a few lines of it at most are still read.
inline constexpr int kConfigFileMaxBytes = 4096;

// Field n (1 = server, 2 = login user, 3 = login password, 4 = database name), trimmed. Reads and
// unscrambles the whole file on every call. Throws std::runtime_error when the file cannot be read
// or is corrupt (see fnConfigCorruption).
QString fnConfigItem(int n);

// The configuration directory: the one set by fnSetSystemDir (the --config-dir option), else
// KNITTERM_CONFIG_DIR, else /etc/knitterm. Paths are never cut to a fixed length.
QString fnSystemDir();
// An empty dir returns to the environment/default lookup.
void fnSetSystemDir(const QString& dir);
// The value of "--config-dir DIR" or "--config-dir=DIR" in a command line, else "".
QString fnConfigDirFromArguments(const QStringList& arguments);
// fnSystemDir() + "/" + HVCONF_VIET.DAT
QString fnConfigFilePath();
// True when the connection file exists and users other than its owner and group may read it.
bool fnConfigFileReadableByOthers();

quint32 fnSeedFromName(const QString& name);
QString fnConfigUnscramble(const QString& text);
QString fnConfigScramble(const QString& text);

// The file's text as the reader sees it: split at every comma and line end, each piece cut to 255
// characters and trimmed of blanks, joined again with ",". A line end that closes the file ends the
// last piece rather than starting an empty one.
QString fnConfigReadText(const QByteArray& fileContent);

// Why the file's content cannot be the writer's, or "" when it can: larger than a few records,
// a byte other than a printable character or a line end (a flipped bit), or more than one record
// once unscrambled. Such a file is corrupt rather than read into garbage values.
QString fnConfigCorruption(const QByteArray& fileContent);

// Field n of an unscrambled record, trimmed; positions past the end give a short or empty field.
QString fnConfigField(const QString& record, int n);
