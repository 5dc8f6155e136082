/*
 * Builds the printouts of fee Tables A to D and the routine that lists them for one statement.
 * Each printout class sets its SQL and column formats in its constructor. A setter binds the
 * query's named parameter and, where needed, fetches heading text that reportVariable later hands
 * to the report. layout() then builds bands of cells whose bracketed placeholders name upper-case
 * query fields or those variables. Tables B and C share TprtAirPlace, which keeps the commune for
 * the framed title's "[Gmina]" cell. AddAirPrintouts walks the statement's places and appends one
 * named printout per table and place, in a fixed order.
 */
#include "air/PrtAir.h"

#include "dict/CommuneNames.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "print/FormTables.h"
#include "print/PermitColumns.h"

#include <QSqlQuery>

using namespace FormTables;

namespace {

// Used for fees, emission sizes and rates. It always shows exactly two decimals and ends in the
// same comma as kGeneral and kRate below.
const QString kAmount = QStringLiteral("0.00,");
// Numbers without a stated format: as many decimals as they have, thousands apart.
const QString kGeneral = QStringLiteral("0.######,");
// Unit rates copied into the fee rows: at least two decimals, every further one they have.
const QString kRate = QStringLiteral("0.00####,");
// The font of most framed titles, and of the commune cell unless a caller passes another font, as
// Table B does.
const ReportFont kBold{9, true, false};

// Applies one display format to each listed column. Constructors call it right after setSql with
// lower-case result columns of that statement. Layouts print the same columns in upper case, e.g.
// otd_kwota as [OTD_KWOTA].
void Formats(Query& query, const QString& format, std::initializer_list<const char*> fields) {
    for (const char* f : fields)
        query.field(QString::fromLatin1(f)).setDisplayFormat(format);
}

// The bold table mark ("TABELA A") printed once at the top of the first page.
void AddTableMark(ReportLayout& layout, const QString& mark) {
    // The Table A header and Tables B, C and D call this before AddFramedTitle, so the mark sits
    // above the frame. The fuel and fees printouts have no mark.
    layout.addBand(BandKind::Title, 7)
        .cells.push_back(TextCell(0, 0, layout.contentWidth(), 7, mark, Left, ReportFont{10, true, false}));
}

// The framed title of a table, alone or with the place's commune beside it.
void AddFramedTitle(ReportLayout& layout, const QString& title, ReportFont font, bool withCommune = false,
                    ReportFont communeFont = kBold) {
    const double width = layout.contentWidth();
    // With a commune, its cell takes the right 60 units. For a content width of 190 the title cell
    // spans 0 to 130 and the commune cell spans 130 to 190.
    const double communeWidth = withCommune ? 60 : 0;
    ReportBand& band = layout.addBand(BandKind::Title, 10);
    ReportCell cell = TextCell(0, 0, width - communeWidth, 10, title, Centre, font, AllBorders);
    cell.expand = false;
    band.cells.push_back(cell);
    // [Gmina] is answered by TprtAirPlace::reportVariable, so only Tables B and C, which derive
    // from it, pass withCommune.
    if (withCommune)
        band.cells.push_back(TextCell(width - communeWidth, 0, communeWidth, 10,
                                      QStringLiteral("Gmina: [Gmina]"), Left, communeFont, AllBorders));
    // This closing 3-high spacer must stay the last band added here, because
    // TprtGpTabelaAChrPlw::layout writes into it through bands.back().
    layout.addBand(BandKind::Title, 3);
}

// Runs sql with id as its one positional parameter and returns the first column of the first row.
// When no row matches it returns an empty string, so the commune cell shows only its label.
QString CommuneOf(Connection& connection, const QString& sql, int id) {
    QSqlQuery q = connection.run(sql, {id});
    return q.next() ? q.value(0).toString() : QString();
}

// A commune's name and kind by the key column of a place.
QString CommuneSql(const QString& table, const QString& key, const QString& commune) {
    // Multi-argument arg fills %1 to %5 in one pass, so text inserted from CommuneWithKindSql() is
    // not rescanned for markers. For Table B this yields SELECT … FROM lokalizacje_tb INNER JOIN
    // gminy ON gm_id = ltb_gm_id … WHERE ltb_id = ?.
    return QStringLiteral("SELECT %1 FROM %2 INNER JOIN gminy ON gm_id = %3 %4 WHERE %5 = ?")
        .arg(CommuneWithKindSql(), table, commune, CommuneKindJoin(), key);
}

} // namespace

// --- Table A header

