/*
 * Gathers the replaced letters of successive fit() calls in one list, from which tell() makes a
 * single box.
 */
#include "store/typed_letters.h"

#include "platform/desk.h"

namespace store {

QString TypedLetters::fit(const QString& typed) { return dbf::toTableLetters(typed, &m_changes); }

// The list stays as it is, so a second call shows the box again.
void TypedLetters::tell(platform::Desk& desk) const {
    if (anyChanged()) desk.message(letterChangesBox(told()));
}

platform::Message letterChangesBox(const QString& told) {
    return {QStringLiteral("Zeichen, die die Tabellen nicht speichern können, wurden ersetzt:\n\n") + told,
            QStringLiteral("INFO:"),
            platform::Buttons::Ok,
            platform::Icon::Information,
            0,
            std::nullopt};
}

}  // namespace store
