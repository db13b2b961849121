// The participants list's columns against the table they show: the first fields of ko_teiln in
// field order, each with room for its field's width, and the headings A to O filtering by the
// discipline of their own position.
#include "participants/list_columns.h"

#include "store/definitions.h"

#include <gtest/gtest.h>

namespace {

using participants::kListColumns;
using participants::listColumn;

TEST(ParticipantListColumns, AreTheFirstFieldsOfTheTableInFieldOrderWithRoomForTheirWidths) {
    const dbf::Structure& teiln = store::def::ko_teiln();
    ASSERT_GE(int(teiln.size()), kListColumns);
    for (int c = 0; c < kListColumns; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(listColumn(c).field.compare(teiln[size_t(c)].name, Qt::CaseInsensitive), 0)
            << listColumn(c).field.toStdString();
        EXPECT_GE(listColumn(c).chars, teiln[size_t(c)].width);
        EXPECT_FALSE(listColumn(c).heading.isEmpty());
    }
}

TEST(ParticipantListColumns, TheRegistrationHeadingsFilterByTheirPositionAndSortNothing) {
    for (int position = 1; position <= 15; ++position) {
        const participants::Column& col = listColumn(participants::ColA + position - 1);
        EXPECT_EQ(col.position, position);
        EXPECT_EQ(col.heading, QString(QChar(u'A' + position - 1)));
        EXPECT_EQ(col.field, QStringLiteral("e_") + QChar(u'a' + position - 1));
        EXPECT_FALSE(col.sort.has_value());
        EXPECT_FALSE(col.shaded);
    }
    for (int c = 0; c < participants::ColA; ++c) EXPECT_EQ(listColumn(c).position, 0) << c;
}

}  // namespace