TprtGpTabelaANag::TprtGpTabelaANag(Connection& connection, QObject* parent) : TbcPrint(connection, parent) {
    setCaption(QStringLiteral("Tabela A - Nagłówek"));
    // The inner joins drop an installation whose gminy, powiaty, wojewodztwa or status row is
    // missing, while the left join keeps one without a pozwolenia_gp row. The ild_id tiebreak
    // keeps rows with equal addresses in a fixed order.
    qryMain().setSql(QStringLiteral(
        "SELECT ild_id, ild_z_id, ild_adres, ild_rodzaj, ild_nom_moc_cieplna, ild_rdz_urz_ochr, ild_zuzycie, "
        "ild_gm_id, ild_kwota, gm_nazwa, pow_id, pow_nazwa, woj_id, woj_nazwa, ild_spwgp_id, spwgp_nazwa, "
        "ild_pwgp_id, pwgp_numer, pwgp_data_wyd, pwgp_organ_wyd, pwgp_term_obow_0, pwgp_term_obow_1 FROM "
        "instalacje_dzialalnosci INNER JOIN gminy ON gm_id = ild_gm_id INNER JOIN powiaty ON pow_id = "
        "gm_pow_id INNER JOIN wojewodztwa ON woj_id = pow_woj_id INNER JOIN statusy_pozwolen_gp ON spwgp_id "
        "= ild_spwgp_id LEFT OUTER JOIN pozwolenia_gp ON pwgp_id = ild_pwgp_id WHERE ild_z_id = :z_id "
        "ORDER BY ild_adres COLLATE PXW_PLK, ild_id"));
    Formats(qryMain(), kGeneral, {"ild_nom_moc_cieplna"});
    // Adds PermitColumns' fields to the query, built from the status column ild_spwgp_id and the
    // pwgp prefix. The layout prints PermitColumns::Cells beside them.
    PermitColumns::AddFields(qryMain(),
                             PermitColumns::ByStatus(QStringLiteral("ild_spwgp_id"), QStringLiteral("pwgp")));
}

// Only binds :z_id. Unlike the fuel and fees printouts, this one needs no extra lookup for its
// heading.
void TprtGpTabelaANag::SetZest(int zId) {
    qryMain().setParam(QStringLiteral("z_id"), zId);
}

ReportLayout TprtGpTabelaANag::layout() const {
    ReportLayout l;
    // Landscape because its eight widths add to 277, like the seven of the fees printout, while
    // the portrait tables add to 190.
    l.orientation = QPageLayout::Landscape;
    ReportParts::AddHeaderLines(l);
    AddTableMark(l, QStringLiteral("TABELA A"));
    AddFramedTitle(
        l, QStringLiteral("CHARAKTERYSTYKA ŹRÓDEŁ POWSTAWANIA SUBSTANCJI WPROWADZANYCH DO POWIETRZA"), kBold);
    const ReportColumns cols{{10, 42, 45, 27, 33, 55, 28, 37}};
    // Columns 5 and 6 take PermitColumns' two subheadings and differ from the other entries in
    // their third and fourth numbers. The shared permit heading comes from PermitColumns::Heading
    // at column 5, and Numbers(8) matches the eight widths.
    l.bands.push_back(Head(
        l, BandKind::ColumnHeader, cols,
        {{0, 1, 0, 2, QStringLiteral("Lp.")},
         {1, 1, 0, 2, QStringLiteral("Adres")},
         {2, 1, 0, 2, QStringLiteral("Rodzaj instalacji/działalności")},
         {3, 1, 0, 2, QStringLiteral("Nominalna moc cieplna urządzenia spalającego paliwo [MW]")},
         {4, 1, 0, 2, QStringLiteral("Rodzaj urządzenia ochronnego")},
         {5, 1, 1, 1, PermitColumns::SubHeadings.at(0)},
         {6, 1, 1, 1, PermitColumns::SubHeadings.at(1)},
         {7, 1, 0, 2, QStringLiteral("Zużycie surowców, materiałów, ilość produktów lub inna wielkość")},
         PermitColumns::Heading(
             5, QStringLiteral("Pozwolenie na wprowadzanie gazów lub pyłów do powietrza/zintegrowane "))},
        Numbers(8)));
    // Five fixed cells, then PermitColumns::Cells, then consumption must come to eight cells, to
    // pair with the eight widths and the eight letters of cllrllll. Only the fourth letter, for
    // the power column, is r.
    l.addBand(BandKind::Detail, RowHeight).cells = Row(
        cols,
        QStringList{QStringLiteral("[LINE#]"), QStringLiteral("[ILD_ADRES]"), QStringLiteral("[ILD_RODZAJ]"),
                    QStringLiteral("[ILD_NOM_MOC_CIEPLNA]"), QStringLiteral("[ILD_RDZ_URZ_OCHR]")} +
            PermitColumns::Cells + QStringList{QStringLiteral("[ILD_ZUZYCIE]")},
        QStringLiteral("cllrllll"));
    ReportParts::AddPageFooter(l);
    return l;
}

