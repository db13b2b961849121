/*
 * Connects the pages of the main window with the operations behind them and holds the state they
 * share: the page noted in p.p_page, the scanning flags and the one focus timer. The constructor
 * builds window and pages, and from then on the signals of the two bracket pages run BracketPages
 * or the bracket functions through m_ctx. Operations that take the keyboard away stop the timer
 * first; when it runs out, barCodeTick decides whether the scanner field gets the focus back. The
 * Start page's methods open their tables before they show a page and give up if that fails.
 * start_ende shuts down in a fixed order, and the destructor covers an end that came another way.
 */
#include "shell/formset.h"

#include "bracket/byes.h"
#include "bracket/calling.h"
#include "bracket/context.h"
#include "bracket/correction.h"
#include "bracket/drop.h"
#include "bracket/repair.h"
#include "bracket/third_place.h"
#include "bracket/winner.h"
#include "bracket_pages/focus_timer.h"
#include "bracket_pages/pages.h"
#include "calling/possible_matches.h"
#include "dbf/table.h"
#include "doubles/doubles.h"
#include "doubles/exchange.h"
#include "participants/extern_page.h"
#include "participants/participant_list.h"
#include "platform/desk.h"
#include "platform/quit_signals.h"
#include "seeding/seeding.h"
#include "shell/barcode.h"
#include "shell/guarded.h"
#include "shell/main_window.h"
#include "shell/start_page.h"
#include "store/guard.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/typed_letters.h"
#include "store/work_files.h"
#include "ui/bracket_pages/bracket_page.h"
#include "ui/bracket_pages/help_screen.h"
#include "ui/config/config_page.h"
#include "ui/maintenance/backup_window.h"
#include "ui/maintenance/delete_page.h"
#include "ui/maintenance/raw_editor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace shell {

// Points to the form from its constructor until its destructor; null before and after, so users
// outside that span have to test it.
Formset1* oFSet = nullptr;

Formset1::Formset1(store::Tables& tables, store::Settings& settings, store::RunState& run, platform::Desk& desk,
                   platform::Clock& clock)
    : m_tables(tables), m_settings(settings), m_run(run), m_desk(desk), m_clock(clock) {
    // The window comes first because the pages are built inside it. setupBracketPages must run
    // before setupNameMenu and setupBracketMouse, which connect to the two pages it creates.
    m_window = new MainWindow();
    oFSet = this;
    p.current_dir = QDir::toNativeSeparators(tables.workFolder());
    p.bar_code_aktiv = settings.mbarcode_ein;
    m_start = new StartPage(*this, m_window->page(1));
    // Closing the window goes the same way as the exit button, through start_ende.
    m_window->setOnExit([this] { start_ende(); });
    setupBracketPages();
    setupScanner();
    setupNameMenu();
    setupBracketMouse();
    setupSlips();
    setupSeedingPage();
    setupDoublesPage();
    setupPossibleMatches();
    setupTableList();
    setupExternPage();
}

