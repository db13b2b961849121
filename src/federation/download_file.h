// click-TT's participant download: one XML file with the tournament, its competitions (an age
// class and a type: "Einzel", "Doppel" or "Mixed") and the players registered for each. This
// reads the file's bytes into the competitions and persons the tournament takes over, or refuses
// it with one German message. Nothing here touches a table: the exchange tables are built from
// the result (federation/download_tables.h).
//
// Elements and attributes are found by structure: the root element `tournament`, its
// `competition` children, their `players` with one `player` element per entry, each holding its
// `person` elements; an attribute by its exact name, in any order and either quote. What goes
// back to click-TT in the result upload keeps the file's bytes ("&amp;" included): the head
// before the first competition, each competition's start tag and the values of the persons.
// The texts the desk shows and compares are repaired into the tables' code page (utf8_korrektur).
//
// Of the competitions after the first, at most 70 are examined, and one shorter than 90 bytes
// ends the examination; the first always has its row. A competition is read when its type is
// one of the three and its players element holds more than a few bytes.
//
// The file is UTF-8, or declared ISO-8859-1 or windows-1252; the bytes are read the same way in
// each (the repair below), so that a peer's Latin-1 file and its UTF-8 bytes under a Latin-1
// declaration give the same names. The download has limits of its own, far above a real one (999
// persons are about 1 MB, five levels deep, a dozen attributes to a person): a file past them is
// refused while it is scanned, before it costs more memory than a small multiple of its size.
#pragma once

#include "federation/xml_tags.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace federation {

// The five attribute values of a person that the tournament uses, and the others, as bytes of
// the file (a value written in single quotes has its double quotes as "&quot;", so that it can
// be written back in double quotes).
struct DownloadPerson {
    QByteArray licenceNr, lastname, firstname, clubName, clubNr, sex, ttr, federation, internalNr, birthyear;
};

struct DownloadEntry {
    QByteArray type;  // "single" or "double"
    QByteArray id;    // the entry's id, shared by both persons of a pair
    // The entry's first person elements, at most one; for "double" always two, a missing one
    // with empty values (a pair whose partner is not registered yet still has its two rows).
    std::vector<DownloadPerson> persons;
};

struct DownloadCompetition {
    QByteArray startTag;                 // from "<competition" to its ">", byte for byte
    QByteArray type, ageGroup, remark;   // the values of type, age-group and ttr-remarks
    bool read = false;                   // its players are read
    std::vector<DownloadEntry> entries;  // of a competition that is read
};

struct DownloadFile {
    enum class Outcome {
        Read,
        Refused,        // refusal holds the message
        NoCompetition,  // a tournament without competitions
        UploadFile,     // a result upload file instead of a download
        Faulty,         // a competition read without age group, or with players outside <players>
    };
    Outcome outcome = Outcome::Refused;
    QString refusal;
    QByteArray head;  // the file's bytes before the first competition (a byte order mark included)
    QByteArray name;  // the tournament's name and id, as in the file
    QByteArray id;
    XmlEncoding encoding = XmlEncoding::Utf8;  // as the file declares it
    // The competitions that get a row of Tournament: the first, then every later one that is read.
    std::vector<DownloadCompetition> competitions;
};

// The stops of the examination.
inline constexpr int kMaxCompetitionPasses = 71;
inline constexpr int kShortestCompetition = 90;

// The download's limits: the file's size, and what its scan may meet.
inline constexpr qint64 kDownloadFileLimit = qint64(16) * 1024 * 1024;
inline constexpr XmlLimits kDownloadLimits{16, 200000, 64, 1000000};

// Reads the file; path names it in a refusal.
DownloadFile readDownload(const QByteArray& bytes, const QString& path);

// The closing sentence of every refusal of a file.
QString nothingChanged();

// --- the rules on the values ---

// The UTF-8 repair of a value of the file: every whole UTF-8 sequence becomes its letter, and a
// letter the code page lacks its nearest Latin letter ("ć" -> "c", "ı" -> "i"; one without a Latin
// base letter is left out); a byte 195 (C3) that starts no sequence gives "_" together with the
// byte after it; every other byte passes unchanged as the code page's letter (so Latin-1 letters
// stay what they are). The predefined entities and character references become their character
// by the same rule. met195: a byte 195 was met.
struct Repaired {
    QString text;
    bool met195 = false;
};
Repaired utf8_korrektur(QByteArrayView raw);

// The BTTV class rule on a repaired age group (trailing blanks removed); remark is the stored
// remark's one letter when the competition is marked "BTTV".
QString bayern_test(const QString& ageGroup, const QString& remark, bool bttv);

// The remark and the marker: a remark of one character (trimmed) stays, "A" to "D" mark the
// competition "BTTV"; any other remark is emptied. An age group that ends in " A" to " D" has
// its class already: its remark is emptied and it is not marked.
struct RemarkRule {
    QByteArray remark;  // what is stored
    bool bttv = false;
};
RemarkRule remarkRule(const QByteArray& remark, const QString& repairedAgeGroup);

// The start tag over two fields of 254 bytes: the first piece without the blanks at its end and
// their count, then the rest; a rest over 254 bytes (a tag over 508) is cut, and tooLong is set.
struct StartTagPieces {
    QByteArray first;
    int blanks = 0;
    QByteArray second;
    bool tooLong = false;
};
StartTagPieces splitStartTag(const QByteArray& tag);

// The first bytes of a value of the file that fit the width without cutting a character of the
// file's encoding (in UTF-8 a sequence) or a reference ("&amp;"), so that what is written back is
// still well-formed.
QByteArray cutWhole(const QByteArray& value, int width, XmlEncoding encoding = XmlEncoding::Utf8);

}  // namespace federation
