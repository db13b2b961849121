// The main window object's views beside the bracket pages: the zoom views of the shown section
// and the player information window, both modal; the mini bracket windows with their chooser,
// the markers of the watched players and the disciplines window of a watched player. All only read.
#include "shell/formset.h"

#include "bracket/context.h"
#include "dbf/table.h"
#include "platform/desk.h"
#include "shell/main_window.h"
#include "store/guard.h"
#include "store/settings.h"
#include "store/tables.h"
#include "ui/views/mini_chooser.h"
#include "ui/views/mini_disziplin_window.h"
#include "ui/views/mini_window.h"
#include "ui/views/player_info_window.h"
#include "ui/views/zoom_window.h"
#include "views/borrowed.h"
#include "views/markers.h"
#include "views/mini_chooser.h"
#include "views/mini_navigation.h"
#include "views/mini_paint.h"
#include "views/player_info.h"
#include "views/watched_players.h"
#include "views/zoom.h"

#include <QApplication>
#include <QPushButton>

#include <optional>

namespace shell {

namespace {

// Opens the zoom and player windows as modal dialogs on the stack, and the mini and disciplines
// windows as free ones that are later found again through the lists of open windows. The chooser
// reaches the mini windows through a small adapter, which ends in mini_oeffnen; what a mini window
// shows is then fetched through callbacks into this object. mini_refresh brings the open windows
// up to date and ends with the markers. While it runs, m_miniBlocks lends the windows a shared
// result, and outside that time the pointer has to be null. A view whose tables cannot be opened
// does not appear.
void showZoom(store::Tables& tables, platform::Desk& desk, QWidget* parent, views::ZoomForm form,
              const views::ZoomArgs& args) {
    if (!store::openGuarded(tables, desk, QStringLiteral("ko_teiln")) ||
        !store::openGuarded(tables, desk, QStringLiteral("zeit"), QStringLiteral("dDisz")))
        return;
    dbf::Cursor& teiln = tables.cursor(QStringLiteral("ko_teiln"));
    // Both forms end up in the order lfd_nr, but only the 16-row one drops the filter. The cursor
    // belongs to the shared tables, and nothing here puts the filter or the order back after the
    // window has closed.
    if (form == views::ZoomForm::Rows16) {
        teiln.clearFilter();
        teiln.setOrder(QStringLiteral("lfd_nr"));
    } else if (teiln.order() != QLatin1String("lfd_nr")) {
        // the order the page's drawing leaves set; its filter stays, as the 32-row view has it
        teiln.setOrder(QStringLiteral("lfd_nr"));
    }
    ui::ZoomWindow w(form, parent);
    // The content is worked out once, before exec; nothing here computes it again while the window
    // is open.
    w.zoom_disziplin(views::zoom_disziplin(form, tables.cursor(QStringLiteral("dDisz")).table(), teiln, args));
    w.exec();
}

// The chooser's view of the windows: found by their names, opened through the main window object.
class OpenMiniWindows : public views::MiniWindows {
public:
    // Keeps only a reference and no list of its own: each question about open windows is answered
    // from those open at that moment. The main window object has to outlive it.
    explicit OpenMiniWindows(Formset1& fs) : m_fs(fs) {}
    bool isOpen(const QString& code) const override { return ui::MiniWindow::find(code) != nullptr; }
    bool anyOpen() const override { return !ui::MiniWindow::openWindows().empty(); }
    // The pointer from mini_oeffnen is dropped, so a size that opens no window goes unnoticed by
    // the chooser.
    void open(int feld, const QString& code, const QString& name, int top, int left) override {
        m_fs.mini_oeffnen(feld, code, name, top, left);
    }
    void close(const QString& code) override {
        if (ui::MiniWindow* w = ui::MiniWindow::find(code)) w->close();
    }
    void refresh(const QString& code) override {
        // Goes through the window's own button, so it takes the same path as a user's click. A
        // code without an open window is ignored.
        if (ui::MiniWindow* w = ui::MiniWindow::find(code)) w->cmdRefresh()->click();
    }
    void moveMainWindowHome() override { m_fs.Form1()->move(0, 0); }
    void mini_blocker() override { m_fs.mini_blocker(); }

private:
    Formset1& m_fs;
};

}  // namespace

void Formset1::ko_zoom(int tVersatz, int tSkip, int tStart, int m_Ausschn, bool mDopp) {
    // The values fill ZoomArgs by position, so a change in the order of its fields would mix them
    // up without a compile error between the integers.
    showZoom(m_tables, m_desk, m_window, views::ZoomForm::Rows32, {tVersatz, tSkip, tStart, m_Ausschn, mDopp});
}

void Formset1::ko_zoom16(int tVersatz, int tSkip, int tStart, int m_Ausschn, bool mDopp) {
    showZoom(m_tables, m_desk, m_window, views::ZoomForm::Rows16, {tVersatz, tSkip, tStart, m_Ausschn, mDopp});
}

void Formset1::spi_info() {
    // The tables are opened from left to right and the first failure ends the attempt; those
    // opened before it stay open.
    if (!store::openGuarded(m_tables, m_desk, QStringLiteral("ko_teiln")) ||
        !store::openGuarded(m_tables, m_desk, QStringLiteral("ko_disz")) ||
        !store::openGuarded(m_tables, m_desk, QStringLiteral("zeit"), QStringLiteral("dDisz")))
        return;
    views::PlayerInfo info(m_tables);
    ui::PlayerInfoWindow w(info, m_window);
    w.exec();
}

void Formset1::vko_wahl() {
    OpenMiniWindows windows(*this);
    views::MiniChooser chooser(m_tables, m_desk, windows);
    // Noted before the opening below, so that the end closes ko_Blocker only if it was not already
    // open on entry.
    const bool blockerWasOpen = m_tables.isOpen(QStringLiteral("ko_Blocker"));
    bool opened = store::openGuarded(m_tables, m_desk, QStringLiteral("ko_disz")) &&
                  store::openGuarded(m_tables, m_desk, QStringLiteral("ko_Blocker"));
    if (opened) {
        try {
            // A failure here is reported and skips the dialog only: the closing of the table and
            // the resumption of the scanner below still run.
            chooser.open();
        } catch (const dbf::Error& e) {
            store::error_use_extern(m_desk, e, store::ErrorPlace::here(QStringLiteral("Öffnen von ko_Blocker.dbf")));
            opened = false;
        }
    }
    if (opened) {
        ui::MiniChooserDialog dialog(
            chooser, m_desk, m_desk.screen(),
            [this](int nr, const QString& name, int top, int left) { return info_mini_disz_spi(nr, name, top, left); },
            m_window);
        dialog.exec();
    }
    if (!blockerWasOpen) m_tables.close(QStringLiteral("ko_Blocker"));
    // however the chooser closed
    barcode_fortsetzen();
}

// Returns null for a feld that is not a mini size, so a caller using the result has to check it.
ui::MiniWindow* Formset1::mini_oeffnen(int feld, const QString& code, const QString& name, int top, int left) {
    if (!views::isMiniSize(feld)) return nullptr;
    ui::MiniWindow::Args a{feld, code, name, top, left, m_desk.screen().workHeight, m_settings.platz_3_spiel};
    auto* w = new ui::MiniWindow(
        a,
        [this](const QString& c, int n) {
            // m_miniBlocks is read at each call, not at the opening: during mini_refresh it can
            // carry the prepared blocks, otherwise it is null.
            return views::feld_farben(m_tables, m_settings, m_clock, c, n, m_miniBlocks);
        },
        m_window);
    connect(w, &ui::MiniWindow::navigationRequested, this, [this](const QString& c, int n, int n32) {
        // Caught inside the handler because Qt does not support exceptions that leave a slot.
        try {
            // The page is the one in front at the time of the request, which may differ from the
            // one shown when the mini window was opened.
            views::grossbild(*m_ctx, currentPage(), c, n, n32);
        } catch (const dbf::Error& e) {
            store::error_use_extern(m_desk, e, store::ErrorPlace::here(QStringLiteral("Anzeige im Haupt-Feld")));
        }
    });
    connect(w, &ui::MiniWindow::disciplinesRequested, this, [this](int nr, const QString& n, int top, int left) {
        // the one opened last goes first
        const std::vector<ui::MiniDisziplinWindow*> open = ui::MiniDisziplinWindow::openWindows();
        if (!open.empty()) open.back()->close();
        // With a number of 0 or below the request only closes: one open disciplines window goes
        // and no new one comes.
        if (nr > 0) info_mini_disz_spi(nr, n, top, left);
    });
    w->show();
    return w;
}

// Opens another window on each call. Closing an earlier one is left to the caller, as the
// disciplinesRequested handler does.
ui::MiniDisziplinWindow* Formset1::info_mini_disz_spi(int nr, const QString& name, int top, int left) {
    auto* w = new ui::MiniDisziplinWindow(
        nr, name, top, left, [this](int n) { return views::list_anzeige(m_tables, n); }, m_window);
    w->show();
    return w;
}

void Formset1::mini_entfernen() {
    // The list is a copy, so closing windows does not disturb the loop. The name is compared in
    // upper case; "MINIDISZIPLINE" has no underscore after "MINI" and so needs its own test.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const QString name = w->objectName().toUpper();
        if (name.left(5) == QLatin1String("MINI_") || name == QLatin1String("MINIDISZIPLINE")) w->close();
    }
}

