/*
 * Checks that f_cipher_enc and f_cipher_des turn a password into a stored value and back, both
 * working in place on the caller's string. The key comes from ini/qorvi.key under the folder that
 * the install directory provider names, so tests choose a key by pointing the provider elsewhere.
 * One good key file is made before the first test, and init() points back to it before each test
 * and data row. Refusals are checked twice over: the call returns false and the string stays as it
 * was.
 */
#include "platform/tripledes/tripledes.h"
#include "platform/tripledes/z85.h"
#include "shared/functions/f_cipher_des.h"
#include "shared/functions/f_cipher_enc.h"
#include "support/latefifo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class tst_cipher : public QObject
{
    Q_OBJECT

private:
    // Holds the good key for the whole run; the folder is removed when the test object is
    // destroyed.
    QTemporaryDir m_install;

    QString keyPath() const { return QDir(m_install.path()).filePath(QStringLiteral("ini/qorvi.key")); }
    void pointAt(const QString &dir)
    {
        // The lambda keeps its own copy of the folder name, because the provider stays set after
        // the caller's string is gone.
        tripledes::setInstallDirectoryProvider([dir] { return dir; });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The order matters: without a valid temporary folder the later steps would work on a bad
        // path, and the key is written into the ini folder made just before.
        QVERIFY(m_install.isValid());
        QVERIFY(QDir(m_install.path()).mkpath(QStringLiteral("ini")));
        QVERIFY(tripledes::makeKeyFile(keyPath()));
    }
    // Tests that switch to another folder don't switch back. Their temporary folder is gone when
    // they return, so without this the next test would look for a key in a removed folder.
    void init() { pointAt(m_install.path()); }

    void keyFile()
    {
        QFile f(keyPath());
        QCOMPARE(f.size(), qint64(tripledes::keyBytes));
        struct stat st
        {
        };
        QCOMPARE(::stat(QFile::encodeName(keyPath()).constData(), &st), 0);
        // The mask drops the file type bits from st_mode, leaving the permissions: read and write
        // for the owner, nothing for others.
        QCOMPARE(st.st_mode & 0777, 0600u);
        // No temporary left behind.
        QVERIFY(!QFile::exists(keyPath() + QStringLiteral(".new")));
    }

    // The limit is 13 bytes in GBK, not 13 characters: three times 口令 plus "a" is 7 characters but
    // 6 * 2 + 1 = 13 bytes. The blank rows show that neither leading nor trailing blanks are
    // trimmed.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("empty") << QString("");
        QTest::newRow("one") << QString("a");
        QTest::newRow("eight") << QString("12345678");
        QTest::newRow("trailing blanks") << QString("ab  ");
        QTest::newRow("leading blank") << QString(" x");
        QTest::newRow("gbk") << QString::fromUtf8("口令");
        QTest::newRow("thirteen bytes") << QString("1234567890123");
        QTest::newRow("thirteen gbk bytes") << QString::fromUtf8("口令口令口令a");
        QTest::newRow("sql quote") << QString("a'; --");
    }
    void roundTrip()
    {
        QFETCH(QString, password);
        QString stored = password;
        QVERIFY(f_cipher_enc(stored));
        QCOMPARE(stored.size(), tripledes::encipheredLength);
        for (QChar c : stored) {
            // Only visible ASCII may appear, so neither blanks nor control characters can be lost
            // or trimmed in storage; the next check also bars quotes and the backslash.
            QVERIFY(c.unicode() > 32 && c.unicode() < 127);
            QVERIFY(c != QLatin1Char('\'') && c != QLatin1Char('"') && c != QLatin1Char('\\'));
        }
        QVERIFY(stored != password);
        QString back = stored;
        QVERIFY(f_cipher_des(back));
        // QCOMPARE treats a null string and an empty one as equal, so the "empty" row needs this
        // separate check.
        QVERIFY(!back.isNull());
        QCOMPARE(back, password);
    }

    // A null password is enciphered like an empty one and comes back empty but not null.
    void nullIsEmpty()
    {
        QString s;
        QVERIFY(f_cipher_enc(s));
        QVERIFY(!s.isNull());
        QVERIFY(f_cipher_des(s));
        QVERIFY(!s.isNull());
        QCOMPARE(s, QString(""));
    }

    // The same password must give a new stored value each time. A set drops duplicates, so a size
    // of 50 proves that all 50 values differ.
    void equalPasswordsDiffer()
    {
        QSet<QString> seen;
        for (int i = 0; i < 50; ++i) {
            QString s = QStringLiteral("12345678");
            QVERIFY(f_cipher_enc(s));
            seen.insert(s);
        }
        QCOMPARE(seen.size(), 50);
    }

    // Each of the first three rows is just one byte over the limit: seven GBK characters make 14
    // bytes, and twelve digits plus one such character make 12 + 2 = 14. The last row is short
    // enough but holds a character GBK cannot express.
    void refused_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("fourteen ascii") << QString("12345678901234");
        QTest::newRow("fourteen gbk") << QString::fromUtf8("口令口令口令口");
        QTest::newRow("thirteen plus half") << QString::fromUtf8("123456789012口");
        QTest::newRow("long") << QString(200, QLatin1Char('x'));
        QTest::newRow("not gbk") << QString::fromUtf8("a\U0001F600");
    }
    void refused()
    {
        QFETCH(QString, password);
        QString s = password;
        QVERIFY(!f_cipher_enc(s));
        QCOMPARE(s, password);
    }

    void tooLongAtTheLibrary()
    {
        char out[1001];
        // The fill gives out[0] a known value, so a write there by the refused call would show.
        std::memset(out, 'z', sizeof out);
        QCOMPARE(DesEn("12345678901234", out), long(tripledes::tooLong));
        QCOMPARE(out[0], 'z');
    }

    void missingKeyFile()
    {
        QString stored = QStringLiteral("abc");
        // The value is enciphered while the key is still there, so that the later failure to
        // decipher it can only come from the missing key file. It also shows that a key used a
        // moment ago does not serve for another folder.
        QVERIFY(f_cipher_enc(stored));
        QTemporaryDir empty;
        pointAt(empty.path());
        QString s = QStringLiteral("abc");
        QVERIFY(!f_cipher_enc(s));
        QCOMPARE(s, QString("abc"));
        QString t = stored;
        QVERIFY(!f_cipher_des(t));
        QCOMPARE(t, stored);
    }

    void badKeyFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        // 31 and 33 bytes miss 32 by one on either side, so a key file that is too long is refused
        // as well as one cut short.
        QTest::newRow("short") << QByteArray(31, 'k');
        QTest::newRow("long") << QByteArray(33, 'k');
    }
    void badKeyFile()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir other;
        QVERIFY(QDir(other.path()).mkpath("ini"));
        QFile f(QDir(other.path()).filePath("ini/qorvi.key"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        // Closing flushes the bytes to disk before the cipher reads the file by its path.
        f.close();
        pointAt(other.path());
        QString s = QStringLiteral("abc");
        QVERIFY(!f_cipher_enc(s));
        QCOMPARE(s, QString("abc"));
    }

    // A FIFO as the key file is refused unopened, at once, instead of waiting for a writer.
    void keyFileIsAFifo()
    {
        QTemporaryDir other;
        QVERIFY(QDir(other.path()).mkpath("ini"));
        testsupport::LateFifo fifo(QDir(other.path()).filePath("ini/qorvi.key"));
        QVERIFY(fifo.isValid());
        pointAt(other.path());
        // Started after the FIFO is set up, so the limit of 1000 ms measures the refusal alone.
        QElapsedTimer timer;
        timer.start();
        QString s = QStringLiteral("abc");
        QVERIFY(!f_cipher_enc(s));
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(fifo.isFifo());
    }

    // Some rows have the wrong length; others have 20 characters but cannot be decoded. "#" is the
    // highest Z85 digit, 84, so "#####" stands for 85^5 - 1 = 4437053124, more than the 4294967295
    // that four bytes hold. The Chinese row is 10 characters but 20 bytes in GBK, so counting
    // bytes would let it pass the length test.
    void foreignValue_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain password") << QString("12345678");
        QTest::newRow("empty") << QString("");
        QTest::newRow("nineteen") << QString("0123456789abcdefghi");
        QTest::newRow("twenty-one") << QString("0123456789abcdefghijk");
        QTest::newRow("blank") << QString(20, QLatin1Char(' '));
        QTest::newRow("outside alphabet") << QString("0123456789abcdefghi~");
        QTest::newRow("group too large") << QString("#####0123456789abcde");
        QTest::newRow("chinese") << QString::fromUtf8("口令口令口令口令口令");
    }
    void foreignValue()
    {
        QFETCH(QString, stored);
        QString s = stored;
        QVERIFY(!f_cipher_des(s));
        QCOMPARE(s, stored);
    }

    // Well-formed values that this key did not make: nearly all are refused by the check byte.
    void foreignWellFormedValues()
    {
        int accepted = 0;
        for (int i = 0; i < 2000; ++i) {
            // Z85 turns 4 bytes into 5 characters, so 16 random bytes give the 20 characters of a
            // stored value.
            QByteArray raw(16, '\0');
            for (char &c : raw)
                c = static_cast<char>(QRandomGenerator::global()->bounded(256));
            QString s = QString::fromLatin1(tripledes::z85::encode(raw));
            QCOMPARE(s.size(), 20);
            if (f_cipher_des(s))
                ++accepted;
        }
        // A check that passes one value in 256 would let through about 8 of 2000, so 40 leaves
        // ample room for chance.
        QVERIFY2(accepted < 40, qPrintable(QString::number(accepted)));
    }

    // Values made with one key are read with another. Up to two of the 20 may pass the check by
    // chance, but even then the result must not be the real password.
    void otherKey()
    {
        QStringList stored;
        for (int i = 0; i < 20; ++i) {
            QString s = QStringLiteral("secret%1").arg(i);
            QVERIFY(f_cipher_enc(s));
            stored << s;
        }
        QTemporaryDir other;
        QVERIFY(QDir(other.path()).mkpath("ini"));
        QVERIFY(tripledes::makeKeyFile(QDir(other.path()).filePath("ini/qorvi.key")));
        pointAt(other.path());
        int refused = 0;
        for (int i = 0; i < stored.size(); ++i) {
            QString s = stored[i];
            if (!f_cipher_des(s))
                ++refused;
            // Holds in both cases: a refused value is still the stored text, and an accepted one
            // has been deciphered to something else.
            QVERIFY(s != QStringLiteral("secret%1").arg(i));
        }
        QVERIFY(refused >= 18);
    }

    // The wrappers take the library's text up to its NUL, without the buffer's remaining blanks.
    void resultWithoutBufferBlanks()
    {
        QString s = QStringLiteral("x");
        QVERIFY(f_cipher_enc(s));
        QVERIFY(!s.endsWith(QLatin1Char(' ')));
        QVERIFY(f_cipher_des(s));
        QCOMPARE(s, QString("x"));
    }

    void z85KnownVector()
    {
        // Z85's reference example: 0x86 0x4F 0xD2 0x6F 0xB5 0x59 0xF7 0x5B -> "HelloWorld".
        const QByteArray raw = QByteArray::fromHex("864FD26FB559F75B");
        QCOMPARE(tripledes::z85::encode(raw), QByteArray("HelloWorld"));
        QCOMPARE(tripledes::z85::decode("HelloWorld").value(), raw);
        // Four characters are not a whole group of five, so decode gives no value instead of a
        // partial one.
        QVERIFY(!tripledes::z85::decode("Hell").has_value());
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_cipher)
#include "tst_cipher.moc"
