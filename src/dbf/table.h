// The table engine: DBF files of the Visual FoxPro variant (header of 32 + 32 x fields + 264
// bytes, date-time and blob fields with an .fpt side file). Records are held in memory and every
// change is written through to the file at once. Whole-file operations go through temporary
// files and a rename, so a table is never left half written.
#pragma once

#include "dbf/field.h"

#include <QByteArray>
#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace dbf {

class Table;
class Tag;
struct Query;
struct NewFile;
using TablePtr = std::shared_ptr<Table>;

// How a text is matched against a wanted value B.
//  BeginsWith: an empty B matches anything; otherwise the text's first characters equal B over
//              B's whole length, trailing blanks of B included; case counts.
//  Exact:      the same characters in the same number.
enum class Match { BeginsWith, Exact };
bool textMatches(QStringView text, QStringView wanted, Match mode);

// Order of a tag's keys: plain character codes, or German collation (umlauts with their base
// letters, "ß" as "ss", case ignored).
enum class Collation { Binary, German };

// Program-wide switch: records marked as deleted are skipped by every cursor's navigation,
// seek, locate and count (record-number access still reaches them).
void setHideDeleted(bool hide);
bool hideDeleted();

// A view on one record of a table: read and write its fields by name or by index.
class Row {
public:
    Row(Table* table, int recno) : m_table(table), m_rec(recno) {}
    Table& table() const { return *m_table; }
    int recno() const { return m_rec; }

    bool deleted() const;

    // Text as stored (padded to the width); for other types the raw text of the field.
    QString str(QAnyStringView field) const;
    QString trimmed(QAnyStringView field) const { return str(field).trimmed(); }
    long long integer(QAnyStringView field) const;  // N, F, I, Y (whole part); empty = 0
    double number(QAnyStringView field) const;
    bool logic(QAnyStringView field) const;
    QDate date(QAnyStringView field) const;          // invalid when empty
    QDateTime dateTime(QAnyStringView field) const;  // invalid when empty
    QByteArray blob(QAnyStringView field) const;     // W, M, G
    // The field's stored bytes, not converted from the code page: for values that go back to
    // another system byte for byte (the federation's UTF-8).
    QByteArray bytes(QAnyStringView field) const;

    void setStr(QAnyStringView field, const QString& value) const;  // cut or padded to the width
    bool setNum(QAnyStringView field, double value) const;          // false: too wide, left empty
    void setLogic(QAnyStringView field, bool value) const;
    void setDate(QAnyStringView field, const QDate& value) const;  // invalid = empty
    void setDateTime(QAnyStringView field, const QDateTime& value) const;
    void setBlob(QAnyStringView field, const QByteArray& value) const;
    // Stores the bytes as they are into a text field, cut or padded with blanks to the width.
    void setBytes(QAnyStringView field, const QByteArray& value) const;
    void blank(QAnyStringView field) const;  // the field's empty value

    bool isEmpty(QAnyStringView field) const;  // blanks, 0, false, no date, no bytes

private:
    Table* m_table;
    int m_rec;
};

using Predicate = std::function<bool(const Row&)>;
using KeyFn = std::function<QString(const Row&)>;

struct TagDef {
    QString name;
    KeyFn key;  // may stay empty when numberField is given
    bool descending = false;
    Collation collation = Collation::Binary;
    // A key that is the whole number of a field right-aligned in numberWidth, as
    // rightAligned(integer, numberWidth) gives it: a binary tag builds it without a text.
    int numberField = -1;
    int numberWidth = 0;
};

enum class OpenMode {
    Exclusive,  // read and write; the operating system's exclusive lock is held while open
    Shared,     // read only; a shared lock, refused while another program holds the file exclusively
};

// What a table from outside the working folder (another laptop's, a stick's, a share's) may
// hold: its header's record count and its side file's size are checked against them before a
// record or a memo block is read, so that a table of millions of records (a sparse file is made
// in no time) is refused before it costs memory. A table of the working folder has none.
struct ReadLimits {
    int records = std::numeric_limits<int>::max();
    qint64 memoBytes = std::numeric_limits<qint64>::max();
};

