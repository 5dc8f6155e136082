/*
 * Defines, once, the fixed list of rate tables that are loaded from CSV files. Each RateTable
 * names its file, database table, column prefix and title, optionally a generator, and its
 * columns. The small builders in the anonymous namespace fill one RateColumn per kind, from UTF-8
 * headers and Latin-1 column names. The required keys of the sewage tables are computed from the
 * rate lookups while the list is built, so they follow whatever WskTaRateRow and KodTempWody
 * return.
 */
#include "rates/RateTables.h"

#include "dict/RateLookups.h"

namespace {

// Required unless told otherwise; only the water-intake and sewage B Opis columns and the waste
// Przypis column pass false.
RateColumn Text(const char* header, const char* column, int size, bool required = true) {
    return RateColumn{.header = QString::fromUtf8(header),
                      .column = QString::fromLatin1(column),
                      .kind = RateColumnKind::Text,
                      .size = size,
                      .required = required};
}

// Takes RateColumn's defaults for size and required.
RateColumn Item(const char* header, const char* column) {
    return RateColumn{.header = QString::fromUtf8(header),
                      .column = QString::fromLatin1(column),
                      .kind = RateColumnKind::Integer};
}

// Stores the decimals in `size`, so a rate column's size is a count of digits: 6 for gases and
// dusts, 2 for Table B.
RateColumn Rate(const char* header, const char* column, int decimals, bool required = true) {
    return RateColumn{.header = QString::fromUtf8(header),
                      .column = QString::fromLatin1(column),
                      .kind = RateColumnKind::Rate,
                      .size = decimals,
                      .required = required};
}

RateColumn Flag(const char* header, const char* column) {
    return RateColumn{.header = QString::fromUtf8(header),
                      .column = QString::fromLatin1(column),
                      .kind = RateColumnKind::Flag};
}

// Names the flag from the prefix: "sotg" gives "sotg_f_aktualny". The temporary byte array lives
// until Flag returns, and Flag copies the name into a QString first.
RateColumn Active(const char* prefix) {
    return Flag("Aktualny", (QByteArray(prefix) + "_f_aktualny").constData());
}

// The info header and column are empty unless given; only Table D passes them, pairing each shown
// position with a name column.
RateColumn Reference(const char* header, const char* column, const char* dictTable, const char* dictKey,
                     const char* dictNatural, const char* infoHeader = "", const char* infoColumn = "") {
    return RateColumn{.header = QString::fromUtf8(header),
                      .column = QString::fromLatin1(column),
                      .kind = RateColumnKind::Reference,
                      .dictTable = QString::fromLatin1(dictTable),
                      .dictKey = QString::fromLatin1(dictKey),
                      .dictNatural = QString::fromLatin1(dictNatural),
                      .infoHeader = QString::fromUtf8(infoHeader),
                      .infoColumn = QString::fromLatin1(infoColumn)};
}

// Built from UTF-8 in the same way as the columns' headers, so a set here compares equal to the
// headers that indexOf searches.
QStringList Headers(std::initializer_list<const char*> headers) {
    QStringList list;
    for (const char* h : headers)
        list << QString::fromUtf8(h);
    return list;
}

// The codes of sewage Tables A and B at which the indicators of Table A are charged, in the area of
// the Gdańsk water board and elsewhere.
QStringList IndicatorCodes(const QString& letter) {
    // Tries every indicator from 100 to 115 with both values 100 and 101. It keeps each code whose
    // table equals the letter exactly, once, in first-seen order; a lookup that returns false adds
    // nothing.
    QStringList codes;
    for (int indicator = 100; indicator <= 115; ++indicator)
        for (int board : {100, 101}) {
            QString table, code;
            if (WskTaRateRow(indicator, board, &table, &code) && table == letter && !codes.contains(code))
                codes << code;
        }
    return codes;
}

// The cooling-water codes, one for each band of temperature.
QStringList CoolingCodes() {
    // Always three codes, in the order of the arguments given to KodTempWody.
    return {KodTempWody(30), KodTempWody(34), KodTempWody(40)};
}

} // namespace

// A linear, case-sensitive search on the exact header; the first match wins, and -1 means there is
// none.
int RateTable::indexOf(const QString& header) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).header == header)
            return i;
    return -1;
}

