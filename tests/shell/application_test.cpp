// The last resort of the desk: an error that no guard caught ends only its event handler, with
// the general error box, and the event loop goes on.
#include "shell/application.h"

#include "dbf/field.h"
#include "support/scripted_desk.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

// The program's last resort on a scripted desk while the test runs.
struct LastResortOn {
    testing_support::ScriptedDesk desk;
    shell::Application* app = dynamic_cast<shell::Application*>(QCoreApplication::instance());
    // The handler keeps a pointer to this object and shows its box on this object's desk, so it
    // must not stay installed longer than the object lives.
    LastResortOn() {
        app->setLastResort(
            [this](std::exception_ptr e, const QString& where) { shell::lastResortBox(desk, e, where); });
    }
    // An empty handler replaces the one above while desk still exists, because members are
    // destroyed only after this body has run.
    ~LastResortOn() { app->setLastResort({}); }
};

}  // namespace

TEST(LastResort, AnErrorFromAnEventHandlerShowsTheGeneralBoxAndTheLoopGoesOn) {
    struct Case {
        const char* what;
        std::function<void()> fail;
        QString number, message;
    };
    // Only the dbf::Error brings its own number and text into the box, 1104 and the sentence about
    // record 3; the other two share number 0 and one general sentence.
    const Case cases[] = {
        {"a table that cannot be written",
         [] {
             throw dbf::Error(dbf::ErrorKind::Io, "Satz 3 der Tabelle schiris.dbf kann nicht geschrieben werden.",
                              "/x/schiris.dbf");
         },
         "1104", "Satz 3 der Tabelle schiris.dbf kann nicht geschrieben werden."},
        // the platform's own words stay out of the box
        {"any other error", [] { throw std::runtime_error("vector::_M_range_check"); }, "0",
         "Unerwarteter Programmfehler."},
        {"no memory", [] { throw std::bad_alloc(); }, "0", "Unerwarteter Programmfehler."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new desk for each case, so the count of one message below can't include a box from the
        // case before.
        LastResortOn on;
        ASSERT_TRUE(on.app);
        QWidget window;
        window.setWindowTitle("Turnierleitung");
        bool later = false;
        QTimer::singleShot(0, &window, c.fail);
        // Due after the throwing timer, so later turns true only if the loop outlived the error.
        QTimer::singleShot(5, &window, [&later] { later = true; });
        // the events after the error still run
        EXPECT_TRUE(QTest::qWaitFor([&later] { return later; }, 2000));
        const auto msgs = on.desk.messages();
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_TRUE(msgs[0].text.startsWith("Fehlernummer: " + c.number + "\nFehlermeldung: " + c.message + "\n"))
            << msgs[0].text;
        // Either ending passes: the main program's name or the title given to the window, which is
        // never shown here.
        EXPECT_TRUE(msgs[0].text.endsWith("Programm mit Fehler: Hauptprogramm") ||
                    msgs[0].text.endsWith("Programm mit Fehler: Turnierleitung"))
            << msgs[0].text;
    }
}

TEST(LastResort, AHeldParticipantsTableKeepsItsOwnBox) {
    LastResortOn on;
    QWidget window;
    window.setWindowTitle("Teilnehmer");
    bool done = false;
    QTimer::singleShot(0, &window, [&done] {
        // Set before the throw, as nothing after it runs and the wait below would use up its 2000
        // ms.
        done = true;
        throw dbf::Error(dbf::ErrorKind::InUse, "Die Datei ko_teiln.dbf wird von einem anderen Programm benutzt.",
                         "/x/KO_TEILN.DBF");
    });
    ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, 2000));
    QCoreApplication::processEvents();
    const auto msgs = on.desk.messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].title, "ACHTUNG:");
    // These words stand in neither the thrown message nor its path, so the box itself must supply
    // them for this table.
    EXPECT_TRUE(msgs[0].text.contains("(KO-Teilnehmer Daten)")) << msgs[0].text;
}
