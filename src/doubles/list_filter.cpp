#include "doubles/list_filter.h"

namespace doubles {

namespace {

constexpr int kYouthYears = 22;

}  // namespace

bool YearCondition::passes(const QString& gebJahr) const {
    switch (rule) {
    case YearRule::None: return true;
    case YearRule::Jugend: return gebJahr >= year;
    case YearRule::Senioren: return gebJahr <= year;
    }
    return true;
}

YearCondition automaticYearCondition(bool filterAkt, const QString& jahrfilter, int thisYear) {
    // a ticked filter without a year is never stored; a damaged record gets no condition
    // rather than one that lets only blank birth years through
    if (!filterAkt || jahrfilter.trimmed().isEmpty()) return {};
    const QString y = jahrfilter.left(4).rightJustified(4, QLatin1Char(' '));
    const int d = thisYear - jahrfilter.trimmed().toInt();
    return {d < kYouthYears ? YearRule::Jugend : YearRule::Senioren, y};
}

QString conditionText(const YearCondition& c) {
    switch (c.rule) {
    case YearRule::None: return {};
    case YearRule::Jugend: return QStringLiteral(">=") + c.year;
    case YearRule::Senioren: return QStringLiteral("<=") + c.year;
    }
    return {};
}

dbf::Predicate listPredicate(const dbf::Table& t, const ListFilter& f) {
    const int fSperre = t.requireField(u"sperre"), fSex = t.requireField(u"MÄ_L"), fYear = t.requireField(u"geb_jahr");
    const bool sex = !f.sexToggleOff && f.sameSex;
    const YearCondition year = f.sexToggleOff ? YearCondition{} : f.year;
    const bool men = f.men;
    return [=](const dbf::Row& r) {
        const dbf::Table& tt = r.table();
        if (tt.logic(r.recno(), fSperre)) return false;
        // any mark is a man, exactly blank a woman
        if (sex && tt.str(r.recno(), fSex).trimmed().isEmpty() == men) return false;
        return !year.on() || year.passes(tt.str(r.recno(), fYear));
    };
}

}  // namespace doubles
