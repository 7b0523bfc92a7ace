// What "Copy diagnostics" may hand out: Setup.xml and log lines without
// secrets, and the last lines of a log over its rotated files.
#include "log/diagnostics.h"
#include "log/logsink.h"
#include "platform/logfile.h"

#include <QtTest>

using gearmart::Diagnostics;
using gearmart::LogSink;

class TestDiagnostics : public QObject
{
    Q_OBJECT

private slots:
    void secretsAreRemoved_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sent");
        QTest::newRow("plain address stays")
            << "<ChServerAddress><Value>http://127.0.0.1:18080/cn</Value></ChServerAddress>"
            << "<ChServerAddress><Value>http://127.0.0.1:18080/cn</Value></ChServerAddress>";
        QTest::newRow("user and password")
            << "<Value>https://ann:s3cret@cloud.example/en</Value>"
            << "<Value>https://(removed)@cloud.example/en</Value>";
        QTest::newRow("token in the query")
            << "<Value>http://cloud.example/en?token=abc&x=1</Value>"
            << "<Value>http://cloud.example/en?(removed)</Value>";
        QTest::newRow("element named like a secret")
            << "<AccessToken>\n<Value>abc</Value>\n</AccessToken><Translator><Value>1</Value></Translator>"
            << "<AccessToken>(removed)</AccessToken><Translator><Value>1</Value></Translator>";
        QTest::newRow("log line with an address")
            << "12:00 Haulmoor download: Ended http://u:p@h/x.zip?sig=1 with 400"
            << "12:00 Haulmoor download: Ended http://(removed)@h/x.zip?(removed) with 400";
    }

    void secretsAreRemoved()
    {
        QFETCH(QString, text);
        QFETCH(QString, sent);
        QCOMPARE(Diagnostics::withoutSecrets(text.toUtf8()), sent);
    }

    void lastLinesSpanRotatedFiles()
    {
        QTemporaryDir folder;
        {
            platform::LogFile log(folder.path().toStdString(), "haulmoor", 64, 5);
            for (int i = 0; i < 30; ++i)
                log.write("line " + std::to_string(i));
        }
        const QStringList last = LogSink::lastLines(folder.path(), QStringLiteral("haulmoor"), 12);
        QCOMPARE(last.size(), 12);
        QCOMPARE(last.first(), QStringLiteral("line 18"));
        QCOMPARE(last.last(), QStringLiteral("line 29"));
        QVERIFY(LogSink::lastLines(folder.path(), QStringLiteral("gearloft"), 12).isEmpty());
    }

    void formatCarriesTimeProgramCategoryAndLevel()
    {
        QCOMPARE(LogSink::formatLine(QStringLiteral("T"), "gearloft.request", QtWarningMsg,
                                     QStringLiteral("two\nlines")),
                 QStringLiteral("T Gearloft gearloft.request warning: two | lines"));
        QCOMPARE(LogSink::formatLine(QStringLiteral("T"), "default", QtDebugMsg, QStringLiteral("x")),
                 QStringLiteral("T Gearloft gearloft debug: x"));
    }
};

QTEST_GUILESS_MAIN(TestDiagnostics)
#include "tst_diagnostics.moc"