// Result of reading a file's header without opening it as a table.
struct HeaderInfo {
    quint8 fileType = 0;
    int recordCount = 0;
    int headerLength = 0;
    int recordLength = 0;
    quint8 tableFlags = 0;
    Structure fields;
};

class Table {
public:
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Opens a table file (found without regard to case), first finishing or rolling back an
    // interrupted replacement of its files. Throws Error (InUse while another program holds it;
    // NotATable for one past the limits).
    static TablePtr open(const QString& path, OpenMode mode = OpenMode::Exclusive, const ReadLimits& limits = {});
    // Creates an empty table, replacing a file of that name (and its side file), and holds it
    // exclusively. Throws Error (InUse while another program holds the old file).
    static TablePtr create(const QString& path, const Structure& fields);
    // A temporary result table held in memory only.
    static TablePtr createTemp(const Structure& fields);
    // Parses file bytes without touching the disk (read only). Throws Error.
    static TablePtr fromBytes(const QByteArray& dbfBytes, const QByteArray& fptBytes, const QString& nameForMessages,
                              const ReadLimits& limits = {});
    // Reads only the header of a file, not its records. Throws Error.
    static HeaderInfo readHeader(const QString& path);

    void close();
    bool isOpen() const;
    QString path() const { return m_path; }  // empty for a temporary table
    QString name() const;                    // file name without folder and extension
    bool isTemporary() const { return m_path.isEmpty(); }
    bool isReadOnly() const { return m_readOnly; }

    // Structure.
    const Structure& fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    int fieldIndex(QAnyStringView name) const;  // -1 when the table has no such field
    bool hasField(QAnyStringView name) const { return fieldIndex(name) >= 0; }
    const FieldDef& field(int index) const { return m_fields.at(size_t(index)); }
    int headerLength() const { return m_headerLength; }  // as stored
    int recordLength() const { return m_recordLength; }
    quint8 fileType() const { return m_fileType; }
    quint8 tableFlags() const { return m_tableFlags; }
    bool hasSideFile() const;

    // Records, numbered 1..recordCount().
    int recordCount() const { return m_count; }
    Row row(int recno);
    bool isDeleted(int recno) const;
    // Marked as deleted while the program-wide switch hides such records.
    bool isHidden(int recno) const { return isDeleted(recno) && hideDeleted(); }
    void setDeleted(int recno, bool deleted);
    int appendBlank();                                    // returns the new record's number
    int appendRow(const Row& source);                     // copies fields by name, like appendFrom
    int appendRecord(const class RecordBuilder& record);  // the record's bytes as built
    void insertBlank(int afterRecno);                     // 0 = before the first record
    void pack();                                          // removes deleted records, renumbers
    void zap();                                           // removes all records
    // Replaces every record by all records of another table (with their marks; fields by name
    // as appendFrom carries them) in one whole-file write through the replacement, so that an
    // interruption leaves the old records in the file.
    void replaceRecords(const Table& source);

    // Copies rows (all, or those the predicate takes; deleted ones only while they are not
    // hidden, with their marks) into a new table file, replacing it (InUse while another program
    // holds it). fieldNames empty = all fields; order empty = record order.
    void copyTo(const QString& path, const QStringList& fieldNames = {}, const Predicate& where = {},
                const KeyFn& order = {}, Collation collation = Collation::Binary) const;
    // Writes this table (e.g. a temporary result) as a new file without index, all records with
    // their bytes and marks as they are. Throws Error (InUse while another program holds it).
    void saveAs(const QString& path) const;
    // The bytes saveAs writes: the table as a new file without index (and its side file).
    QByteArray fileImage(QByteArray* fpt = nullptr) const;
    // Appends all rows of another table by field name: a wider field keeps the whole text, a
    // narrower one cuts it, C and N convert through their text, a number too wide for its field
    // stays empty, unknown fields are dropped, new fields stay empty. Deleted records come with
    // their marks, unless deleted records are hidden. Returns how many values could not be
    // carried. A table may append from itself.
    int appendFrom(const Table& source, const Predicate& where = {});

