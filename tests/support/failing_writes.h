// A full disk for the whole-file writes of some files: while the object lives, every new file
// written for a target whose name contains the text fails at the given step.
#pragma once

#include "platform/whole_file.h"

#include <QString>

namespace testing_support {

class FailingWrites {
public:
    explicit FailingWrites(platform::testing::WriteStep step, const QString& nameContains = {}, int code = 0) {
        platform::testing::failWholeFileWrites(step, nameContains, code);
    }
    ~FailingWrites() { platform::testing::failWholeFileWrites(platform::testing::WriteStep::None); }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
};

}  // namespace testing_support