void Formset1::setupBracketPages() {
    m_ctx.reset(new bracket::Context{env(), {}});
    // A field of 16 is shown on page 4, a field of any other size on page 3.
    m_ctx->hooks.feld_anzeigen = [this](int a) { feld_anzeigen(a == 16 ? 4 : 3); };
    m_ctx->hooks.setNameLabel = [this](int page, int n, const QString& text) {
        // A text for a page without a bracket, or for a number that has no label there, is dropped
        // without a message.
        if (QLabel* l = bracketPage(page) ? bracketPage(page)->nameLabel(n) : nullptr) l->setText(text);
    };
    m_ctx->hooks.armTimer = [this](int ms) { armBarCode(ms); };
    m_page3 = new ui::BracketPage(32, m_window->page(3));
    m_page4 = new ui::BracketPage(16, m_window->page(4));
    m_timerBarCode = new QTimer(this);
    m_timerBarCode->setObjectName(QStringLiteral("Timer_BarCode"));
    // Single shot: after each tick the timer rests until something arms it again, so one tick
    // cannot overtake the work of the one before.
    m_timerBarCode->setSingleShot(true);
    connect(m_timerBarCode, &QTimer::timeout, this, [this] { barCodeTick(); });

    bracket_pages::PageHooks h;
    // This hook only switches the window. Unlike Formset1::showPage it leaves p.p_page as it was,
    // so the page noted and the page in front can differ.
    h.showPage = [this](int n) { m_window->showPage(n); };
    h.setHeight580 = [this] { m_window->resize(m_window->width(), 580); };
    h.render = [this](int n) { bracketPage(n)->render(m_brackets->model(n)); };
    h.mini_refresh = [this] { mini_refresh(); };
    h.armTimer = [this](int ms) { armBarCode(ms); };
    h.currentPage = [this] { return currentPage(); };
    h.closeTableWindow = [this] { return closeTableWindow(); };
    // Empties the field of the bracket page in front, if there is one, and drops the barcode
    // object; loFbc() makes a new one at the next need.
    h.leaveScanner = [this] {
        if (ui::BracketPage* pg = bracketPage(currentPage())) pg->scannerField()->clear();
        clearLoFbc();
    };
    m_brackets = std::make_unique<bracket_pages::BracketPages>(*m_ctx, std::move(h));

    for (ui::BracketPage* pg : {m_page3, m_page4}) {
        // The slots below keep this plain pointer, so m_brackets must not be replaced once they
        // are connected.
        bracket_pages::BracketPages* b = m_brackets.get();
        const auto g = [this](const char* what, auto f) { return guardedSlot(m_desk, QString::fromUtf8(what), f); };
        const ui::BracketPage::Commands& c = pg->commands();
        connect(c.Cmd_dWahl, &QToolButton::clicked, this, g("Disziplin wählen", [b] { b->cmd_dWahl(); }));
        connect(c.Cmd_Rueckw, &QToolButton::clicked, this, g("Disziplin zurück", [b] { b->cmd_rueckw(); }));
        connect(c.Cmd_vorwaerts, &QToolButton::clicked, this, g("Disziplin vorwärts", [b] { b->cmd_vorwaerts(); }));
        connect(c.Cmd_End, &QToolButton::clicked, this, g("KO-Feld beenden", [b] { b->cmd_end(); }));
        // Esc acts as "Beenden" while this page is in front
        auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), pg);
        // The shortcut clicks the button instead of calling the command, so the key takes the same
        // guarded path as the mouse and does nothing while the button is disabled.
        esc->setContext(Qt::WindowShortcut);
        connect(esc, &QShortcut::activated, c.Cmd_End, &QToolButton::click);
        const int page = pg == m_page4 ? 4 : 3;
        auto onClick = [this, g](QToolButton* button, const char* what, auto f) {
            connect(button, &QToolButton::clicked, this, g(what, f));
        };
        onClick(c.Cmd_SZetl, "Schieri-Zettel", [this] {
            // the slip operations pause and resume the timer themselves
            if (m_brackets->shown())
                schiri_menue();
            else
                m_desk.info(QStringLiteral("Zuerst Disziplin auswählen !"), 700);
        });
        onClick(c.Cmd_Druck, "KO-Feld drucken", [this] {
            if (!m_brackets->shown()) {
                m_desk.info(QStringLiteral("Zuerst Disziplin auswählen !"), 700);
                return;
            }
            // The timer is stopped only after the check for a discipline. The early return above
            // therefore leaves it running and needs nothing to resume it.
            barcode_anhalten();
            dru16er_feld(false, true, false, false);
        });
        onClick(c.Cmd_SListe, "Spiele-Liste", [this] {
            barcode_anhalten();
            // The page in front is noted before the list opens, because switches made through the
            // showPage hook do not update p.p_page.
            p.p_page = currentPage();
            spiele_liste();
        });
        onClick(c.Cmd_mSpiele, "Liste der möglichen Spiele", [this] {
            barcode_anhalten();
            moegliche_spiele();
        });
        onClick(c.Cmd_SMenu, "Menü Sonstiges", [this] {
            barcode_anhalten();
            menu_sonstiges();
        });
        // F4 and F5 are live only while this page is in front (a hidden page's shortcuts sleep)
        for (const auto& [key, button] : {std::pair{Qt::Key_F4, c.Cmd_SListe}, {Qt::Key_F5, c.Cmd_mSpiele}}) {
            auto* sc = new QShortcut(QKeySequence(key), pg);
            sc->setContext(Qt::WindowShortcut);
            connect(sc, &QShortcut::activated, button, &QToolButton::click);
        }
        // An interval of 0 stops the timer: with the focus in the field a tick has nothing to do.
        // Leaving the field is what hands its content to barcode_auswert.
        connect(pg, &ui::BracketPage::scannerFocusIn, this, [this] { armBarCode(0); });
        connect(pg, &ui::BracketPage::scannerFocusOut, this, [this, page] { barcode_auswert(page); });
        connect(pg, &ui::BracketPage::barcodeShapeClicked, this, [this, page] { shape_barcode(page); });
        connect(pg->barcodeButton(), &QToolButton::clicked, this, g("Bar-Code ein / aus", [this] { cmd_barcode(); }));
        connect(pg, &ui::BracketPage::paperColourRequested, this,
                g("Papierfarbe", [this, page] { papierfarbe(page); }));
        connect(pg->helpIcon(), &QToolButton::clicked, this, [this, page] {
            // only the 32-place page pauses the timer for its help and mini chooser
            if (page == 3) barcode_anhalten();
            hlp_kofeld();
        });
        connect(c.Cmd_Miniauswahl, &QToolButton::clicked, this, [this, page] {
            if (page == 3) barcode_anhalten();
            vko_wahl();
        });
        connect(c.Cmd_Mini_Clear, &QToolButton::clicked, this, [this] { mini_entfernen(); });
    }
    bracket_pages::BracketPages* b = m_brackets.get();
    const auto g = [this](auto f) { return guardedSlot(m_desk, QStringLiteral("KO-Feld verschieben"), f); };
    // The arrows are connected on the 32-place page only.
    const ui::BracketPage::Commands& arrows = m_page3->commands();
    connect(arrows.V_Hoch, &QToolButton::clicked, this, g([b] { b->v_hoch(); }));
    connect(arrows.V_Tief, &QToolButton::clicked, this, g([b] { b->v_tief(); }));
    connect(arrows.V_Rechts, &QToolButton::clicked, this, g([b] { b->cmd_v_rechts(); }));
    connect(arrows.V_Links, &QToolButton::clicked, this, g([b] { b->v_links(); }));
}

