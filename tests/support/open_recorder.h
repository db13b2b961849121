// Stands in for the system's default application while a test writes workbooks: records every
// file it is asked to open and answers as told (false: nothing could open it). No test ever
// starts an application.
#pragma once

#include "platform/open_file.h"

#include <QStringList>

namespace testing_support {

struct OpenRecorder {
    QStringList opened;
    bool answer = true;
    OpenRecorder() {
        platform::testing::setOpenHook([this](const QString& p) {
            opened << p;
            return answer;
        });
    }
    ~OpenRecorder() { platform::testing::setOpenHook({}); }
    OpenRecorder(const OpenRecorder&) = delete;
    OpenRecorder& operator=(const OpenRecorder&) = delete;
};

}  // namespace testing_support
