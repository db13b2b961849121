// The further-functions popup as the real desk shows it: greyed bars, separators, status tips,
// its place below the pointer, and both ways of dismissing it. Screenshots go to /tmp.
#include "output/further_menu.h"
#include "shell/qt_desk.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the popup of the real desk and calls look() on it while it is open.
platform::MenuChoice runPopup(QWidget& main, bool shown, bool iri, const std::function<void(QMenu&)>& look) {
    // menuTree() blocks until the popup closes, so look() is queued first and runs from the
    // popup's event loop. It has to dismiss the popup or choose an entry, or this call does not
    // return. An assertion that fails inside look() ends only the callback.
    shell::QtDesk desk(&main);
    QTimer::singleShot(50, &main, [&] {
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            look(*m);
        } else {
            ADD_FAILURE() << "no popup open";
        }
    });
    return desk.menuTree(output::sonstigesMenu(shown, iri), {}, platform::Place::mouse(2));
}

// The entries of a menu in order, separators as "-".
QStringList entries(const QMenu& m) {
    QStringList out;
    for (const QAction* a : m.actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Takes the first entry whose text matches exactly, trailing blanks included ("KO-Ausdrucke " ends
// with one), and gives null when there is none.
QAction* action(const QMenu& m, const QString& text) {
    for (QAction* a : m.actions())
        if (a->text() == text) return a;
    return nullptr;
}

// Both popups as the screen shows them, on the main window's background.
QImage composed(QWidget& main, const std::vector<QWidget*>& popups) {
    // Widget positions are screen coordinates, so the picture covers the rectangle around all
    // windows and each one is drawn relative to its corner. With that corner at (40, 40), a popup
    // whose left edge is at 290 is painted at x = 250.
    QRect all = main.frameGeometry();
    for (QWidget* w : popups) all |= w->geometry();
    QImage img(all.size(), QImage::Format_ARGB32);
    img.fill(Qt::darkGray);
    QPainter p(&img);
    p.drawPixmap(main.geometry().topLeft() - all.topLeft(), main.grab());
    for (QWidget* w : popups) p.drawPixmap(w->geometry().topLeft() - all.topLeft(), w->grab());
    return img;
}

// Places the pointer inside the window because runPopup() opens the menu relative to it: (250, 60)
// in a window at (40, 40) is (290, 100) on the screen.
struct Main {
    QWidget w;
    Main() {
        w.setGeometry(40, 40, 793, 580);
        w.show();
        QCursor::setPos(w.mapToGlobal(QPoint(250, 60)));
    }
};

}  // namespace

TEST(FurtherMenuLook, WithoutADisciplineTheBarsOnTheShownBracketAreGreyAndTheSeparatorsStand) {
    Main main;
    // Read before the popup opens, as the position checks below measure from where the pointer
    // stood at that moment.
    const QPoint pointer = QCursor::pos();
    const platform::MenuChoice c = runPopup(main.w, false, true, [&](QMenu& m) {
        EXPECT_EQ(entries(m), (QStringList{"KO-Felder sperren ", "Freilos autom. für 1.Runde", "-", "Schiedsrichter ",
                                           "-", "KO-Ausdrucke ", "Nach EXCEL übertragen", "Als HTML-Datei abspeichern",
                                           "Turnier-Sieger Plätze 1-3", "-", "Zoom KO-Feld (Spieler Info)",
                                           "Spieler Info (Wo im Turnier)", "Zeitplan Änderungen", "-", "-",
                                           "Korrektur-Progr. (n. Absturz)", "-", "Click-TT Datei erstellen.(nur KO)"}));
        // These six are the bars that need a shown bracket, which the first argument of runPopup()
        // denies here; the six in the next loop must stay usable without one.
        for (const char* grey : {"Freilos autom. für 1.Runde", "KO-Ausdrucke ", "Nach EXCEL übertragen",
                                 "Als HTML-Datei abspeichern", "Zoom KO-Feld (Spieler Info)", "Zeitplan Änderungen"})
            EXPECT_FALSE(action(m, QString::fromUtf8(grey))->isEnabled()) << grey;
        for (const char* usable :
             {"KO-Felder sperren ", "Schiedsrichter ", "Turnier-Sieger Plätze 1-3", "Spieler Info (Wo im Turnier)",
              "Korrektur-Progr. (n. Absturz)", "Click-TT Datei erstellen.(nur KO)"})
            EXPECT_TRUE(action(m, QString::fromUtf8(usable))->isEnabled()) << usable;
        // the status texts show as tips, the main window having no status bar
        const QAction* korr = action(m, "Korrektur-Progr. (n. Absturz)");
        EXPECT_EQ(korr->statusTip(), "Aufruf nach Rechner-Absturz, oder sonstigen Ungereimtheiten !");
        EXPECT_EQ(korr->toolTip(), korr->statusTip());
        EXPECT_EQ(action(m, "Schiedsrichter ")->statusTip(),
                  "z.Z. verfügbare Schiedsrichter, Schiedsrichter freigeben.");
        // The sub popup is reached through its bar without being opened, which is enough to check
        // that the tips are set on nested entries too.
        const QMenu* ctt = action(m, "Click-TT Datei erstellen.(nur KO)")->menu();
        EXPECT_EQ(
            action(*ctt, "Altersklasse nicht im Click-tt")->toolTip(),
            "Vermutlich fehlende Aktualisierung mit Click-TT oder bei Einstellung fehlende Zuordnung der Doppel zu "
            "Click-tt");
        // two text rows below the pointer
        EXPECT_EQ(m.geometry().top(), pointer.y() + 2 * QFontMetrics(main.w.font()).height());
        EXPECT_EQ(m.geometry().left(), pointer.x());
        composed(main.w, {&m}).save("/tmp/menu_sonstiges_ohne_disziplin.png");
        // Ends the blocking call in runPopup(); the -1 checked below is what a dismissed menu
        // returns.
        QTest::keyClick(&m, Qt::Key_Escape);
    });
    EXPECT_EQ(c.item, -1) << "Escape dismisses it";
}

TEST(FurtherMenuLook, WithADisciplineThePrintSubPopupRepeatsItsFirstPromptWithDittoMarks) {
    Main main;
    QStringList prints;
    const platform::MenuChoice c = runPopup(main.w, true, false, [&](QMenu& m) {
        // The second argument of runPopup() is false here, and this bar is grey although a bracket
        // is shown; the first test passes true and finds it usable.
        EXPECT_FALSE(action(m, "Schiedsrichter ")->isEnabled());
        QAction* bar = action(m, "KO-Ausdrucke ");
        ASSERT_TRUE(bar && bar->menu());
        // The bar has to be the active one before the Right key can open its sub popup. That may
        // happen with a delay, so the test waits up to two seconds for it to become visible.
        m.setActiveAction(bar);
        QTest::keyClick(&m, Qt::Key_Right);
        QMenu* sub = bar->menu();
        ASSERT_TRUE(QTest::qWaitFor([sub] { return sub->isVisible(); }, 2000));
        // Texts are copied while the popup is open and compared after it has closed; the
        // screenshot likewise has to come before the click that closes both.
        prints = entries(*sub);
        composed(main.w, {&m, sub}).save("/tmp/menu_sonstiges_ko_ausdrucke.png");
        // a click outside both popups closes them without a choice
        QTest::mouseClick(sub, Qt::LeftButton, {}, QPoint(-300, 400));
        // The first click may already have closed the whole chain, so the second is sent only if
        // the outer popup is still there.
        if (m.isVisible()) QTest::mouseClick(&m, Qt::LeftButton, {}, QPoint(-300, 400));
    });
    EXPECT_EQ(prints, (QStringList{"Ausdruck nur mit Spielern", "   ''    + Ergebnis",
                                   "   ''    + Ergebnis + Tisch/Uhrzeit", "Ausdruck aller Daten für Analyse"}));
    EXPECT_EQ(c.item, -1) << "a click outside dismisses it";
}

TEST(FurtherMenuLook, AChosenEntryOfASubPopupComesBackWithItsPlace) {
    Main main;
    const platform::MenuChoice c = runPopup(main.w, true, true, [&](QMenu& m) {
        QAction* bar = action(m, "Click-TT Datei erstellen.(nur KO)");
        m.setActiveAction(bar);
        QTest::keyClick(&m, Qt::Key_Right);
        QMenu* sub = bar->menu();
        ASSERT_TRUE(QTest::qWaitFor([sub] { return sub->isVisible(); }, 2000));
        // Activating the entry and pressing Return chooses it as an operator at the keyboard
        // would, and closes both popups.
        sub->setActiveAction(action(*sub, "verschiedene Altersklassen"));
        QTest::keyClick(sub, Qt::Key_Return);
    });
    // Positions count from 0 with separators included: in the list of the first test the Click-TT
    // bar is the eighteenth entry, so 17. The sub place 5 gives code 199 + 5 = 204, the same sum
    // that the check list tests undo when they choose a list by code.
    EXPECT_EQ(c.item, 17);
    EXPECT_EQ(c.sub, 5);
    EXPECT_EQ(output::choiceCode(c), 204);
}