// --- Table A sums by commune

TprtGpTabelaAGm::TprtGpTabelaAGm(Connection& connection, QObject* parent)
    : TprtCommuneSums(
          connection,
          QStringLiteral("Tabela A - Suma opłat za wprowadzanie gazów lub pyłów w poszczególnych "
                         "gminach "),
          CommuneSumsSource{QStringLiteral("ild_kwota"), QStringLiteral("instalacje_dzialalnosci"),
                            QStringLiteral("ild_gm_id"), QStringLiteral("ild_z_id")},
          QStringLiteral("Suma opłat za wprowadzanie gazów do powietrza w poszczególnych gminach  "
                         "[zł]"),
          parent) {}

// --- Table A fuel characteristics

TprtGpTabelaAChrPlw::TprtGpTabelaAChrPlw(Connection& connection, QObject* parent)
    : TbcPrint(connection, parent) {
    setCaption(QStringLiteral("Tabela A - Charakterystyka paliw"));
    // Rows are the fuels of the one installation bound to :ild_id. The chplw_id tiebreak fixes the
    // order of fuels with equal names.
    qryMain().setSql(QStringLiteral("SELECT * FROM charakterystyki_paliw WHERE chplw_ild_id = :ild_id "
                                    "ORDER BY chplw_rdz_plw COLLATE PXW_PLK, chplw_id"));
    Formats(qryMain(), kGeneral, {"chplw_zaw_popiolu"});
}

void TprtGpTabelaAChrPlw::SetInstalacja(int ildId) {
    qryMain().setParam(QStringLiteral("ild_id"), ildId);
    // SetInstalacja must run before printing, since layout shows this text only through
    // reportVariable. The SQL trims the kind and address and joins them with ", ", and an unknown
    // id leaves instalacja_ empty.
    QSqlQuery q =
        qryMain().connection().run(QStringLiteral("SELECT TRIM(ild_rodzaj) || ', ' || TRIM(ild_adres) FROM "
                                                  "instalacje_dzialalnosci WHERE ild_id = ?"),
                                   {ildId});
    instalacja_ = q.next() ? q.value(0).toString() : QString();
}

QVariant TprtGpTabelaAChrPlw::reportVariable(const QString& name) const {
    // Serves [Instalacja] from the text SetInstalacja stored; every other name falls through to
    // TbcPrint.
    if (name == QLatin1String("Instalacja"))
        return instalacja_;
    return TbcPrint::reportVariable(name);
}

ReportLayout TprtGpTabelaAChrPlw::layout() const {
    ReportLayout l;
    ReportParts::AddHeaderLines(l);
    AddFramedTitle(l, QStringLiteral("Charakterystyka paliw"), kBold);
    // Which installation the fuels are of: a return lists several.
    l.bands.back().cells.push_back(TextCell(0, 0.5, l.contentWidth(), 6,
                                            QStringLiteral("Instalacja lub działalność: [Instalacja]"), Left,
                                            ReportFont{9, false, true}));
    // Raises the spacer AddFramedTitle left last from 3 to 7, so the 6-high italic line placed at
    // 0.5 fits inside it (0.5 + 6 = 6.5).
    l.bands.back().height = 7;
    // Puts a 2-high gap between that line and the table head.
    l.addBand(BandKind::Title, 2);
    const ReportColumns cols{{10, 52, 32, 36, 28, 32}};
    // The header texts, the placeholders and the letters of clrrrr must each number six, one per
    // width in cols, which add to 190.
    AddPlainTable(
        l, BandKind::ColumnHeader, cols,
        {QStringLiteral("Lp."), QStringLiteral("Rodzaj paliwa"), QStringLiteral("Zużycie\n[Mg lub m³]"),
         QStringLiteral("Wartość opałowa\n[kJ/kg lub kJ/m³]"), QStringLiteral("Zawartość popiołu\n[%]"),
         QStringLiteral("Zawartość siarki\n[% lub mg/m³]")},
        {QStringLiteral("[LINE#]"), QStringLiteral("[CHPLW_RDZ_PLW]"), QStringLiteral("[CHPLW_ZUZYCIE]"),
         QStringLiteral("[CHPLW_WART_OPALOWA]"), QStringLiteral("[CHPLW_ZAW_POPIOLU]"),
         QStringLiteral("[CHPLW_ZAW_SIARKI]")},
        QStringLiteral("clrrrr"));
    ReportParts::AddPageFooter(l);
    return l;
}

