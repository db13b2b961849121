/*
 * Goes through zeit in four passes, one for each number field that can hold the participant: as
 * first player on the slot and winner side, then as partner on both. Each pass gathers its record
 * numbers first and then writes the text field that belongs to that number field. In doubles the
 * new text is put together from the new name and either the partner's surname in teiln or a part
 * of the old text.
 */
#include "participants/name_hand_off.h"

#include "bracket/block.h"
#include "dbf/table.h"
#include "store/index_tags.h"

#include <optional>
#include <vector>

namespace participants {

namespace {

constexpr int kTextWidth = 22;  // spi and gew

// Records whose field of this tag holds the number, all of them whatever the deleted switch.
std::vector<int> recordsOf(const dbf::Table& zeit, const char* tagName, int field, int nr) {
    std::vector<int> recs;
    if (const dbf::Tag* tag = zeit.tag(QLatin1String(tagName))) {
        // The candidates are a half-open range of positions in the tag, from included and to
        // excluded; each position is turned into a record number.
        const auto [from, to] = tag->candidates(store::nr3Key(nr), dbf::Match::Exact);
        for (int pos = from; pos < to; ++pos) recs.push_back(tag->recnoAt(pos));
    } else {
        // Without the tag a scan of the whole table compares the field itself and yields the
        // records in record order.
        for (int r = 1; r <= zeit.recordCount(); ++r)
            if (zeit.integer(r, field) == nr) recs.push_back(r);
    }
    return recs;
}

// The surname of participant nr, or nullopt when no record bears the number.
std::optional<QString> surnameOf(const dbf::Table& teiln, long long nr) {
    if (nr == 0) return std::nullopt;  // an empty partner field names nobody
    const int lfd = teiln.requireField(u"lfd_nr");
    const int name = teiln.requireField(u"name");
    if (const dbf::Tag* tag = teiln.tag(u"lfd_nr")) {
        const int pos = tag->find(store::teilnNrKey(nr), dbf::Match::Exact);
        if (pos < 0) return std::nullopt;
        return teiln.str(tag->recnoAt(pos), name);
    }
    for (int r = 1; r <= teiln.recordCount(); ++r)
        if (teiln.integer(r, lfd) == nr) return teiln.str(r, name);
    return std::nullopt;
}

}  // namespace

QString pairTextFirst(const QString& name, const QString* partnerName, const QString& oldText) {
    // The first name is cut to 10 characters, so that with the slash 11 of the 22 remain for the
    // partner.
    const QString head = name.left(10);
    if (partnerName) return (head + QLatin1Char('/') + dbf::rtrim(*partnerName)).left(kTextWidth);
    const int slash = oldText.lastIndexOf(QLatin1Char('/'));
    // The part kept starts with the slash itself: "Alt/Berg" with the new name "Neumann" becomes
    // "Neumann/Berg". An old text without a slash is replaced by the name alone.
    return (slash < 0 ? head : head + dbf::rtrim(oldText.mid(slash))).left(kTextWidth);
}

QString pairTextPartner(const QString& oldText, const QString& name) {
    const int slash = oldText.lastIndexOf(QLatin1Char('/'));
    // The slash stays with the left part: "Alt/Berg" with the partner's new name "Neu" becomes
    // "Alt/Neu". Without a slash the partner's name becomes the whole text.
    return (slash < 0 ? name : oldText.left(slash + 1) + name).left(kTextWidth);
}

int name_in_zeit(dbf::Table& zeit, const dbf::Table& teiln, int nr, const QString& name, const QString& vorname) {
    if (nr <= 0) return 0;  // 0 and -1 stand in no bracket; 0 is also an empty slot
    const QString newName = name.trimmed();
    const int disz = zeit.requireField(u"disz");
    const int spi = zeit.requireField(u"spi");
    const int gew = zeit.requireField(u"gew");
    const int lfd = zeit.requireField(u"lfd_nr");
    const int pnr = zeit.requireField(u"p_nr");
    const int g1 = zeit.requireField(u"g_nr1");
    const int g2 = zeit.requireField(u"g_nr2");
    auto singles = [&](int r) { return zeit.str(r, disz).startsWith(QLatin1String("E_")); };
    int written = 0;

    // the participant as first player: slot side, then winner side
    struct FirstPass {
        const char* tag;
        int nrField, partnerField, textField;
    };
    for (const FirstPass& p : {FirstPass{"n1", lfd, pnr, spi}, FirstPass{"g1", g1, g2, gew}}) {
        for (int r : recordsOf(zeit, p.tag, p.nrField, nr)) {
            QString text;
            if (singles(r)) {
                text = bracket::singlesText(nr, newName, vorname);
            } else {
                // A partner number of 0 or one that teiln does not hold gives no surname, and
                // pairTextFirst then falls back on the old text.
                const std::optional<QString> partner = surnameOf(teiln, zeit.integer(r, p.partnerField));
                text = pairTextFirst(newName, partner ? &*partner : nullptr, zeit.str(r, p.textField));
            }
            zeit.setStr(r, p.textField, text);
            // Texts are counted, not records: one that holds nr in both lfd_nr and g_nr1 counts
            // twice.
            ++written;
        }
    }
    // the participant as partner of a pair: slot side, then winner side
    struct PartnerPass {
        const char* tag;
        int nrField, textField;
    };
    for (const PartnerPass& p : {PartnerPass{"n2", pnr, spi}, PartnerPass{"g2", g2, gew}}) {
        for (int r : recordsOf(zeit, p.tag, p.nrField, nr)) {
            // A singles text has no partner part to replace, so a match in the partner field is
            // passed over and not counted.
            if (singles(r)) continue;
            zeit.setStr(r, p.textField, pairTextPartner(zeit.str(r, p.textField), newName));
            ++written;
        }
    }
    return written;
}

}  // namespace participants
