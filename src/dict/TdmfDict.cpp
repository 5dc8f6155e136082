/*
 * Builds and owns the queries over every dictionary table of the module. The constructor walks the
 * list from QueryDefs: for each entry newQuery makes a query, SetUpDictQuery configures it, and
 * the query is stored in the member that the entry names. After that loop, the constructor adds
 * what the data alone cannot say: insert defaults, delete checks, master links between territorial
 * units and between waste-catalogue levels, calculated fields and rate decimals. The year
 * parameters of Table G and of the waste catalogue start at 0 and are changed later through
 * setSoTgYear and setSoTlYear. All queries are children of this object and are listed by
 * queries().
 */
#include "dict/TdmfDict.h"

#include "dict/CommuneDelete.h"
#include "dict/DictQuery.h"
#include "forms/DataHelpers.h"
#include "platform/Messages.h"
#include "platform/data/DataError.h"

// Global pointer to the dictionary module. The destructor clears it only when it still points at
// the instance being destroyed.
TdmfDict* dmfDict = nullptr;

namespace {

using Cols = QList<DictColumn>;

// A text column.
DictColumn Text(const char* name, int size, const QString& label = {}, bool required = true) {
    // A text column is required unless told otherwise, has no display format and is writable. For
    // example, Text("x_kod", 16) gives a required 16-character column with no label.
    return DictColumn{QString::fromLatin1(name), label, size, required, {}, false};
}

// A number column (integer or decimal).
DictColumn Number(const char* name, const QString& label = {}, bool required = true,
                  const QString& format = {}) {
    // A number has no character size (0). Its format, for example kF00, decides how many decimals
    // are shown.
    return DictColumn{QString::fromLatin1(name), label, 0, required, format, false};
}

// Takes the column by value so that it can wrap a Text or Number call inside a column list. Only
// the readOnly flag changes.
DictColumn ReadOnly(DictColumn column) {
    column.readOnly = true;
    return column;
}

// The %1 takes the dictionary's prefix, so "sotb" gives "LEFT JOIN lata ON rok_id = sotb_rok_id".
// Each per-year rate table below joins its year in this way.
const QString kJoinLata = QStringLiteral("LEFT JOIN lata ON rok_id = %1_rok_id");
// The name of the year that this join brings in, shown under "Rok". Like any Number made here, it
// is required by default, but joined columns are never written.
DictColumn RokNazwa() {
    return Number("rok_nazwa", QStringLiteral("Rok"));
}

// Two fixed decimals, the format of most money columns of the module.
const QString kF00 = QStringLiteral("0.00");
// Engine-fuel rates are in złoty and grosze like the other rates; the column keeps a third decimal,
// shown only when a rate has one.
const QString kSspStawka = QStringLiteral("0.00#");

// Decimals of a sewage rate by the code of its row.
int TableADecimals(const QString& code) {
    // Any code other than these two falls through to 2 decimals, so a row coded "XYZ" shows its
    // amount as 0.00.
    if (code == QLatin1String("Cl+SO4"))
        return 3;
    if (code == QLatin1String("Cl+SO4-RZGW-Gd"))
        return 4;
    return 2;
}

// Every code except T_PRZEMYSL gets 3 decimals.
int TableDDecimals(const QString& code) {
    return code == QLatin1String("T_PRZEMYSL") ? 2 : 3;
}

// Gives the field's text with surrounding spaces removed, for the calculated names built below.
QString Trimmed(const Query& q, const char* field) {
    return q.fieldByName(QString::fromLatin1(field)).asString().trimmed();
}

// The waste catalogue of one year at one level of its tree.
DictQueryDef SoTl(int level, const QString& link, const QString& nameLabel) {
    // One table holds all three catalogue levels. The level picks the rows, link names the column
    // that ties a level to the one above, and nameLabel titles the name column.
    DictQueryDef d;
    d.table = QStringLiteral("so_tabela_l");
    d.prefix = QStringLiteral("sotl");
    d.columns = Cols{Number("sotl_lp_tbl"),
                     Text("sotl_kod", 9, QStringLiteral("Kod")),
                     Text("sotl_rodzaj", 400, nameLabel),
                     Number("sotl_jedn_st_opl", QStringLiteral("J. st. opł. [zł/Mg]"), false, kF00),
                     Number("sotl_h_poziom"),
                     Text("sotl_h_grupa", 9, QStringLiteral("Grupa")),
                     Text("sotl_h_podgrupa", 9, QStringLiteral("Podgrupa")),
                     Text("sotl_przypis", 16, QStringLiteral("Przypis"), false),
                     Number("sotl_rok_id")};
    // Joins the year through sotl_rok_id, so that rok_nazwa can be listed beside each entry.
    d.joins = kJoinLata.arg(d.prefix);
    d.joined = Cols{RokNazwa()};
    // Level 1 gives "sotl_h_poziom = 1 AND sotl_rok_id = :rok_id". The year comes from the rok_id
    // parameter, which setSoTlYear sets on all three levels.
    d.condition = QStringLiteral("sotl_h_poziom = %1 AND sotl_rok_id = :rok_id").arg(level);
    // With a link, level 2 adds " AND sotl_h_grupa = :sotl_h_grupa". The parameter is named after
    // the column, the same name that the constructor's master link uses.
    if (!link.isEmpty())
        d.condition += QStringLiteral(" AND %1 = :%1").arg(link);
    d.orderBy = QStringLiteral("sotl_kod");
    // The catalogue is only listed and picked. No level can be edited here.
    d.access = DictAccess::ReadOnly;
    return d;
}

// The tables of rates that belong to a year; the schema deletes them with their year, so the module
// refuses to delete a year that still has any.
const char* const kYearRateColumns[][2] = {
    {"stawki_pw", "spw_rok_id"},    {"stawki_silnik_paliwo", "ssp_rok_id"}, {"stawki_tb", "stb_rok_id"},
    {"stawki_tc", "stc_rok_id"},    {"so_tabela_g", "sotg_rok_id"},         {"so_tabela_a", "sota_rok_id"},
    {"so_tabela_b", "sotb_rok_id"}, {"so_tabela_c", "sotc_rok_id"},         {"so_tabela_d", "sotd_rok_id"},
    {"so_tabela_l", "sotl_rok_id"}};

// Refuses, with a message naming what uses it, to delete a year with rates or statements.
void CheckYearUnused(Query& q) {
    // A row without a key was never stored, so there is nothing to count.
    const QVariant key = q.fieldByName(QStringLiteral("rok_id")).value();
    if (key.isNull())
        return;
    // The key is numeric, so it is formatted straight into the counting statements.
    const QString id = QString::number(key.toLongLong());
    Connection& cn = q.connection();
    qlonglong rates = 0;
    // Sums one count per entry of kYearRateColumns. For example, 5 rows in stawki_tb and 3 in
    // so_tabela_a give rates = 8.
    for (const auto& t : kYearRateColumns)
        rates += cn.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3")
                                    .arg(QLatin1String(t[0]), QLatin1String(t[1]), id))
                     .toLongLong();
    // A year is also in use when a statement names it either as its own year or as the year of its
    // rates.
    const qlonglong statements =
        cn.selectValue(
              QStringLiteral("SELECT COUNT(*) FROM zestawienia WHERE z_rok_id = %1 OR z_rok_st_opl_id = %1")
                  .arg(id))
            .toLongLong();
    // Only a year with no rows in any of these tables reaches the delete.
    if (rates == 0 && statements == 0)
        return;
    // Each kind of use found adds a phrase, and both are joined by " oraz ". So 8 rate rows and 2
    // statements are named together in one message.
    QStringList uses;
    if (rates > 0)
        uses << QStringLiteral("ma stawki opłat (liczba wierszy: %1)").arg(rates);
    if (statements > 0)
        uses << QStringLiteral("jest rokiem zestawień (liczba zestawień: %1)").arg(statements);
    AppMessages().error(QStringLiteral("Rok %1 %2 i nie może być usunięty. Rok, którego już się nie używa, "
                                       "można wycofać poleceniem „Ustaw aktywny”.")
                            .arg(q.fieldByName(QStringLiteral("rok_nazwa")).asString().trimmed(),
                                 uses.join(QStringLiteral(" oraz "))),
                        QStringLiteral("Błąd usuwania zapisu"));
    // Abort ends the delete after the message has been shown.
    Abort();
}

} // namespace