// --- Table A fees of a source

TprtGpTabelaAOplDlaZr::TprtGpTabelaAOplDlaZr(Connection& connection, QObject* parent)
    : TbcPrint(connection, parent) {
    setCaption(QStringLiteral("Tabela A - Opłaty dla źródła powst. substancji"));
    // Fee rows of the source bound to :zws_id, joined to so_tabela_g for the substance's name and
    // print position. Rows are sorted by that position, then ota_id.
    qryMain().setSql(QStringLiteral(
        "SELECT ota_id, ota_zws_id, ota_sotg_id, sotg_poz_wydr, sotg_rdz_gaz_pyl, sotg_jedn_st_opl, "
        "ota_skut_urz_ochr, ota_wsk_emisji, ota_wielkosc_emisji, ota_jedn_staw_opl, ota_oplata FROM "
        "oplaty_ta "
        "INNER JOIN so_tabela_g ON sotg_id = ota_sotg_id WHERE ota_zws_id = :zws_id "
        "ORDER BY sotg_poz_wydr ASC, ota_id"));
    // ota_wsk_emisji is left without a display format, while the other four numeric columns get
    // two fixed decimals.
    Formats(qryMain(), kAmount,
            {"ota_skut_urz_ochr", "ota_wielkosc_emisji", "ota_jedn_staw_opl", "ota_oplata"});
}

void TprtGpTabelaAOplDlaZr::SetZrodlo(int zwsId) {
    qryMain().setParam(QStringLiteral("zws_id"), zwsId);
    // SetZrodlo must run before printing, since layout shows these texts only through
    // reportVariable. Kind and source name come from one joined row, so both are set together, or
    // both left empty when zwsId matches nothing.
    QSqlQuery q = qryMain().connection().run(
        QStringLiteral(
            "SELECT ild_rodzaj, zws_nazwa FROM zrodla_wprow_subst INNER JOIN instalacje_dzialalnosci "
            "ON ild_id = zws_ild_id WHERE zws_id = ?"),
        {zwsId});
    const bool found = q.next();
    ildRodzaj_ = found ? q.value(0).toString() : QString();
    zwsNazwa_ = found ? q.value(1).toString() : QString();
}

// Answers [IldRodzaj] and [ZwsNazwa] for the two boxed lines of the layout; other names fall
// through to TbcPrint.
QVariant TprtGpTabelaAOplDlaZr::reportVariable(const QString& name) const {
    if (name == QLatin1String("IldRodzaj"))
        return ildRodzaj_;
    if (name == QLatin1String("ZwsNazwa"))
        return zwsNazwa_;
    return TbcPrint::reportVariable(name);
}

ReportLayout TprtGpTabelaAOplDlaZr::layout() const {
    ReportLayout l;
    l.orientation = QPageLayout::Landscape;
    ReportParts::AddHeaderLines(l);
    const double width = l.contentWidth();
    const ReportFont italic{9, false, true};
    // Each line is a 110-wide bordered label plus a value cell filling the rest. If the content
    // width were 277, the value cell would be 167 wide.
    const double labelWidth = 110;
    const std::pair<const char*, const char*> lines[] = {
        {"Wielkość emisji ze wskazanej instalacji lub działalności: ", "[IldRodzaj]"},
        {"Źródło powstawania wprowadzanych do powietrza substancji: ", "[ZwsNazwa]"}};
    for (const auto& [label, value] : lines) {
        ReportBand& band = l.addBand(BandKind::Title, 7);
        // Labels hold non-ASCII letters and are decoded as UTF-8. The values are plain ASCII
        // placeholders, so fromLatin1 suffices for them.
        band.cells.push_back(
            TextCell(0, 0, labelWidth, 7, QString::fromUtf8(label), Left, italic, AllBorders));
        band.cells.push_back(TextCell(labelWidth, 0, width - labelWidth, 7, QString::fromLatin1(value),
                                      Centre, ReportFont{9, true, true}, AllBorders));
    }
    l.addBand(BandKind::Title, 3);
    // The seven widths add to 277, leaving the widest column, 97, for the substance name and its
    // position.
    const ReportColumns cols{{10, 97, 32, 36, 34, 34, 34}};
    AddPlainTable(
        l, BandKind::ColumnHeader, cols,
        {QStringLiteral("Lp."), QStringLiteral("Nazwa i kod substancji "),
         QStringLiteral("Skuteczność/ dyspozycyjność urządzenia ochronnego\n[%]"),
         QStringLiteral("Wskaźnik emisji/\nWyniki pomiarów"), QStringLiteral("Wielkość emisji \n[kg]"),
         QStringLiteral("Jednostkowa stawka opłaty\n[zł/kg]"), QStringLiteral("Wysokość opłaty\n[zł]")},
        {QStringLiteral("[LINE#]"), QStringLiteral("[SOTG_RDZ_GAZ_PYL] [[SOTG_POZ_WYDR]]"),
         QStringLiteral("[OTA_SKUT_URZ_OCHR]"), QStringLiteral("[OTA_WSK_EMISJI]"),
         QStringLiteral("[OTA_WIELKOSC_EMISJI]"), QStringLiteral("[OTA_JEDN_STAW_OPL]"),
         QStringLiteral("[OTA_OPLATA]")},
        QStringLiteral("clrrrrr"));
    ReportParts::AddPageFooter(l);
    return l;
}