    // Change notices, for views that show a table as it is (a window beside the bracket).
    // A listener hears, after the change is made and written, the number of a record whose
    // fields or deletion mark changed, or kAllRecords when records were added, removed,
    // renumbered or replaced. Plain callbacks, so the engine needs no event loop; a listener
    // may read the table and may remove itself, but must not change the table.
    static constexpr int kAllRecords = 0;
    using ChangeListener = std::function<void(int recno)>;
    int addChangeListener(ChangeListener listener);  // returns its id
    void removeChangeListener(int id);

    // Index tags, kept in memory and current on every change.
    void addTag(const TagDef& def);
    void removeTags();
    void reindex();
    const Tag* tag(QAnyStringView name) const;  // nullptr when missing
    QStringList tagNames() const;

    // Field access by index (the Row accessors call these).
    QString str(int recno, int field) const;
    long long integer(int recno, int field) const;
    double number(int recno, int field) const;
    bool logic(int recno, int field) const;
    QDate date(int recno, int field) const;
    QDateTime dateTime(int recno, int field) const;
    QByteArray blob(int recno, int field) const;
    void setStr(int recno, int field, QStringView value);
    void setStr(int recno, int field, const QString& value) { setStr(recno, field, QStringView(value)); }
    bool setNum(int recno, int field, double value);
    void setLogic(int recno, int field, bool value);
    void setDate(int recno, int field, const QDate& value);
    void setDateTime(int recno, int field, const QDateTime& value);
    void setBlob(int recno, int field, const QByteArray& value);
    void setBytes(int recno, int field, const QByteArray& value);
    void blank(int recno, int field);
    bool isEmpty(int recno, int field) const;
    // The field's bytes as stored (code page 1252, padded), without a copy: for readers that
    // scan many records. Valid until the table changes.
    QByteArrayView bytes(int recno, int field) const;

    int requireField(QAnyStringView name) const;  // throws Error(NoSuchField)

    // The raw record bytes (deletion mark first), for tests and the byte-exact writers.
    QByteArray rawRecord(int recno) const;

    struct Parsed;  // the contents of a file after checking (internal)

private:
    Table();
    friend class Tag;
    friend class Rollback;
    friend class RecordBuilder;
    friend TablePtr select(const Table& from, const Query& query);

    void adopt(Parsed&& p);
    // Inline: every field read passes here.
    void checkRec(int recno) const {
        if (recno < 1 || recno > m_count) [[unlikely]]
            badRecord(recno);
    }
    [[noreturn]] void badRecord(int recno) const;
    char* recPtr(int recno) { return m_data.data() + qsizetype(recno - 1) * m_recordLength; }
    const char* recPtr(int recno) const { return m_data.constData() + qsizetype(recno - 1) * m_recordLength; }
    void writeRecord(int recno);
    void writeHeaderCount();
    void touchHeaderDate();
    void cutBack(int count) noexcept;  // records past count gone again, in memory and file
    void afterWrite(int recno);        // tags and listeners after a record was written
    void notifyChange(int recno);
    void rebuildAfterRenumber();
    QByteArray blankRecord() const;
    int appendBytes(const QByteArray& record);  // one whole record, m_recordLength bytes
    void rewriteFiles();
    void replaceOwnFiles(const std::vector<NewFile>& files, const QStringList& deletions,
                         std::unique_ptr<struct FileHandle>* oldFile = nullptr);
    void requireWritable() const;
    QByteArray readBlob(quint32 block) const;
    quint32 writeBlob(const QByteArray& data, quint32 type);
    void setRaw(int recno, int field, const char* bytes);  // the field's width of bytes
    int carryFields(int recno, const Table& source, int sourceRecno, const std::vector<int>& map);
    int appendRecords(const Table& source, const std::vector<int>& rows);
    TablePtr extract(const std::vector<int>& fields, const std::vector<int>& rows, bool keepMarks) const;

