// libFuzzer target for the table file reader.
//
// Input layout: two bytes (little endian) give the length of the side-file part, which is taken
// from the end of the input; everything between is the .dbf part. So a mutation inside the .dbf
// part keeps the side file intact and the other way round.
//
// A file the reader accepts is then read completely: every field of every record through every
// accessor, by index and by name, tags over the first text field walked and searched, and the
// table copied by a query and by appendFrom into a table of other types.
//
// Run with --seed=DIR (or -seed=DIR) to write the seed corpus into DIR and exit.

#include "dbf/codepage.h"
#include "dbf/table.h"
#include "fuzz_support.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

using namespace dbf;

namespace {

using fuzz_support::writeSeed;

// Keeps the results alive so the optimizer cannot drop the reads.
volatile std::uint64_t g_sink = 0;
void sink(std::uint64_t v) { g_sink = g_sink * 31 + v; }
void sink(const QString& s) { sink(std::uint64_t(s.size()) + (s.isEmpty() ? 0 : s.front().unicode())); }
void sink(const QByteArray& b) { sink(std::uint64_t(b.size()) + (b.isEmpty() ? 0 : quint8(b.front()))); }

void readRecord(Table& t, int r) {
    sink(t.isDeleted(r));
    FUZZ_CHECK(t.rawRecord(r).size() == t.recordLength());
    Row row = t.row(r);
    sink(row.deleted());
    for (int f = 0; f < t.fieldCount(); ++f) {
        sink(t.str(r, f));
        sink(std::uint64_t(t.integer(r, f)));
        const double d = t.number(r, f);
        sink(d == d ? std::uint64_t(d != 0.0) : 7);
        sink(t.logic(r, f));
        sink(std::uint64_t(t.date(r, f).toJulianDay()));
        const QDateTime dt = t.dateTime(r, f);
        sink(dt.isValid() ? std::uint64_t(dt.date().toJulianDay()) : 0);
        sink(t.blob(r, f));
        sink(t.isEmpty(r, f));
        // the same through the name (a file may hold names twice; the lookup picks one)
        const QString& name = t.field(f).name;
        FUZZ_CHECK(t.fieldIndex(name) >= 0);
        sink(row.str(name));
        sink(row.trimmed(name));
        sink(std::uint64_t(row.integer(name)));
        sink(row.number(name) > 0.0);
        sink(row.logic(name));
        sink(row.date(name).isValid());
        sink(row.dateTime(name).isValid());
        sink(row.blob(name));
        sink(row.isEmpty(name));
    }
}

int firstTextField(const Table& t) {
    for (int f = 0; f < t.fieldCount(); ++f)
        if (t.field(f).type == 'C') return f;
    return -1;
}

// Walks the whole order forwards and backwards; every visible record once each way.
void walk(const TablePtr& t, const QString& tagName) {
    Cursor c(t, QStringLiteral("fuzz"));
    c.setOrder(tagName);
    int forward = 0;
    for (bool ok = c.first(); ok; ok = c.next()) {
        sink(c.str(t->field(0).name));
        FUZZ_CHECK(++forward <= t->recordCount());
    }
    FUZZ_CHECK(c.eof());
    int backward = 0;
    for (bool ok = c.last(); ok; ok = c.prev()) FUZZ_CHECK(++backward <= t->recordCount());
    FUZZ_CHECK(forward == backward);
    FUZZ_CHECK(forward == c.count());
    c.goEof();
    sink(c.skip(-3));
    sink(c.skip(2));
}

void exerciseTags(const TablePtr& t, const QByteArray& wantedBytes) {
    const int ci = firstTextField(*t);
    const int kf = ci >= 0 ? ci : 0;
    Table* raw = t.get();
    const KeyFn key = [raw, kf](const Row& r) { return raw->str(r.recno(), kf); };
    t->addTag({QStringLiteral("bin"), key, false, Collation::Binary});
    t->addTag({QStringLiteral("bindesc"), key, true, Collation::Binary});
    t->addTag({QStringLiteral("ger"), [raw, kf](const Row& r) { return raw->str(r.recno(), kf).trimmed().toUpper(); },
               false, Collation::German});
    t->addTag({QStringLiteral("gerdesc"), key, true, Collation::German});
    FUZZ_CHECK(t->tagNames().size() == 4);

    const QString wanted = fromCp1252(wantedBytes);
    for (const QString& name : t->tagNames()) {
        const Tag* tag = t->tag(name);
        FUZZ_CHECK(tag != nullptr);
        FUZZ_CHECK(tag->size() == t->recordCount());
        std::set<int> seen;
        for (int p = 0; p < tag->size(); ++p) {
            const int r = tag->recnoAt(p);
            FUZZ_CHECK(r >= 1 && r <= t->recordCount());
            FUZZ_CHECK(seen.insert(r).second);
            FUZZ_CHECK(tag->positionOf(r) == p);
        }
        walk(t, name);

        Cursor c(t, QStringLiteral("seek"));
        c.setOrder(name);
        sink(c.seek(wanted, Match::BeginsWith));
        sink(c.seek(wanted, Match::Exact));
        sink(c.seek(QString(), Match::BeginsWith));
        sink(tag->find(wanted, Match::BeginsWith) + 1);
        sink(tag->matches(0, wanted, Match::Exact));
        sink(tag->matches(tag->size(), wanted, Match::Exact));
        // every stored key, and every beginning of it, leads to a record again
        const bool binary = tag->collation() == Collation::Binary;
        for (int r = 1; r <= std::min(t->recordCount(), 64); ++r) {
            const bool reachable = !hideDeleted() || !t->isDeleted(r);
            const QString k = tag->keyOf(r);
            const bool found = c.seek(k, Match::Exact);
            if (reachable) {
                FUZZ_CHECK(found);
                const QString got = tag->keyOf(c.recno());
                if (binary)
                    FUZZ_CHECK(toCp1252(got) == toCp1252(k));
                else
                    FUZZ_CHECK(got.size() == k.size());
            }
            const bool foundBeginning = c.seek(k.left(k.size() / 2), Match::BeginsWith);
            if (reachable) FUZZ_CHECK(foundBeginning);
        }
    }
}

void exerciseQueries(const TablePtr& t) {
    const int ci = firstTextField(*t);
    const int kf = ci >= 0 ? ci : 0;
    Table* raw = t.get();
    // a plain copy keeps every record and every value
    try {
        TablePtr all = select(*t, Query{});
        if (!hideDeleted()) {
            FUZZ_CHECK(all->recordCount() == t->recordCount());
            for (int r = 1; r <= all->recordCount(); ++r)
                for (int f = 0, g = 0; f < t->fieldCount(); ++f) {
                    if (t->field(f).type == '0') continue;  // hidden column, not carried
                    FUZZ_CHECK(all->blob(r, g) == t->blob(r, f));
                    ++g;
                }
        }
    } catch (const Error&) {
        // a structure the engine reads but does not create (long texts, old memo pointers)
    }
    try {
        Query q;
        q.where = [raw](const Row& r) { return (r.recno() & 1) == 1 || raw->logic(r.recno(), 0); };
        q.order = [raw, kf](const Row& r) { return raw->str(r.recno(), kf); };
        q.collation = Collation::German;
        q.descending = true;
        q.distinct = true;
        TablePtr out = select(*t, q);
        for (int r = 1; r <= out->recordCount(); ++r) readRecord(*out, r);
    } catch (const Error&) {}
    try {
        Query q;
        q.fields << t->field(kf).name;
        q.order = [raw, kf](const Row& r) { return raw->str(r.recno(), kf); };
        TablePtr out = select(*t, q);
        sink(std::uint64_t(out->recordCount()));
    } catch (const Error&) {}
}

// Copies the table by name into fields of other types, which runs every conversion.
void exerciseAppendFrom(const Table& t) {
    static const FieldDef kinds[] = {C(QString(), 10), N(QString(), 5, 1), L(QString()),    D(QString()),
                                     T(QString()),     W(QString()),       C(QString(), 2), N(QString(), 2)};
    Structure s;
    std::set<QString> used;
    for (int f = 0; f < t.fieldCount() && f < 8; ++f) {
        QString name = t.field(f).name.left(10);
        if (toCp1252(name).size() > 10 || name.isEmpty() || used.count(name.toUpper()))
            name = QStringLiteral("F%1").arg(f);
        if (!used.insert(name.toUpper()).second) continue;
        FieldDef d = kinds[(f + t.recordCount()) % 8];
        d.name = name;
        s.push_back(d);
    }
    TablePtr target;
    try {
        target = Table::createTemp(s);
    } catch (const Error&) {
        return;  // e.g. a name the writer refuses
    }
    sink(std::uint64_t(target->appendFrom(t)));
    int expected = 0;  // records hidden by the deleted switch are not carried
    for (int r = 1; r <= t.recordCount(); ++r) expected += !(hideDeleted() && t.isDeleted(r));
    FUZZ_CHECK(target->recordCount() == expected);
    for (int r = 1; r <= target->recordCount(); ++r) readRecord(*target, r);
}

// ---------------------------------------------------------------------------------------------
// Seeds

struct RawField {
    const char* name;
    char type;
    int width;
    int decimals;
};

void putLe16(char* p, quint32 v) {
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
}
void putLe32(char* p, quint32 v) {
    for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}
void putBe32(char* p, quint32 v) {
    for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * (3 - i))) & 0xFF);
}