// --- places of Tables B and C

QVariant TprtAirPlace::reportVariable(const QString& name) const {
    // Supplies [Gmina] for AddFramedTitle's commune cell from the name setPlace loaded.
    if (name == QLatin1String("Gmina"))
        return gmina_;
    return TbcPrint::reportVariable(name);
}

// Binds the place key under the caller's parameter name and looks up the commune with the same id,
// so the rows and the heading's commune always describe one place.
void TprtAirPlace::setPlace(const QString& param, int id, const QString& communeSql) {
    qryMain().setParam(param, id);
    gmina_ = CommuneOf(qryMain().connection(), communeSql, id);
}

// --- Table B

TprtTabelaB::TprtTabelaB(Connection& connection, QObject* parent) : TprtAirPlace(connection, parent) {
    setCaption(QStringLiteral("Wydruk Tabeli B"));
    // In the order of the window: the rows as they were made from the rates.
    qryMain().setSql(QStringLiteral("SELECT * FROM oplaty_tb WHERE otb_ltb_id = :ltb_id ORDER BY otb_id"));
    // The quantity and reduction columns keep every decimal they have, while the rate and fee
    // below get exactly two.
    Formats(qryMain(), kGeneral, {"otb_illosc", "otb_sk_red_emisji"});
    Formats(qryMain(), kAmount, {"otb_stawka_jedn", "otb_kwota"});
}

void TprtTabelaB::SetLokalizacja(int ltbId) {
    // Binds :ltb_id and loads the commune through lokalizacje_tb's ltb_gm_id column.
    setPlace(
        QStringLiteral("ltb_id"), ltbId,
        CommuneSql(QStringLiteral("lokalizacje_tb"), QStringLiteral("ltb_id"), QStringLiteral("ltb_gm_id")));
}

ReportLayout TprtTabelaB::layout() const {
    ReportLayout l;
    ReportParts::AddHeaderLines(l);
    AddTableMark(l, QStringLiteral("TABELA  B"));
    // Table B passes a non-bold font for its commune cell; Table C keeps the default kBold.
    AddFramedTitle(l, QStringLiteral("PRZEŁADUNEK BENZYN SILNIKOWYCH "), kBold, true,
                   ReportFont{9, false, false});
    const ReportColumns cols{{10, 62, 30, 28, 30, 30}};
    AddPlainTable(l, BandKind::ColumnHeader, cols,
                  {QStringLiteral("Lp."), QStringLiteral("Rodzaj operacji technicznej"),
                   QStringLiteral("Ilość przeładowanej benzyny\n[Mg]"),
                   QStringLiteral("Skuteczność redukcji emisji\n[%]"),
                   QStringLiteral("Jednostkowa stawka opłaty\n[zł/Mg]"),
                   QStringLiteral("Wysokość opłaty\n[zł]")},
                  {QStringLiteral("[LINE#]"), QStringLiteral("[OTB_NAZWA]"), QStringLiteral("[OTB_ILLOSC]"),
                   QStringLiteral("[OTB_SK_RED_EMISJI]"), QStringLiteral("[OTB_STAWKA_JEDN]"),
                   QStringLiteral("[OTB_KWOTA]")},
                  QStringLiteral("clrrrr"));
    // The summary band comes after the detail rows, and FeeTotalRow aligns SUM(OTB_KWOTA) under
    // the same six columns, totalling the bound location's fees.
    l.addBand(BandKind::Summary, RowHeight).cells = FeeTotalRow(cols, QStringLiteral("[SUM(OTB_KWOTA)]"));
    ReportParts::AddPageFooter(l);
    return l;
}

// --- Table C

