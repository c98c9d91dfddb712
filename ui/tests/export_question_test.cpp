// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/export_question.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vadozoz::ui {
namespace {

// The box "Genera Log" shows, from the check of a log: what it names, and
// whether it offers to set the lengths right.
TEST(ExportQuestion, NamesTheLinesAndOffersWhatCanBeDone) {
    // Each case gives a log, the pieces its box text must contain, and whether a correction is
    // offered.
    const struct {
        const char* what;
        std::string log;
        // These are substrings searched with find, so the wording around them may differ without
        // failing the case.
        std::vector<std::string> named;
        bool offersCorrection;
    } cases[] = {
        {"lengths alone",
         "<CALL:5>DL1XYZ<EOR>\r\nnota\r\n<BAND:4>20m<EOR>",
         {"riga 1: <CALL:5>DL1XYZ viene letto come \"DL1XY\"", "riga 3: <BAND:4>20m viene letto come \"20m<\"",
          "Correggere le lunghezze nel log e generare il log ADIF?"},
         true},
        {"a broken tag beside a length",
         "<CALL:5>DL1XYZ<EOR>\r\n<CALL:2>K1<RST3>59<EOR>",
         {"riga 1: <CALL:5>DL1XYZ", "riga 2: \"<RST3>\" non è un tag ADIF",
          "Correggere a mano la riga 2 nel log, poi generare di nuovo il log ADIF."},
         false},
        {"text before the first record",
         "nota<CALL:2>K1<EOR>",
         {"riga 1: testo prima del primo record, letto come intestazione senza <EOH>", "Correggere a mano la riga 1"},
         false},
        {"a record without its end", "<CALL:2>K1<EOR>\r\n<CALL:2>K2", {"riga 2: record senza <EOR>"}, false},
        {"more problems than the box shows",
         "<A:9>1<EOR>\r\n<A:9>2<EOR>\r\n<A:9>3<EOR>\r\n<A:9>4<EOR>\r\n<A:9>5<EOR>\r\n<A:9>6<EOR>\r\n<A:9>7<EOR>",
         {"riga 5: <A:9>5", "e altri 2 problemi"},
         true},
    };
    // Each log goes through the real check and then into the question, so a change in either shows
    // here.
    for (const auto& c : cases) {
        const Question question = ExportQuestion(CheckAdif(c.log));
        const std::string& text = question.message.text;
        EXPECT_EQ(question.message.kind, MessageKind::Warning) << c.what;
        EXPECT_TRUE(text.starts_with("Il log non è stato generato: ")) << c.what;
        for (const std::string& line : c.named) EXPECT_NE(text.find(line), std::string::npos) << c.what << "\n" << text;
        // In these cases goOn is empty exactly where some problem is not a length. Such a box
        // offers only "Annulla".
        EXPECT_EQ(question.goOn.empty(), !c.offersCorrection) << c.what;
        EXPECT_EQ(question.stop, "Annulla") << c.what;
        if (c.offersCorrection) {
            EXPECT_EQ(question.goOn, "Correggi e genera") << c.what;
        }
    }
    const std::string sixth = ExportQuestion(CheckAdif("<A:9>1<EOR>\r\n<A:9>2<EOR>\r\n<A:9>3<EOR>\r\n<A:9>4<EOR>\r\n"
                                                       "<A:9>5<EOR>\r\n<A:9>6<EOR>"))
                                  .message.text;
    EXPECT_EQ(sixth.find("riga 6"), std::string::npos);
    EXPECT_NE(sixth.find("e un altro problema"), std::string::npos);
}

}  // namespace
}  // namespace vadozoz::ui
