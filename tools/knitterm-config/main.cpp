// knitterm-config: writes and checks a terminal's configuration directory.

#include "DemoSetup.h"
#include "SecretInput.h"
#include "SettingsEdit.h"
#include "TrustServer.h"
#include "config/ConfigFileWriter.h"
#include "config/ConfigStore.h"
#include "config/DeploymentSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTextStream>
#include <exception>
#include <unistd.h>

namespace {

// Printed in full by usage() and by the help command; it documents every command that main()
// dispatches to.
const char* const kUsage =
    "Usage:\n"
    "  knitterm-config write --config-dir DIR --server S --user U --database B [--group G]\n"
    "      Writes DIR/HVCONF_VIET.DAT. The password is read from standard input\n"
    "      (asked for without echo on a terminal), never from the command line.\n"
    "      --group G: the file belongs to group G and its members may read it (mode 0640);\n"
    "      give the group of the user the terminal runs as. Without it a new file is\n"
    "      readable by the user who writes it only.\n"
    "  knitterm-config read --config-dir DIR [--show-password]\n"
    "      Prints the server, user and database (and the password when asked).\n"
    "  knitterm-config set-exit-code --config-dir DIR\n"
    "      Stores the exit code, read from standard input, as a salted hash in DIR/knitterm.ini.\n"
    "  knitterm-config trust-server FILE --config-dir DIR [--group G]\n"
    "      Shows the certificate in FILE (PEM or DER: the SQL Server's own, or the CA's that signed\n"
    "      it) with its SHA-256 fingerprint, asks for a yes, copies it to DIR/trusted-server.pem\n"
    "      (readable by group G, else the directory's group) and sets [Database] TrustFile to it\n"
    "      and Encryption=require: the terminal then logs in only to a server that shows it.\n"
    "  knitterm-config demo --config-dir DIR\n"
    "      Creates a demo configuration with an embedded demo database in DIR.\n"
    "Without --config-dir: KNITTERM_CONFIG_DIR, else /etc/knitterm.\n";

// One stream per process, built on first use, so every command writes through the same buffer;
// output appears only where a line ends with Qt::endl or Qt::flush.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

// Reports a runtime failure on standard error and gives exit status 1, which each command returns
// straight from main.
int fail(const QString& message)
{
    err() << "knitterm-config: " << message << Qt::endl;
    return 1;
}

// Usage errors give status 2, so a caller can tell a bad command line from a failed operation,
// which gives status 1; the whole usage text follows the message.
int usage(const QString& message)
{
    err() << "knitterm-config: " << message << "\n" << kUsage << Qt::flush;
    return 2;
}

// values maps an option name with its dashes, such as "--server", to its value; a repeated option
// overwrites the earlier one.
struct Options
{
    QMap<QString, QString> values;
    bool showPassword = false;
};

// Options with a value: --name VALUE or --name=VALUE. Returns an error text or "".
QString parseOptions(const QStringList& args, const QStringList& valued, bool allowShowPassword, Options* o)
{
    // Every argument must be an option, so a bare word such as "foo" is reported as unknown option
    // foo. "--server=db1" becomes name "--server" with value "db1"; "--server db1" takes the next
    // argument as the value, even one that starts with "--".
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString name = args.at(i);
        QString value;
        bool hasValue = false;
        // eq > 0 together with the "--" prefix means the '=' comes after the dashes, and only the
        // first '=' splits: "--a=b=c" gives the value "b=c".
        if (const qsizetype eq = name.indexOf(QLatin1Char('='));
            name.startsWith(QLatin1String("--")) && eq > 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            hasValue = true;
        }
        // Checked after the split, so "--password=x" is refused too, before the value is stored
        // anywhere.
        if (name == QLatin1String("--password")) {
            return QStringLiteral("the password is read from standard input, never from the command line");
        }
        // Only the bare flag counts; "--show-password=1" falls through and is reported as an
        // unknown option.
        if (allowShowPassword && name == QLatin1String("--show-password") && !hasValue) {
            o->showPassword = true;
            continue;
        }
        if (!valued.contains(name)) {
            return QStringLiteral("unknown option %1").arg(name);
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                return QStringLiteral("%1 needs a value").arg(name);
            }
            value = args.at(++i);
        }
        o->values.insert(name, value);
    }
    return {};
}

// Hands the --config-dir value, empty when it was not given, to fnSetSystemDir and returns the
// directory that fnSystemDir then reports; readCommand calls it only for that setting.
QString configDir(const Options& o)
{
    fnSetSystemDir(o.values.value(QStringLiteral("--config-dir")));
    return fnSystemDir();
}

// The connection values come from the options and the password is read after them, so a bad
// command line fails before anything is asked.
int writeCommand(const QStringList& args)
{
    Options o;
    const QString bad =
        parseOptions(args, {"--config-dir", "--server", "--user", "--database", "--group"}, false, &o);
    if (!bad.isEmpty()) {
        return usage(bad);
    }
    for (const char* required : {"--server", "--user", "--database"}) {
        if (!o.values.contains(QString::fromLatin1(required))) {
            return usage(QStringLiteral("%1 is required").arg(QString::fromLatin1(required)));
        }
    }
    const QString dir = configDir(o);
    ConfigValues v;
    v.server = o.values.value(QStringLiteral("--server"));
    v.user = o.values.value(QStringLiteral("--user"));
    v.database = o.values.value(QStringLiteral("--database"));
    QString error;
    const auto password = readSecret(QStringLiteral("Password"), &error);
    if (!password) {
        return fail(error);
    }
    v.password = *password;
    const QString group = o.values.value(QStringLiteral("--group"));
    // Without --group the group passed on is empty.
    if (!fnConfigWriteFile(dir, v, &error, group)) {
        return fail(error);
    }
    out() << "Wrote " << fnConfigFilePath() << Qt::endl;
    const QFileInfo written(fnConfigFilePath());
    // Warns only when root wrote a root-owned file without --group and the file has neither group
    // nor other read bits, so a terminal running as another user cannot open it; the write still
    // returns success.
    if (group.isEmpty() && written.ownerId() == 0 && ::getuid() == 0 &&
        !(written.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther))) {
        err() << "knitterm-config: only root can read " << written.filePath()
              << "; write it again with --group <the terminal user's group> so the terminal can read it."
              << Qt::endl;
    }
    return 0;
}