// A file written byte by byte, for the variants the engine cannot create itself.
QByteArray rawDbf(quint8 fileType, const std::vector<RawField>& fields, const std::vector<QByteArray>& records,
                  bool backlink, quint8 flags = 0) {
    const int headerLength = 32 + 32 * int(fields.size()) + 1 + (backlink ? 263 : 0);
    int recordLength = 1;
    for (const RawField& f : fields) recordLength += f.width;
    QByteArray h(headerLength, '\0');
    char* d = h.data();
    d[0] = char(fileType);
    d[1] = char(124);
    d[2] = 5;
    d[3] = 17;
    putLe32(d + 4, quint32(records.size()));
    putLe16(d + 8, quint32(headerLength));
    putLe16(d + 10, quint32(recordLength));
    d[28] = char(flags);
    d[29] = 0x03;
    int pos = 32, offset = 1;
    for (const RawField& f : fields) {
        std::memcpy(d + pos, f.name, std::strlen(f.name));
        d[pos + 11] = f.type;
        putLe32(d + pos + 12, quint32(offset));
        d[pos + 16] = char(f.width & 0xFF);
        d[pos + 17] = char(f.type == 'C' ? (f.width >> 8) : f.decimals);
        offset += f.width;
        pos += 32;
    }
    d[pos] = 0x0D;
    QByteArray out = h;
    for (const QByteArray& r : records) out += r.leftJustified(recordLength, ' ', true);
    out += char(0x1A);
    return out;
}

