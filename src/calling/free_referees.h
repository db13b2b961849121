// The window of free referees (schiri_frei) without its widgets: the referee pool's free rows
// in one of three orders, the heading of the mode, the release of marked rows and the referee
// log info of today. "LIST" only looks; "FREIGABE" (release) also gives up marked rows, each
// for good: a released row is used, has number 0 and no key, so no match sent back can make
// it free again. The window changes nothing else; every change is a record written in place.
#pragma once

#include "bracket_pages/page_model.h"
#include "platform/desk.h"
#include "referees/referee_pool.h"

#include <QString>

#include <vector>

namespace bracket {
struct Context;
}  // namespace bracket

namespace calling {

// The sort label's text for an order chosen with its button, and the one shown at opening.
QString sortLabelText(referees::FreeOrder order);
inline const QString kSortLabelAtOpening = QStringLiteral("Einträge sind nach Uhrzeit geordnet..");

class SchiriFrei {
public:
    // Opening: the pool opened when needed, its filter off, its tags rebuilt, ordered by its
    // entry time (newest first). Any mode but "FREIGABE" looks only.
    SchiriFrei(bracket::Context& ctx, const QString& modus);

    bool freigabe() const { return m_freigabe; }
    QString heading() const;                           // Label_Top
    bracket_pages::Rgb headingColour() const;          // its ground
    QString sortLabel() const { return m_sortLabel; }  // Lab_Sort_Txt
    referees::FreeOrder order() const { return m_order; }

    // The free rows in the current order.
    std::vector<platform::RefereeLine> lines();
    // A sort button: the order and the label's text; the name order refreshes every pool row's
    // sort key spieler from its display line first.
    void sort(referees::FreeOrder order);
    // "Alle markierten  aus Liste entfernem..": every marked pool row inside the pool is
    // released (release mode only; the button is hidden otherwise).
    void release(const std::vector<int>& recnos);
    // "Schiri- Info" for the first marked line: the person's duties of today, the last match.
    void info(int recno);

private:
    bracket::Context& m_ctx;
    bool m_freigabe = false;
    referees::FreeOrder m_order = referees::FreeOrder::Uhrzeit;
    QString m_sortLabel = kSortLabelAtOpening;
};

// The sort key spieler of every pool row: columns 11-25 of its display line (the first 15
// characters of surname, first name and club). Rows whose key already matches are not written.
void refreshSortKeys(bracket::Context& ctx);

}  // namespace calling