void Formset1::mini_refresh() {
    const std::vector<ui::MiniWindow*> minis = ui::MiniWindow::openWindows();
    {
        // the blocks of all open windows found in one pass of zeit, for their repaints
        views::Borrowed zeit(m_tables, QStringLiteral("zeit"), QStringLiteral("dDisz"));
        QStringList codes;
        for (const ui::MiniWindow* w : minis) codes << w->disziplin();
        // Stays empty when zeit has no table, when no mini window is open or when reading fails.
        // The windows are then refreshed all the same, only without prepared blocks.
        std::optional<views::ZeitBlocks> blocks;
        try {
            if (zeit.table() && !minis.empty()) blocks.emplace(*zeit.table(), codes);
        } catch (const dbf::Error&) {}
        m_miniBlocks = blocks ? &*blocks : nullptr;
        for (ui::MiniWindow* w : minis) w->cmdRefresh()->click();
        // The blocks die at the end of this scope; a window drawing later through a pointer left
        // set would read freed memory.
        m_miniBlocks = nullptr;
    }
    for (ui::MiniDisziplinWindow* w : ui::MiniDisziplinWindow::openWindows()) w->list_anzeige();
    // the first two-column table window shows the tables as they are now
    xy_spiele_refresh();
    // Without an open mini window there is nothing to mark, so ko_Blocker is not touched.
    if (!minis.empty()) mini_blocker();
}