void Formset1::feld_anzeigen(int page) { m_brackets->feld_anzeigen(page); }

void Formset1::armBarCode(int ms) {
    // Zero and negative values mean stop. Starting a running timer begins its interval anew, so at
    // most one tick is pending.
    if (ms <= 0)
        m_timerBarCode->stop();
    else
        m_timerBarCode->start(ms);
}

void Formset1::barcode_anhalten() { m_brackets->barcode_anhalten(); }
void Formset1::barcode_fortsetzen() { m_brackets->barcode_fortsetzen(); }

// --- focus timer, scanner field and scanning switch ---------------------------------------------

void Formset1::barCodeTick() {
    // Only visible top-level windows count, and of these only the ones whose object name
    // keepsResultFlag knows; a hidden window left in memory does not hold the result flag.
    bool windowOpen = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && bracket_pages::keepsResultFlag(w->objectName())) windowOpen = true;
    // The decision is made in tick() from these five values alone, and the rest of this method
    // carries it out. Before a page has been noted, page 3 is assumed.
    const bracket_pages::TickAction a = bracket_pages::tick(
        {p.bar_code_aktiv, m_run.ergebnis_eingabe_aktiv, p.bar_code_pause, p.p_page.value_or(3), windowOpen});
    armBarCode(bracket_pages::kTimerStopped);
    // A page of 0 means that the focus stays where it is.
    if (a.focusPage) {
        QLineEdit* field = bracketPage(a.focusPage)->scannerField();
        // a box, menu or preview of the operation has closed and left no window of the program
        // with the keyboard: the main window takes it back, so the next scan reaches the field.
        // A window the operator has gone to, or another program in front, keeps it.
        if (!QApplication::activeWindow() && QGuiApplication::applicationState() == Qt::ApplicationActive)
            field->window()->activateWindow();
        field->setFocus(Qt::OtherFocusReason);
    }
    if (a.clearResultFlag) m_run.ergebnis_eingabe_aktiv = false;
    // Must come after setFocus: when the field gains the focus, its signal calls armBarCode(0) and
    // would stop a timer armed earlier in this method.
    if (a.interval > 0) armBarCode(a.interval);
}