// A side file: header with the next free block, then the given blobs from block 8 (64-byte
// blocks, so the header takes blocks 0..7).
QByteArray rawFpt(const std::vector<QByteArray>& blobs, std::vector<quint32>& blocks, int blockSize = 64) {
    QByteArray m(512, '\0');
    for (const QByteArray& b : blobs) {
        blocks.push_back(quint32(m.size() / blockSize));
        QByteArray chunk(8, '\0');
        putBe32(chunk.data(), 1);
        putBe32(chunk.data() + 4, quint32(b.size()));
        chunk += b;
        while (chunk.size() % blockSize) chunk += '\0';
        m += chunk;
    }
    putBe32(m.data(), quint32(m.size() / blockSize));
    m[6] = char((blockSize >> 8) & 0xFF);
    m[7] = char(blockSize & 0xFF);
    return m;
}

QByteArray le32Bytes(quint32 v) {
    QByteArray b(4, '\0');
    putLe32(b.data(), v);
    return b;
}

QByteArray pack(const QByteArray& dbf, const QByteArray& fpt) {
    QByteArray out(2, '\0');
    putLe16(out.data(), quint32(fpt.size()));
    return out + dbf + fpt;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A table as the program writes it: every field type it creates, blobs of several sizes.
QByteArray engineSeed(const QString& folder, int records) {
    const QString path = folder + QStringLiteral("/seed%1.dbf").arg(records);
    {
        TablePtr t = Table::create(path, {C("name", 14), N("lfd_nr", 3), N("betrag", 7, 2), L("ss"), D("datum"),
                                          T("zeit"), W("daten"), C("ztx", 8)});
        const char* names[] = {"Müller", "Öztürk", "Weiß", "Ärmel", "Zander", "ßtraße"};
        for (int i = 0; i < records; ++i) {
            Row r = t->row(t->appendBlank());
            r.setStr("name", QString::fromUtf8(names[i % 6]));
            r.setNum("lfd_nr", i + 1);
            r.setNum("betrag", 12.5 * i - 3);
            r.setLogic("ss", i % 2);
            r.setDate("datum", QDate(2024, 1 + i % 12, 1 + i % 28));
            r.setDateTime("zeit", QDateTime(QDate(2024, 5, 17), QTime(9 + i % 10, i % 60, 0)));
            if (i % 3 != 2) r.setBlob("daten", QByteArray(1 + 40 * i, char('a' + i % 26)));
            r.setStr("ztx", QStringLiteral("%1").arg(i % 4));
            if (i == 2) t->setDeleted(3, true);
        }
    }
    return pack(readFile(path), readFile(QString(path).replace(QStringLiteral(".dbf"), QStringLiteral(".fpt"))));
}

void makeSeeds(const QString& dir) {
    QDir().mkpath(dir);
    QTemporaryDir tmp;
    if (!tmp.isValid()) std::exit(2);
    writeSeed(dir, QStringLiteral("engine-empty"), engineSeed(tmp.path(), 0));
    writeSeed(dir, QStringLiteral("engine-6"), engineSeed(tmp.path(), 6));
    {
        TablePtr t = Table::create(tmp.path() + QStringLiteral("/plain.dbf"), {C("verein", 14), N("ttr", 4)});
        for (int i = 0; i < 4; ++i) {
            Row r = t->row(t->appendBlank());
            r.setStr("verein", QString::fromUtf8(i % 2 ? "TTC Füssen" : "SV Ölbach"));
            r.setNum("ttr", 1500 - 37 * i);
        }
    }
    writeSeed(dir, QStringLiteral("engine-plain"), pack(readFile(tmp.path() + QStringLiteral("/plain.dbf")), {}));

    // dBase III: short header without the backlink, C/N/L/D only.
    auto rec = [](std::initializer_list<const char*> parts) {
        static const int widths[] = {1, 10, 4, 1, 8};
        QByteArray r;
        int i = 0;
        for (const char* part : parts) r += QByteArray(part).leftJustified(widths[i++], ' ', true);
        return r;
    };
    writeSeed(dir, QStringLiteral("dbase3"),
              pack(rawDbf(0x03, {{"NAME", 'C', 10, 0}, {"NR", 'N', 4, 1}, {"OK", 'L', 1, 0}, {"DATUM", 'D', 8, 0}},
                          {rec({" ", "Meier", "12.5", "T", "20240117"}), rec({"*", "Schulz", "-3.0", "F", ""}),
                           rec({" ", "Zo\xEB", "", "?", "2024"}), rec({" ", "Gro\xDF", "****", "t", "19991231"})},
                          false),
                   {}));
    // dBase III with a text longer than 255 (width's high byte in the decimals).
    writeSeed(dir, QStringLiteral("dbase3-long"),
              pack(rawDbf(0x03, {{"TEXT", 'C', 300, 0}, {"N", 'N', 2, 0}},
                          {QByteArray(" ") + QByteArray(300, 'x') + "42"}, false),
                   {}));
    // Memo pointers as ten digits (older variant) with a side file.
    {
        std::vector<quint32> blocks;
        QByteArray fpt = rawFpt({QByteArray("Bemerkung \xE4\xF6\xFC"), QByteArray(130, 'm')}, blocks);
        QByteArray rec1 = " Eins " + QByteArray::number(blocks[0]).rightJustified(10, ' ');
        QByteArray rec2 = " Zwei " + QByteArray::number(blocks[1]).rightJustified(10, ' ');
        QByteArray rec3 = " Drei           ";
        writeSeed(dir, QStringLiteral("memo10"),
                  pack(rawDbf(0x83, {{"K", 'C', 5, 0}, {"MEMO", 'M', 10, 0}}, {rec1, rec2, rec3}, false), fpt));
    }
    // The read-only binary types of the newer variant and the hidden null-flags column.
    {
        std::vector<quint32> blocks;
        QByteArray fpt = rawFpt({QByteArray("memo text"), QByteArray("\x01\x02\x03", 3)}, blocks);
        auto rec = [&](qint32 i, double b, qint64 y, quint32 m, quint32 g) {
            QByteArray r = " ";
            r += le32Bytes(quint32(i));
            QByteArray bb(8, '\0');
            std::memcpy(bb.data(), &b, 8);
            r += bb;
            QByteArray yy(8, '\0');
            std::memcpy(yy.data(), &y, 8);
            r += yy;
            r += QByteArray(" 3.25");
            r += le32Bytes(m);
            r += le32Bytes(g);
            r += le32Bytes(2460000) + le32Bytes(3600000);
            r += QByteArray("\x01", 1);
            return r;
        };
        writeSeed(
            dir, QStringLiteral("vfp-types"),
            pack(rawDbf(0x30,
                        {{"I", 'I', 4, 0},
                         {"B", 'B', 8, 2},
                         {"Y", 'Y', 8, 4},
                         {"F", 'F', 5, 2},
                         {"M", 'M', 4, 0},
                         {"G", 'G', 4, 0},
                         {"T", 'T', 8, 0},
                         {"_NULLFLAGS", '0', 1, 0}},
                        {rec(-7, 3.5, 123456, blocks[0], blocks[1]), rec(2147483647, -0.0, -1, 0, 0)}, true, 0x02),
                 fpt));
    }
    std::printf("seeds written to %s\n", qPrintable(dir));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_support::initialize(argc, argv, makeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t rest = size - 2;
    const std::size_t fptLen = std::min<std::size_t>(std::size_t(data[0]) | (std::size_t(data[1]) << 8), rest);
    const char* p = reinterpret_cast<const char*>(data) + 2;
    // exact-size copies, so that reading past a part's end lands in the allocator's red zone
    const QByteArray dbfBytes(p, qsizetype(rest - fptLen));
    const QByteArray fptBytes(p + (rest - fptLen), qsizetype(fptLen));

    TablePtr t;
    try {
        t = Table::fromBytes(dbfBytes, fptBytes, QStringLiteral("fuzz.dbf"));
    } catch (const Error& e) {
        // FUZZ_VERBOSE=1 tells why an input was refused (to check the seeds)
        static const bool verbose = std::getenv("FUZZ_VERBOSE") != nullptr;
        if (verbose) std::fprintf(stderr, "refused: %s\n", e.what());
        sink(std::uint64_t(e.number()));
        return 0;
    }
    FUZZ_CHECK(t->isReadOnly());
    FUZZ_CHECK(t->fieldCount() > 0);
    // the switch that hides deleted records, chosen by the input so a crash reproduces
    setHideDeleted((size & 1) != 0);
    for (int r = 1; r <= t->recordCount(); ++r) readRecord(*t, r);
    try {
        t->row(0);
        FUZZ_CHECK(false);
    } catch (const Error& e) {
        FUZZ_CHECK(e.kind() == ErrorKind::BadRecord);
    }
    // the trailing bytes (the end of the side file or of the records) as a value to look for
    const QByteArray wanted = QByteArray(reinterpret_cast<const char*>(data) + size - std::min<std::size_t>(size, 6),
                                         qsizetype(std::min<std::size_t>(size, 6)));
    exerciseTags(t, wanted);
    exerciseQueries(t);
    exerciseAppendFrom(*t);
    setHideDeleted(false);
    return 0;
}
