// The participant matching of a bracket file being taken in (Tln_Abgleich): every slot's player
// and partner is found among the own participants (by federation number, by number and name,
// by name and club) or added as a new participant with the next free number, and the slot is
// given the own numbers. The other machine's numbers mean nothing here; its names, clubs and
// federation numbers do. Participants are appended to ko_teiln record by record, so whatever
// happens afterwards the ones added stay; the slots are changed in the block being built, not in
// zeit.
#pragma once

#include "exchange/bracket_file.h"

#include <QString>

#include <map>
#include <set>
#include <vector>

namespace dbf {
class Table;
}  // namespace dbf
namespace platform {
class Desk;
}  // namespace platform
namespace store {
class Tables;
}  // namespace store

namespace participants {

// A surname-first text ("Meier Hans", "Meier,Hans") as surname and first name: split at its last
// blank, else at its last comma; the part before, trimmed, is the surname, the part after the
// first name. Without either it is all surname.
struct SplitName {
    QString surname;
    QString vorname;
};
SplitName splitSurnameFirst(const QString& text);

// Whether a slot text begins with a participant number: three characters holding the number,
// then "-" ("  7-Meier Hans").
bool hasNumberPrefix(const QString& text);
// The value of the text's leading digits after leading blanks, 0 when there are none.
int leadingNumber(const QString& text);
// The slot text with the own number in front: an existing number prefix is replaced, otherwise
// the number and "-" are put before the text. Cut to the 22 characters of a slot text.
QString withOwnNumber(const QString& text, int nr);

// What the file's record says of the slot's player and partner, each value as stored (blank
// padded to the file's width); a value the file does not carry is empty.
struct FilePersons {
    QString name, vorname, verein, verband, internalnr, ageGroup, nachname;  // N V C A F G
    QString sex;                                                             // S, with the partner fields only
    QString ttr1, gebJahr1;                                                  // with the ratings only
    QString ttr2, gebJahr2, internalnr2;                                     // with the ratings only (F2)
    QString pName, pVorname, pVerein, pVerband, pSex;                        // PN PV PC PA PS, when P_Nr is above 0
};
FilePersons filePersons(const dbf::Table& file, int recno, const exchange::VersionSigns& signs);

// The discipline being taken in.
struct ImportDiscipline {
    QString code;  // "E_C"
    bool doppel = false;
    int position = 0;  // 1..15 for a singles code: the letter of the registration columns
};

class SlotMatcher {
public:
    // teiln is ko_teiln with its tags; the marked participants count as the program-wide switch
    // says. Spieler_ttr is opened from tables when the long names need it.
    SlotMatcher(store::Tables& tables, platform::Desk& desk, dbf::Table& teiln, ImportDiscipline discipline,
                exchange::VersionSigns signs);

    // Tln_Abgleich for record k of the block (zeit's fields) with the file's values for it.
    void reconcile(dbf::Table& block, int k, const FilePersons& f);

    // A new participant for the slot, as extern1_einbinden adds him: the next free number (the
    // highest + 1, past 999 the highest free one below 999; -1 when none is free, with its
    // message, and the slot loses that side). The number goes into lfd_nr, or p_nr for the
    // partner; a slot that came without numbers gets it in front of its text in singles.
    // Returns the new record.
    struct NewPerson {
        QString name, vorname, verein, verband, sex, ttr, gebJahr, internalnr;
    };
    int extern1_einbinden(dbf::Table& block, int k, const NewPerson& p, bool withoutNumber, bool partner);
    // The singles registration of the participant in that record: mark "J" and the age group.
    void repl_age_group(int recno, const QString& ageGroup);

    int added() const { return m_added; }
    // The first number given to an added participant (-1 when every one added got none; 0 when
    // none was added).
    int firstNewNumber() const { return m_firstNew; }

private:
    struct Person {
        int recno;
        long long nr;
        QString joined;  // surname, first name and club as stored, one after the other
    };

    void longNames(const FilePersons& f);
    void withoutNumbers(dbf::Table& block, int k, const FilePersons& f);
    void withNumbers(dbf::Table& block, int k, const FilePersons& f);
    void partnerOf(dbf::Table& block, int k, const FilePersons& f);
    // The slot gets the participant's number. Singles texts follow it when they carry a number.
    void setNumber(dbf::Table& block, int k, bool partner, long long nr);

    int byNumber(long long nr) const;               // 0 when nobody bears it
    int byFederation(const QString& stored) const;  // the first whose internalnr begins with it
    int byName(const QString& surname, const QString& vorname, const QString& verein) const;
    int byJoined(const QString& joined) const;  // the first in number order
    bool surnameFirstHolds(int recno, const QString& n) const;
    bool asking(const QString& slotText, const FilePersons& f, int recno);
    int nextNumber() const;
    void index(int recno);

    store::Tables& m_tables;
    platform::Desk& m_desk;
    dbf::Table& m_teiln;
    ImportDiscipline m_disc;
    exchange::VersionSigns m_signs;
    int m_added = 0;
    int m_firstNew = 0;

    std::map<long long, int> m_byNumber;    // visible participants: number -> first record
    std::map<QString, int> m_byFederation;  // internalnr as stored -> first record
    std::vector<Person> m_inNumberOrder;
    std::vector<bool> m_used;  // numbers 0..999 borne by any record, marked ones too
    long long m_highest = 0;

    bool m_longNamesTried = false;
    dbf::Table* m_spielerTtr = nullptr;
    std::set<QString> m_longNameNumbers;  // federation numbers Spieler_ttr holds
};

}  // namespace participants