void Formset1::shape_barcode(int page) {
    QLineEdit* f = bracketPage(page)->scannerField();
    // Characters left from an earlier entry would otherwise stand in front of the next scan and be
    // read with it.
    f->clear();
    f->setFocus(Qt::MouseFocusReason);
}

void Formset1::cmd_barcode() {
    // switching off leaves the pause flag and the timer alone
    const bracket_pages::SwitchAction a = bracket_pages::barcodeSwitch(m_settings.mit, p.bar_code_aktiv);
    // When the switch is refused nothing changes, neither the flag nor the fields nor the focus;
    // the operator only gets the message.
    if (a.outcome == bracket_pages::SwitchOutcome::Refused) {
        m_desk.warning(a.message, QString(), a.timeoutMs);
        return;
    }
    m_brackets->setScanning(a.scanningAfter);
    // Both pages are changed although one is in front at most, so the other shows the right state
    // when it is opened.
    for (ui::BracketPage* pg : {m_page3, m_page4}) {
        pg->barcodeButton()->setText(bracket_pages::barcodeCaption(a.scanningAfter));
        pg->scannerField()->setVisible(a.scanningAfter);
    }
    if (a.scanningAfter)
        m_page3->scannerField()->setFocus(Qt::OtherFocusReason);
    else
        m_page3->dummyButton()->setFocus(Qt::OtherFocusReason);
    m_desk.information(a.message, QString(), a.timeoutMs);
}

// --- page furniture --------------------------------------------------------------------------

void Formset1::papierfarbe(int page) {
    // without a pause: the dialog is short
    m_brackets->papierfarbe(page, [this, page](int colour) {
        return Farbe_mixen(colour, QStringLiteral("Shape_farb"),
                           page == 4 ? QStringLiteral("16er") : QStringLiteral("32er"));
    });
}

void Formset1::hlp_kofeld() {
    // The screen runs modally and gets the call that resumes the timer, the counterpart to the
    // pause made before hlp_kofeld on the 32-place page.
    ui::HelpScreen help(
        m_desk, [this] { barcode_fortsetzen(); }, m_window);
    help.exec();
}

Formset1::~Formset1() {
    // After start_ende the tables are already closed and must not be closed a second time here.
    if (!m_released) {
        // a quit from outside: the window goes, the tables close; work files stay for the next run
        m_tables.closeAll();
    }
    // The pages are children of the window and go with it. This happens before the members are
    // destroyed, so the mouse store the pages point to still exists while they are taken down.
    delete m_window;
    // Cleared only if it still points here, so the end of this form does not take the pointer from
    // another one created since.
    if (oFSet == this) oFSet = nullptr;
}

void Formset1::showPage(int n) {
    // Note and window change together here; scannerfelder relies on the note to choose its field.
    p.p_page = n;
    m_window->showPage(n);
}

// The stack counts from 0 and the pages from 1, so index 2 is page 3.
int Formset1::currentPage() const { return m_window->pageFrame()->currentIndex() + 1; }

Barcode39& Formset1::loFbc() {
    // Made at first use and again after clearLoFbc; the counter tells how often that happened. A
    // reference taken from here is dead after clearLoFbc, so callers should fetch it anew and not
    // keep it.
    if (!m_loFbc) {
        m_loFbc = std::make_unique<Barcode39>();
        ++m_loFbcCreations;
    }
    return *m_loFbc;
}

void Formset1::clearLoFbc() { m_loFbc.reset(); }

// The integer division takes one pixel off for each full 400: 800 gives 798, 799 gives 798 as
// well, and 1000 gives 998, which is then cut to 872.
int Formset1::seedingHeight(int h) { return std::min(872, h - h / 400); }

