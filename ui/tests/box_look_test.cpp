// SPDX-License-Identifier: GPL-3.0-or-later
// What each kind of box looks like, in every window: the icon, the title,
// the text as written, and the buttons' Alt keys.
#include "ui/box_look.h"

#include <gtest/gtest.h>

namespace vadozoz::ui {
namespace {

TEST(LookOf, IconAndTitleByKind) {
    const struct {
        MessageKind kind;
        BoxIcon messageIcon;
        std::string_view messageTitle;
        BoxIcon questionIcon;
    } cases[] = {
        {MessageKind::Validation, BoxIcon::None, "Vadozoz_10", BoxIcon::Warning},
        {MessageKind::Information, BoxIcon::Information, "Vadozoz", BoxIcon::Information},
        {MessageKind::Warning, BoxIcon::Warning, "Vadozoz", BoxIcon::Warning},
    };
    const std::string text = "Prima riga\r\nseconda riga";
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const BoxLook message = LookOf(Message{c.kind, text});
        EXPECT_EQ(message.icon, c.messageIcon);
        EXPECT_EQ(message.title, c.messageTitle);
        EXPECT_EQ(message.text, text);
        const BoxLook question = LookOf(Question{{c.kind, text}, "Continua", "Annulla"});
        EXPECT_EQ(question.icon, c.questionIcon);
        EXPECT_EQ(question.title, "Vadozoz");
        EXPECT_EQ(question.text, text);
    }
}

TEST(ButtonLabel, TheFirstLetterIsTheAltKey) {
    EXPECT_EQ(ButtonLabel("Chiudi comunque"), "&Chiudi comunque");
    EXPECT_EQ(ButtonLabel("Annulla"), "&Annulla");
}

}  // namespace
}  // namespace vadozoz::ui
