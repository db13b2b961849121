// The size check of a table from a backup, on plain sizes: the record count against its kind,
// the file against what its header accounts for, the memo file against its kind.
#include "store/own_tables.h"

#include "dbf/table.h"

#include <gtest/gtest.h>

using store::fitsLimits;
using store::TableFileSizes;

namespace {

constexpr dbf::ReadLimits kLimits{100, 1000};
// 100 records of 50 bytes behind a header of 200: 5,200 bytes, and up to 64 KB behind them
constexpr qint64 kAccounted = 200 + 100 * 50 + 64 * 1024;

struct SizeCase {
    const char* name;
    TableFileSizes sizes;
    bool fits;
};

const SizeCase kSizes[] = {
    {"at_every_limit", {100, 200, 50, kAccounted, 1000}, true},
    {"without_a_memo_file", {100, 200, 50, 5201, -1}, true},
    {"an_empty_table", {0, 200, 50, 201, -1}, true},
    {"a_record_too_many", {101, 200, 50, 5251, -1}, false},
    // a sparse file: few records by its header, millions of bytes behind them
    {"a_byte_beyond_the_header", {100, 200, 50, kAccounted + 1, -1}, false},
    {"a_memo_file_a_byte_too_large", {100, 200, 50, 5201, 1001}, false},
    {"an_empty_memo_file", {1, 200, 50, 251, 0}, true},
};

class OwnTableSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(OwnTableSizes, AsTheCaseSays) {
    const SizeCase& c = GetParam();
    EXPECT_EQ(fitsLimits(c.sizes, kLimits), c.fits);
}

INSTANTIATE_TEST_SUITE_P(OwnTables, OwnTableSizes, testing::ValuesIn(kSizes),
                         [](const testing::TestParamInfo<SizeCase>& i) { return std::string(i.param.name); });

}  // namespace