// --- the Start page's buttons ----------------------------------------------------------------

void Formset1::start_teilnehmer() {
    // The tables are closed again only if they were opened, and only when inp_form has returned.
    if (!participants::openForForm(m_tables, m_desk)) return;
    inp_form();
    participants::closeAfterForm(m_tables);
}

void Formset1::start_hauptprogramm() {
    // Nothing is shown or changed unless the tables are open, so a failure leaves the operator on
    // the Start page.
    if (!bracket_pages::openForPages(m_tables, m_desk)) return;
    if (m_settings.mtisch_form == QLatin1String("JA")) tisch_belegung();
    p.m_disz = QString();
    if (!feldanzeige_leeren()) {
        m_tables.closeAll();
        return;
    }
    // Page 3 must be noted and in front before the next steps: cmd_vorwaerts presses that page's
    // button, and scannerfelder picks the field to focus from p.p_page.
    showPage(3);
    cmd_vorwaerts();
    // A pause left from an earlier visit is lifted, or the timer's decisions would still be made
    // as if an operation were running.
    if (p.bar_code_aktiv) {
        p.bar_code_pause = false;
        scannerfelder(true);
        // a fresh barcode object for this entry; slips and scans also make one when needed
        clearLoFbc();
        loFbc();
    } else {
        scannerfelder(false);
    }
}

void Formset1::start_setzen() {
    if (!seeding::openForSeeding(m_tables, m_desk)) return;
    if (!setz_reset()) {
        m_tables.closeAll();
        return;
    }
    mini_entfernen();
    p.mskip_setz = 13;
    // Without a primary screen a height of 964 is assumed, which seedingHeight cuts to 872.
    int maxH = 1024 - 60;
    if (QScreen* s = QGuiApplication::primaryScreen()) maxH = s->availableGeometry().height();
    const int h = seedingHeight(maxH);
    // The limit is set before the size is, because resize cannot go beyond the maximum in force;
    // its height is the same 872 at which seedingHeight stops.
    m_window->setMaximumSize(882, 872);
    m_window->resize(882, h);
    showPage(7);
}

void Formset1::start_extern() {
    mini_entfernen();
    extern_laden_zeigen();
}

void Formset1::start_config() {
    mini_entfernen();
    // The page comes forward only when it could be opened; until then the Start page stays.
    if (config_zeigen()) {
        p.p_page = 1;
        m_window->showPage(9);
    }
}

void Formset1::start_ende() {
    // The window's exit and the Start page's button both lead here, so a second call must find the
    // work done and return.
    if (m_released) return;
    m_released = true;
    // Destroy: tables closed, the event loop ends, the quit handler goes
    m_tables.closeAll();
    platform::removeQuitSignals();
    // This only tells the event loop to end; the lines after it still run. The tables have to be
    // closed before the work files are deleted, because those files may be open until then.
    QCoreApplication::exit(0);
    // Unload: the work files of the run
    store::deleteWorkFiles(m_tables.workFolder());
    emit released();
}

void Formset1::start_neu() {
    mini_entfernen();
    loeschen_zeigen();
}

void Formset1::start_backup() {
    mini_entfernen();
    backup_zeigen();
}

void Formset1::rawEditorAccess(const QString& table, const QString& alias) {
    // A table that is open already is used as it stands. The closing call at the end is not
    // limited to this alias: whatever other tables were open are closed as well.
    if (!m_tables.isOpen(alias) && !store::openGuarded(m_tables, m_desk, table, alias)) return;
    korr_hand(alias);
    m_tables.closeAll();
}

// --- operations of later pages ----------------------------------------------------------------