int readCommand(const QStringList& args)
{
    Options o;
    const QString bad = parseOptions(args, {"--config-dir"}, true, &o);
    if (!bad.isEmpty()) {
        return usage(bad);
    }
    configDir(o);
    try {
        // Items as used here: 1 server, 2 user, 4 database, 3 password. A failure to read the file
        // arrives as a std::exception and becomes status 1.
        out() << "Server:   " << fnConfigItem(1) << "\n";
        out() << "User:     " << fnConfigItem(2) << "\n";
        out() << "Database: " << fnConfigItem(4) << "\n";
        if (o.showPassword) {
            out() << "Password: " << fnConfigItem(3) << "\n";
        }
        out() << Qt::flush;
    } catch (const std::exception& e) {
        return fail(QString::fromStdString(e.what()));
    }
    return 0;
}

int setExitCodeCommand(const QStringList& args)
{
    Options o;
    const QString bad = parseOptions(args, {"--config-dir"}, false, &o);
    if (!bad.isEmpty()) {
        return usage(bad);
    }
    const QString dir = configDir(o);
    QString error;
    const auto code = readSecret(QStringLiteral("Exit code"), &error);
    if (!code) {
        return fail(error);
    }
    // readSecret can succeed with an empty answer, so an empty code is refused here, before any
    // file is touched.
    if (code->isEmpty()) {
        return fail(QStringLiteral("the exit code must not be empty"));
    }
    // Refuse to edit a file the terminal could not read anyway.
    DeploymentSettings before;
    // Loading first means an unreadable or broken settings file stops the command with its load
    // error instead of being edited.
    if (!DeploymentSettings::load(dir, &before, &error)) {
        return fail(error);
    }
    const QString path = QDir(dir).filePath(QStringLiteral("knitterm.ini"));
    // Only [Terminal] ExitCodeHash is written, holding the salted hash and not the code itself.
    if (!editSettings(dir,
                      {{QStringLiteral("Terminal"), QStringLiteral("ExitCodeHash"),
                        DeploymentSettings::hashExitCode(*code)}},
                      &error)) {
        return fail(error);
    }
    DeploymentSettings after;
    // Reloads the file and checks the typed code against the stored hash, so a write that does not
    // give the code back is reported with status 1.
    if (!DeploymentSettings::load(dir, &after, &error) || !after.exitCodeMatches(*code)) {
        return fail(
            QStringLiteral("%1 was written but does not give back the exit code: %2").arg(path, error));
    }
    out() << "Stored the exit code in " << path << Qt::endl;
    return 0;
}

int trustServerCommand(const QStringList& args)
{
    Options o;
    QStringList rest = args;
    // FILE has to come first: "trust-server --config-dir D cert.pem" leaves FILE empty, and the
    // parser then rejects cert.pem as an unknown option.
    const QString file =
        rest.isEmpty() || rest.first().startsWith(QLatin1String("--")) ? QString() : rest.takeFirst();
    const QString bad = parseOptions(rest, {"--config-dir", "--group"}, false, &o);
    if (!bad.isEmpty()) {
        return usage(bad);
    }
    if (file.isEmpty()) {
        return usage(QStringLiteral("trust-server needs the certificate FILE"));
    }
    // trustServer reads the yes from this stream on standard input and reports through the shared
    // out() and err() streams.
    QTextStream in(stdin);
    return trustServer(configDir(o), file, o.values.value(QStringLiteral("--group")), in, out(), err());
}

int demoCommand(const QStringList& args)
{
    Options o;
    const QString bad = parseOptions(args, {"--config-dir"}, false, &o);
    if (!bad.isEmpty()) {
        return usage(bad);
    }
    const QString dir = configDir(o);
    QString error;
    if (!createDemoConfiguration(dir, &error)) {
        return fail(error);
    }
    out() << "Demo configuration ready in " << dir << Qt::endl;
    return 0;
}

} // namespace

// The first argument picks the command and the rest go to its handler unparsed; each handler's
// return value is the process exit status.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // mid(1) drops the program name.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        return usage(QStringLiteral("no command given"));
    }
    const QString command = args.takeFirst();
    if (command == QLatin1String("write")) {
        return writeCommand(args);
    }
    if (command == QLatin1String("read")) {
        return readCommand(args);
    }
    if (command == QLatin1String("set-exit-code")) {
        return setExitCodeCommand(args);
    }
    if (command == QLatin1String("trust-server")) {
        return trustServerCommand(args);
    }
    if (command == QLatin1String("demo")) {
        return demoCommand(args);
    }
    if (command == QLatin1String("--help") || command == QLatin1String("help")) {
        out() << kUsage << Qt::flush;
        return 0;
    }
    return usage(QStringLiteral("unknown command %1").arg(command));
}