TprtTabelaC::TprtTabelaC(Connection& connection, QObject* parent) : TprtAirPlace(connection, parent) {
    setCaption(QStringLiteral("Wydruk Tabeli C"));
    // Ordering first by plwk_lp and plwk_id keeps each fuel's rows together, which the layout's
    // group header on plwk_id relies on. Then come rate position and otc_id.
    qryMain().setSql(QStringLiteral(
        "SELECT * FROM oplaty_tc INNER JOIN stawki_tc ON stc_id = otc_stc_id INNER JOIN paliwa_kotlow "
        "ON plwk_id = stc_plwk_id WHERE otc_ltc_id = :ltc_id "
        "ORDER BY plwk_lp ASC, plwk_id, stc_poz_wydr ASC, otc_id"));
    Formats(qryMain(), kGeneral, {"otc_zuzycie_paliwa"});
    // The rate the fee was computed with, copied into the fee row.
    Formats(qryMain(), kRate, {"otc_stawka_jedn"});
    Formats(qryMain(), kAmount, {"otc_kwota"});
}

void TprtTabelaC::SetLokalizacja(int ltcId) {
    // Uses the table name lokalizacja_tc, the same name AddAirPrintouts queries for Table C
    // places.
    setPlace(
        QStringLiteral("ltc_id"), ltcId,
        CommuneSql(QStringLiteral("lokalizacja_tc"), QStringLiteral("ltc_id"), QStringLiteral("ltc_gm_id")));
}

ReportLayout TprtTabelaC::layout() const {
    ReportLayout l;
    ReportParts::AddHeaderLines(l);
    AddTableMark(l, QStringLiteral("TABELA  C"));
    // This long title uses a smaller 8 font with bold set, and the commune cell keeps the default
    // kBold.
    AddFramedTitle(
        l,
        QStringLiteral("WPROWADZANIE GAZÓW LUB PYŁÓW DO POWIETRZA Z KOTŁÓW O NOMINALNEJ MOCY CIEPLNEJ "
                       "DO 5 MW OPALANYCH WĘGLEM KAMIENNYM, KOKSEM, DREWNEM, OLEJEM LUB PALIWEM "
                       "GAZOWYM, DLA KTÓRYCH NIE JEST WYMAGANE POZWOLENIE NA WPROWADZANIE GAZÓW LUB "
                       "PYŁÓW DO POWIETRZA ALBO POZWOLENIE ZINTEGROWANE "),
        ReportFont{8, true, false}, true);
    const ReportColumns cols{{10, 66, 18, 28, 38, 30}};
    l.bands.push_back(
        Head(l, BandKind::ColumnHeader, cols,
             Plain({QStringLiteral("Lp."), QStringLiteral("Rodzaje kotłów"), QStringLiteral("Liczba kotłów"),
                    QStringLiteral("Zużycie paliwa\n[Mg lub m³]"),
                    QStringLiteral("Jednostkowa stawka opłaty\n[zł/Mg lub zł/mln m³]"),
                    QStringLiteral("Wysokość opłaty\n[zł]")}),
             Numbers(6)));
    // A new group header starts whenever plwk_id changes: one bordered line with the fuel's
    // printed description, spanning all six columns through cols.width(0, 6).
    ReportBand& fuel = l.addBand(BandKind::GroupHeader, 6, QStringLiteral("plwk_id"));
    fuel.cells.push_back(TextCell(0, 0, cols.width(0, 6), 6, QStringLiteral("[PLWK_OPIS_WYDR]"), Left,
                                  ReportFont{8, true, false}, AllBorders));
    l.addBand(BandKind::Detail, RowHeight).cells =
        Row(cols,
            {QStringLiteral("[LINE#]"), QStringLiteral("[OTC_NAZWA]"), QStringLiteral("[OTC_LICZBA_KOTLOW]"),
             QStringLiteral("[OTC_ZUZYCIE_PALIWA]"), QStringLiteral("[OTC_STAWKA_JEDN]"),
             QStringLiteral("[OTC_KWOTA]")},
            QStringLiteral("clrrrr"));
    // Totals OTC_KWOTA over every fee row of the bound location, across all fuel groups.
    l.addBand(BandKind::Summary, RowHeight).cells = FeeTotalRow(cols, QStringLiteral("[SUM(OTC_KWOTA)]"));
    ReportParts::AddPageFooter(l);
    return l;
}

// --- Table D

