// The main window object's views beside the bracket pages: the zoom views of the shown section
// and the player information window. Both are modal and only read.
#include "shell/formset.h"

#include "dbf/table.h"
#include "shell/main_window.h"
#include "store/guard.h"
#include "store/tables.h"
#include "ui/player_info_window.h"
#include "ui/zoom_window.h"
#include "views/player_info.h"
#include "views/zoom.h"

namespace shell {

namespace {

void showZoom(store::Tables& tables, platform::Desk& desk, QWidget* parent, views::ZoomForm form,
              const views::ZoomArgs& args) {
    if (!store::openGuarded(tables, desk, QStringLiteral("ko_teiln")) ||
        !store::openGuarded(tables, desk, QStringLiteral("zeit"), QStringLiteral("dDisz")))
        return;
    dbf::Cursor& teiln = tables.cursor(QStringLiteral("ko_teiln"));
    if (form == views::ZoomForm::Rows16) {
        teiln.clearFilter();
        teiln.setOrder(QStringLiteral("lfd_nr"));
    } else if (teiln.order() != QLatin1String("lfd_nr")) {
        // the order the page's drawing leaves set; its filter stays, as the 32-row view has it
        teiln.setOrder(QStringLiteral("lfd_nr"));
    }
    ui::ZoomWindow w(form, parent);
    w.zoom_disziplin(views::zoom_disziplin(form, tables.cursor(QStringLiteral("dDisz")).table(), teiln, args));
    w.exec();
}

}  // namespace

void Formset1::ko_zoom(int tVersatz, int tSkip, int tStart, int m_Ausschn, bool mDopp) {
    showZoom(m_tables, m_desk, m_window, views::ZoomForm::Rows32, {tVersatz, tSkip, tStart, m_Ausschn, mDopp});
}

void Formset1::ko_zoom16(int tVersatz, int tSkip, int tStart, int m_Ausschn, bool mDopp) {
    showZoom(m_tables, m_desk, m_window, views::ZoomForm::Rows16, {tVersatz, tSkip, tStart, m_Ausschn, mDopp});
}

void Formset1::spi_info() {
    if (!store::openGuarded(m_tables, m_desk, QStringLiteral("ko_teiln")) ||
        !store::openGuarded(m_tables, m_desk, QStringLiteral("ko_disz")) ||
        !store::openGuarded(m_tables, m_desk, QStringLiteral("zeit"), QStringLiteral("dDisz")))
        return;
    views::PlayerInfo info(m_tables);
    ui::PlayerInfoWindow w(info, m_window);
    w.exec();
}

}  // namespace shell
