#include "store/vyk_copy.h"

#include "dbf/table.h"
#include "platform/clock.h"
#include "platform/desk.h"
#include "store/tables.h"

#include <optional>

namespace store {

namespace {

constexpr int kRetryPauseMs = 100;
const QString kTarget = QStringLiteral("ko_disz_vyk");

// The failure of the write, or nullopt when written.
std::optional<dbf::Error> writeOnce(Tables& tables) {
    const QString alias = QStringLiteral("__vyk_disz");
    try {
        // the open table is shared, so that unsaved positions and filters of its cursors stay
        dbf::TablePtr own;
        const dbf::Table* source = nullptr;
        if (tables.isTableOpen(QStringLiteral("ko_disz"))) {
            source = &tables.open(QStringLiteral("ko_disz"), alias).table();
        } else {
            own = dbf::Table::open(tables.pathOf(QStringLiteral("ko_disz")), dbf::OpenMode::Shared);
            source = own.get();
        }
        source->copyTo(tables.pathOf(kTarget));
        tables.close(alias);
        return std::nullopt;
    } catch (const dbf::Error& e) {
        tables.close(alias);
        return e;
    }
}

}  // namespace

bool writeKoDiszVyk(Tables& tables, platform::Desk& desk, platform::Clock& clock) {
    if (!writeOnce(tables)) return true;
    clock.wait(kRetryPauseMs);
    const std::optional<dbf::Error> failed = writeOnce(tables);
    if (!failed) return true;
    // "in use" only when the engine found the file held; else the reason it gives
    const QString why = failed->kind() == dbf::ErrorKind::InUse ? QStringLiteral(",\nweil die Datei in Gebrauch ist.")
                                                                : QStringLiteral(":\n") + failed->message();
    desk.information(QStringLiteral("Die Disziplinen für das VYK-Programm ('ko_disz_vyk.dbf') konnten nicht "
                                    "aktualisiert werden") +
                         why + QStringLiteral("\n\nSie werden bei der nächsten Änderung der Disziplinen aktualisiert."),
                     QStringLiteral("INFO:"), 4000);
    return false;
}

}  // namespace store
