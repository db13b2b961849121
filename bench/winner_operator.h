// What the winner-entry benchmarks share: the operator who answers every form at once, and
// the call of the next first-round match before each entry.
#pragma once

#include "bracket/calling.h"
#include "bracket/context.h"
#include "platform/silent_desk.h"
#include "store/run_state.h"

namespace bench {

// The operator: the first free table, no referee, the upper player wins 3:0.
class Operator : public platform::SilentDesk {
public:
    int popupMenu(const QStringList& items, const QString&, const std::vector<bool>&, const platform::Place&) override {
        return items.isEmpty() ? -1 : 0;
    }
    QString ergebnis(const QString&, bool, const QString&) override { return QStringLiteral("5,7,9"); }
    int gewinner(const QString&, const QString&, bool) override { return 0; }
};

// Calls the next first-round match of the 512 block after anf to a table; next steps by two.
inline void callNext(bracket::Context& ctx, int anf, int& next) {
    if (next >= 512) next = 1;  // never reached within the benchmarks' iterations
    ctx.run.s1 = anf + next;
    ctx.run.s2 = anf + next + 1;
    ctx.run.s3 = anf + next;
    ctx.run.farb = QStringLiteral("farb1");
    bracket::spiel_aufruf(ctx);
    next += 2;
}

}  // namespace bench
