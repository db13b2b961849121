// The main window object's part for the hand scanner: the scanner fields of the bracket pages
// hand their codes to the scan evaluation (src/calling/barcode_scan.h), and the scan display
// of the pages shows the pair of a call by scan. A code ends on Return or Enter as well as on
// the loss of the focus; each is evaluated once, after the event that ended it, so that the
// popups and dialogs of the evaluation do not open inside a key or focus handler.
#include "shell/formset.h"

#include "bracket/context.h"
#include "bracket_pages/focus_timer.h"
#include "calling/barcode_scan.h"
#include "dbf/table.h"
#include "shell/guarded.h"
#include "ui/bracket_pages/bracket_page.h"

#include <QLineEdit>
#include <QMetaObject>

namespace shell {

void Formset1::setupScanner() {
    m_ctx->hooks.showScanDisplay = [this](int page, const QString& upper, const QString& lower, const QString& round) {
        bracketPage(page)->showScanCall(upper, lower, round);
    };
    m_ctx->hooks.hideScanDisplay = [this] {
        for (ui::BracketPage* pg : {m_page3, m_page4}) pg->scanCallBox()->hide();
    };
    for (ui::BracketPage* pg : {m_page3, m_page4}) {
        const int page = pg == m_page4 ? 4 : 3;
        connect(pg, &ui::BracketPage::scannerReturnPressed, this, [this, page] { barcode_return(page); });
    }
}

void Formset1::barcode_auswert(int page) { takeScan(page, true); }

void Formset1::barcode_return(int page) { takeScan(page, false); }

void Formset1::takeScan(int page, bool focusLost) {
    // the dialogs of a running evaluation take the focus from the field: that starts nothing
    if (m_scanBusy) return;
    QLineEdit* field = bracketPage(page)->scannerField();
    const QString code = field->text();
    field->clear();
    if (code.trimmed().isEmpty()) {
        // a stray Return keeps the focus here; only a field left empty re-arms the timer
        if (focusLost) armBarCode(bracket_pages::afterEvaluation(p.bar_code_pause, false));
        return;
    }
    m_scanBusy = true;
    QMetaObject::invokeMethod(
        this, [this, page, code] { runScan(page, code); }, Qt::QueuedConnection);
}

void Formset1::runScan(int page, const QString& code) {
    // the next scan starts afresh
    if (!guarded(m_desk, QStringLiteral("Bar-Code Auswertung"), [&] { calling::barcode_auswert(*m_ctx, code); }))
        armBarCode(bracket_pages::afterEvaluation(p.bar_code_pause, false));
    // whatever was typed meanwhile belongs to no code: the next scan starts on an empty field
    bracketPage(page)->scannerField()->clear();
    m_scanBusy = false;
}

}  // namespace shell