TprtTabelaD::TprtTabelaD(Connection& connection, QObject* parent) : TbcPrint(connection, parent) {
    setCaption(QStringLiteral("Wydruk Tabeli D"));
    // The engine type's number and name only on its first row.
    qryMain().setSql(QStringLiteral(
        "SELECT otd_id, otd_z_id, otd_zuzycie_paliwa, otd_stawka_jedn, otd_kwota, rds_id, rds_nazwa, "
        "rds_poz_wydruku, rps_nazwa, rps_poz_wydruku, "
        "CASE WHEN ROW_NUMBER() OVER (PARTITION BY rds_id ORDER BY rps_poz_wydruku, otd_id) = 1 "
        "THEN rds_poz_wydruku END AS rds_lp_wydr, "
        "CASE WHEN ROW_NUMBER() OVER (PARTITION BY rds_id ORDER BY rps_poz_wydruku, otd_id) = 1 "
        "THEN rds_nazwa END AS rds_nazwa_wydr "
        "FROM oplaty_td INNER JOIN stawki_silnik_paliwo ON ssp_id = otd_ssp_id INNER JOIN rodzaje_silnikow "
        "ON "
        "rds_id = ssp_rds_id INNER JOIN rodzaje_paliw_silnik ON rps_id = ssp_rps_id WHERE otd_z_id = :z_id "
        "ORDER BY rds_poz_wydruku ASC, rds_id, rps_poz_wydruku ASC, otd_id"));
    // The same three formats as Table C: general for consumption, kRate for the copied rate,
    // kAmount for the fee.
    Formats(qryMain(), kGeneral, {"otd_zuzycie_paliwa"});
    Formats(qryMain(), kRate, {"otd_stawka_jedn"});
    Formats(qryMain(), kAmount, {"otd_kwota"});
}

void TprtTabelaD::SetZest(int zId) {
    // Only binds :z_id; the query covers the whole statement.
    qryMain().setParam(QStringLiteral("z_id"), zId);
}

ReportLayout TprtTabelaD::layout() const {
    ReportLayout l;
    ReportParts::AddHeaderLines(l);
    AddTableMark(l, QStringLiteral("TABELA D"));
    AddFramedTitle(l,
                   QStringLiteral("WPROWADZANIE GAZÓW LUB PYŁÓW DO POWIETRZA Z PROCESÓW SPALANIA PALIW \n"
                                  "W SILNIKACH SPALINOWYCH"),
                   kBold);
    const ReportColumns cols{{10, 62, 40, 25, 27, 26}};
    // The first two columns print the SQL's rds_lp_wydr and rds_nazwa_wydr, which are NULL except
    // on the row numbered 1 within each rds_id. The window orders by rps_poz_wydruku, otd_id, as
    // the outer ORDER BY does within one engine type, so that row is the one printed first. An
    // engine type with three fuels shows its number and name once and leaves two rows blank.
    AddPlainTable(l, BandKind::ColumnHeader, cols,
                  {QStringLiteral("Lp."), QStringLiteral("Rodzaj silnika spalinowego"),
                   QStringLiteral("Rodzaj paliwa"), QStringLiteral("Zużycie paliwa w \n[Mg]"),
                   QStringLiteral("Jednostkowa stawka opłaty\n[zł/Mg]"),
                   QStringLiteral("Wysokość opłaty\n[zł]")},
                  {QStringLiteral("[RDS_LP_WYDR]"), QStringLiteral("[RDS_NAZWA_WYDR]"),
                   QStringLiteral("[RPS_NAZWA]"), QStringLiteral("[OTD_ZUZYCIE_PALIWA]"),
                   QStringLiteral("[OTD_STAWKA_JEDN]"), QStringLiteral("[OTD_KWOTA]")},
                  QStringLiteral("cllrrr"));
    l.addBand(BandKind::Summary, RowHeight).cells = FeeTotalRow(cols, QStringLiteral("[SUM(OTD_KWOTA)]"));
    ReportParts::AddPageFooter(l);
    return l;
}

// --- the family's printouts of a statement

namespace {

// Rows of a statement's places: key, then the texts that name the place; in a fixed order.
std::vector<std::pair<int, QString>> Places(Connection& connection, const QString& sql,
                                            const StatementPrintoutRequest& request) {
    // Binds zId, then wojId twice, for PlaceSql's three markers. With wojId 0 the test ? = 0 holds
    // and every place of the statement is returned. With wojId 12, only places whose joined
    // powiaty row has pow_woj_id 12 are returned.
    QSqlQuery q = connection.run(sql, {request.zId, request.wojId, request.wojId});
    std::vector<std::pair<int, QString>> places;
    // Column 0 is the key and column 1 the name. A null name reads as an empty string, and add
    // then names the printout without a place.
    while (q.next())
        places.emplace_back(q.value(0).toInt(), q.value(1).toString());
    return places;
}

// A place's address and commune as the file name shows them.
QString PlaceSql(const QString& select, const QString& from, const QString& commune, const QString& statement,
                 const QString& order) {
    // For Table B this yields SELECT ltb_id, TRIM(ltb_adres) || ', ' || TRIM(gm_nazwa) FROM
    // lokalizacje_tb INNER JOIN gminy … WHERE ltb_z_id = ? AND (? = 0 OR pow_woj_id = ?) ORDER BY
    // ltb_adres COLLATE PXW_PLK, ltb_id.
    return QStringLiteral("SELECT %1 FROM %2 INNER JOIN gminy ON gm_id = %3 INNER JOIN powiaty ON pow_id = "
                          "gm_pow_id WHERE %4 = ? AND (? = 0 OR pow_woj_id = ?) ORDER BY %5")
        .arg(select, from, commune, statement, order);
}

} // namespace