// Every dictionary of the module as data: the member that holds its query and how the query lists
// and writes its table. What a dictionary does beyond that (defaults, checks, masters, calculated
// fields) follows in the constructor.
const std::vector<TdmfDict::QueryDef>& TdmfDict::QueryDefs() {
    // Built once, on the first call, and kept for the life of the program. Every TdmfDict reads
    // the same list in its constructor.
    static const std::vector<QueryDef> defs = [] {
        // Rates per year: joined to lata for the year's name, listed by year ordinal then row
        // ordinal ("rok_lp, sota_lp" for sota), with new rows refused and the shared record names
        // used in messages.
        const auto rates = [](const char* table, const char* prefix, Cols columns) {
            const QString p = QString::fromLatin1(prefix);
            // Designated initializers must name DictQueryDef's members in their declared order.
            // Members left out keep their defaults, so these rows keep the "Nr sys." key label and
            // get no extra condition.
            return DictQueryDef{.table = QString::fromLatin1(table),
                                .prefix = p,
                                .columns = std::move(columns),
                                .joins = kJoinLata.arg(p),
                                .joined = Cols{RokNazwa()},
                                .orderBy = QStringLiteral("rok_lp, %1_lp").arg(p),
                                .access = DictAccess::NoAdd,
                                .genitive = QStringLiteral("Stawki opłaty"),
                                .nominative = QStringLiteral("Stawka opłaty")};
        };
        // Editable dictionaries with no joins and no condition, ordered by their ordinal. The
        // record names are read as UTF-8 because they carry Polish letters.
        const auto simple = [](const char* table, const char* prefix, Cols columns, const char* genitive,
                               const char* nominative) {
            return DictQueryDef{.table = QString::fromLatin1(table),
                                .prefix = QString::fromLatin1(prefix),
                                .columns = std::move(columns),
                                .orderBy = QString::fromLatin1(prefix) + QStringLiteral("_lp"),
                                .genitive = QString::fromUtf8(genitive),
                                .nominative = QString::fromUtf8(nominative)};
        };
        // Lists with only a name column, ordered by ordinal and never written. The optional
        // condition narrows which rows are offered, as the rdodpd_id > 100 entry below does.
        const auto readOnly = [](const char* table, const char* prefix, DictColumn name,
                                 const QString& condition = {}) {
            return DictQueryDef{.table = QString::fromLatin1(table),
                                .prefix = QString::fromLatin1(prefix),
                                .columns = Cols{std::move(name)},
                                .condition = condition,
                                .orderBy = QString::fromLatin1(prefix) + QStringLiteral("_lp"),
                                .access = DictAccess::ReadOnly};
        };
        // Each entry pairs a pointer to the member that will hold the query with the definition of
        // its table. The constructor creates the queries in this order, and queries() returns them
        // in the same order.
        return std::vector<QueryDef>{
            // --- statements
            {&TdmfDict::qryLata_,
             {.table = QStringLiteral("lata"),
              .prefix = QStringLiteral("rok"),
              .columns = Cols{Number("rok_nazwa", QStringLiteral("Rok")),
                              Number("rok_f_st_op", QStringLiteral("Są st. opl."))},
              .orderBy = QStringLiteral("rok_lp"),
              .genitive = QStringLiteral("Roku zestawienia"),
              .nominative = QStringLiteral("Rok zestawienia")}},
            {&TdmfDict::qryPolrocza_,
             {.table = QStringLiteral("polrocza"),
              .prefix = QStringLiteral("pr"),
              .columns = Cols{Text("pr_nazwa", 16, QStringLiteral("Półrocze")),
                              Number("pr_nr", QStringLiteral("Nr"))},
              .orderBy = QStringLiteral("pr_lp"),
              .genitive = QStringLiteral("Półrocza"),
              .nominative = QStringLiteral("Półrocze")}},
            {&TdmfDict::qryStanZestawienia_,
             {.table = QStringLiteral("stan_zestawienia"),
              .prefix = QStringLiteral("stz"),
              .columns = Cols{Text("stz_nazwa", 16, QStringLiteral("Stan zestawienia"))},
              .orderBy = QStringLiteral("stz_lp"),
              .access = DictAccess::ReadOnly}},
            {&TdmfDict::qrySzablonyPozZzb_,
             {.table = QStringLiteral("szablony_poz_zzb"),
              .prefix = QStringLiteral("spzzb"),
              .columns = Cols{Text("spzzb_lp_wydr", 16, QStringLiteral("Lp. na wydr.")),
                              Text("spzzb_etykieta_frm", 256, QStringLiteral("Nazwa na form. ekr.")),
                              Text("spzzb_etykieta_prt", 256, QStringLiteral("Nazwa na wydr.")),
                              Text("spzzb_kod_tabeli", 8, QStringLiteral("Kod tabeli"), false),
                              Number("spzzb_poz_wydruku", QStringLiteral("Poz. wydr."))},
              .orderBy = QStringLiteral("spzzb_poz_wydruku"),
              .access = DictAccess::NoAddNoDelete,
              .genitive = QStringLiteral("Szablonu"),
              .nominative = QStringLiteral("Szablon")}},

            // --- territorial units
            {&TdmfDict::qryWojewodztwa_,
             {.table = QStringLiteral("wojewodztwa"),
              .prefix = QStringLiteral("woj"),
              .keyLabel = QStringLiteral("Id woj."),
              .columns =
                  Cols{Text("woj_nazwa", 24, QStringLiteral("Województwo")), Text("woj_identyfikator", 8)},
              .orderBy = QStringLiteral("woj_lp"),
              .access = DictAccess::ReadOnly,
              .genitive = QStringLiteral("Województwa"),
              .nominative = QStringLiteral("Województwo")}},
            {&TdmfDict::qryPowiaty_,
             {.table = QStringLiteral("powiaty"),
              .prefix = QStringLiteral("pow"),
              .keyLabel = QStringLiteral("Id powiatu"),
              .columns = Cols{Number("pow_woj_id"), Text("pow_nazwa", 24, QStringLiteral("Powiat")),
                              Text("pow_identyfikator", 8)},
              .condition = QStringLiteral("pow_woj_id = :woj_id"),
              .orderBy = QStringLiteral("pow_lp"),
              .access = DictAccess::ReadOnly,
              .genitive = QStringLiteral("Powiatu"),
              .nominative = QStringLiteral("Powiat")}},
            {&TdmfDict::qryGminy_,
             {.table = QStringLiteral("gminy"),
              .prefix = QStringLiteral("gm"),
              .columns = Cols{Number("gm_pow_id"), Text("gm_identyfikator", 8),
                              Text("gm_nazwa", 64, QStringLiteral("Gmina")), Number("gm_rjt_id")},
              .joins = QStringLiteral("LEFT JOIN rodzaje_jednostek_teryt ON rjt_id = gm_rjt_id"),
              .joined = Cols{Text("rjt_nazwa", 64), Text("rjt_skrot", 12, {}, false)},
              .condition = QStringLiteral("gm_pow_id = :pow_id"),
              .orderBy = QStringLiteral("gm_lp"),
              .access = DictAccess::ReadOnly,
              .genitive = QStringLiteral("Gminy"),
              .nominative = QStringLiteral("Gmina")}},

            // --- water withdrawal
            {&TdmfDict::qryRzgw_,
             {.table = QStringLiteral("rzgw"),
              .prefix = QStringLiteral("rzgw"),
              .columns = Cols{Text("rzgw_nazwa", 80, QStringLiteral("RZGW")),
                              Number("rzgw_wsp_roznicujacy", QStringLiteral("Wsp. różnicujący"))},
              .orderBy = QStringLiteral("rzgw_lp"),
              .genitive = QStringLiteral("Regionalnego zarządu"),
              .nominative = QStringLiteral("RZGW")}},
            {&TdmfDict::qryTypUjeciaWody_,
             {.table = QStringLiteral("typ_ujecia_wody"),
              .prefix = QStringLiteral("tuw"),
              .columns = Cols{Text("tuw_nazwa", 40, QStringLiteral("Typ ujęcia wody"))},
              .orderBy = QStringLiteral("tuw_lp"),
              .genitive = QStringLiteral("Typu ujęcia wody"),
              .nominative = QStringLiteral("Typ ujęcia wody")}},
            {&TdmfDict::qryRodzajUwPow_,
             {.table = QStringLiteral("rodzaj_uw_pow"),
              .prefix = QStringLiteral("rdzuwpw"),
              .columns = Cols{Text("rdzuwpw_nazwa", 40, QStringLiteral("Nazwa"))},
              .orderBy = QStringLiteral("rdzuwpw_lp"),
              .genitive = QStringLiteral("Rodzaju ujęcia wody"),
              .nominative = QStringLiteral("Rodzaj ujęcia wody")}},
            {&TdmfDict::qryStawkiPw_,
             {.table = QStringLiteral("stawki_pw"),
              .prefix = QStringLiteral("spw"),
              .columns = Cols{Number("spw_tuw_id"), Text("spw_nazwa", 64, QStringLiteral("Nazwa")),
                              Number("spw_stawka", QStringLiteral("Stawka"), true, QStringLiteral("0.000")),
                              Number("spw_poz_wydr", QStringLiteral("Poz. wydr.")),
                              Text("spw_opis", 256, QStringLiteral("Opis"), false),
                              Number("spw_rok_id", QStringLiteral("Id roku stawki"))},
              .joins = QStringLiteral("LEFT JOIN typ_ujecia_wody ON tuw_id = spw_tuw_id\n") +
                       kJoinLata.arg(QStringLiteral("spw")),
              .joined = Cols{Text("tuw_nazwa", 40, QStringLiteral("Typ ujęcia wody")), RokNazwa()},
              .orderBy = QStringLiteral("rok_lp, spw_lp"),
              .access = DictAccess::NoAddNoDelete,
              .genitive = QStringLiteral("Stawki opłat za pobór wody"),
              .nominative = QStringLiteral("Stawka opłat za pobór wody")}},
            {&TdmfDict::qryWspRoznPw_,
             {.table = QStringLiteral("wsp_rozn_pw"),
              .prefix = QStringLiteral("wrpw"),
              .columns = Cols{Number("wrpw_tuw_id"),
                              ReadOnly(Text("wrpw_nazwa", 136, QStringLiteral("Nazwa współczynnika"))),
                              Number("wrpw_wartosc", QStringLiteral("Wartość"))},
              .joins = QStringLiteral("LEFT JOIN typ_ujecia_wody ON tuw_id = wrpw_tuw_id"),
              .joined = Cols{Text("tuw_nazwa", 40, QStringLiteral("Typ ujęcia wody"))},
              .orderBy = QStringLiteral("wrpw_lp"),
              .access = DictAccess::NoAddNoDelete,
              .genitive = QStringLiteral("Współczynnika"),
              .nominative = QStringLiteral("Współczynnik")}},
            {&TdmfDict::qryStatusyPozwolenWp_, readOnly("statusy_pozwolen_wp", "spw", Text("spw_nazwa", 40))},

            // --- gases and dust
            {&TdmfDict::qryPaliwaKotlow_,
             {.table = QStringLiteral("paliwa_kotlow"),
              .prefix = QStringLiteral("plwk"),
              .columns = Cols{Text("plwk_nazwa", 16, QStringLiteral("Nazwa")),
                              Text("plwk_nazwa_n", 16, QStringLiteral("Narzędnik")),
                              Text("plwk_opis_wydr", 128, QStringLiteral("Opis na wydr."), false)},
              .orderBy = QStringLiteral("plwk_lp"),
              .genitive = QStringLiteral("Paliwa"),
              .nominative = QStringLiteral("Paliwo")}},
            {&TdmfDict::qryRodzajePaliwSilnik_,
             {.table = QStringLiteral("rodzaje_paliw_silnik"),
              .prefix = QStringLiteral("rps"),
              .columns = Cols{Text("rps_nazwa", 128, QStringLiteral("Rodzaj paliwa"), false),
                              Number("rps_poz_wydruku", QStringLiteral("Pozycja wydr."), false)},
              .orderBy = QStringLiteral("rps_lp"),
              .genitive = QStringLiteral("Rodzaju paliwa silnikowego"),
              .nominative = QStringLiteral("Rodzaj paliwa silnikowego")}},
            {&TdmfDict::qryRodzajeSilnikow_,
             {.table = QStringLiteral("rodzaje_silnikow"),
              .prefix = QStringLiteral("rds"),
              .columns = Cols{Text("rds_nazwa", 256, QStringLiteral("Rodzaj silnika")),
                              Number("rds_poz_wydruku", QStringLiteral("Poz. wydr."))},
              .orderBy = QStringLiteral("rds_lp"),
              .genitive = QStringLiteral("Rodzaju silnika"),
              .nominative = QStringLiteral("Rodzaj silnika")}},
            {&TdmfDict::qryStawkiSilnikPaliwo_,
             {.table = QStringLiteral("stawki_silnik_paliwo"),
              .prefix = QStringLiteral("ssp"),
              .columns = Cols{Number("ssp_rds_id"), Number("ssp_rps_id"),
                              Number("ssp_stawka", QStringLiteral("Stawka"), true, kSspStawka),
                              Number("ssp_f_zdefiniowana", QStringLiteral("Zdef.")), Number("ssp_rok_id")},
              .joins = QStringLiteral("LEFT JOIN rodzaje_silnikow ON rds_id = ssp_rds_id\n"
                                      "LEFT JOIN rodzaje_paliw_silnik ON rps_id = ssp_rps_id\n") +
                       kJoinLata.arg(QStringLiteral("ssp")),
              .joined = Cols{Text("rds_nazwa", 256, QStringLiteral("Rodzaj silnika")),
                             Number("rds_poz_wydruku", QStringLiteral("Poz. wydr.")),
                             Text("rps_nazwa", 128, QStringLiteral("Rodzaj paliwa")),
                             Number("rps_poz_wydruku", QStringLiteral("Pozycja wydr.")), RokNazwa()},
              .orderBy = QStringLiteral("rok_lp, ssp_lp"),
              .access = DictAccess::NoAddNoDelete,
              .genitive = QStringLiteral("Stawki"),
              .nominative = QStringLiteral("Stawki")}},
            {&TdmfDict::qryStawkiTb_,
             {.table = QStringLiteral("stawki_tb"),
              .prefix = QStringLiteral("stb"),
              .columns =
                  Cols{Number("stb_poz_wydruku", QStringLiteral("Poz. wydr.")),
                       ReadOnly(Text("stb_nazwa_oplaty", 64, QStringLiteral("Nazwa opłaty"))),
                       Number("stb_stawka", QStringLiteral("Stawka"), true, kF00), Number("stb_rok_id")},
              .joins = kJoinLata.arg(QStringLiteral("stb")),
              .joined = Cols{RokNazwa()},
              .orderBy = QStringLiteral("rok_lp, stb_lp"),
              .access = DictAccess::NoAddNoDelete,
              .genitive = QStringLiteral("Stawki"),
              .nominative = QStringLiteral("Stawki")}},
            {&TdmfDict::qryStawkiTc_,
             {.table = QStringLiteral("stawki_tc"),
              .prefix = QStringLiteral("stc"),
              .columns = Cols{Number("stc_plwk_id", QStringLiteral("Paliwo")),
                              Text("stc_nazwa", 128, QStringLiteral("Nazwa opłaty")),
                              Number("stc_poz_wydr", QStringLiteral("Poz. wydr.")),
                              Number("stc_stawka", QStringLiteral("Stawka"), true, QStringLiteral("0.00,")),
                              Number("stc_rok_id")},
              .joins = QStringLiteral("LEFT JOIN paliwa_kotlow ON plwk_id = stc_plwk_id\n") +
                       kJoinLata.arg(QStringLiteral("stc")),
              .joined = Cols{Text("plwk_nazwa", 16, QStringLiteral("Paliwo")), RokNazwa()},
              .orderBy = QStringLiteral("rok_lp, stc_lp"),
              .access = DictAccess::NoAddNoDelete,
              .genitive = QStringLiteral("Stawki"),
              .nominative = QStringLiteral("Stawka")}},
            {&TdmfDict::qrySoTabelaG_,
             {.table = QStringLiteral("so_tabela_g"),
              .prefix = QStringLiteral("sotg"),
              .columns = Cols{Number("sotg_poz_wydr", QStringLiteral("Pozycja"), false),
                              Text("sotg_rdz_gaz_pyl", 256, QStringLiteral("Rodzaj gazu lub pyłu")),
                              Number("sotg_jedn_st_opl", QStringLiteral("Jedn. stawka opł."), true, kF00),
                              Number("sotg_rok_id")},
              .joins = kJoinLata.arg(QStringLiteral("sotg")),
              .joined = Cols{RokNazwa()},
              // Year 0 lists the rates of every year.
              .condition = QStringLiteral("sotg_rok_id = :rok_id OR :rok_id = 0"),
              .orderBy = QStringLiteral("rok_lp, sotg_lp"),
              .access = DictAccess::NoAdd,
              .genitive = QStringLiteral("Stawki opłat"),
              .nominative = QStringLiteral("Stawka opłat")}},
            {&TdmfDict::qryStatusyPozwolenGp_,
             readOnly("statusy_pozwolen_gp", "spwgp", Text("spwgp_nazwa", 40))},

            // --- sewage rates, Tables A to D
            {&TdmfDict::qrySoTabelaA_, rates("so_tabela_a", "sota",
                                             Cols{Text("sota_wskaznik", 128, QStringLiteral("Nazwa")),
                                                  Number("sota_kwota", QStringLiteral("Kwota [zł/kg]")),
                                                  Text("sota_kod", 16), Number("sota_rok_id")})},
            {&TdmfDict::qrySoTabelaB_,
             rates("so_tabela_b", "sotb",
                   Cols{Text("sotb_nazwa", 64, QStringLiteral("Nazwa")),
                        Number("sotb_kwota", QStringLiteral("Kwota [zł/kg]"), false, kF00),
                        Text("sotb_opis", 1024, QStringLiteral("Opis"), false), Text("sotb_kod", 16),
                        Number("sotb_rok_id")})},
            {&TdmfDict::qrySoTabelaC_,
             rates("so_tabela_c", "sotc",
                   Cols{Text("sotc_nazwa", 128, QStringLiteral("Nazwa")),
                        Number("sotc_kwota", QStringLiteral("Kwota [zł/dam3]"), true, kF00),
                        Text("sotc_kod", 16), Number("sotc_rok_id")})},
            {&TdmfDict::qrySoTabelaD_,
             rates("so_tabela_d", "sotd",
                   Cols{Text("sotd_nazwa", 256, QStringLiteral("Rodzaj terenu")),
                        Number("sotd_kwota", QStringLiteral("Kwota [zł/m2]")), Number("sotd_poz_wydr"),
                        Text("sotd_kod", 16), Number("sotd_rok_id")})},

            // --- sewage dictionaries
            {&TdmfDict::qryRdzOdbiornikowSc_,
             simple("rdz_odbiornikow_sc", "ros",
                    Cols{Text("ros_nazwa", 40, QStringLiteral("Rodz. odbiornika"))},
                    "Rodzaju odbiornika ścieków", "Rodzaj odbiornika scieków")},
            {&TdmfDict::qryKodyRdzSc_, simple("kody_rdz_sc", "krsc",
                                              Cols{Text("krsc_kod", 4, QStringLiteral("Kod")),
                                                   Text("krsc_opis", 256, QStringLiteral("Opis"))},
                                              "Kodu rodzaju ścieku", "Kod rodzaju ścieku")},
            {&TdmfDict::qryStatusyPozwolenWpSc_,
             simple("statusy_pozwolen_wp_sc", "spwsc",
                    Cols{Text("spwsc_nazwa", 40, QStringLiteral("Status pozwolenia WP"))},
                    "Statusu pozwolenia wodnoprawnego", "Status pozwolenia wodnoprawnego")},
            {&TdmfDict::qryWspRoznSc_,
             simple("wsp_rozn_sc", "wrsc",
                    Cols{Text("wrsc_rdz_scieku", 40, QStringLiteral("Rodzaj ścieku")),
                         Text("wrsc_wskaznik", 16, QStringLiteral("Wskaźnik")),
                         Number("wrsc_wspolczynnik", QStringLiteral("Współczynnik"), true, kF00)},
                    "Współczynnika", "Współczynnik")},
            {&TdmfDict::qryWskaznikiTaSc_,
             simple("wskazniki_ta_sc", "wtasc",
                    Cols{Text("wtasc_nazwa", 40, QStringLiteral("Wskaźnik")),
                         Text("wtasc_grupa_0", 40, QStringLiteral("Grupa poziom 0")),
                         Text("wtasc_grupa_1", 40, QStringLiteral("Grupa poziom 1"))},
                    "Wskaźnika", "Wskaźnik")},

            // --- waste
            {&TdmfDict::qryWspRoznOdpd_, simple("wsp_rozn_odpd", "wrodpd",
                                                Cols{Text("wrodpd_nazwa", 128, QStringLiteral("Nazwa")),
                                                     Number("wrodpd_wartosc", QStringLiteral("Wartość"))},
                                                "Współczynnika różnicowego", "Współczynnik różnicowy")},
            {&TdmfDict::qryStatusyDecOdpd_,
             readOnly("statusy_dec_odpd", "sdcodpd", Text("sdcodpd_nazwa", 40, QStringLiteral("Nazwa")))},
            {&TdmfDict::qryRdzDecyzjiOdpd_,
             readOnly("rdz_decyzji_odpd", "rdodpd",
                      Text("rdodpd_nazwa", 96, QStringLiteral("Rodzaj decyzji")))},
            {&TdmfDict::qryTypySkladowOdpd_,
             readOnly("typy_skladow_odpd", "tsodpd", Text("tsodpd_nazwa", 16))},
            // Kind 100 approves the operating instructions of a site; the kinds above it are permits.
            {&TdmfDict::qryRdzZezwOdpd_, readOnly("rdz_decyzji_odpd", "rdodpd",
                                                  Text("rdodpd_nazwa", 96, QStringLiteral("Rodzaj decyzji")),
                                                  QStringLiteral("rdodpd_id > 100"))},
            {&TdmfDict::qrySoTlGrupy_, SoTl(1, {}, QStringLiteral("Nazwa grupy"))},
            {&TdmfDict::qrySoTlPodgrupy_,
             SoTl(2, QStringLiteral("sotl_h_grupa"), QStringLiteral("Nazwa podgrupy"))},
            {&TdmfDict::qrySoTlRodzaje_,
             SoTl(3, QStringLiteral("sotl_h_podgrupa"), QStringLiteral("Rodzaj odpadu"))},
        };
    }();
    // Returns the same vector on every call. The member pointers in it belong to no instance and
    // are applied to each new TdmfDict.
    return defs;
}

