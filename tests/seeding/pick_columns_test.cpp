// The pick lists' columns of the seeding page and the doubles page against the table their rows
// come from and the orders they run: every column shows a field the participants' copies carry,
// and the heading that runs an order is the one lit while the list is in it.
#include "seeding/pick_columns.h"

#include "doubles/participant_columns.h"
#include "store/definitions.h"

#include <gtest/gtest.h>

namespace {

struct List {
    const char* name;
    std::span<const seeding::PickColumn> columns;
};
const List kLists[] = {{"seeding", seeding::kPickColumns}, {"doubles", doubles::kParticipantColumns}};

bool inParticipants(const QString& field) {
    for (const dbf::FieldDef& f : store::def::ko_teiln())
        if (f.name.compare(field, Qt::CaseInsensitive) == 0) return true;
    return false;
}

TEST(PickColumns, ShowFieldsOfTheParticipantsAndLightTheHeadingThatRunsTheOrder) {
    for (const List& list : kLists) {
        SCOPED_TRACE(list.name);
        for (int c = 0; c < int(list.columns.size()); ++c) {
            const seeding::PickColumn& col = list.columns[size_t(c)];
            EXPECT_TRUE(inParticipants(QString::fromUtf16(col.field))) << c;
            EXPECT_GT(col.width, 0) << c;
            EXPECT_EQ(seeding::sortOfColumn(list.columns, c), col.sort);
            if (col.sort) {
                EXPECT_EQ(seeding::columnOfSort(list.columns, col.sort), c) << "one heading per order";
            }
        }
        EXPECT_EQ(seeding::columnOfSort(list.columns, 5), -1) << "\"unsortiert\" lights no heading";
        for (int option : {1, 2, 3, 4, 6, 7}) EXPECT_GE(seeding::columnOfSort(list.columns, option), 0) << option;
        EXPECT_EQ(seeding::sortOfColumn(list.columns, -1), 0);
        EXPECT_EQ(seeding::sortOfColumn(list.columns, int(list.columns.size())), 0);
    }
}

}  // namespace
