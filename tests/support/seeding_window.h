// The seeding page in the started main window, for the window tests: the tournament written on
// the started tables, the page opened by the Start page's "Setzprogramm" button and the window
// made as tall as the page, and a discipline chosen from the page's popup by its entry.
#pragma once

#include "dbf/table.h"
#include "shell/main_window.h"
#include "shell/start_page.h"
#include "support/started_desk.h"
#include "ui/seeding/seeding_page.h"

#include <QApplication>
#include <QPushButton>

#include <functional>

namespace testing_support {

template <class Window = shell::Formset1>
struct SeedingWindow {
    StartedDesk<Window> d;
    ui::SeedingPage* pg = nullptr;

    explicit SeedingWindow(std::function<void(StartedDesk<Window>&)> tournament)
        : d(typename StartedDesk<Window>::Options{false, std::move(tournament)}) {
        d.fs->startPage()->button("Start_Cmd3")->click();
        pg = d.fs->seedingPage();
        d.fs->Form1()->resize(882, 872);
        QApplication::processEvents();
    }
    // the page hides deleted records while it is open
    ~SeedingWindow() { dbf::setHideDeleted(false); }

    // The discipline of the popup's entry; what the choice showed is cleared.
    void choose(int entry) {
        d.desk.menuChoices = {entry};
        pg->button("SAuswahl")->click();
        d.desk.shown.clear();
    }
};

}  // namespace testing_support