// Every member query is assigned in this loop before anything else runs. That lets the wiring that
// follows refer to any of them, for example to link communes to districts.
TdmfDict::TdmfDict(Connection& connection, QObject* parent) : QObject(parent), connection_(connection) {
    for (const QueryDef& def : QueryDefs()) {
        Query* q = newQuery();
        SetUpDictQuery(*q, connection_, def.def);
        // Stores the query through the pointer to member. For example, &TdmfDict::qryLata_ makes
        // qryLata_ point at the query just set up.
        this->*def.query = q;
    }

    // A year added by the user has no rates yet, so it is not offered as a rate year.
    qryLata_->afterInsert += [](Query& q) { q.fieldByName(QStringLiteral("rok_f_st_op")).setValue(0); };
    // A year still used by rates or statements is refused before its row is deleted, and its rates
    // are not lost with it.
    qryLata_->beforeDelete += CheckYearUnused;

    {
        // The statement of the rate years is the one other Parts rely on, word for word; its order
        // (newest year first) is kept on the client.
        qryLataStOpl_ = newQuery();
        // Made by hand rather than from QueryDefs, with its own SQL and labels. The three Abort
        // handlers below make every change to it fail.
        Query& q = *qryLataStOpl_;
        q.setSql(QStringLiteral("SELECT * FROM lata WHERE rok_f_st_op = 1 AND ((rok_f_aktualny = "
                                ":f_aktualny_1) OR (rok_f_aktualny = :f_aktualny_2))"));
        // Both active-flag parameters are 1, so only active rate years are listed.
        q.setParam(QStringLiteral("f_aktualny_1"), 1);
        q.setParam(QStringLiteral("f_aktualny_2"), 1);
        // The rows are sorted by rok_lp ascending after they are read.
        q.setSortedFields(QStringLiteral("rok_lp ASC"));
        // These labels match those that SetUpDictQuery gives qryLata_, so grids over either query
        // title the year columns alike.
        q.field(QStringLiteral("rok_id")).setLabel(QStringLiteral("Nr sys.")).setReadOnly();
        q.field(QStringLiteral("rok_nazwa")).setLabel(QStringLiteral("Rok")).setReadOnly();
        q.field(QStringLiteral("rok_f_aktualny")).setLabel(QStringLiteral("Aktualny")).setReadOnly();
        q.field(QStringLiteral("rok_lp")).setLabel(QStringLiteral("Lp.")).setReadOnly();
        q.field(QStringLiteral("rok_f_st_op")).setLabel(QStringLiteral("Są st. opl.")).setReadOnly();
        // The same one-character flag text that dictionary queries get, computed here from
        // rok_f_aktualny.
        AddCalcField(
            q, QStringLiteral("clc_f_aktualny"), FieldType::String, 1, QStringLiteral("Aktualny"),
            [](const Query& r) { return FlagText(r.fieldByName("rok_f_aktualny").asInteger() != 0); });
        // Any insert, edit or delete is stopped at once, so this list can only be read and picked
        // from.
        q.beforeInsert += [](Query&) { Abort(); };
        q.beforeEdit += [](Query&) { Abort(); };
        q.beforeDelete += [](Query&) { Abort(); };
    }

    // Districts follow the selected province: the master's woj_id matches the :woj_id of the
    // districts' condition.
    qryPowiaty_->setMaster(qryWojewodztwa_, {{QStringLiteral("woj_id"), QStringLiteral("woj_id")}});
    // Likewise, communes follow the selected district through :pow_id.
    qryGminy_->setMaster(qryPowiaty_, {{QStringLiteral("pow_id"), QStringLiteral("pow_id")}});
    // A commune that sewage receivers use is refused with the usual message before anything else is
    // asked: the database would delete the receivers with it.
    {
        // The handler keeps a pointer to the connection rather than to this object.
        Connection* cn = &connection;
        // Removes any handler already on beforeDelete, so only the one below runs when a commune
        // is deleted.
        qryGminy_->beforeDelete.clear();
        qryGminy_->beforeDelete += [cn](Query& q) {
            // The in-use check runs first, so a commune that sewage receivers use gets its own
            // refusal. Every other commune is then refused by the second Abort, so no commune is
            // deleted here.
            if (!GminaMoznaUsunac(*cn, int(q.fieldByName(QStringLiteral("gm_id")).asInteger())))
                Abort();
            // Territorial units come with the database and are not deleted by the program.
            Abort();
        };
    }
    // The name with the kind of unit, as pickers and places of use show a commune.
    AddCalcField(*qryGminy_, QStringLiteral("clc_nazwa"), FieldType::String, 64, QStringLiteral("Gmina"),
                 [](const Query& q) {
                     // Built from the joined rjt_skrot, so "Łowicz" with "gm. m." gives "Łowicz
                     // (gm. m.)".
                     return Trimmed(q, "gm_nazwa") + QStringLiteral(" (") + Trimmed(q, "rjt_skrot") +
                            QLatin1Char(')');
                 });

    // The ordinal of an engine-fuel rate pair cannot be typed.
    qryStawkiSilnikPaliwo_->fieldByName(QStringLiteral("ssp_lp")).setReadOnly();
    // Whether the regulation defines a rate for the pair ("Zdefiniowana"); titled as in the grid.
    AddCalcField(*qryStawkiSilnikPaliwo_, QStringLiteral("clc_f_zdef"), FieldType::String, 1,
                 QStringLiteral("Zdef."), [](const Query& q) {
                     // FlagText turns the stored flag into the one-character text of this column.
                     return FlagText(q.fieldByName(QStringLiteral("ssp_f_zdefiniowana")).asInteger() != 0);
                 });
    // Starts at year 0, which the condition of Table G reads as every year, until setSoTgYear
    // picks one.
    qrySoTabelaG_->setParam(QStringLiteral("rok_id"), 0);

    // Amounts of Table A show 2, 3 or 4 decimals according to their row's code, through
    // TableADecimals.
    SetRateDecimalsByCode(*qrySoTabelaA_, QStringLiteral("sota_kwota"), QStringLiteral("sota_kod"),
                          TableADecimals);
    // Amounts of Table D show 2 decimals for T_PRZEMYSL and 3 for every other code.
    SetRateDecimalsByCode(*qrySoTabelaD_, QStringLiteral("sotd_kwota"), QStringLiteral("sotd_kod"),
                          TableDDecimals);

    // Subgroups follow the selected group, and kinds follow the selected subgroup, through the
    // link columns that SoTl puts into each condition.
    qrySoTlPodgrupy_->setMaster(qrySoTlGrupy_,
                                {{QStringLiteral("sotl_h_grupa"), QStringLiteral("sotl_h_grupa")}});
    qrySoTlRodzaje_->setMaster(qrySoTlPodgrupy_,
                               {{QStringLiteral("sotl_h_podgrupa"), QStringLiteral("sotl_h_podgrupa")}});
    // All three levels start with rok_id 0 until setSoTlYear sets a year. Each level also gets the
    // code and name joined for pickers.
    for (Query* q : {qrySoTlGrupy_, qrySoTlPodgrupy_, qrySoTlRodzaje_}) {
        q->setParam(QStringLiteral("rok_id"), 0);
        AddCalcField(*q, QStringLiteral("clc_kod_rodzaj"), FieldType::String, 416,
                     QStringLiteral("KodRodzajOdpadu"), [](const Query& r) {
                         // The code is trimmed but the name is not, so code "01" with name
                         // "Odpady" gives "01 - Odpady".
                         return Trimmed(r, "sotl_kod") + QStringLiteral(" - ") +
                                r.fieldByName(QStringLiteral("sotl_rodzaj")).asString();
                     });
    }
}

