// The participants form's rules as the form joins them: the entry panel and the participants
// list beside it, the panel's list hooks leading to the list.
#pragma once

#include "panel_fixture.h"
#include "participants/participant_list.h"

#include <gtest/gtest.h>

namespace testing_support {

struct ListFixture : PanelFixture {
    std::unique_ptr<participants::ParticipantList> list;

    ListFixture() {
        hooks.singlesFilterOn = [this] { return list->filterAusShown(); };
        hooks.filterOff = [this] { list->filterOff(); };
        hooks.clubRows = [this] { list->buildClubRows(); };
        hooks.numberOrder = [this] { list->openInNumberOrder(); };
    }

    // A participant with number, name, club and district as given; returns its record.
    int add(int nr, const QString& name, const QString& verein = {}, const QString& verband = {}) {
        const int r = PanelFixture::add(nr);
        dbf::Row row = teiln().row(r);
        row.setStr("name", name);
        row.setStr("verein", verein);
        row.setStr("verband", verband);
        return r;
    }
    using PanelFixture::add;

    // The form's opening: the panel opens (the list's number order inside it), then the count.
    participants::ParticipantList& openList() {
        panel = std::make_unique<participants::EntryPanel>(t.tables(), run, t.desk(), hooks);
        list = std::make_unique<participants::ParticipantList>(t.tables(), run, t.desk(), *panel);
        panel->open();
        list->opened();
        list->focus = {};  // the form takes it
        t.desk().shown.clear();
        return *list;
    }

    // The numbers of the list's rows, in the list's order.
    std::vector<int> numbers() {
        std::vector<int> out;
        for (int r : list->rows()) out.push_back(int(teiln().row(r).integer("lfd_nr")));
        return out;
    }
    // The number of the current row; 0 when no row is current.
    int current() {
        const int r = list->currentRecno();
        return r > 0 ? int(teiln().row(r).integer("lfd_nr")) : 0;
    }
    // The row of the club combo that shows this club.
    int clubRow(const QString& club) {
        const auto& rows = list->clubRows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].club == club) return int(i);
        ADD_FAILURE() << "no club row " << club.toStdString();
        return -1;
    }
    // The list's current row by number.
    void goTo(int nr) {
        for (int r : list->rows())
            if (teiln().row(r).integer("lfd_nr") == nr) list->setCurrentRow(r);
    }
};

}  // namespace testing_support