bool Formset1::feldanzeige_leeren() {
    // Reports success in each case, as the emptying itself gives no result.
    m_brackets->feldanzeige_leeren();
    return true;
}
bool Formset1::cmd_vorwaerts() {
    // Pressing the button runs the guarded slot connected to it; a disabled button ignores the
    // press, and the result is true even then.
    m_page3->commands().Cmd_vorwaerts->click();
    return true;
}
void Formset1::scannerfelder(bool show) {
    // Both pages follow the switch, and the call box of the scanner is hidden whether scanning
    // goes on or off.
    for (ui::BracketPage* pg : {m_page3, m_page4}) {
        pg->scannerField()->setVisible(show);
        pg->barcodeButton()->setText(show ? QStringLiteral("Ein") : QString());
        pg->scanCallBox()->hide();
    }
    // No page noted counts as page 3, and a noted page other than 3 leads to the field of page 4;
    // so the page has to be noted before this call.
    if (show) bracketPage(p.p_page.value_or(3) == 3 ? 3 : 4)->scannerField()->setFocus();
}
bool Formset1::config_zeigen() {
    // The page is built at the first visit and kept, while open() runs at each visit and decides
    // whether it may be shown.
    if (!m_configPage) {
        ui::ConfigPageEnv env{
            this->env(), [this] { korr_hpt(); },
            [this](int c, const QString& shape, const QString& caller) { return Farbe_mixen(c, shape, caller); },
            [this] {
                // the page left is the one to return to
                p.p_page = currentPage();
                m_window->showPage(1);
            }};
        m_configPage = new ui::ConfigPage(std::move(env), m_window->page(9));
    }
    return m_configPage->open();
}
int Formset1::Farbe_mixen(int colour, const QString& shape, const QString& caller) {
    return m_desk.farbe_mixen(colour, shape, caller);
}
ui::MaintenanceEnv Formset1::maintenanceEnv() {
    // Page changes from the maintenance pages go through showPage, so p.p_page follows them,
    // unlike those made by the hook of the bracket pages.
    return {env(), [this](int n) { showPage(n); }, [this] { korr_hpt(); }};
}
bool Formset1::loeschen_zeigen() {
    // The federation controls are added once, together with the page; doing it at each visit would
    // add them again.
    if (!m_deletePage) {
        m_deletePage = new ui::DeletePage(maintenanceEnv(), m_window->page(8));
        setupFederationControls();
    }
    // Only table errors are handled here. Some tables may be open by the time one fails, so all
    // are closed before the method reports false.
    try {
        m_deletePage->open();
    } catch (const dbf::Error& e) {
        store::error_use_extern(m_desk, e, store::ErrorPlace::here(QStringLiteral("Öffnen von ko_disz.dbf")));
        m_tables.closeAll();
        return false;
    }
    return true;
}
bool Formset1::backup_zeigen() {
    ui::BackupWindow w(maintenanceEnv(), m_window);
    w.exec();
    // the window closes every table however it is closed
    m_tables.closeAll();
    return true;
}
bool Formset1::korr_hand(const QString& alias) {
    // The editor works on an alias that is already open; opening it is the caller's task, as
    // rawEditorAccess does.
    if (!m_tables.isOpen(alias)) return false;
    ui::RawEditor editor(m_tables, alias, m_window);
    // The model is the receiver as well, so the connection ends with the editor, which lives only
    // until this method returns.
    QObject::connect(editor.model(), &ui::RawTableModel::lettersReplaced, editor.model(),
                     [this](const QString& told) { m_desk.message(store::letterChangesBox(told)); });
    editor.exec();
    return true;
}
void Formset1::korr_hpt() { m_brackets->korr_hpt(); }

void Formset1::korr_hpt_menu() {
    const platform::Answer a =
        m_desk.message({QStringLiteral("Korrektur-Programm starten ?\n\n(Wichtig wegen Aufhebung von Sperren.)"),
                        QString(), platform::Buttons::OkCancel, platform::Icon::None, 0, std::nullopt});
    // The discipline and the display are emptied and page 3 is brought forward before the repair
    // starts; on Cancel none of this happens.
    if (a == platform::Answer::Ok) {
        mini_entfernen();
        p.m_disz = QString();
        feldanzeige_leeren();
        showPage(3);
        korr_hpt();
        m_desk.info(QStringLiteral("Programm ausgeführt !"), 700);
    }
    // Runs after either answer, since opening the menu has paused the timer and Cancel must not
    // leave it stopped.
    barcode_fortsetzen();
}

