#pragma once

#include "config/ScannerSettings.h"
#include "db/DbEngineOptions.h"

#include <QString>

// The deployment settings of one terminal: knitterm.ini beside the connection file in the
// configuration directory. Every key has a default that works; nothing secret is stored in clear.
//
// [Database] Engine (default sqlserver), Transport, OdbcDriver, Port, TdsVersion,
//            Encryption (default require), TrustFile (default system: the CA store; a PEM file
//            relative to the configuration directory, or none), CheckHostName (default true),
//            LoginTimeout, QueryTimeout (seconds a statement may run, default 15),
//            ClockTimeout (the same for the server-clock read, default 3), SqliteOdbcDriver, ExtensionPath
// [Scale]    Device                      (default /dev/ttyS1: the port that stands for COM2)
//            SteadyOnly                  (default false: true saves only readings marked stable)
// [Label]    Printer                     ("default" = CUPS default printer, "pdf", or a CUPS name)
//            PdfFolder, WidthMm, HeightMm (PDF folder relative to the configuration directory)
//            Reprint                     (default true: a listed roll's label can be printed again)
// [Terminal] ExitCodeHash                ("sha256:<salt hex>:<digest hex>"; default = the original code)
//            FullScreen, LocalAddress    (empty LocalAddress = read from the network interfaces)
// [Odbc]     OdbcIni, FreeTdsConf, DriverPath  (where the report data source is registered)
// [Scanner]  Kind, Device, Baud, GapMs, EndKey, Prefix, Suffix, MinLength (ScannerSettings.h)
struct DeploymentSettings
{
    QString configDir;

    DbEngineOptions database;

    QString scaleDevice = QStringLiteral("/dev/ttyS1");
    bool scaleSteadyOnly = false;

    QString labelPrinter = QStringLiteral("default");
    QString labelPdfFolder; // absolute after load()
    double labelWidthMm = 100.0;
    double labelHeightMm = 70.0;
    bool labelReprint = true;

    ScannerSettings scanner;

    QString exitCodeHash; // empty = the built-in default code
    bool fullScreen = true;
    QString localAddress;

    // Relative paths are taken in the configuration directory.
    QString odbcIni = QStringLiteral("/etc/odbc.ini");
    QString freeTdsConf = QStringLiteral("/etc/freetds/freetds.conf");
    // The FreeTDS ODBC driver that the report data source names.
    QString odbcDriverPath = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so");

    // Reads configDir/knitterm.ini (a missing file gives the defaults). A value that does not
    // parse fails with an error text that names the key, e.g. "knitterm.ini: [Database] Port: ...";
    // *out is then left as it was.
    static bool load(const QString& configDir, DeploymentSettings* out, QString* error);

    // Exact comparison of a typed exit code with the stored salted hash (no trimming). The hash is
    // SHA-256 over the salt bytes followed by the code's UTF-8 bytes.
    bool exitCodeMatches(const QString& typed) const;
    // "sha256:<salt>:<digest>" for a code, with a fresh random salt.
    static QString hashExitCode(const QString& code);
};