    QString m_path;
    bool m_readOnly = false;
    bool m_exclusive = false;
    OpenMode m_mode = OpenMode::Exclusive;
    Structure m_fields;
    std::vector<int> m_offsets;
    std::map<QString, int> m_fieldIndex;  // upper-case name -> index
    // The ASCII names of m_fieldIndex up to 16 characters, for a lookup without allocation:
    // an open-addressed hash table of the upper-case names packed into two words.
    struct AsciiName {
        quint64 word[2] = {0, 0};  // padded with zeros
        int index = -1;            // -1: a free slot
    };
    std::vector<AsciiName> m_asciiNames;  // a power of two in size
    quint8 m_fileType = 0x30;
    quint8 m_tableFlags = 0;
    quint8 m_codePage = 0x03;
    int m_headerLength = 0;
    int m_recordLength = 1;
    int m_count = 0;
    QByteArray m_header;  // the header bytes as stored
    QByteArray m_data;    // all records, m_recordLength each
    QByteArray m_fpt;     // the side file as stored (empty when none)
    int m_blockSize = 64;
    bool m_dateTouched = false;
    bool m_bulk = false;  // a bulk change: writes and tag updates wait for its end
    std::vector<std::unique_ptr<Tag>> m_tags;
    std::unique_ptr<struct FileHandle> m_file;
    std::unique_ptr<struct FileHandle> m_fptFile;
    std::vector<std::pair<int, ChangeListener>> m_listeners;
    int m_nextListener = 1;
};

// An index tag: the keys of all records in order, kept current on every change. A tag is
// built when it is first read (or by rebuild), not when it is added: most tags of a table that
// is opened are never read before it is closed.
class Tag {
public:
    Tag(Table* table, TagDef def);
    const QString& name() const { return m_def.name; }
    bool descending() const { return m_def.descending; }
    Collation collation() const { return m_def.collation; }
    QString keyOf(int recno) const;

    // Records in the tag's order.
    int size() const {
        ensureBuilt();
        return int(m_order.size());
    }
    int recnoAt(int position) const {
        ensureBuilt();
        return m_order[size_t(position)].recno;
    }
    int positionOf(int recno) const;  // -1 when unknown
    // First position whose key matches the wanted value (see Match), -1 when none. A key is
    // compared in the tag's collation; BeginsWith compares the key's beginning.
    int find(const QString& wanted, Match mode) const;
    bool matches(int position, const QString& wanted, Match mode) const;
    // Positions [first, second) holding every key that matches; in a German tag a beginning may
    // share them with keys that do not match, so test each with matches().
    std::pair<int, int> candidates(const QString& wanted, Match mode) const;

    void rebuild();  // builds the order now
    void update(int recno);
    void addRecords(int firstRecno);  // the records from firstRecno to the end are new
    void clear() {
        m_order.clear();
        m_bin.clear();
        m_ger.clear();
        m_stale = false;
    }

private:
    friend class Table;
    // Not built yet, or the records were renumbered: the next read builds the order.
    void markStale() {
        clear();
        m_stale = true;
    }
    // The tag is owned by its table and never const itself, only seen through const pointers.
    void ensureBuilt() const {
        if (m_stale) const_cast<Tag*>(this)->rebuild();
    }