// --- name menu of the bracket labels ----------------------------------------------------------

void Formset1::setupNameMenu() {
    // each item under the guard, named as the menu names it
    const auto op = [this](const char* what, void (*f)(bracket::Context&, int, int, int)) {
        // The returned function keeps the pointer to the name, hence string literals only, and
        // looks up the context at the moment of the click.
        return [this, what, f](int page, int n, int t) {
            guarded(m_desk, QString::fromUtf8(what), [&] { f(*m_ctx, page, n, t); });
        };
    };
    nameMenuOps.aufruf = op("Spiel aufrufen", bracket::mnu1a_spi_aufruf);
    nameMenuOps.gewinner = op("Gewinner eintragen", bracket::mnu2a_gewinner);
    nameMenuOps.zurueck = op("Spiel geht zurück", bracket::mnu3a_spiel_zurueck);
    nameMenuOps.korrektur = op("Korrektur Gewinner", bracket::mnu4a_korr_gewinner);
    nameMenuOps.freilos = op("Freilos", bracket::mnu5a_freilos);
    // the slip entries: setupSlips
    for (ui::BracketPage* pg : {m_page3, m_page4}) {
        // The page number is fixed at connection time, because the signals carry only the label
        // and its second value.
        const int page = pg == m_page4 ? 4 : 3;
        connect(pg, &ui::BracketPage::nameMenuRequested, this, [this, page](int n, int t) { menu_fld(page, n, t); });
        connect(pg, &ui::BracketPage::resultsHintRequested, this,
                [this] { m_desk.waitNotice(QStringLiteral(" Menü: --> auf Spieler klicken !"), 1500); });
        connect(pg, &ui::BracketPage::platz3MenuRequested, this,
                guardedSlot(m_desk, QStringLiteral("Spiel um Platz 3"), [this, page] {
                    // the pair as the box on that page shows it
                    bracket::menu_3_platz(*m_ctx, page, [this](int pg) { return m_brackets->platz3Box(pg); });
                }));
    }
}

void Formset1::menu_fld(int page, int n, int t) {
    // the name menu sets no pause of the focus timer
    bracket::menu_fld(*m_ctx, nameMenuOps, page, n, t);
}

// --- drag and drop and the result correction on the bracket pages ------------------------------

void Formset1::setupBracketMouse() {
    for (ui::BracketPage* pg : {m_page3, m_page4}) {
        const int page = pg == m_page4 ? 4 : 3;
        // Both pages write the mouse position to the same two fields of p, so the values belong to
        // the page used last.
        pg->setMouseStore(&p.mouse_x, &p.mouse_y);
        connect(pg, &ui::BracketPage::dropRequested, this, [this, page](int s, int t) { drop_haupt(page, s, t); });
        connect(pg, &ui::BracketPage::resultCorrectionRequested, this,
                [this, page](int n, const QString& caption) { ergebn_korr(page, n, caption); });
        const QString hint = page == 3 ? QStringLiteral(" für Menü: auf Spieler klicken !")
                                       : QStringLiteral(" Menü: --> auf Spieler klicken !");
        connect(pg, &ui::BracketPage::pageHintRequested, this, [this, hint] { m_desk.waitNotice(hint, 1500); });
    }
}

void Formset1::drop_haupt(int page, int source, int target) {
    ui::BracketPage* pg = bracketPage(page);
    guarded(m_desk, QStringLiteral("Ziehen im KO-Feld"), [&] {
        // The names are read from the labels when bracket::drop_haupt asks for them, so it works
        // with what the operator sees; a number without a label gives an empty text.
        bracket::drop_haupt(*m_ctx, page, source, target, [pg](int n) {
            const QLabel* l = pg->nameLabel(n);
            return l ? l->text() : QString();
        });
    });
}

void Formset1::ergebn_korr(int page, int n, const QString& caption) {
    // The caption of the clicked label is passed along, so the correction starts from the text
    // shown at the click.
    guarded(m_desk, QStringLiteral("Ergebnis-Korrektur"), [&] { bracket::ergebn_korr(*m_ctx, page, n, caption); });
}

}  // namespace shell