// Clears the global only when it points at this instance, so destroying another instance leaves it
// untouched.
TdmfDict::~TdmfDict() {
    if (dmfDict == this)
        dmfDict = nullptr;
}

Query* TdmfDict::newQuery() {
    // Parented to this object, so every query is deleted with it.
    auto* q = new Query(connection_, this);
    // Records the queries in creation order: those of QueryDefs first, then qryLataStOpl_ last.
    queries_ << q;
    return q;
}

QList<Query*> TdmfDict::queries() const {
    // Returns every query this object made, in creation order.
    return queries_;
}

void TdmfDict::setSoTgYear(int rokId) {
    // Year 0 lists the rates of every year, through the OR in Table G's condition.
    qrySoTabelaG_->setParam(QStringLiteral("rok_id"), rokId);
    // Reloads the rows only when the query is open. A closed query stays closed.
    if (qrySoTabelaG_->isActive())
        qrySoTabelaG_->refresh();
}

int TdmfDict::soTgYear() const {
    // Reads the parameter back, so it reports 0 until a year is set.
    return qrySoTabelaG_->param(QStringLiteral("rok_id")).toInt();
}

void TdmfDict::setSoTlYear(int rokId) {
    // Sets the year on all three catalogue levels but does not reload any of them.
    for (Query* q : {qrySoTlGrupy_, qrySoTlPodgrupy_, qrySoTlRodzaje_})
        q->setParam(QStringLiteral("rok_id"), rokId);
}
