// Which participants the doubles page's list dsAuswahl shows: never one who stands in a pair of
// the current discipline (sperre), in a same-sex discipline only that sex, and, when a year
// condition is on, only the birth years it takes. Birth years are compared as four-character
// texts, so a blank year lies below every year: it never passes "Jugend" and always passes
// "Senioren". The sex toggle "M" pressed leaves only the lock condition.
#pragma once

#include "dbf/table.h"

#include <QString>

namespace doubles {

enum class YearRule { None, Jugend, Senioren };

struct YearCondition {
    YearRule rule = YearRule::None;
    QString year;  // four characters
    bool on() const { return rule != YearRule::None; }
    // Jugend: born in the year or later; Senioren: born in the year or earlier.
    bool passes(const QString& gebJahr) const;
    bool operator==(const YearCondition&) const = default;
};

// The condition a discipline brings with its stored filter: none unless filter_akt is set and
// jahrfilter holds a year; otherwise "Jugend" while the year lies fewer than 22 years before
// this calendar year, "Senioren" from 22 years on.
YearCondition automaticYearCondition(bool filterAkt, const QString& jahrfilter, int thisYear);
// The condition as the main window's dopp_filter_autom keeps it: blank, ">=2005" or "<=1986".
QString conditionText(const YearCondition& c);

struct ListFilter {
    bool sexToggleOff = false;  // "M" pressed: only the lock condition
    bool sameSex = false;       // s_diff
    bool men = false;           // s_mä_l
    YearCondition year;
};

// The predicate over dsAuswahl's records for the filter.
dbf::Predicate listPredicate(const dbf::Table& dsAuswahl, const ListFilter& f);

}  // namespace doubles
