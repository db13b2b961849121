/*
 * Keeps the mode, order and label of the free referee list and hands the work on rows to the
 * referee pool. Lines are fetched anew on each call and not kept here, so after sort or release
 * the caller has to ask for them again.
 */
#include "calling/free_referees.h"

#include "bracket/context.h"
#include "dbf/table.h"
#include "store/tables.h"

namespace calling {

QString sortLabelText(referees::FreeOrder order) {
    switch (order) {
    case referees::FreeOrder::Uhrzeit: return QStringLiteral("Einträge sind nach Uhrzeit sortiert.");
    case referees::FreeOrder::Spieler: return QStringLiteral("Einträge sind nach Namen sortiert.");
    case referees::FreeOrder::Disziplin: return QStringLiteral("Einträge sind nach Disziplin sortiert.");
    }
    return {};
}

SchiriFrei::SchiriFrei(bracket::Context& ctx, const QString& modus)
    : m_ctx(ctx), m_freigabe(modus == QLatin1String("FREIGABE")) {
    dbf::Cursor& pool = referees::schiris(ctx);
    pool.clearFilter();
    pool.table().reindex();
    pool.setOrder(QStringLiteral("name"));
    // Positioned last, because filter and order decide which row comes first.
    pool.first();
}

QString SchiriFrei::heading() const {
    return m_freigabe ? QStringLiteral("Schiedsrichter freigeben:") : QStringLiteral("verfügbare Schiedsrichter:");
}

bracket_pages::Rgb SchiriFrei::headingColour() const {
    return m_freigabe ? bracket_pages::Rgb{255, 176, 138} : bracket_pages::Rgb{255, 255, 128};
}

std::vector<platform::RefereeLine> SchiriFrei::lines() { return referees::sql_schiriliste(m_ctx, m_order); }

void SchiriFrei::sort(referees::FreeOrder order) {
    if (order == referees::FreeOrder::Spieler) refreshSortKeys(m_ctx);
    m_order = order;
    m_sortLabel = sortLabelText(order);
}

void SchiriFrei::release(const std::vector<int>& recnos) {
    // The mode is checked here as well, so a list opened for looking releases nothing even if this
    // is called.
    if (!m_freigabe) return;
    // rows outside the pool are skipped there; the others go
    for (int r : recnos) referees::releaseRow(m_ctx, r);
}

void SchiriFrei::info(int recno) { referees::rowInfo(m_ctx, recno, true); }

void refreshSortKeys(bracket::Context& ctx) {
    dbf::Table& pool = referees::schiris(ctx).table();
    const int fName = pool.requireField(u"name"), fKey = pool.requireField(u"spieler");
    for (int r = 1; r <= pool.recordCount(); ++r) {
        // Position 10 counts from zero, hence column 11; a display line that ends earlier gives a
        // shorter or empty key.
        const QString key = pool.str(r, fName).mid(10, 15);
        // The key is padded to 15 characters for the comparison only; without that, a row with a
        // shorter key would be written on every pass.
        if (pool.str(r, fKey) != key.leftJustified(15)) pool.setStr(r, fKey, key);
    }
}

}  // namespace calling