void Formset1::mini_blocker() {
    const std::vector<ui::MiniWindow*> minis = ui::MiniWindow::openWindows();
    std::vector<views::MarkerGeometry> geometry;
    // The geometry keeps the order of minis, because the markers computed from it are handed back
    // by index: entry 2 belongs to the third window.
    for (const ui::MiniWindow* w : minis) geometry.push_back(w->markerGeometry());
    std::vector<views::Watched> active;
    std::vector<views::OpenPlace> places;
    try {
        active = views::activeWatched(m_tables.use(QStringLiteral("ko_Blocker")).table());
        // zeit is borrowed only when somebody is watched; if it has no table, places stays empty.
        if (!active.empty()) {
            views::Borrowed zeit(m_tables, QStringLiteral("zeit"), QStringLiteral("dDisz"));
            std::vector<int> numbers;
            for (const views::Watched& a : active) numbers.push_back(a.lfd_nr);
            if (zeit.table()) places = views::openPlaces(*zeit.table(), numbers);
        }
    } catch (const dbf::Error&) {
        // a watch list that cannot be read places no marker; every redraw comes here, so no box
        active.clear();
    }
    // Reached after a failed read as well. The watched players are already held in active, so the
    // table is no longer needed for the markers.
    m_tables.close(QStringLiteral("ko_Blocker"));
    const std::vector<views::WindowMarkers> markers = views::mini_blocker(geometry, active, places);
    // Every open window is served even when nobody is watched, so that markers of an earlier call
    // do not stay behind.
    for (size_t i = 0; i < minis.size(); ++i) minis[i]->setMarkers(markers[i]);
}

}  // namespace shell
