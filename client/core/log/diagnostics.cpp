#include "log/diagnostics.h"

#include "config/configmanager.h"
#include "config/installlayout.h"
#include "log/logsink.h"
#include "tooldata/tooldatamanager.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTextStream>

namespace gearmart {

namespace {
const QString kRemoved = QStringLiteral("(removed)");
// Read no more of Setup.xml than a sound one can be.
constexpr qint64 kSetupLimit = 256 * 1024;
} // namespace

QString Diagnostics::withoutSecrets(const QByteArray& setupXml)
{
    QString text = QString::fromUtf8(setupXml);
    // <Password><Value>...</Value></Password> and the like: the whole value.
    static const QRegularExpression secretElement(
        QStringLiteral("(<([A-Za-z_]*(?:password|passwd|token|secret|key|cookie)[A-Za-z_]*)\\b[^>]*>)(.*?)(</\\2>)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    text.replace(secretElement, QStringLiteral("\\1") + kRemoved + QStringLiteral("\\4"));
    // scheme://user:password@host -> scheme://(removed)@host
    static const QRegularExpression userInfo(QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*://)[^/@\\s<>]*@"));
    text.replace(userInfo, QStringLiteral("\\1") + kRemoved + QStringLiteral("@"));
    // ...?token=...#... -> ...?(removed)
    static const QRegularExpression query(QStringLiteral("(://[^\\s<>?#]*)[?#][^\\s<>]*"));
    text.replace(query, QStringLiteral("\\1?") + kRemoved);
    return text;
}

QString Diagnostics::collect(const QString& qstrInstallDir, const QString& qstrLogFolder)
{
    QString report;
    QTextStream out(&report);
    const ToolDataManager* data = ToolDataManager::instance();
    out << "Gearloft " << data->clientVersion() << ", material " << data->materialCurrentVersion() << "\n";
    out << "Qt " << qVersion() << ", " << QSysInfo::prettyProductName() << " (" << QSysInfo::kernelVersion()
        << ", " << QSysInfo::currentCpuArchitecture() << ")\n";
    out << "Installation: " << qstrInstallDir
        << (InstallLayout::isPackaged(qstrInstallDir) ? " (package, updated by the package manager)" : "")
        << "\n";
    out << "Download folder: " << ConfigManager::instance()->downloadPath() << "\n";
    out << "Log folder: " << qstrLogFolder << "\n";

    // The file in use: in the packaged layout each user's own, not the
    // installation's.
    QString setupPath = ConfigManager::instance()->filePath();
    if (setupPath.isEmpty())
        setupPath = qstrInstallDir + QStringLiteral("/Setup.xml");
    out << "\n--- " << setupPath << "\n";
    QFile setup(setupPath);
    if (setup.open(QIODevice::ReadOnly))
        out << withoutSecrets(setup.read(kSetupLimit)).trimmed() << "\n";
    else
        out << "(cannot be read: " << setup.errorString() << ")\n";

    for (const char* name : {"gearloft", "haulmoor"}) {
        out << "\n--- " << name << ".log, last lines\n";
        const QStringList lines = LogSink::lastLines(qstrLogFolder, QLatin1String(name), kLogLines);
        if (lines.isEmpty())
            out << "(empty)\n";
        for (const QString& line : lines)
            out << withoutSecrets(line.toUtf8()) << "\n";
    }
    out.flush();
    return report;
}

} // namespace gearmart
