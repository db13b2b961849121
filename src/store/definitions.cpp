/*
 * Holds the field lists of the tables, the built-in rows for some of them, and a registry that
 * ties table names to field lists. Each accessor builds a function-local static on its first call
 * and then returns a reference to that same object, so callers may keep references and pointers to
 * it. This also lets one accessor build on another, as spieler_ttr does with gnd_Player and
 * allTables with most structures, without depending on the order of static initialisation.
 * Creators reach a structure either directly or by name through findTable.
 */
#include "store/definitions.h"

namespace store::def {

using dbf::C;
using dbf::D;
using dbf::L;
using dbf::N;
using dbf::T;
using dbf::W;

// The structures keep one field to a line, as the tables list them.
// clang-format off

const dbf::Structure& koconfig()
{
    // Eleven fields, which the registry's size of 648 depends on: adding or removing one here
    // means changing that number too. tisch_anz has two digits, so 99 tables are the most it can
    // hold. turnier_da is character data, not a date field.
    static const dbf::Structure s{
        L("mit_aufruf"),
        L("mit_schiri"),
        N("tisch_anz", 2),
        L("tisch_ext"),
        N("ti_1er2er", 1),
        C("turnier_na", 60),
        C("turnier_da", 8),
        C("bezfilter", 25),
        C("verfilter", 25),
        L("platz_3"),
        L("barcod_ein"),
    };
    return s;
}

// The list has 60 fields: 8 fixed ones, 15 marks, 6 more, 15 pairs and the closing j. It is put
// together in a lambda because the repeated fields come from loops; the static is still
// initialised just once. MÄ_L is a character field here but a logical one in ko_disz, so the two
// need different setters.
const dbf::Structure& ko_teiln()
{
    static const dbf::Structure s = [] {
        dbf::Structure f{
            N("lfd_nr", 3),
            C("name", 14),
            C("vorname", 10),
            C("verein", 14),
            C("verband", 5),
            C("geb_jahr", 4),
            C("MÄ_L", 1),
            C("ttr", 4),
        };
        // One registration mark per singles discipline, e_a = ko_disz record 1.
        for (char c = 'a'; c <= 'o'; ++c)
            f.push_back(C(QStringLiteral("e_") + QLatin1Char(c), 1));
        // These follow e_o directly. Their place in the list sets their place in the record, so
        // moving a line changes the layout of newly created files.
        f.push_back(L("GEÄN"));
        f.push_back(L("sperre"));
        f.push_back(N("gemeldet", 1));
        f.push_back(N("ausgesch", 1));
        f.push_back(C("sex", 1));
        // The same 13 characters as internalnr in gnd_Player, Players and spi_langtext, so the
        // value can be compared or copied without being cut.
        f.push_back(C("internalnr", 13));
        // click-TT entry per singles discipline: player id and age group, interleaved.
        for (int n = 1; n <= 15; ++n) {
            // The runs go player1, agegroup1, player2, agegroup2 and so on up to 15, the number of
            // singles rows in kodiszRows. agegroup15 has ten characters, the longest field name a
            // plain DBF table can store, so a longer stem would not fit with two digits. The
            // widths 10 and 20 equal those of player and agegroup in Players.
            f.push_back(C(QStringLiteral("player%1").arg(n), 10));
            f.push_back(C(QStringLiteral("agegroup%1").arg(n), 20));
        }
        f.push_back(C("j", 1));
        return f;
    }();
    return s;
}

// One record per discipline. disz has the three characters of codes such as E_A and is the key
// into zeit. feld and anz have three digits, so a block of 512 records still fits, while 1000
// would not. g1_nr, g1_pnr and gew1_name take the champion from Turnier_Sieger and are as wide as,
// or narrower than, their sources in zeit.
const dbf::Structure& ko_disz()
{
    static const dbf::Structure s{
        C("disz", 3),
        C("bemerkung", 17),
        L("akt"),
        L("doppel"),
        L("MÄ_L"),
        L("diff"),
        N("anz", 3),
        N("feld", 3),
        N("s_dru", 3),
        L("sperre"),
        C("auswahl", 20),
        C("kurzbez", 1),
        C("SÄTZE_5_AB", 10),
        N("pap_farbe", 8),
        N("g1_nr", 3),
        N("g1_pnr", 3),
        C("gew1_name", 17),
        L("minif"),
        C("age_group", 20),
        C("jahrfilter", 4),
        L("filter_akt"),
    };
    return s;
}

// Records of one discipline have to stand together, because ko_disz_test measures only the first
// unbroken run of a disz value and Turnier_Sieger counts from the start of that run. g_nr1, g_nr2
// and gew are what Turnier_Sieger reads from the final; a blank gew means that it is not decided
// yet.
const dbf::Structure& zeit()
{
    static const dbf::Structure s{
        C("disz", 3),
        N("setz_nr", 3),
        N("mal", 1),
        N("lfd_nr", 3),
        N("p_nr", 3),
        C("farb1", 3),
        N("ns1", 4),
        L("ss"),
        N("g_nr1", 3),
        N("g_nr2", 3),
        N("s_nr", 3),
        C("farb2", 3),
        N("ns2", 4),
        L("sg"),
        C("ergebnis", 24),
        C("t_1", 2),
        C("z_1", 4),
        C("spi", 22),
        C("gew", 22),
        N("schi", 3),
        C("ztx", 8),
        L("satz_5"),
        C("r1", 1),
        C("r2", 2),
    };
    return s;
}

// feld is text of 17 characters here, as wide as bemerkung in ko_disz, whereas feld in ko_disz is
// a three-digit number. zeit is likewise a field of this table as well as the name of another
// table.
const dbf::Structure& spiele()
{
    static const dbf::Structure s{
        C("tisch", 2),
        C("zeit", 5),
        C("na_1", 28),
        C("na_2", 28),
        C("feld", 17),
        C("schiri", 30),
        C("ztx", 8),
        L("erl"),
        N("nr1", 3),
        N("nr1p", 3),
        N("nr2", 3),
        N("nr2p", 3),
        N("nrs", 3),
        C("disz", 3),
        C("kw", 1),
    };
    return s;
}

// uhrzeit is the one field in these lists declared with T. verein has 10 characters against 14 in
// ko_teiln, so a full club name from there does not fit here whole.
const dbf::Structure& schiris()
{
    static const dbf::Structure s{
        N("nrs", 3),
        C("name", 39),
        L("spielt"),
        L("erl"),
        C("ztx", 8),
        C("im_turnier", 2),
        C("zeit", 5),
        C("spieler", 15),
        C("verein", 10),
        C("nameverein", 40),
        C("disziplin", 17),
        T("uhrzeit"),
    };
    return s;
}

// Two registry entries use this list, schizetl and schiz_einz, so a change here alters both
// tables. tisch has three characters, one more than in spiele, and zeit has nine against five
// there.
const dbf::Structure& schizetl()
{
    static const dbf::Structure s{
        C("runde", 11),
        C("zeit", 9),
        C("tisch", 3),
        C("name_a", 19),
        C("name_b", 19),
        C("verein_a", 14),
        C("verein_b", 14),
        N("nr_a", 3),
        N("nr_b", 3),
        C("gruppe", 17),
        L("satz_4"),
        N("srecno", 5),  // record numbers of zeit run past 9999
        C("schiri_na", 19),
        C("schiri_ve", 15),
        C("barcode", 11),
    };
    return s;
}

// spieler and gegner are as wide as na_1 and na_2 in spiele, and disziplin as wide as feld there,
// so those values fit unchanged. datum is a real date field, while zeit, zeit2 and ztx are text.
const dbf::Structure& schiri_log()
{
    static const dbf::Structure s{
        N("nrs", 3),
        C("schiri", 42),
        C("zeit", 5),
        C("zeit2", 5),
        C("tisch", 2),
        C("spieler", 28),
        C("gegner", 28),
        C("disziplin", 17),
        C("storno", 1),
        C("ztx", 8),
        C("disz", 3),
        D("datum"),
    };
    return s;
}

// The round names per field size of the possible-matches page; six rows.
const dbf::Structure& ko_fbez()
{
    // Each column is just wide enough for the longest name koFbezRows puts in it. _4 and _5 need
    // 11 characters because "1/16 Finale" stands there for 256 and 512, and _1 needs 8 because it
    // holds nothing but "1. Runde". Changing a round name means checking its column here.
    static const dbf::Structure s{
        N("feld", 3),
        C("_1", 8),
        C("_2", 10),
        C("_3", 10),
        C("_4", 11),
        C("_5", 11),
        C("_6", 10),
        C("_7", 10),
        C("_8", 10),
        C("_9", 8),
    };
    return s;
}

// The matches ready to be called, rebuilt at every opening of the possible-matches page.
const dbf::Structure& ko_paare()
{
    // RuBez has 11 characters, enough for the longest round name in koFbezRows. Recno1 and Recno2
    // have five digits like srecno in schizetl, so record numbers up to 99999 fit. With 21 fields
    // the list is as long as ko_disz, which gives both the same size in the registry.
    static const dbf::Structure s{
        C("Disz", 3),
        C("Spieler_1", 16),
        C("Spieler_2", 16),
        C("Disziplin", 17),
        C("Runde", 2),
        N("Feld", 3),
        L("Sperre"),
        N("SpNr1", 3),
        N("P_Nr1", 3),
        N("Recno1", 5),
        N("SpNr2", 3),
        N("P_nr2", 3),
        N("Recno2", 5),
        L("schizetl"),
        L("erl"),
        C("RuBez", 11),
        N("paCount", 4),
        C("Tisch", 2),
        C("Zeit", 4),
        C("sort0", 5),
        C("key0", 6),
    };
    return s;
}

// The names fill _1 onwards, and the final stands in the column given by the number of halvings
// down to 1: 16 halves four times, so "Finale" is the fourth name, and 128 halves seven times, so
// it is the seventh. "3.Platz" follows the final. At 512 the final already takes the ninth and
// last column, so that row has no third-place name.
const std::vector<FbezRow>& koFbezRows()
{
    static const std::vector<FbezRow> rows{
        {16, {"1. Runde", "1/4 Finale", "1/2 Finale", "Finale", "3.Platz"}},
        {32, {"1. Runde", "2. Runde", "1/4 Finale", "1/2 Finale", "Finale", "3.Platz"}},
        {64, {"1. Runde", "2. Runde", "1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale", "3.Platz"}},
        {128, {"1. Runde", "2. Runde", "3. Runde", "1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale", "3.Platz"}},
        {256, {"1. Runde", "2. Runde", "3. Runde", "1/16 Finale", "1/8 Finale", "1/4 Finale", "1/2 Finale", "Finale",
               "3.Platz"}},
        {512, {"1. Runde", "2. Runde", "3. Runde", "4. Runde", "1/16 Finale", "1/8 Finale", "1/4 Finale", "1/2 Finale",
               "Finale"}},
    };
    return rows;
}

// mk holds a single character, which suits the marks 1 to 9 that fillBlocker writes. name, vorname
// and verein are as wide as in ko_teiln. name_vorna has 24 characters, exactly 14 plus 10, so a
// full name and first name leave no room for a separator between them.
const dbf::Structure& ko_Blocker()
{
    static const dbf::Structure s{
        C("mk", 1),
        N("lfd_nr", 3),
        C("name_vorna", 24),
        N("anz_disz", 2),
        C("name", 14),
        C("vorname", 10),
        C("verein", 14),
        L("aktiv"),
        L("akt_alt"),
    };
    return s;
}

// A pair of players in one record, 26 fields in all: 2 at the front, 7 for each player and 10 at
// the end. The registry's size of 1128 goes with that count.
const dbf::Structure& Doppel_Mldg()
{
    static const dbf::Structure s = [] {
        dbf::Structure f{
            C("disz", 3),
            C("bemerkung", 17),
        };
        // The same seven fields for each player of the pair.
        for (int p = 1; p <= 2; ++p) {
            // All seven fields of player 1 come before those of player 2. The widths repeat
            // lfd_nr, name, vorname, verein, geb_jahr, MÄ_L and ttr of ko_teiln, so a
            // participant's values fit without cutting. If one of those is widened there, its copy
            // here has to follow.
            f.push_back(N(QStringLiteral("lfdnr%1").arg(p), 3));
            f.push_back(C(QStringLiteral("_name%1").arg(p), 14));
            f.push_back(C(QStringLiteral("_vorname%1").arg(p), 10));
            f.push_back(C(QStringLiteral("_verein%1").arg(p), 14));
            f.push_back(C(QStringLiteral("_geb_jahr%1").arg(p), 4));
            f.push_back(C(QStringLiteral("_MÄNL%1").arg(p), 1));
            f.push_back(C(QStringLiteral("_ttr%1").arg(p), 4));
        }
        f.push_back(C("_ttrg", 4));
        // Logical, like MÄ_L and diff in ko_disz, while _MÄNL1 and _MÄNL2 above are character
        // fields.
        f.push_back(L("_MÄ_L"));
        f.push_back(L("_diff"));
        f.push_back(L("erl_sperre"));
        f.push_back(L("_null"));
        f.push_back(N("_extra", 1));
        f.push_back(C("internenr1", 13));
        f.push_back(C("internenr2", 13));
        f.push_back(L("vote"));
        f.push_back(C("age_group", 20));
        return f;
    }();
    return s;
}

// competitio and competit_1 are 254 characters wide, the most a DBF character field can have in
// Visual FoxPro, so neither can be widened further. The three W fields are declared without a
// width. Fifteen fields in all go with the registry's size of 776.
const dbf::Structure& Tournament()
{
    static const dbf::Structure s{
        C("age_group0", 20),
        C("age_group", 20),
        C("turn_name", 120),
        C("tour_id", 60),
        C("filename", 80),
        D("file_date"),
        W("file_kopf"),
        C("type", 25),
        C("competitio", 254),
        N("c_leer_c", 2),
        C("competit_1", 254),
        W("player_ges"),
        W("games_ges"),
        C("bttv", 5),
        C("ttr_remark", 30),
    };
    return s;
}

// spieler_ttr starts from a copy of this list, so a field added, widened or moved here changes
// that table as well. age_group and ak are as wide as the same fields in ak_code, so a short form
// found there fits. erl is a character here, although it is logical in spiele, schiris and
// ko_paare.
const dbf::Structure& gnd_Player()
{
    static const dbf::Structure s{
        C("name", 20),
        C("nachname", 30),
        C("vorname", 25),
        C("verein", 30),
        C("bezirk", 30),
        C("ak", 9),
        C("lastname", 30),
        C("firstname", 25),
        C("club_name", 30),
        C("geb_jahr", 4),
        C("licence_nr", 16),
        C("sex", 1),
        C("ttr", 4),
        C("internalnr", 13),
        C("club_nr", 10),
        C("verband", 10),
        C("type", 20),
        C("player", 10),
        C("age_group", 20),
        C("age_group0", 20),
        C("utf8", 1),
        C("erl", 1),
        C("type0", 20),
    };
    return s;
}

const dbf::Structure& spieler_ttr()
{
    static const dbf::Structure s = [] {
        // f is a copy, so the three fields added below do not reach gnd_Player itself. The result
        // has 26 fields, the first 23 in the same order as there.
        dbf::Structure f = gnd_Player();
        f.push_back(C("ttr_2", 4));
        f.push_back(C("bezirk_2", 5));
        f.push_back(C("verein_2", 15));
        return f;
    }();
    return s;
}

// Four fields with the same widths as in gnd_Player, where agegroup is spelled age_group. The
// spelling without the underscore matches the numbered agegroup fields of ko_teiln.
const dbf::Structure& Players()
{
    static const dbf::Structure s{
        C("name", 20),
        C("player", 10),
        C("agegroup", 20),
        C("internalnr", 13),
    };
    return s;
}

// Both text widths are fully used by akCodeRows: "Seniorinnen/Senioren" has 20 characters and "Sen
// AK40A" has 9. A longer label there needs a wider field here. Create_Ak_Code fills only age_group
// and ak.
const dbf::Structure& ak_code()
{
    static const dbf::Structure s{
        C("age_group", 20),
        C("ak", 9),
        C("ak_filter", 2),
        C("geb_filter", 4),
    };
    return s;
}

// 45 fields in three steps: 19 fixed ones, nine satz fields from a loop, and a tail of 17.
const dbf::Structure& gnd_ko_exp()
{
    static const dbf::Structure s = [] {
        dbf::Structure f{
            N("grsort", 6),
            C("bemerkung", 17),
            C("gruppe", 11),
            N("spiel", 3),
            N("runde", 2),
            N("nr_a", 3),
            C("name_a", 20),
            N("nr_b", 3),
            C("name_b", 20),
            N("g_nr", 3),
            C("gewinner", 10),
            C("ergebnis", 24),
            N("SÄTZE", 2),
            N("satz_a", 1),
            N("satz_b", 1),
            N("punkt_a", 1),
            N("punkt_b", 1),
            N("satz_diff", 3),
            L("sperr"),
        };
        // satz_1 to satz_9 become fields 20 to 28. They are text of four characters, unlike the
        // one-digit numbers satz_a and satz_b above.
        for (int n = 1; n <= 9; ++n)
            f.push_back(C(QStringLiteral("satz_%1").arg(n), 4));
        const dbf::Structure tail{
            C("verein_a", 14),
            C("verein_b", 14),
            C("bezirk_a", 5),
            C("bezirk_b", 5),
            C("ak_group_a", 20),
            C("ak_group_b", 20),
            C("player_a", 10),
            C("internr_a", 13),
            C("player_b", 10),
            C("internr_b", 13),
            N("ok", 1),
            N("ak_tour", 1),
            C("type0", 20),
            C("internr_a2", 13),
            C("internr_b2", 13),
            N("pnr_a2", 3),
            N("pnr_b2", 3),
        };
        // The tail goes in after the loop's fields. Putting its fields in the first list would
        // move them in front of satz_1.
        f.insert(f.end(), tail.begin(), tail.end());
        return f;
    }();
    return s;
}

// Both players' fields lie in one record, told apart by the ending 1 or 2. type0 has 8 characters
// here but 20 in gnd_Player and gnd_ko_exp, so a longer value from those does not fit whole.
const dbf::Structure& dopp_fehler()
{
    static const dbf::Structure s{
        C("type0", 8),
        C("age_group", 20),
        C("_name1", 20),
        C("verein1", 20),
        C("geb_jahr1", 4),
        C("player1", 10),
        C("_name2", 20),
        C("verein2", 20),
        C("geb_jahr2", 4),
        C("player2", 10),
        L("fehler"),
    };
    return s;
}

// The five fields have the names and widths they have in gnd_Player, so long names pass between
// the two uncut.
const dbf::Structure& spi_langtext()
{
    static const dbf::Structure s{
        C("nachname", 30),
        C("vorname", 25),
        C("verein", 30),
        C("bezirk", 30),
        C("internalnr", 13),
    };
    return s;
}

// verband has five characters as in ko_teiln, while gnd_Player allows ten. platz is text of two
// characters, not a number.
const dbf::Structure& turnier_gew()
{
    // name, first name and club as wide as Spieler_ttr's long names, which they take whole
    static const dbf::Structure s{
        C("disziplin", 17),
        C("platz", 2),
        C("name", 30),
        C("vorname", 25),
        C("verein", 30),
        C("verband", 5),
        C("disz", 3),
    };
    return s;
}

// The position in this list is the record number in ko_disz less one, which writeDiszRow relies
// on. Index 0 to 14 are the singles E_A to E_O, and 15 to 26 are the doubles D_A to D_L. Inserting
// a row in the middle would shift every later discipline to another record.
const std::vector<DiszRow>& kodiszRows()
{
    static const std::vector<DiszRow> rows = [] {
        std::vector<DiszRow> r;
        r.reserve(27);
        // The letter serves as the end of the code and as the short mark, so index 2 gives E_C
        // with mark C. The 15 rounds match the fields e_a to e_o in ko_teiln.
        for (int i = 0; i < 15; ++i) {
            const QChar letter(u'A' + i);
            r.push_back({QStringLiteral("E_") + letter, QString(letter), false});
        }
        // Doubles are marked "1".."9"; the last three get symbols instead of digits.
        const QString marks = QStringLiteral("123456789#+-");
        // The loop count must equal the length of marks, as marks[i] is read for each round. Index
        // 9 gives D_J with mark #, then D_K has + and D_L has -. One symbol each is needed because
        // kurzbez is a single character. The leading D is also what ko_disz_test looks for when it
        // sets MÄ_L and diff.
        for (int i = 0; i < 12; ++i)
            r.push_back({QStringLiteral("D_") + QChar(u'A' + i), QString(marks[i]), true});
        return r;
    }();
    return rows;
}

// Create_Ak_Code writes the rows in this order, so the number at the end of a line is also the
// record number, and the two separators become ordinary records. Four keys occur twice: "Jugend"
// and "Schüler" with equal short forms, "Senioren 40 A" and "Senioren 40 B" with different ones.
// With the later row winning, "Senioren 40 A" gives "Sen 40 A" from row 116 and not "Sen AK40A"
// from row 75.
const std::vector<AkCodeRow>& akCodeRows()
{
    // Literal on purpose: the short forms follow patterns only loosely, and the order
    // (including the doubled keys, where the later row wins on lookup) is part of the data.
    static const std::vector<AkCodeRow> rows{
        {"Jugend", "Jugend"},                              //   1
        {"Jungen 19", "Jungen 19"},                        //   2
        {"Jungen 19 A", "Jung. 19a"},                      //   3
        {"Jungen 19 B", "Jung. 19b"},                      //   4
        {"Jungen 19 C", "Jung. 19c"},                      //   5
        {"Jungen 19 D", "Jung. 19d"},                      //   6
        {"Jungen 18", "Jungen 18"},                        //   7
        {"Jungen 18 A", "Jung. 18a"},                      //   8
        {"Jungen 18 B", "Jung. 18b"},                      //   9
        {"Jungen 18 C", "Jung. 18c"},                      //  10
        {"Jungen 18 D", "Jung. 18d"},                      //  11
        {"Jungen 17", "Jungen 17"},                        //  12
        {"Jungen 16", "Jungen 16"},                        //  13
        {"Jungen 15", "Jungen 15"},                        //  14
        {"Jungen 14", "Jungen 14"},                        //  15
        {"Jungen 13", "Jungen 13"},                        //  16
        {"Jungen 13 A", "Jung. 13a"},                      //  17
        {"Jungen 13 B", "Jung. 13b"},                      //  18
        {"Jungen 13 C", "Jung. 13c"},                      //  19
        {"Jungen 12", "Jungen 12"},                        //  20
        {"Jungen 11", "Jungen 11"},                        //  21
        {"Jungen 10", "Jungen 10"},                        //  22
        {"Mädchen 19", "Mäd. 19"},                         //  23
        {"Mädchen 19 A", "Mäd. 19a"},                      //  24
        {"Mädchen 19 B", "Mäd. 19b"},                      //  25
        {"Mädchen 18", "Mäd. 18"},                         //  26
        {"Mädchen 18 A", "Mäd. 18a"},                      //  27
        {"Mädchen 18 B", "Mäd. 18b"},                      //  28
        {"Mädchen 18 C", "Mäd. 18c"},                      //  29
        {"Mädchen 18 D", "Mäd. 18d"},                      //  30
        {"Mädchen 17", "Mäd. 17"},                         //  31
        {"Mädchen 16", "Mäd. 16"},                         //  32
        {"Mädchen 15", "Mäd. 15"},                         //  33
        {"Mädchen 14", "Mäd. 14"},                         //  34
        {"Mädchen 13", "Mäd. 13"},                         //  35
        {"Mädchen 12", "Mäd. 12"},                         //  36
        {"Mädchen 11", "Mäd. 11"},                         //  37
        {"Mädchen 10", "Mäd. 10"},                         //  38
        {"Herren", "Herren"},                              //  39
        {"Herren S", "Herren S"},                          //  40
        {"Herren S/A", "Herren SA"},                       //  41
        {"Herren A", "Herren A"},                          //  42
        {"Herren A/B", "Herren AB"},                       //  43
        {"Herren B", "Herren B"},                          //  44
        {"Herren C", "Herren C"},                          //  45
        {"Herren D", "Herren D"},                          //  46
        {"Herren E", "Herren E"},                          //  47
        {"Herren F", "Herren F"},                          //  48
        {"Damen", "Damen"},                                //  49
        {"Damen S", "Damen S"},                            //  50
        {"Damen S/A", "Damen SA"},                         //  51
        {"Damen A", "Damen A"},                            //  52
        {"Damen B", "Damen B"},                            //  53
        {"Damen C", "Damen C"},                            //  54
        {"Damen D", "Damen D"},                            //  55
        {"Aktive Mixed", "Mixed"},                         //  56
        {"Aktive A Mixed", "Mixed A"},                     //  57
        {"Aktive B Mixed", "Mixed B"},                     //  58
        {"Seniorinnen", "Seniorin"},                       //  59
        {"Seniorinnen A", "SeniorinA"},                    //  60
        {"Seniorinnen B", "SeniorinB"},                    //  61
        {"Seniorinnen 40", "S'in AK40"},                   //  62
        {"Seniorinnen 50", "S'in AK50"},                   //  63
        {"Seniorinnen 60", "S'in AK60"},                   //  64
        {"Seniorinnen 65", "S'in AK65"},                   //  65
        {"Seniorinnen 70", "S'in AK70"},                   //  66
        {"Seniorinnen 75", "S'in AK75"},                   //  67
        {"Seniorinnen 80", "S'in AK80"},                   //  68
        {"Senioren", "Senioren"},                          //  69
        {"Senioren A", "SeniorenA"},                       //  70
        {"Senioren B", "SeniorenB"},                       //  71
        {"Senioren C", "SeniorenC"},                       //  72
        {"Senioren D", "SeniorenD"},                       //  73
        {"Senioren 40", "Sen AK40"},                       //  74
        {"Senioren 40 A", "Sen AK40A"},                    //  75
        {"Senioren 40 B", "Sen AK40B"},                    //  76
        {"Senioren 50", "Sen AK50"},                       //  77
        {"Senioren 50 A", "Sen AK50A"},                    //  78
        {"Senioren 50 B", "Sen AK50B"},                    //  79
        {"Senioren 60", "Sen AK60"},                       //  80
        {"Senioren 60 A", "Sen AK60A"},                    //  81
        {"Senioren 60 B", "Sen AK60B"},                    //  82
        {"Senioren 65", "Sen AK65"},                       //  83
        {"Senioren 70", "Sen AK70"},                       //  84
        {"Senioren 75", "Sen AK75"},                       //  85
        {"Senioren 80", "Sen AK80"},                       //  86
        {"Senioren A Mixed", "S Mix A"},                   //  87
        {"Senioren B Mixed", "S Mix B"},                   //  88
        {"Mini", "Mini"},                                  //  89
        {"Schülerinnen", "Schü'in"},                       //  90
        {"Schüler", "Schüler"},                            //  91
        {"--> keine Click-tt K", "--> o.ctt"},             //  92 separator
        {"Hobby", "Hobby"},                                //  93
        {"Damen_Herren", "Da / He"},                       //  94
        {"Seniorinnen/Senioren", "Se'in/Sen"},             //  95
        {"Klasse 1", "Klasse 1"},                          //  96
        {"Klasse 2", "Klasse 2"},                          //  97
        {"Klasse 3", "Klasse 3"},                          //  98
        {"Klasse 4", "Klasse 4"},                          //  99
        {"Klasse 5", "Klasse 5"},                          // 100
        {"Klasse 6", "Klasse 6"},                          // 101
        {"Klasse 7", "Klasse 7"},                          // 102
        {"Klasse 8", "Klasse 8"},                          // 103
        {"Klasse 9", "Klasse 9"},                          // 104
        {"--> sonstige Klassen", "--> BYTTV"},             // 105 separator
        {"Jugend", "Jugend"},                              // 106
        {"Jungen", "Jungen"},                              // 107
        {"Mädchen", "Mädchen"},                            // 108
        {"Schüler", "Schüler"},                            // 109
        {"Schüler A", "Schüler A"},                        // 110
        {"Schüler B", "Schüler B"},                        // 111
        {"Schüler C", "Schüler C"},                        // 112
        {"Schülerinnen A", "Schü'in A"},                   // 113
        {"Schülerinnen B", "Schü'in B"},                   // 114
        {"Schülerinnen C", "Schü'in C"},                   // 115
        {"Senioren 40 A", "Sen 40 A"},                     // 116
        {"Senioren 40 B", "Sen 40 B"},                     // 117
        {"Senioren 40 C", "Sen 40 C"},                     // 118
        {"Senioren 40 D", "Sen 40 D"},                     // 119
        {"Seniorinnen 40 A", "S'in 40 A"},                 // 120
        {"Seniorinnen 40 B", "S'in 40 B"},                 // 121
        {"Seniorinnen 40 C", "S'in 40 C"},                 // 122
        {"Seniorinnen 40 D", "S'in 40 D"},                 // 123
    };
    return rows;
}

// The number is the header size in bytes, which follows from the field count: 32, plus 32 per
// field, plus 1 end mark and the 263 bytes Visual FoxPro adds. ko_disz has 21 fields, so 32 + 672
// + 264 = 968. A new field raises it by 32, but a changed width or type leaves it as it is.
// spieler_ttr, dopp_fehler, spi_langtext and turnier_gew are not listed, so createByName throws
// for them.
const std::vector<TableInfo>& allTables()
{
    // The entries point to the accessors' own statics, which last until the program ends. Names
    // that share a list, such as ko_disz and ko_disz_vyk, hold the same pointer. Building this
    // vector also builds each structure named in it that has not been used yet.
    static const std::vector<TableInfo> tables{
        {"koconfig", &koconfig(), 648},
        {"ko_teiln", &ko_teiln(), std::nullopt},
        {"ko_disz", &ko_disz(), 968},
        {"ko_disz_vyk", &ko_disz(), std::nullopt},
        {"zeit", &zeit(), std::nullopt},
        {"spiele", &spiele(), std::nullopt},
        {"schiris", &schiris(), std::nullopt},
        {"schizetl", &schizetl(), std::nullopt},
        {"schiz_einz", &schizetl(), std::nullopt},
        {"schiri_log", &schiri_log(), std::nullopt},
        {"ko_Blocker", &ko_Blocker(), std::nullopt},
        {"Doppel_Mldg", &Doppel_Mldg(), 1128},
        {"Tournament", &Tournament(), 776},
        {"gnd_Player", &gnd_Player(), std::nullopt},
        // Same header size as ak_code, but the structure check does not test it.
        {"Players", &Players(), std::nullopt},
        {"ak_code", &ak_code(), 424},
        {"gnd_ko_exp", &gnd_ko_exp(), std::nullopt},
        // the possible-matches page's work tables, made anew by that page when they do not fit
        {"ko_fbez", &ko_fbez(), 616},
        {"ko_paare", &ko_paare(), 968},
    };
    return tables;
}

// Goes through the list from the top and returns the first match without regard to case, so
// "KO_DISZ" finds ko_disz. The pointer leads into the static list and stays valid; the caller does
// not own it.
const TableInfo* findTable(QStringView name)
{
    for (const TableInfo& t : allTables())
        if (name.compare(t.name, Qt::CaseInsensitive) == 0)
            return &t;
    // An unknown or empty name ends up here, so the result has to be tested before use, as
    // structureOf does when it turns nullptr into an error.
    return nullptr;
}

// clang-format on

}  // namespace store::def