const QList<RateTable>& RateTables() {
    // The lambda runs on the first call only, and IndicatorCodes and CoolingCodes run with it. C++
    // makes that initialisation thread-safe, and every call returns the same list.
    static const QList<RateTable> tables = [] {
        QList<RateTable> t;
        // Its rate has 6 decimals, the most of any table.
        t << RateTable{.file = QStringLiteral("gazy_pyly.csv"),
                       .table = QStringLiteral("so_tabela_g"),
                       .prefix = QStringLiteral("sotg"),
                       .title = QStringLiteral("Tabela A: jednostkowe stawki opłat za gazy i pyły"),
                       .generator = QStringLiteral("g_so_tabela_g"),
                       .columns = {Item("Poz.", "sotg_poz_wydr"),
                                   Text("Rodzaj gazu lub pyłu", "sotg_rdz_gaz_pyl", 256),
                                   Rate("Stawka", "sotg_jedn_st_opl", 6), Active("sotg")},
                       .uniques = {Headers({"Poz."})}};
        // No generator: this table, Tables C and D and the water-intake table leave it at
        // RateTable's default, while all the others name one.
        t << RateTable{
            .file = QStringLiteral("tabela_b.csv"),
            .table = QStringLiteral("stawki_tb"),
            .prefix = QStringLiteral("stb"),
            .title = QStringLiteral("Tabela B: stawki opłat za operacje na benzynach silnikowych [zł/Mg]"),
            .columns = {Item("Poz.", "stb_poz_wydruku"), Text("Nazwa opłaty", "stb_nazwa_oplaty", 64),
                        Rate("Stawka", "stb_stawka", 2), Active("stb")},
            .uniques = {Headers({"Poz."}), Headers({"Nazwa opłaty"})}};
        // Both unique sets begin with Paliwo, the reference column that comes first among the
        // file's columns.
        t << RateTable{
            .file = QStringLiteral("tabela_c.csv"),
            .table = QStringLiteral("stawki_tc"),
            .prefix = QStringLiteral("stc"),
            .title =
                QStringLiteral("Tabela C: stawki opłat za spalanie paliw w kotłach do 5 MW, według paliwa"),
            .columns = {Reference("Paliwo", "stc_plwk_id", "paliwa_kotlow", "plwk_id", "plwk_nazwa"),
                        Item("Poz.", "stc_poz_wydr"), Text("Rodzaj kotła", "stc_nazwa", 128),
                        Rate("Stawka", "stc_stawka", 2), Active("stc")},
            .uniques = {Headers({"Paliwo", "Poz."}), Headers({"Paliwo", "Rodzaj kotła"})}};
        // The only table with two references, a second flag (Zdefiniowana) and everyPair; its
        // single unique set is the pair of the two positions.
        t << RateTable{.file = QStringLiteral("tabela_d.csv"),
                       .table = QStringLiteral("stawki_silnik_paliwo"),
                       .prefix = QStringLiteral("ssp"),
                       .title =
                           QStringLiteral("Tabela D: stawki opłat według rodzaju silnika i paliwa [zł/Mg]"),
                       .columns = {Reference("Poz. silnika", "ssp_rds_id", "rodzaje_silnikow", "rds_id",
                                             "rds_poz_wydruku", "Rodzaj silnika", "rds_nazwa"),
                                   Reference("Poz. paliwa", "ssp_rps_id", "rodzaje_paliw_silnik", "rps_id",
                                             "rps_poz_wydruku", "Rodzaj paliwa", "rps_nazwa"),
                                   Rate("Stawka", "ssp_stawka", 3),
                                   Flag("Zdefiniowana", "ssp_f_zdefiniowana"), Active("ssp")},
                       .uniques = {Headers({"Poz. silnika", "Poz. paliwa"})},
                       .everyPair = true};
        // Like Table C, each unique set leads with the reference column; Opis is this table's only
        // optional column.
        t << RateTable{
            .file = QStringLiteral("pobor_wody.csv"),
            .table = QStringLiteral("stawki_pw"),
            .prefix = QStringLiteral("spw"),
            .title = QStringLiteral("Stawki opłat za pobór wody [zł/m3], według typu ujęcia"),
            .columns = {Reference("Typ ujęcia wody", "spw_tuw_id", "typ_ujecia_wody", "tuw_id", "tuw_nazwa"),
                        Item("Poz.", "spw_poz_wydr"), Text("Nazwa", "spw_nazwa", 64),
                        Rate("Stawka", "spw_stawka", 4), Text("Opis", "spw_opis", 256, false), Active("spw")},
            .uniques = {Headers({"Typ ujęcia wody", "Poz."}), Headers({"Typ ujęcia wody", "Nazwa"})}};
        // Its required codes are those that IndicatorCodes finds under table "a".
        t << RateTable{.file = QStringLiteral("scieki_a.csv"),
                       .table = QStringLiteral("so_tabela_a"),
                       .prefix = QStringLiteral("sota"),
                       .title =
                           QStringLiteral("Ścieki, tabela A: stawki za wskaźniki zanieczyszczeń [zł/kg]"),
                       .generator = QStringLiteral("g_so_tabela_a"),
                       .columns = {Text("Kod", "sota_kod", 16), Text("Wskaźnik", "sota_wskaznik", 128),
                                   Rate("Stawka", "sota_kwota", 4), Active("sota")},
                       .uniques = {Headers({"Kod"})},
                       .requiredKeys = IndicatorCodes(QStringLiteral("a"))};
        // Unlike Table A, Stawka and Opis are optional here; Opis has the largest size of any
        // column, 1024.
        t << RateTable{.file = QStringLiteral("scieki_b.csv"),
                       .table = QStringLiteral("so_tabela_b"),
                       .prefix = QStringLiteral("sotb"),
                       .title = QStringLiteral("Ścieki, tabela B: stawki za inne substancje [zł/kg]"),
                       .generator = QStringLiteral("g_so_tabela_b"),
                       .columns = {Text("Kod", "sotb_kod", 16), Text("Nazwa", "sotb_nazwa", 64),
                                   Rate("Stawka", "sotb_kwota", 2, false),
                                   Text("Opis", "sotb_opis", 1024, false), Active("sotb")},
                       .uniques = {Headers({"Kod"})},
                       .requiredKeys = IndicatorCodes(QStringLiteral("b"))};
        // Its required codes are the three from CoolingCodes.
        t << RateTable{.file = QStringLiteral("scieki_c.csv"),
                       .table = QStringLiteral("so_tabela_c"),
                       .prefix = QStringLiteral("sotc"),
                       .title = QStringLiteral(
                           "Ścieki, tabela C: stawki za wody chłodnicze według temperatury [zł/dam3]"),
                       .generator = QStringLiteral("g_so_tabela_c"),
                       .columns = {Text("Kod", "sotc_kod", 16), Text("Nazwa", "sotc_nazwa", 128),
                                   Rate("Stawka", "sotc_kwota", 2), Active("sotc")},
                       .uniques = {Headers({"Kod"})},
                       .requiredKeys = CoolingCodes()};
        // Kod and Poz. each form a unique set of their own, and this is the only sewage table with
        // a Poz. column.
        t << RateTable{
            .file = QStringLiteral("scieki_d.csv"),
            .table = QStringLiteral("so_tabela_d"),
            .prefix = QStringLiteral("sotd"),
            .title = QStringLiteral(
                "Ścieki, tabela D: stawki za wody opadowe i roztopowe według rodzaju terenu [zł/m2]"),
            .generator = QStringLiteral("g_so_tabela_d"),
            .columns = {Text("Kod", "sotd_kod", 16), Item("Poz.", "sotd_poz_wydr"),
                        Text("Rodzaj terenu", "sotd_nazwa", 256), Rate("Stawka", "sotd_kwota", 3),
                        Active("sotd")},
            .uniques = {Headers({"Kod"}), Headers({"Poz."})},
            // The five kinds of area of the form, in its order.
            .requiredKeys = {QStringLiteral("T_PRZEMYSL"), QStringLiteral("PORTY"),
                             QStringLiteral("DROGI_SZCZELNE"), QStringLiteral("DROGI_NIESZCZ"),
                             QStringLiteral("DROGI_SZCZ1300")}};
        // The only table flagged wasteCatalogue; Kod has size 9, and Stawka and Przypis are
        // optional.
        t << RateTable{.file = QStringLiteral("odpady.csv"),
                       .table = QStringLiteral("so_tabela_l"),
                       .prefix = QStringLiteral("sotl"),
                       .title = QStringLiteral("Katalog odpadów ze stawkami opłat za składowanie [zł/Mg]"),
                       .generator = QStringLiteral("g_so_tabela_l"),
                       .columns = {Item("Lp.", "sotl_lp_tbl"), Text("Kod", "sotl_kod", 9),
                                   Text("Rodzaj odpadu", "sotl_rodzaj", 400),
                                   Rate("Stawka", "sotl_jedn_st_opl", 2, false),
                                   Text("Przypis", "sotl_przypis", 16, false), Active("sotl")},
                       .uniques = {Headers({"Kod"}), Headers({"Lp."})},
                       .wasteCatalogue = true};
        // RateTables returns the tables in the order they are appended here.
        return t;
    }();
    return tables;
}
