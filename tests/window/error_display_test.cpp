// The rules the error display owns: the final period and the application title.

#include <QTest>

#include "window/error_display.h"

// Checks two string functions behind the error display, using data tables and no window. Qt Test
// runs each slot ending in _data first to fill the table, then calls the slot it is named after
// once per row, where QFETCH reads the columns by name.
class ErrorDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void finalPeriod_data();
    void finalPeriod();
    void applicationTitle_data();
    void applicationTitle();
};

// The rows sit on both sides of the period's code, 46: '/' is 47 and gets a period, while '-' is
// 45 and is left alone. An empty message stays empty.
void ErrorDisplayTest::finalPeriod_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("letter") << QByteArray("Invalid filename") << QByteArray("Invalid filename.");
    QTest::newRow("digit") << QByteArray("I/O error 28") << QByteArray("I/O error 28.");
    QTest::newRow("bracket") << QByteArray("a]") << QByteArray("a].");
    QTest::newRow("slash, just above the period") << QByteArray("a/") << QByteArray("a/.");
    // The last byte is 0xA9, or 169. Read as a signed char it would be -87 and fall below the
    // period, so the comparison has to be unsigned.
    QTest::newRow("byte from 128 up") << QByteArray("caf\xC3\xA9") << QByteArray("caf\xC3\xA9.");
    QTest::newRow("period") << QByteArray("Done.") << QByteArray("Done.");
    QTest::newRow("exclamation") << QByteArray("Stop!") << QByteArray("Stop!");
    QTest::newRow("parenthesis") << QByteArray("(x)") << QByteArray("(x)");
    QTest::newRow("quote") << QByteArray("'331 '") << QByteArray("'331 '");
    QTest::newRow("hyphen") << QByteArray("a-") << QByteArray("a-");
    QTest::newRow("space") << QByteArray("a ") << QByteArray("a ");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
}

void ErrorDisplayTest::finalPeriod() {
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, shown);
    QCOMPARE(QByteArray::fromStdString(uflgen::MessageWithPeriod(message.toStdString())), shown);
}

void ErrorDisplayTest::applicationTitle_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/uflgen"
                           << "uflgen";
    QTest::newRow("upper case after the first") << "/opt/UFLGEN"
                                                << "Uflgen";
    // Cutting at the last dot would leave "Gen.test" here.
    QTest::newRow("cut at the first dot") << "/tmp/Gen.Test.exe"
                                          << "Gen";
    QTest::newRow("no folder") << "uFLgen"
                               << "uflgen";
    // The folder has to go before the cut at the dot, or "/a" would be left.
    QTest::newRow("dot in the folder only") << "/a.b/Tool"
                                            << "Tool";
}

void ErrorDisplayTest::applicationTitle() {
    QFETCH(QString, executable);
    QFETCH(QString, title);
    QCOMPARE(uflgen::ApplicationTitle(executable), title);
}

QTEST_APPLESS_MAIN(ErrorDisplayTest)
#include "error_display_test.moc"