    // Binary keys are their code-page bytes; the first eight, big endian and padded with zeros,
    // decide most comparisons as one integer.
    struct BinKey {
        quint64 head = 0;
        int length = 0;
        QByteArray bytes;  // all bytes, kept only when there are more than eight
    };
    struct GerKey {
        QString text;
        std::optional<QCollatorSortKey> col;
    };
    struct Key {  // a key of either collation (a wanted value)
        BinKey bin;
        GerKey ger;
    };
    // One place in the order: small and trivially movable, so sorting and moving are cheap.
    struct Entry {
        quint64 head;  // binary tags: the key's head (0 in German tags)
        int recno;
        int length;  // binary tags: the key's length
    };
    bool binary() const { return m_def.collation == Collation::Binary; }
    int known() const { return int(binary() ? m_bin.size() : m_ger.size()); }
    Key makeKey(const QString& text) const;
    Key keyFor(int recno) const;       // the record's key, through its number where the tag has one
    void store(int recno, Key&& key);  // recno at most one past the known records
    Entry entryOf(int recno) const;
    bool sameKey(int recno, const Key& k) const;
    // Three-way, in the tag's order: record against record (equal keys by record number),
    // record against a wanted value.
    int compare(const Entry& a, const Entry& b) const;
    int compareBin(const Entry& a, const Entry& b) const;
    int compareTo(const Entry& e, const Key& w) const;
    bool less(const Entry& a, const Entry& b) const { return compare(a, b) < 0; }
    bool keyMatches(const Entry& e, const Key& wanted, Match mode) const;
    int findPosition(int recno) const;
    void insertEntry(int recno);

    Table* m_table;
    TagDef m_def;
    std::vector<Entry> m_order;  // the tag's order
    std::vector<BinKey> m_bin;   // binary tags: key per record (index recno-1)
    std::vector<GerKey> m_ger;   // German tags: key per record (index recno-1)
    bool m_stale = false;
};

// An alias on a table: its own record pointer, order and filter. Several cursors may share
// one table and all see the same records.
class Cursor {
public:
    Cursor(TablePtr table, QString alias);

    Table& table() const { return *m_table; }
    const TablePtr& tablePtr() const { return m_table; }
    const QString& alias() const { return m_alias; }

    // Order and filter.
    void setOrder(const QString& tagName);  // empty = record order; throws Error(NoSuchTag)
    const QString& order() const { return m_order; }
    void setFilter(Predicate filter);
    void clearFilter() { m_filter = nullptr; }
    bool hasFilter() const { return bool(m_filter); }
    const Predicate& filter() const { return m_filter; }  // to set it again after a change of view

    // Position. recno() is recordCount()+1 at the end and 0 before the beginning.
    int recno() const { return m_rec; }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool first();
    bool last();
    bool next();
    bool prev();
    bool skip(int n);
    bool go(int recno);  // by record number, whatever order and filter say
    void goEof();

    // Seek in the current order (a tag must be set); on failure the cursor is at the end.
    bool seek(const QString& key, Match mode);
    // Searches from the first visible record in the current order.
    bool locate(const Predicate& cond);
    bool locateNext(const Predicate& cond);
    int count(const Predicate& cond = {}) const;
    void forEach(const std::function<void(const Row&)>& fn);

    bool visible(int recno) const;  // passes the deleted switch and the filter

    // The current record. Throws when the cursor is at the end or the beginning.
    Row row() const;
    QString str(QAnyStringView f) const { return row().str(f); }
    QString trimmed(QAnyStringView f) const { return row().trimmed(f); }
    long long integer(QAnyStringView f) const { return row().integer(f); }
    double number(QAnyStringView f) const { return row().number(f); }
    bool logic(QAnyStringView f) const { return row().logic(f); }
    QDate date(QAnyStringView f) const { return row().date(f); }
    QDateTime dateTime(QAnyStringView f) const { return row().dateTime(f); }
    QByteArray blob(QAnyStringView f) const { return row().blob(f); }
    void setStr(QAnyStringView f, const QString& v) const { row().setStr(f, v); }
    bool setNum(QAnyStringView f, double v) const { return row().setNum(f, v); }
    void setLogic(QAnyStringView f, bool v) const { row().setLogic(f, v); }
    void setDate(QAnyStringView f, const QDate& v) const { row().setDate(f, v); }
    void setDateTime(QAnyStringView f, const QDateTime& v) const { row().setDateTime(f, v); }
    void setBlob(QAnyStringView f, const QByteArray& v) const { row().setBlob(f, v); }

