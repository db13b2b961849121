// Texts the operator typed or pasted, on their way into a table. The tables hold Windows-1252;
// a letter outside it ("Łabęcki", "Dvořan") would be stored as "?". Each text passes through
// here first: such a letter becomes its nearest Latin letter ("L", "e", "r"), a character
// without one is left out, and the operator is told once, after the save, what was changed.
// Downloads from the federation keep their own repair and do not come here.
#pragma once

#include "dbf/codepage.h"

#include <QString>

namespace platform {
class Desk;
struct Message;
}  // namespace platform

namespace store {

class TypedLetters {
public:
    // The text as the tables can hold it; the changes are collected for tell().
    QString fit(const QString& typed);
    bool anyChanged() const { return !m_changes.isEmpty(); }
    // "Ł → L, ř → r, ☺ → entfernt"
    QString told() const { return dbf::describeLetterChanges(m_changes); }
    // The one box naming what was replaced or left out; nothing when every letter fitted.
    void tell(platform::Desk& desk) const;

private:
    QList<dbf::LetterChange> m_changes;
};

// The box that names the changes (as told() gives them) after a save.
platform::Message letterChangesBox(const QString& told);

}  // namespace store
