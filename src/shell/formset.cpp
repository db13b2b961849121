#include "shell/formset.h"

#include "dbf/table.h"
#include "platform/desk.h"
#include "platform/quit_signals.h"
#include "shell/barcode.h"
#include "shell/main_window.h"
#include "shell/start_page.h"
#include "store/guard.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/work_copies.h"
#include "store/work_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStackedWidget>

namespace shell {

Formset1* oFSet = nullptr;

Formset1::Formset1(store::Tables& tables, store::Settings& settings, store::RunState& run, platform::Desk& desk,
                   platform::Clock& clock)
    : m_tables(tables), m_settings(settings), m_run(run), m_desk(desk), m_clock(clock) {
    m_window = new MainWindow();
    oFSet = this;
    p.current_dir = QDir::toNativeSeparators(tables.workFolder());
    p.bar_code_aktiv = settings.mbarcode_ein;
    m_start = new StartPage(*this, m_window->page(1));
    m_window->setOnExit([this] { start_ende(); });
}

Formset1::~Formset1() {
    if (!m_released) {
        // a quit from outside: the window goes, the tables close; work files stay for the next run
        m_tables.closeAll();
    }
    delete m_window;
    if (oFSet == this) oFSet = nullptr;
}

void Formset1::showPage(int n) {
    p.p_page = n;
    m_window->showPage(n);
}

int Formset1::currentPage() const { return m_window->pageFrame()->currentIndex() + 1; }

void Formset1::notYet(const QString& what) {
    m_desk.waitNotice(what + QStringLiteral(" ist in dieser Version noch nicht vorhanden."), 1500);
}

Barcode39& Formset1::loFbc() {
    if (!m_loFbc) {
        m_loFbc = std::make_unique<Barcode39>();
        ++m_loFbcCreations;
    }
    return *m_loFbc;
}

void Formset1::clearLoFbc() { m_loFbc.reset(); }

int Formset1::seedingHeight(int h) { return std::min(872, h - h / 400); }

// --- the Start page's buttons ----------------------------------------------------------------

void Formset1::start_teilnehmer() {
    m_tables.closeAll();
    if (!store::openGuarded(m_tables, m_desk, QStringLiteral("ko_teiln"))) return;
    dbf::Cursor& disz = m_tables.open(QStringLiteral("ko_disz"));
    disz.clearFilter();
    disz.first();
    dbf::Cursor& teiln = m_tables.cursor(QStringLiteral("ko_teiln"));
    teiln.setOrder(QStringLiteral("lfd_nr"));
    teiln.first();
    inp_form();
    if (auto* c = m_tables.find(QStringLiteral("ko_teiln"))) {
        c->clearFilter();
        c->setOrder(QStringLiteral("lfd_nr"));
    }
    m_tables.closeAll();
}

void Formset1::start_hauptprogramm() {
    if (!store::openGuarded(m_tables, m_desk, QStringLiteral("ko_teiln"))) return;
    dbf::Cursor& disz = m_tables.open(QStringLiteral("ko_disz"));
    const int bem = disz.table().requireField(u"bemerkung");
    const int akt = disz.table().requireField(u"akt");
    disz.setFilter([bem, akt](const dbf::Row& r) {
        return !r.table().str(r.recno(), bem).trimmed().isEmpty() && r.table().logic(r.recno(), akt);
    });
    disz.first();
    m_tables.cursor(QStringLiteral("ko_teiln")).setOrder(QStringLiteral("lfd_nr"));
    m_tables.open(QStringLiteral("spiele"));
    m_tables.open(QStringLiteral("schiris"));
    dbf::Cursor& zeit = m_tables.open(QStringLiteral("zeit"), QStringLiteral("dDisz"));
    zeit.setOrder({});
    zeit.clearFilter();
    zeit.first();
    if (m_settings.mtisch_form == QLatin1String("JA")) tisch_belegung();
    p.m_disz = QString();
    if (!feldanzeige_leeren()) {
        m_tables.closeAll();
        return;
    }
    showPage(3);
    cmd_vorwaerts();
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
    dbf::setHideDeleted(true);
    if (!store::openGuarded(m_tables, m_desk, QStringLiteral("ko_teiln"))) return;
    dbf::Cursor& teiln = m_tables.cursor(QStringLiteral("ko_teiln"));
    teiln.clearFilter();
    teiln.table().reindex();
    try {
        store::makeDoppMldg(m_tables);
        store::makeSAuswahl(m_tables);
    } catch (const dbf::Error& e) {
        store::error_use_extern(m_desk, e, store::ErrorPlace::here(QStringLiteral("Arbeitskopien des Setzprogramms")));
        m_tables.closeAll();
        return;
    }
    if (!setz_reset()) {
        m_tables.closeAll();
        return;
    }
    mini_entfernen();
    p.mskip_setz = 13;
    int maxH = 1024 - 60;
    if (QScreen* s = QGuiApplication::primaryScreen()) maxH = s->availableGeometry().height();
    const int h = seedingHeight(maxH);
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
    if (config_zeigen()) {
        p.p_page = 1;
        m_window->showPage(9);
    }
}

void Formset1::start_ende() {
    if (m_released) return;
    m_released = true;
    // Destroy: tables closed, the event loop ends, the quit handler goes
    m_tables.closeAll();
    platform::removeQuitSignals();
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
    if (!m_tables.isOpen(alias) && !store::openGuarded(m_tables, m_desk, table, alias)) return;
    korr_hand(alias);
    m_tables.closeAll();
}

// --- operations of later pages ----------------------------------------------------------------

bool Formset1::inp_form() {
    notYet(QStringLiteral("Die Teilnehmer-Eingabe"));
    return false;
}
bool Formset1::feldanzeige_leeren() {
    notYet(QStringLiteral("Das Hauptprogramm"));
    return false;
}
bool Formset1::cmd_vorwaerts() { return false; }
void Formset1::tisch_belegung() {}
void Formset1::scannerfelder(bool) {}
bool Formset1::setz_reset() {
    notYet(QStringLiteral("Das Setzprogramm"));
    return false;
}
void Formset1::mini_entfernen() {}
bool Formset1::extern_laden_zeigen() {
    notYet(QStringLiteral("Das Aufnehmen extern erstellter Felder"));
    return false;
}
bool Formset1::config_zeigen() {
    notYet(QStringLiteral("Die Einstellungen-Seite"));
    return false;
}
bool Formset1::loeschen_zeigen() {
    notYet(QStringLiteral("Das Löschen der Daten"));
    return false;
}
bool Formset1::backup_zeigen() {
    notYet(QStringLiteral("Backup / Restore"));
    return false;
}
bool Formset1::korr_hand(const QString&) {
    notYet(QStringLiteral("Der Tabellen-Editor"));
    return false;
}

}  // namespace shell
