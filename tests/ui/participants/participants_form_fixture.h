// The participants form on a started tournament (the demo one unless told), opened on the
// tables as the Start page's participants button leaves them, and its controls by name.
#pragma once

#include "dbf/table.h"
#include "support/started_desk.h"
#include "ui/participants/participants_form.h"

#include <gtest/gtest.h>

namespace testing_support {

struct FormDesk : StartedDesk<> {
    bool hiddenBefore = dbf::hideDeleted();
    explicit FormDesk(bool demo = true) : StartedDesk(Options{demo, {}}) { desk.shown.clear(); }
    ~FormDesk() { dbf::setHideDeleted(hiddenBefore); }

    // The tables as the Start page's participants button leaves them for the form.
    void openForForm() {
        tables.closeAll();
        dbf::Cursor& t = tables.use("ko_teiln");
        t.setOrder("lfd_nr");
        t.first();
        tables.use("ko_disz");
    }
    std::unique_ptr<ui::ParticipantsForm> form(participants::AgeClassChooser choice = {}) {
        openForForm();
        return std::make_unique<ui::ParticipantsForm>(
            ui::ParticipantsFormEnv{{tables, settings, run, view, desk, clock}, "Testturnier", std::move(choice)});
    }
    dbf::Table& teiln() { return tables.cursor("ko_teiln").table(); }
};

template <class W>
W* find(const ui::ParticipantsForm& f, const char* name) {
    W* w = qobject_cast<W*>(f.control(QString::fromUtf8(name)));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

}  // namespace testing_support
