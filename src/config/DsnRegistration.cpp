/*
 * Registers the report data source from the connection file and the deployment settings.
 * writeOdbcIni sets the DSN section, and its entry under ODBC Data Sources, in odbc.ini.
 * writeFreeTdsConf sets the server's section in freetds.conf. Both files are edited through
 * IniLineEditor, loaded from and saved to the paths in the settings.
 */
#include "DsnRegistration.h"

#include "ConfigStore.h"
#include "DeploymentSettings.h"
#include "IniLineEditor.h"
#include "db/FreeTdsEntry.h"

#include <exception>

namespace {

// The report programs reach the server the way the terminal does: its port and protocol version.
QString port(const DeploymentSettings& settings)
{
    return QString::number(settings.database.port);
}

bool writeOdbcIni(const DeploymentSettings& settings, const DsnFields& f)
{
    const QString dsn = QString::fromLatin1(kDsnName);
    IniLineEditor ini;
    if (!ini.load(settings.odbcIni)) {
        return false;
    }
    // Every setValue runs even after one fails, and the file is still saved; the result is false
    // if any step failed.
    bool ok = ini.setValue(dsn, QStringLiteral("Database"), f.database);
    ok = ini.setValue(dsn, QStringLiteral("Description"), QStringLiteral("DSN for HVCONF Report")) && ok;
    ok = ini.setValue(dsn, QStringLiteral("Driver"), settings.odbcDriverPath) && ok;
    ok = ini.setValue(dsn, QStringLiteral("LastUser"), f.user) && ok;
    ok = ini.setValue(dsn, QStringLiteral("Server"), f.server) && ok;
    ok = ini.setValue(dsn, QStringLiteral("Port"), port(settings)) && ok;
    ok = ini.setValue(dsn, QStringLiteral("TDS_Version"), settings.database.tdsVersion) && ok;
    ok = ini.setValue(dsn, QStringLiteral("Encryption"), settings.database.encryption) && ok;
    ok = ini.setValue(QStringLiteral("ODBC Data Sources"), dsn, QStringLiteral("SQL Server")) && ok;
    return ini.save(settings.odbcIni) && ok;
}

bool writeFreeTdsConf(const DeploymentSettings& settings, const DsnFields& f)
{
    // A server name that cannot be a section name (empty, or with brackets) leaves the file alone.
    const auto entry = freeTdsEntry(f.server, settings.database, nullptr);
    IniLineEditor conf(QStringLiteral("\t%1 = %2"));
    if (!entry || !conf.load(settings.freeTdsConf)) {
        return false;
    }
    bool ok = true;
    bool trusts = false;
    for (const auto& [key, value] : entry->values) {
        // After the first failed setValue the remaining keys are skipped, and save is not
        // attempted while ok is false.
        ok = ok && conf.setValue(entry->section, key, value);
        trusts = trusts || key == QLatin1String("ca file");
    }
    // Without a certificate to trust, an old one must not go on being checked.
    if (!trusts) {
        conf.remove(entry->section, QStringLiteral("ca file"));
    }
    return ok && conf.save(settings.freeTdsConf);
}

} // namespace

bool fnRegisterDsnFiles(const DeploymentSettings& settings, const DsnFields& fields)
{
    // Both files are attempted even when the first one fails.
    const bool odbc = writeOdbcIni(settings, fields);
    const bool tds = writeFreeTdsConf(settings, fields);
    return odbc && tds;
}

void sbRegisterDsn(const DeploymentSettings& settings)
{
    DsnFields fields;
    try {
        // Each call reads the file again. The password (field 3) is not read, so neither file
        // receives it. Any read or corruption error leaves both files untouched.
        fields.database = fnConfigItem(4);
        fields.user = fnConfigItem(2);
        fields.server = fnConfigItem(1);
    } catch (const std::exception&) {
        return;
    }
    fnRegisterDsnFiles(settings, fields);
}