    int appendBlank();  // and moves onto it
    void deleteRecord();
    void recall();
    bool deleted() const { return row().deleted(); }

private:
    std::vector<int> visibleOrder() const;
    bool moveFrom(int position, int step);
    int positionOfCurrent() const;
    const Tag* currentTag() const;

    TablePtr m_table;
    QString m_alias;
    QString m_order;
    Predicate m_filter;
    int m_rec = 0;
    bool m_eof = true;
    bool m_bof = false;
};

// All or nothing for an operation that writes records of several tables (a call, a winner
// entry): while a Rollback lives, each table keeps the old bytes of every record before its
// first change, its record count before its first append and the header's date, and
// rollBack() writes them back and cuts the appended records off again, in memory and in the
// files. A whole-file rewrite
// (pack, zap, ...) is not undone: the table as rewritten is its new starting point. Rollbacks
// nest; each puts back what was written while it lived. A write back that fails too leaves
// that record as the failed operation wrote it; the others are still put back.
class Rollback {
public:
    Rollback();
    ~Rollback();  // forgets what it kept
    Rollback(const Rollback&) = delete;
    Rollback& operator=(const Rollback&) = delete;

    void rollBack();

private:
    friend class Table;
    struct Kept {
        Table* table = nullptr;
        int count = -1;                                  // before the first append; -1: none yet
        std::vector<std::pair<int, qsizetype>> records;  // record, offset of its old bytes
        QByteArray bytes;                                // the old records, one after the other
        QByteArray date;                                 // the header's date before it was touched
    };
    // What the tables report to every living Rollback.
    static void keepRecord(const Table& t, int recno);  // before a record changes
    static void keepCount(const Table& t);              // before records are appended
    static void keepDate(const Table& t);               // before the header's date is touched
    static void rebased(const Table& t);                // after a whole-file rewrite
    static void forget(const Table& t);                 // closed or gone
    Kept& kept(const Table& t);
    void undo(Kept& k);

    std::vector<Kept> m_tables;
    Rollback* m_outer = nullptr;
};

// Runs f inside a Rollback: when it throws, the records are written back and the exception
// goes on to the caller's guard.
template <class F>
decltype(auto) allOrNothing(F&& f) {
    Rollback r;
    try {
        return f();
    } catch (...) {
        r.rollBack();
        throw;
    }
}

// SQL-style query into a temporary result table (held in memory). No query text: the
// conditions are C++ predicates.
// One record put together in memory with the bytes the setters would store, then appended in
// one step: a list of thousands of rows is written without a setter's checks for every field.
// Text, whole numbers and marks only; other fields stay blank.
class RecordBuilder {
public:
    explicit RecordBuilder(const Table& table);
    void setStr(int field, QStringView value);  // a text field: cut or padded to the width
    void setNum(int field, int value);          // a number field: too wide, left blank
    void setLogic(int field, bool value);
    void clear();  // every field blank again
    const QByteArray& bytes() const { return m_bytes; }

private:
    friend class Table;
    char* at(int field, char type);  // the field's bytes; N takes F too
    const Table& m_table;
    QByteArray m_blank;
    QByteArray m_bytes;
};

struct Query {
    QStringList fields;  // empty = all
    Predicate where;
    KeyFn order;  // empty = record order
    Collation collation = Collation::Binary;
    bool descending = false;
    bool distinct = false;  // drop rows equal in every selected field
};
TablePtr select(const Table& from, const Query& query);

// A structure kept as a table: one record per field, in field order, with its name
// (field_name), type (field_type) and width (field_len); field_dec is read when the table has it.
Structure descriptionStructure();  // field_name C10, field_type C1, field_len N3
// The structure a description describes, records in record order, deleted ones left out. A
// table made from it checks it as every new table's structure is checked.
Structure structureFromDescription(const Table& description);
// A description of the structure, as a table in memory.
TablePtr describe(const Structure& fields);

// Text helpers used by the keys.
QString rightAligned(long long number, int width);  // "  7"
QString zeroPadded(long long number, int width);
QString rtrim(const QString& text);  // without its trailing blanks    // "007"

}  // namespace dbf
