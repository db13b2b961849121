// A Desk for work without an operator (the demo generator, benchmarks): shows nothing, answers
// every box with its first button and remembers the last text.
#pragma once

#include "platform/desk.h"

namespace platform {

class SilentDesk : public Desk {
public:
    QString last;
    int boxes = 0;  // message boxes answered
    Answer message(const Message& m) override {
        ++boxes;
        last = m.text;
        return Answer::Ok;
    }
    void waitNotice(const QString& text, int, const Place&) override { last = text; }
    void info(const QString& text, int) override { last = text; }
    int popupMenu(const QStringList&, const QString&, const std::vector<bool>&, const Place&) override { return -1; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString chooseFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

}  // namespace platform
