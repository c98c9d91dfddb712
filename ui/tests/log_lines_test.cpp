// SPDX-License-Identifier: GPL-3.0-or-later
#include <QRandomGenerator>
#include <QTest>
#include <numeric>
#include <string>
#include <vector>

#include "ui/log_lines.h"

using namespace vadozoz::ui;

class LogLinesTest : public QObject {
    Q_OBJECT

    // The table against the plain list it stands for.
    static void checkSame(const LogLines& table, const std::vector<LogLine>& model) {
        QCOMPARE(table.Count(), model.size());
        std::size_t start = 0;
        std::size_t longWords = 0;
        for (std::size_t i = 0; i < model.size(); ++i) {
            QCOMPARE(table.At(i), model[i]);
            // Every line's start would make the test slow; these cross every chunk.
            if (i % 61 == 0 || i + 1 == model.size()) QCOMPARE(table.StartOf(i), start);
            start += model[i].bytes + 2;
            longWords += model[i].longWord;
        }
        QCOMPARE(table.LongWordLines(), longWords);
    }

private slots:
    void linesOfText() {
        const std::string text = "ab\r\n\r\n\xC3\xA8\rx\r\n";
        const std::vector<LogLine> expected{{2, 2, false}, {0, 0, false}, {4, 3, false}, {0, 0, false}};
        QCOMPARE(LinesOf(text), expected);
        QCOMPARE(LinesOf(""), std::vector<LogLine>{LogLine{}});
        const std::string word(kLongWordBytes + 1, 'x');
        QCOMPARE(LinesOf(word + "\r\n" + word.substr(1)),
                 (std::vector<LogLine>{{word.size(), word.size(), true}, {word.size() - 1, word.size() - 1, false}}));
    }

    // Replacements of every size, at the start, the end and across chunks,
    // so that chunks are split, joined and emptied.
    void replacementsKeepEveryLineInItsPlace() {
        QRandomGenerator random(7);
        const auto line = [&] {
            const std::size_t bytes = random.bounded(120);
            return LogLine{bytes, bytes - random.bounded(static_cast<quint32>(bytes / 3 + 1)), random.bounded(20) == 0};
        };
        const auto lines = [&](std::size_t n) {
            std::vector<LogLine> made(n);
            for (LogLine& l : made) l = line();
            return made;
        };
        std::vector<LogLine> model = lines(3000);
        LogLines table;
        table.Reset(model);
        checkSame(table, model);
        for (int step = 0; step < 300; ++step) {
            const std::size_t first = random.bounded(static_cast<quint32>(model.size() + 1));
            const std::size_t most = model.size() - first;
            const std::size_t count = random.bounded(4) == 0 ? random.bounded(static_cast<quint32>(most + 1))
                                                            : std::min<std::size_t>(most, random.bounded(3));
            std::vector<LogLine> added = lines(random.bounded(8) == 0 ? random.bounded(2000) : random.bounded(3));
            if (model.size() - count + added.size() == 0) added = lines(1);  // a text has one line at least
            table.Replace(first, count, added);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(first),
                        model.begin() + static_cast<std::ptrdiff_t>(first + count));
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(first), added.begin(), added.end());
            checkSame(table, model);
            if (QTest::currentTestFailed()) {
                qWarning("after step %d", step);
                return;
            }
        }
    }
};

QTEST_APPLESS_MAIN(LogLinesTest)
#include "log_lines_test.moc"