void AddAirPrintouts(Connection& connection, const StatementPrintoutRequest& request,
                     std::vector<StatementPrintout>& printouts) {
    const int zId = request.zId;
    // Names each printout by its trimmed caption, plus " - " and the place when one is given, then
    // appends it. The printouts vector keeps the order of the calls below.
    auto add = [&](std::unique_ptr<TbcPrint> print, const QString& place) {
        QString name = print->caption().trimmed();
        if (!place.isEmpty())
            name += QStringLiteral(" - ") + place;
        printouts.push_back(StatementPrintout{name, std::move(print)});
    };

    // The Table A header comes first and covers the whole statement; request.wojId does not narrow
    // it.
    add(PrintoutFor(connection, &TprtGpTabelaANag::SetZest, zId), QString());
    // %1 is filled with each table's address column, so every place reads as its trimmed address,
    // a comma, then the trimmed commune name.
    const QString placeName = QStringLiteral("TRIM(%1) || ', ' || TRIM(gm_nazwa)");
    for (const auto& [ildId, place] :
         Places(connection,
                PlaceSql(QStringLiteral("ild_id, ") + placeName.arg(QStringLiteral("ild_adres")),
                         QStringLiteral("instalacje_dzialalnosci"), QStringLiteral("ild_gm_id"),
                         QStringLiteral("ild_z_id"), QStringLiteral("ild_adres COLLATE PXW_PLK, ild_id")),
                request)) {
        add(PrintoutFor(connection, &TprtGpTabelaAChrPlw::SetInstalacja, ildId), place);
        // An installation's sources need no voivodeship filter of their own, because the
        // installation already passed it in Places.
        QSqlQuery sources = connection.run(
            QStringLiteral("SELECT zws_id, zws_nazwa FROM zrodla_wprow_subst WHERE zws_ild_id = ? ORDER BY "
                           "zws_nazwa COLLATE PXW_PLK, zws_id"),
            {ildId});
        while (sources.next()) {
            const int zwsId = sources.value(0).toInt();
            // A source's printout is named after its installation's place, " - ", then the trimmed
            // source name.
            add(PrintoutFor(connection, &TprtGpTabelaAOplDlaZr::SetZrodlo, zwsId),
                place + QStringLiteral(" - ") + sources.value(1).toString().trimmed());
        }
    }
    // This call names the class explicitly, so the printout created is a TprtGpTabelaAGm whichever
    // class declares SetZest.
    add(PrintoutFor<TprtGpTabelaAGm>(connection, &TprtGpTabelaAGm::SetZest, zId), QString());
    // One Table B printout per location of the statement, in address order, filtered like the
    // installations.
    for (const auto& [ltbId, place] :
         Places(connection,
                PlaceSql(QStringLiteral("ltb_id, ") + placeName.arg(QStringLiteral("ltb_adres")),
                         QStringLiteral("lokalizacje_tb"), QStringLiteral("ltb_gm_id"),
                         QStringLiteral("ltb_z_id"), QStringLiteral("ltb_adres COLLATE PXW_PLK, ltb_id")),
                request))
        add(PrintoutFor(connection, &TprtTabelaB::SetLokalizacja, ltbId), place);
    // Table C locations follow all of Table B, filtered and ordered the same way.
    for (const auto& [ltcId, place] :
         Places(connection,
                PlaceSql(QStringLiteral("ltc_id, ") + placeName.arg(QStringLiteral("ltc_adres")),
                         QStringLiteral("lokalizacja_tc"), QStringLiteral("ltc_gm_id"),
                         QStringLiteral("ltc_z_id"), QStringLiteral("ltc_adres COLLATE PXW_PLK, ltc_id")),
                request))
        add(PrintoutFor(connection, &TprtTabelaC::SetLokalizacja, ltcId), place);
    // Table D comes last, once for the whole statement, not narrowed by request.wojId.
    add(PrintoutFor(connection, &TprtTabelaD::SetZest, zId), QString());
}
