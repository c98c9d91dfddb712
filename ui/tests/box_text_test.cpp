// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <string>

#include "ui/box_text.h"

using namespace vadozoz::ui;

namespace {

const QString S(1, QChar(kStandIn));

std::string Bytes(const char* s) { return s; }

}  // namespace

class BoxTextTest : public QObject {
    Q_OBJECT

private slots:
    void eachLogCharacterHasOnePlaceInTheBox_data() {
        QTest::addColumn<std::string>("log");
        QTest::addColumn<QString>("box");
        QTest::newRow("CR LF is a paragraph end") << Bytes("a\r\nb\r\n") << QStringLiteral("a\nb\n");
        QTest::newRow("lone CR and LF") << Bytes("a\rb\nc\r") << QStringLiteral("a") + S + "b" + S + "c" + S;
        QTest::newRow("CR before CR LF") << Bytes("a\r\r\nb") << QStringLiteral("a") + S + "\nb";
        QTest::newRow("NUL") << std::string("a\0b", 3) << QStringLiteral("a") + S + "b";
        QTest::newRow("byte-order mark first") << Bytes("\xEF\xBB\xBF<EOR>") << S + "<EOR>";
        QTest::newRow("U+FEFF inside") << Bytes("a\xEF\xBB\xBF") << QStringLiteral("a") + S;
        QTest::newRow("U+2028 U+2029") << Bytes("a\xE2\x80\xA8\xE2\x80\xA9z") << QStringLiteral("a") + S + S + "z";
        QTest::newRow("U+FDD0 U+FDD1") << Bytes("\xEF\xB7\x90x\xEF\xB7\x91") << S + "x" + S;
        QTest::newRow("U+FFFC") << Bytes("\xEF\xBF\xBC") << S;
        QTest::newRow("kept: no-break space, tab, accents, euro")
            << Bytes("\xC2\xA0\t\xC3\xA8\xE2\x82\xAC") << QStringLiteral("\u00A0\t\u00E8\u20AC");
        QTest::newRow("beyond the BMP") << Bytes("a\xF0\x9F\x93\xBB\xF0\x9F\x93\xBB\xF0\x9F\x93\xBB")
                                        << QStringLiteral("a\U0001F4FB\U0001F4FB\U0001F4FB");
        QTest::newRow("mixed widths") << Bytes("\xC3\xA9\xF0\x9F\x93\xBB\xE2\x82\xAC\xF0\x9F\x93\xBBx\xC3\xA9")
                                      << QStringLiteral("\u00E9\U0001F4FB\u20AC\U0001F4FBx\u00E9");
        QTest::newRow("cut sequence") << Bytes("\xE2\x82x") << S + S + "x";
        QTest::newRow("stray continuation") << Bytes("x\x80\xBF") << QStringLiteral("x") + S + S;
        QTest::newRow("overlong") << Bytes("\xC0\xAF") << S + S;
        QTest::newRow("surrogate in UTF-8") << Bytes("\xED\xA0\x80") << S + S + S;
        QTest::newRow("above U+10FFFF") << Bytes("\xF4\x90\x80\x80") << S + S + S + S;
        QTest::newRow("Windows-1252 byte") << Bytes("citt\xE0") << QStringLiteral("citt") + S;
    }
    // Every position of the box maps back to the bytes before it, from
    // either end of the line.
    void eachLogCharacterHasOnePlaceInTheBox() {
        QFETCH(std::string, log);
        QFETCH(QString, box);
        QCOMPARE(BoxTextOf(log), box);
        if (log.find("\r\n") != std::string::npos) return;
        const std::size_t units = UnitsOf(log);
        QCOMPARE(units, static_cast<std::size_t>(box.size()));
        for (std::size_t u = 0; u <= units; ++u) {
            if (u > 0 && u < units && box[static_cast<qsizetype>(u)].isLowSurrogate()) continue;
            const std::size_t bytes = BytesBefore(log, units, u);
            QCOMPARE(BoxTextOf(std::string_view(log).substr(0, bytes)), box.left(static_cast<qsizetype>(u)));
        }
    }

    void typedTextBecomesLogText() {
        QCOMPARE(LogTextOf(u"a\u2029b\nc"), std::string("a\r\nb\r\nc"));
        QCOMPARE(LogTextOf(u"\u2029"), std::string("\r\n"));
        QCOMPARE(LogTextOf(u"citt\u00E0 \u20AC\U0001F4FB"), std::string("citt\xC3\xA0 \xE2\x82\xAC\xF0\x9F\x93\xBB"));
        // What the box shows stays what it shows: a typed stand-in is itself.
        QCOMPARE(LogTextOf(S), std::string("\xEF\xBF\xBD"));
    }

    void longWords_data() {
        QTest::addColumn<std::string>("line");
        QTest::addColumn<bool>("longWord");
        QTest::newRow("words") << Bytes("abc def ghi") << false;
        QTest::newRow("one word over") << Bytes("x abcd y") << true;
        QTest::newRow("letters and digits") << Bytes("ab12") << true;
        QTest::newRow("broken by signs") << Bytes("ab<c:d>ef/gh-ij") << false;
        QTest::newRow("accents count by byte") << Bytes("\xC3\xA0\xC3\xA0") << true;
    }
    void longWords() {
        QFETCH(std::string, line);
        QFETCH(bool, longWord);
        QCOMPARE(HasLongWord(line, 3), longWord);
    }
};

QTEST_APPLESS_MAIN(BoxTextTest)
#include "box_text_test.moc"
