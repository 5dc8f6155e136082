/*
 * Builds the sewage-discharge printouts of annex 4: the statement's list of receivers, the heads
 * of Tables A to D, Table A for one discharge code, Tables B and D for a statement, Table C for
 * one receiver, and the per-commune fee sums. Each printout class sets its SQL with one named
 * parameter in its constructor and has a setter that binds the key. Its layout() lays out bands
 * whose bracketed upper-case placeholders name the query's columns. MakeSewagePrintout posts the
 * window's pending edits and makes one printout from the current rows of the SewageDischarge
 * queries; AddSewagePrintouts lists every printout of a statement in annex order.
 */
#include "water/PrtScieki.h"

#include "dict/RateLookups.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "print/CommuneSums.h"
#include "print/FormTables.h"
#include "print/PermitColumns.h"
#include "statements/StatementHead.h"
#include "statements/TdmfZest.h"
#include "water/SewageDischarge.h"

#include <QSqlQuery>

using namespace FormTables;

namespace {

// Fee amounts print with two decimals.
const QString kAmount = QStringLiteral("0.00");

// The centred title band of a table, such as "TABELA A", with the given font and no border.
void AddTitle(ReportLayout& l, const QString& title) {
    l.addBand(BandKind::Title, 7).cells = {
        Caption(l, title, 7, Qt::AlignCenter, ReportFont{10, true, false}, NoBorder)};
}

// The receiver a table of one receiver belongs to, named as the table heads list it.
void AddReceiverLine(ReportLayout& l) {
    // The placeholders need osc_adres and osc_nazwa in the printout's query; Tables A and C select
    // both through their join to odbiorniki_sc.
    ReportCell cell = Caption(l, QString(), 6, Qt::AlignLeft | Qt::AlignVCenter, ReportFont{8, false, false});
    cell.text = QStringLiteral("Odbiornik ścieków: [OSC_ADRES], [OSC_NAZWA]");
    cell.expand = true;
    l.addBand(BandKind::Title, 6).cells = {cell};
    // An empty band that spaces the receiver line from the table head.
    l.addBand(BandKind::Title, 2);
}

} // namespace

// --- annex 4

TprtZal4Nag::TprtZal4Nag(Connection& connection, QObject* parent) : TprtStatementForm(connection, parent) {
    setCaption(QStringLiteral("Załącznik nr 4 - Nagłówek"));
    // The inner joins leave out a receiver without a water board or a commune-district-voivodeship
    // chain. Ordering by osc_id after the address keeps receivers with the same address in a fixed
    // order.
    qryMain().setSql(QStringLiteral(
        "SELECT DISTINCT osc_id, osc_adres, rzgw_nazwa, gm_nazwa, pow_nazwa, woj_nazwa FROM odbiorniki_sc "
        "INNER JOIN rzgw ON rzgw_id = osc_rzgw_id INNER JOIN gminy ON gm_id = osc_gm_id INNER JOIN powiaty "
        "ON "
        "pow_id = gm_pow_id INNER JOIN wojewodztwa ON woj_id = pow_woj_id WHERE osc_z_id = :z_id "
        "ORDER BY osc_adres, osc_id"));
}

// Binds the statement whose receivers are listed.
void TprtZal4Nag::SetZestawienie(int zId) {
    qryMain().setParam(QStringLiteral("z_id"), zId);
}

// One row per receiver in five columns, numbered by [LINE#] and centred by the "c" of "cllll".
ReportLayout TprtZal4Nag::layout() const {
    ReportLayout l;
    ReportParts::AddHeaderLines(l);
    ReportParts::AddFormHead(
        l,
        QStringLiteral("WYKAZ ZAWIERAJĄCY INFORMACJE O ŚCIEKACH WPROWADZANYCH DO WÓD LUB "
                       "DO ZIEMI ORAZ INFORMACJE O WYSOKOŚCI NALEŻNYCH OPŁAT"),
        QStringLiteral("WPROWADZANIE ŚCIEKÓW DO WÓD LUB DO ZIEMI"),
        {QStringLiteral("Podmiot korzystający ze środowiska"), QStringLiteral("rok: ")});
    const ReportColumns cols{{10, 62, 40, 40, 38}};
    AddPlainTable(l, BandKind::ColumnHeader, cols,
                  {QStringLiteral("Lp."), QStringLiteral("Adres"), QStringLiteral("Gmina"),
                   QStringLiteral("Powiat"), QStringLiteral("RZGW")},
                  {QStringLiteral("[LINE#]"), QStringLiteral("[OSC_ADRES]"), QStringLiteral("[GM_NAZWA]"),
                   QStringLiteral("[POW_NAZWA]"), QStringLiteral("[RZGW_NAZWA]")},
                  QStringLiteral("cllll"));
    ReportParts::AddPageFooter(l);
    return l;
}

// --- heads of the tables

TprtScTabelaNag::TprtScTabelaNag(Connection& connection, const QString& caption, const QString& title,
                                 const QString& subtitle, QObject* parent)
    : TbcPrint(connection, parent), title_(title), subtitle_(subtitle) {
    // The caption, title and subtitle are all supplied by the subclasses.
    setCaption(caption);
    Query& q = qryMain();
    // The permit is left-joined, so receivers without one are still listed. The receiver kind and
    // the permit status are inner-joined, so a receiver with either unset is left out. The
    // ordering matches that of TprtZal4Nag.
    q.setSql(QStringLiteral(
        "SELECT osc_id, osc_adres, osc_nazwa, osc_rzgw_id, rzgw_nazwa, rzgw_wsp_roznicujacy, osc_gm_id, "
        "gm_nazwa, pow_id, pow_nazwa, woj_id, woj_nazwa, osc_z_id, osc_ros_id, ros_nazwa, osc_spwsc_id, "
        "spwsc_nazwa, osc_pwp_id, pwp_id, pwp_numer, pwp_data_wyd, pwp_organ_wyd, pwp_term_obow_0, "
        "pwp_term_obow_1 FROM odbiorniki_sc INNER JOIN rzgw ON rzgw_id = osc_rzgw_id INNER JOIN gminy ON "
        "gm_id = osc_gm_id INNER JOIN powiaty ON pow_id = gm_pow_id INNER JOIN wojewodztwa ON woj_id = "
        "pow_woj_id LEFT OUTER JOIN pozwolenia_wp ON pwp_id = osc_pwp_id INNER JOIN rdz_odbiornikow_sc ON "
        "ros_id = osc_ros_id INNER JOIN statusy_pozwolen_wp_sc ON spwsc_id = osc_spwsc_id WHERE osc_z_id = "
        ":z_id ORDER BY osc_adres ASC, osc_id"));
    // The permit description and validity of each row are derived from the status column
    // osc_spwsc_id and the columns of the pwp join.
    PermitColumns::AddFields(q,
                             PermitColumns::ByStatus(QStringLiteral("osc_spwsc_id"), QStringLiteral("pwp")));
}

void TprtScTabelaNag::SetZestawienie(int zId) {
    qryMain().setParam(QStringLiteral("z_id"), zId);
}

ReportLayout TprtScTabelaNag::layout() const {
    ReportLayout l;
    ReportParts::AddHeaderLines(l);
    AddTitle(l, title_);
    l.addBand(BandKind::Title, 8).cells = {Caption(l, subtitle_, 8)};
    l.addBand(BandKind::Title, 3);
    const ReportColumns cols{{10, 38, 32, 37, 46, 27}};
    // "Lp.", the receiver kind and the permit's two sub-columns sit under multi-row headings.
    // "Odbiornik ścieków" and the permit heading each cover two columns of the second head row.
    l.bands.push_back(Head(
        l, BandKind::ColumnHeader, cols,
        {{0, 1, 0, 2, QStringLiteral("Lp.")},
         {1, 2, 0, 1, QStringLiteral("Odbiornik ścieków")},
         {1, 1, 1, 1, QStringLiteral("adres")},
         {2, 1, 1, 1, QStringLiteral("nazwa odbiornika")},
         {3, 1, 0, 2,
          QStringLiteral("Rodzaj odbiornika\n(rzeka, jezioro, ziemia, wewnętrzne wody morskie, wody morza "
                         "terytorialnego)")},
         {4, 2, 0, 1, QStringLiteral("Pozwolenie wodnoprawne/zintegrowane")},
         {4, 1, 1, 1, QStringLiteral("numer i data wydania oraz organ, który wydał")},
         {5, 1, 1, 1, QStringLiteral("termin obowiązywania")}},
        Numbers(6)));
    // Four receiver cells followed by the permit cells; "clllll" centres only the row number.
    l.addBand(BandKind::Detail, RowHeight).cells =
        Row(cols,
            QStringList{QStringLiteral("[LINE#]"), QStringLiteral("[OSC_ADRES]"),
                        QStringLiteral("[OSC_NAZWA]"), QStringLiteral("[ROS_NAZWA]")} +
                PermitColumns::Cells,
            QStringLiteral("clllll"));
    ReportParts::AddPageFooter(l);
    return l;
}

// Tables A to D share one query and one layout; they differ only in caption, title and subtitle.
TprtScTabelaANag::TprtScTabelaANag(Connection& connection, QObject* parent)
    : TprtScTabelaNag(connection, QStringLiteral("Tabela A - Nagłówek"), QStringLiteral("TABELA A"),
                      QStringLiteral("WPROWADZANIE ŚCIEKÓW DO WÓD LUB DO ZIEMI"), parent) {}

TprtScTabelaBNag::TprtScTabelaBNag(Connection& connection, QObject* parent)
    : TprtScTabelaNag(connection, QStringLiteral("Tabela B - Nagłówek"), QStringLiteral("TABELA B"),
                      QStringLiteral("WPROWADZANIE WÓD CHŁODNICZYCH"), parent) {}

TprtScTabelaCNag::TprtScTabelaCNag(Connection& connection, QObject* parent)
    : TprtScTabelaNag(
          connection, QStringLiteral("Tabela C - Nagłówek"), QStringLiteral("TABELA C"),
          QStringLiteral("WPROWADZANIE WÓD OPADOWYCH LUB ROZTOPOWYCH POCHODZĄCYCH Z POWIERZCHNI "
                         "ZANIECZYSZCZONYCH O TRWAŁEJ NAWIERZCHNI UJĘTYCH W OTWARTE LUB ZAMKNIĘTE "
                         "SYSTEMY KANALIZACYJNE, Z WYJĄTKIEM KANALIZACJI OGÓLNOSPŁAWNEJ"),
          parent) {}

TprtScTabelaDNag::TprtScTabelaDNag(Connection& connection, QObject* parent)
    : TprtScTabelaNag(connection, QStringLiteral("Tabela D - Nagłówek"), QStringLiteral("TABELA D"),
                      QStringLiteral("WPROWADZANIE WÓD ZASOLONYCH"), parent) {}

// --- Table A of one code

TprtScTabelaA::TprtScTabelaA(Connection& connection, QObject* parent) : TbcPrint(connection, parent) {
    setCaption(QStringLiteral("Tabela A"));
    // ROW_NUMBER() runs over the whole result, which holds the rows of a single code because of
    // :kta_id. With three indicator rows, row 1 carries kta_kod_wydr and kta_ilosc_wydr, and rows
    // 2 and 3 get NULL, so those cells print blank.
    Query& q = qryMain();
    // The code and its quantity are printed on the first row only.
    q.setSql(QStringLiteral(
        "SELECT owta_id, owta_kta_id, owta_wtasc_id, wtasc_nazwa, wtasc_grupa_0, wtasc_grupa_1, "
        "owta_zawartosc, owta_il_subst_brt, owta_il_subst_w_pw, owta_il_subst_nt, owta_stawka_jedn, "
        "owta_wsp_rozn, owta_stawka, owta_kwota, kta_kod, kta_ilosc, kta_kwota, osc_adres, osc_nazwa, "
        "CASE WHEN ROW_NUMBER() OVER (ORDER BY owta_id) = 1 THEN kta_kod END AS kta_kod_wydr, "
        "CASE WHEN ROW_NUMBER() OVER (ORDER BY owta_id) = 1 THEN kta_ilosc END AS kta_ilosc_wydr "
        "FROM oplaty_za_wsk_ta INNER JOIN wskazniki_ta_sc ON wtasc_id = owta_wtasc_id INNER JOIN kody_ta ON "
        "kta_id = owta_kta_id INNER JOIN odbiorniki_sc ON osc_id = kta_osc_id WHERE owta_kta_id = :kta_id "
        "ORDER BY owta_id ASC"));
    // Only the two fee columns get a format; the other figures print as the query returns them.
    q.field(QStringLiteral("owta_kwota")).setDisplayFormat(kAmount);
    q.field(QStringLiteral("kta_kwota")).setDisplayFormat(kAmount);
}

// Binds the discharge code whose indicator rows are printed.
void TprtScTabelaA::SetKod(int ktaId) {
    qryMain().setParam(QStringLiteral("kta_id"), ktaId);
}

ReportLayout TprtScTabelaA::layout() const {
    ReportLayout l;
    ReportParts::AddHeaderLines(l);
    AddTitle(l, QStringLiteral("TABELA A"));
    AddReceiverLine(l);
    // Eleven columns: the code and the quantity under a shared heading, then one column for each
    // of the nine other headings.
    const ReportColumns cols{{9, 16, 22, 15, 16, 16, 16, 20, 18, 16, 26}};
    std::vector<Heading> headings = {{0, 2, 0, 1, QStringLiteral("Wprowadzane ścieki")},
                                     {0, 1, 1, 1, QStringLiteral("kod")},
                                     {1, 1, 1, 1, QStringLiteral("ilość [m³]")}};
    const QStringList others = {QStringLiteral("Wskaźniki"),
                                QStringLiteral("Zawartość [mg/dm³]"),
                                QStringLiteral("Ilość substancji brutto [kg]"),
                                QStringLiteral("Ilość substancji w pobranej wodzie [kg]"),
                                QStringLiteral("Ilość substancji netto [kg]"),
                                QStringLiteral("Jednostkowa stawka opłaty [zł]"),
                                QStringLiteral("Wsp. różnicujący"),
                                QStringLiteral("Stawka opłaty [zł]"),
                                QStringLiteral("Wysokość opłaty za poszczególne substancje [zł]")};
    // Heading i goes to column 2 + i and spans both head rows, so "Wskaźniki" lands in column 2
    // and the fee per substance in column 10.
    for (int i = 0; i < others.size(); ++i)
        headings.push_back({2 + i, 1, 0, 2, others.at(i)});
    l.bands.push_back(Head(l, BandKind::ColumnHeader, cols, headings, Numbers(11)));
    // Alignment "crlrrrrrrrr": code centred, quantity right, indicator name left, and every later
    // figure right.
    l.addBand(BandKind::Detail, RowHeight).cells = Row(
        cols,
        {QStringLiteral("[KTA_KOD_WYDR]"), QStringLiteral("[KTA_ILOSC_WYDR]"),
         QStringLiteral("[WTASC_NAZWA]"), QStringLiteral("[OWTA_ZAWARTOSC]"),
         QStringLiteral("[OWTA_IL_SUBST_BRT]"), QStringLiteral("[OWTA_IL_SUBST_W_PW]"),
         QStringLiteral("[OWTA_IL_SUBST_NT]"), QStringLiteral("[OWTA_STAWKA_JEDN]"),
         QStringLiteral("[OWTA_WSP_ROZN]"), QStringLiteral("[OWTA_STAWKA]"), QStringLiteral("[OWTA_KWOTA]")},
        QStringLiteral("crlrrrrrrrr"));
    // The code's fee as computed (the highest of the basic indicators and the others, with its
    // multipliers), not the sum of the rows: after the code's last row.
    l.addBand(BandKind::GroupFooter, RowHeight, QStringLiteral("OWTA_KTA_ID")).cells =
        FeeTotalRow(cols, QStringLiteral("[KTA_KWOTA]"));
    ReportParts::AddPageFooter(l);
    return l;
}

// --- Table B

TprtScTabelaB::TprtScTabelaB(Connection& connection, QObject* parent) : TbcPrint(connection, parent) {
    setCaption(QStringLiteral("Tabela B"));
    // The rates of the temperature bands of the statement's rate year.
    const auto band = [](const char* code) {
        return QStringLiteral("(SELECT sotc_kwota FROM so_tabela_c WHERE sotc_rok_id = z_rok_st_opl_id AND "
                              "sotc_kod = '%1')")
            .arg(QLatin1String(code));
    };
    // The three rates depend only on the statement, so every receiver row repeats the same values
    // in jso_1 to jso_3. The codes fill %1 to %3 in the order of the three range headings.
    qryMain().setSql(
        QStringLiteral("SELECT osc_id, osc_chl_ilosc, osc_chl_temp_sc, osc_chl_temp_odb, "
                       "osc_chl_jedn_st_opl, %1 AS jso_1, %2 AS jso_2, %3 AS jso_3, osc_chl_oplata "
                       "FROM odbiorniki_sc INNER JOIN zestawienia ON z_id = osc_z_id WHERE "
                       "osc_z_id = :z_id ORDER BY osc_adres ASC, osc_id")
            .arg(band(kKodTemp26_32), band(kKodTemp32_35), band(kKodTempPonad35)));
    // Only the fee column gets a format.
    qryMain().field(QStringLiteral("osc_chl_oplata")).setDisplayFormat(kAmount);
}

// Binds the statement whose receivers are listed.
void TprtScTabelaB::SetZestawienie(int zId) {
    qryMain().setParam(QStringLiteral("z_id"), zId);
}

ReportLayout TprtScTabelaB::layout() const {
    ReportLayout l;
    ReportParts::AddHeaderLines(l);
    AddTitle(l, QStringLiteral("TABELA B"));
    const ReportColumns cols{{10, 24, 22, 24, 24, 24, 24, 38}};
    // Three head rows: "Jednostkowa stawka opłaty" and its range caption span columns 4 to 6 above
    // one column per temperature range. "Lp.", the receiver temperature and the fee span all three
    // rows.
    l.bands.push_back(Head(l, BandKind::ColumnHeader, cols,
                           {{0, 1, 0, 3, QStringLiteral("Lp.")},
                            {1, 2, 0, 1, QStringLiteral("Wody chłodnicze")},
                            {1, 1, 1, 2, QStringLiteral("ilość [1000 m³]")},
                            {2, 1, 1, 2, QStringLiteral("temperatura [C]")},
                            {3, 1, 0, 3, QStringLiteral("Temperatura odbiornika [C]")},
                            {4, 3, 0, 1, QStringLiteral("Jednostkowa stawka opłaty")},
                            {4, 3, 1, 1, QStringLiteral("zakres temperatur wód chłodniczych")},
                            {4, 1, 2, 1, QStringLiteral("t > 26 C i <= 32 C")},
                            {5, 1, 2, 1, QStringLiteral("t > 32 C i <= 35 C")},
                            {6, 1, 2, 1, QStringLiteral("t > 35 C")},
                            {7, 1, 0, 3, QStringLiteral("Wysokość opłaty [zł]")}},
                           Numbers(8)));
    l.addBand(BandKind::Detail, RowHeight).cells = Row(
        cols,
        {QStringLiteral("[LINE#]"), QStringLiteral("[OSC_CHL_ILOSC]"), QStringLiteral("[OSC_CHL_TEMP_SC]"),
         QStringLiteral("[OSC_CHL_TEMP_ODB]"), QStringLiteral("[JSO_1]"), QStringLiteral("[JSO_2]"),
         QStringLiteral("[JSO_3]"), QStringLiteral("[OSC_CHL_OPLATA]")},
        QStringLiteral("crrrrrrr"));
    // The summary adds up the printed fee rows, unlike Table A, whose footer prints the code's
    // stored fee.
    l.addBand(BandKind::Summary, RowHeight).cells =
        FeeTotalRow(cols, QStringLiteral("[SUM(OSC_CHL_OPLATA)]"));
    ReportParts::AddPageFooter(l);
    return l;
}

// --- Table C of one receiver

TprtScTabelaC::TprtScTabelaC(Connection& connection, QObject* parent) : TbcPrint(connection, parent) {
    setCaption(QStringLiteral("Tabela C"));
    // One row per land-type fee of the receiver, ordered by the form's print position
    // sotd_poz_wydr and then by entry order.
    qryMain().setSql(QStringLiteral(
        "SELECT sotd_nazwa, oor_powierzchnia, oor_jedn_st_opl, oor_oplata, osc_adres, osc_nazwa FROM "
        "oplaty_opady_roztopy INNER JOIN so_tabela_d ON oor_sotd_id = sotd_id INNER JOIN odbiorniki_sc ON "
        "osc_id = oor_osc_id WHERE oor_osc_id = :osc_id ORDER BY sotd_poz_wydr ASC, oor_id"));
    qryMain().field(QStringLiteral("oor_oplata")).setDisplayFormat(kAmount);
}

// Binds the receiver whose land-type fees are printed.
void TprtScTabelaC::SetOdbiornik(int oscId) {
    qryMain().setParam(QStringLiteral("osc_id"), oscId);
}

ReportLayout TprtScTabelaC::layout() const {
    ReportLayout l;
    ReportParts::AddHeaderLines(l);
    AddTitle(l, QStringLiteral("TABELA C"));
    AddReceiverLine(l);
    const ReportColumns cols{{10, 95, 25, 30, 30}};
    // The column numbers "1", "2", "6", "7" and "8" are listed here instead of coming from
    // Numbers().
    l.bands.push_back(Head(l, BandKind::ColumnHeader, cols,
                           {{0, 2, 0, 1, QStringLiteral("Charakterystyka terenu")},
                            {0, 1, 1, 1, QStringLiteral("Lp.")},
                            {1, 1, 1, 1, QStringLiteral("Rodzaj terenu")},
                            {2, 1, 0, 2, QStringLiteral("Powierzchnia [m²]")},
                            {3, 1, 0, 2, QStringLiteral("Roczna jednostkowa stawka opłaty [zł]")},
                            {4, 1, 0, 2, QStringLiteral("Wysokość opłaty półrocznej [zł]")}},
                           {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("6"),
                            QStringLiteral("7"), QStringLiteral("8")}));
    l.addBand(BandKind::Detail, RowHeight).cells =
        Row(cols,
            {QStringLiteral("[LINE#]"), QStringLiteral("[SOTD_NAZWA]"), QStringLiteral("[OOR_POWIERZCHNIA]"),
             QStringLiteral("[OOR_JEDN_ST_OPL]"), QStringLiteral("[OOR_OPLATA]")},
            QStringLiteral("clrrr"));
    // A total of the fee rows printed above it.
    l.addBand(BandKind::Summary, RowHeight).cells = FeeTotalRow(cols, QStringLiteral("[SUM(OOR_OPLATA)]"));
    ReportParts::AddPageFooter(l);
    return l;
}

// --- Table D

TprtScTabelaD::TprtScTabelaD(Connection& connection, QObject* parent) : TbcPrint(connection, parent) {
    setCaption(QStringLiteral("Tabela D"));
    // The rates of chlorides and sulphates of the statement's rate year, in the Gdańsk water board's
    // area and elsewhere.
    qryMain().setSql(QStringLiteral(
        "SELECT osc_id, osc_chls_ilosc, osc_chls_stezenie, osc_chls_jedn_st_opl, (SELECT sota_kwota FROM "
        "so_tabela_a WHERE sota_rok_id = z_rok_st_opl_id AND sota_kod = 'Cl+SO4-RZGW-Gd') AS jso_gd, (SELECT "
        "sota_kwota FROM so_tabela_a WHERE sota_rok_id = z_rok_st_opl_id AND sota_kod = 'Cl+SO4') AS jso_r, "
        "osc_chls_oplata FROM odbiorniki_sc INNER JOIN zestawienia ON z_id = osc_z_id WHERE osc_z_id = :z_id "
        "ORDER BY osc_adres, osc_id"));
    // Only the fee column gets a format.
    qryMain().field(QStringLiteral("osc_chls_oplata")).setDisplayFormat(kAmount);
}

// Binds the statement whose receivers are listed.
void TprtScTabelaD::SetZestawienie(int zId) {
    qryMain().setParam(QStringLiteral("z_id"), zId);
}

ReportLayout TprtScTabelaD::layout() const {
    ReportLayout l;
    ReportParts::AddHeaderLines(l);
    AddTitle(l, QStringLiteral("TABELA D"));
    const ReportColumns cols{{10, 35, 40, 30, 30, 45}};
    // Like Table C, this head lists its own column numbers, "1", "2", "3", "5", "6" and "8",
    // instead of using Numbers(). The two rate columns sit under a shared heading.
    l.bands.push_back(
        Head(l, BandKind::ColumnHeader, cols,
             {{0, 1, 0, 2, QStringLiteral("Lp.")},
              {1, 2, 0, 1, QStringLiteral("Wody o zawartości sumy jonów chlorków i siarczanów > 500 mg/dm³")},
              {1, 1, 1, 1, QStringLiteral("Ilość [m³]")},
              {2, 1, 1, 1, QStringLiteral("Suma jonów chlorków i siarczanów [mg/dm³]")},
              {3, 2, 0, 1, QStringLiteral("Jednostkowa stawka opłaty")},
              {3, 1, 1, 1, QStringLiteral("Obszar RZGW Gdańsk")},
              {4, 1, 1, 1, QStringLiteral("Pozostały obszar RZGW")},
              {5, 1, 0, 2, QStringLiteral("Wysokość opłaty [zł]")}},
             {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5"),
              QStringLiteral("6"), QStringLiteral("8")}));
    l.addBand(BandKind::Detail, RowHeight).cells = Row(
        cols,
        {QStringLiteral("[LINE#]"), QStringLiteral("[OSC_CHLS_ILOSC]"), QStringLiteral("[OSC_CHLS_STEZENIE]"),
         QStringLiteral("[JSO_GD]"), QStringLiteral("[JSO_R]"), QStringLiteral("[OSC_CHLS_OPLATA]")},
        QStringLiteral("crrrrr"));
    // A total of the fee rows printed above it.
    l.addBand(BandKind::Summary, RowHeight).cells =
        FeeTotalRow(cols, QStringLiteral("[SUM(OSC_CHLS_OPLATA)]"));
    ReportParts::AddPageFooter(l);
    return l;
}

// --- the print entries

namespace {

// False for a null query as well as for a closed or empty one, so callers can pass an accessor's
// result directly.
bool HasRow(const Query* q) {
    return q && q->isActive() && !q->isEmpty();
}

// Reads an integer key from the current row, narrowed to int.
int Key(const Query& q, const char* field) {
    return int(q.fieldByName(QLatin1String(field)).asInteger());
}

// Fits any printout class with a (Connection&) constructor and SetZestawienie(int); the result is
// returned as the TbcPrint base.
template <class Printout> std::unique_ptr<TbcPrint> ForStatement(Connection& connection, int zId) {
    auto printout = std::make_unique<Printout>(connection);
    printout->SetZestawienie(zId);
    return printout;
}

} // namespace

// Table A takes the current discharge-code row and Table C the current land-fee row. Every other
// printout needs a current receiver row, whose osc_z_id gives the statement. The result is nullptr
// whenever the row a printout needs is missing.
std::unique_ptr<TbcPrint> MakeSewagePrintout(SewageDischarge& sewage, SewagePrintout which) {
    // What is typed is what is printed.
    for (Query* q : {sewage.qryOplZaWskTA(), sewage.qryKdTA(), sewage.qryOplOR(), sewage.qryOdbSc()})
        if (q->isEditing())
            q->post();
    Connection& cn = sewage.dm().connection();
    if (which == SewagePrintout::TabelaA) {
        // Table A prints the code at qryKdTA's current row.
        if (!HasRow(sewage.qryKdTA()))
            return nullptr;
        auto printout = std::make_unique<TprtScTabelaA>(cn);
        printout->SetKod(Key(*sewage.qryKdTA(), "kta_id"));
        return printout;
    }
    if (which == SewagePrintout::TabelaC) {
        // The receiver comes from the current land-fee row's oor_osc_id, so a receiver without
        // land-fee rows gives nullptr here.
        if (!HasRow(sewage.qryOplOR()))
            return nullptr;
        auto printout = std::make_unique<TprtScTabelaC>(cn);
        printout->SetOdbiornik(Key(*sewage.qryOplOR(), "oor_osc_id"));
        return printout;
    }
    const Query* receivers = sewage.qryOdbSc();
    if (!HasRow(receivers))
        return nullptr;
    // Any receiver row of the statement gives the same zId, so the current row is enough.
    const int zId = Key(*receivers, "osc_z_id");
    switch (which) {
    case SewagePrintout::Zal4Nag: {
        // No list is made while the current receiver row has no woj_id.
        if (receivers->fieldByName(QStringLiteral("woj_id")).isNull())
            return nullptr;
        auto printout = std::make_unique<TprtZal4Nag>(cn);
        printout->SetZestawienie(zId);
        // In this file, the annex-4 list is the only printout given the statement head.
        SetStatementHead(*printout, cn, zId);
        return printout;
    }
    case SewagePrintout::TabelaANag:
        return ForStatement<TprtScTabelaANag>(cn, zId);
    case SewagePrintout::TabelaBNag:
        return ForStatement<TprtScTabelaBNag>(cn, zId);
    case SewagePrintout::TabelaCNag:
        return ForStatement<TprtScTabelaCNag>(cn, zId);
    case SewagePrintout::TabelaDNag:
        return ForStatement<TprtScTabelaDNag>(cn, zId);
    case SewagePrintout::TabelaB:
        return ForStatement<TprtScTabelaB>(cn, zId);
    case SewagePrintout::TabelaD:
        return ForStatement<TprtScTabelaD>(cn, zId);
    case SewagePrintout::TabelaAGm:
    case SewagePrintout::TabelaBGm:
    case SewagePrintout::TabelaCGm:
    case SewagePrintout::TabelaDGm:
        return MakeSewageCommuneSums(cn, which, zId);
    // These are handled before the switch; they are listed so the switch names every value, and
    // they end in nullptr.
    case SewagePrintout::TabelaA:
    case SewagePrintout::TabelaC:
        break;
    }
    return nullptr;
}

std::unique_ptr<TbcPrint> MakeSewageCommuneSums(Connection& connection, SewagePrintout which, int zId) {
    // Each entry pairs a printout value with its caption, its sum source and its column heading.
    struct Table {
        SewagePrintout which;
        const char* caption;
        // Built from the amount column, the table or join it comes from, and the commune and
        // statement columns.
        CommuneSumsSource source;
        const char* heading;
    };
    const QString receivers = QStringLiteral("odbiorniki_sc");
    const QString commune = QStringLiteral("osc_gm_id");
    const QString statement = QStringLiteral("osc_z_id");
    // Table A sums kta_kwota, each code's fee, over the codes joined to their receivers; Tables B
    // and D sum receiver columns directly; Table C sums land-fee rows joined to their receivers.
    const Table tables[] = {
        {SewagePrintout::TabelaAGm,
         "Tabela A - Suma opłat za wprowadzanie ścieków w poszczególnych gminach ",
         {QStringLiteral("kta_kwota"),
          QStringLiteral("kody_ta INNER JOIN odbiorniki_sc ON osc_id = kta_osc_id"), commune, statement},
         "Suma opłat za wprowadzanie ścieków w poszczególnych gminach [zł]"},
        {SewagePrintout::TabelaBGm,
         "Tabela B - Suma opłat w poszczególnych gminach",
         {QStringLiteral("osc_chl_oplata"), receivers, commune, statement},
         "Suma opłat za wprowadzanie wód chłodniczych w poszczególnych gminach [zł]"},
        {SewagePrintout::TabelaCGm,
         "Tabela C - Suma opłat w poszczególnych gminach",
         {QStringLiteral("oor_oplata"),
          QStringLiteral("oplaty_opady_roztopy INNER JOIN odbiorniki_sc ON osc_id = oor_osc_id"), commune,
          statement},
         "Suma opłat za wprowadzanie wód opadowych lub roztopowych w poszczególnych gminach [zł]"},
        {SewagePrintout::TabelaDGm,
         "Tabela D - Suma opłat w poszczególnych gminach",
         {QStringLiteral("osc_chls_oplata"), receivers, commune, statement},
         "Suma opłat za wprowadzanie wód zasolonych w poszczególnych gminach [zł]"},
    };
    // A value without an entry, such as a non-sum table, gives nullptr.
    for (const Table& t : tables)
        if (t.which == which) {
            auto printout = std::make_unique<TprtCommuneSums>(connection, QString::fromUtf8(t.caption),
                                                              t.source, QString::fromUtf8(t.heading));
            printout->SetZest(zId);
            return printout;
        }
    return nullptr;
}

void AddSewagePrintouts(Connection& connection, const StatementPrintoutRequest& request,
                        std::vector<StatementPrintout>& printouts) {
    // The shared tail of the three queries below, with the parameters zId, wojId, wojId. A wojId
    // of 0 makes "? = 0" true and keeps the receivers of every commune.
    const QString inVoivodeship = QStringLiteral("INNER JOIN gminy ON gm_id = osc_gm_id INNER JOIN powiaty "
                                                 "ON pow_id = gm_pow_id WHERE osc_z_id = ? AND "
                                                 "(? = 0 OR pow_woj_id = ?)");
    const QVariantList params = {request.zId, request.wojId, request.wojId};
    // Nothing is added when the statement has no receiver in the chosen area; FIRST 1 fetches at
    // most one row for this check.
    if (connection.run(QStringLiteral("SELECT FIRST 1 osc_id FROM odbiorniki_sc ") + inVoivodeship, params)
            .next() == false)
        return;
    // Names read "Ścieki - <caption>", plus " - <place>" when a place is given. Trimming removes
    // the trailing space of the Table A commune-sums caption.
    auto add = [&](std::unique_ptr<TbcPrint> printout, const QString& place = QString()) {
        QString name = QStringLiteral("Ścieki - ") + printout->caption().trimmed();
        if (!place.isEmpty())
            name += QStringLiteral(" - ") + place;
        printouts.push_back(StatementPrintout{name, std::move(printout)});
    };
    // Printouts are added in annex order: the annex-4 list, then for each table its head, its body
    // or bodies and its commune sums. The statement-wide printouts take request.zId alone; wojId
    // narrows only the check above, the Table A codes and the Table C receivers.
    auto zal4 = std::make_unique<TprtZal4Nag>(connection);
    zal4->SetZestawienie(request.zId);
    SetStatementHead(*zal4, connection, request.zId);
    add(std::move(zal4));

    add(ForStatement<TprtScTabelaANag>(connection, request.zId));
    QSqlQuery codes = connection.run(
        QStringLiteral(
            "SELECT kta_id, osc_adres, osc_nazwa, kta_kod FROM kody_ta INNER JOIN odbiorniki_sc ON osc_id "
            "= kta_osc_id ") +
            inVoivodeship + QStringLiteral(" ORDER BY osc_adres, osc_id, kta_id"),
        params);
    // One Table A per code, ordered by receiver and then by code, named for example "Ścieki -
    // Tabela A - <address>, <name>, kod <code>".
    while (codes.next()) {
        auto tableA = std::make_unique<TprtScTabelaA>(connection);
        tableA->SetKod(codes.value(0).toInt());
        add(std::move(tableA),
            QStringLiteral("%1, %2, kod %3")
                .arg(codes.value(1).toString().trimmed(), codes.value(2).toString().trimmed(),
                     codes.value(3).toString().trimmed()));
    }
    // MakeSewageCommuneSums has an entry for each of the four commune-sum values, so add() gets a
    // printout here and in the three calls below.
    add(MakeSewageCommuneSums(connection, SewagePrintout::TabelaAGm, request.zId));

    add(ForStatement<TprtScTabelaBNag>(connection, request.zId));
    add(ForStatement<TprtScTabelaB>(connection, request.zId));
    add(MakeSewageCommuneSums(connection, SewagePrintout::TabelaBGm, request.zId));

    add(ForStatement<TprtScTabelaCNag>(connection, request.zId));
    QSqlQuery receivers =
        connection.run(QStringLiteral("SELECT osc_id, osc_adres, osc_nazwa FROM odbiorniki_sc ") +
                           inVoivodeship + QStringLiteral(" ORDER BY osc_adres, osc_id"),
                       params);
    // One Table C per receiver in the area, including receivers without land-fee rows.
    while (receivers.next()) {
        auto tableC = std::make_unique<TprtScTabelaC>(connection);
        tableC->SetOdbiornik(receivers.value(0).toInt());
        add(std::move(tableC), receivers.value(1).toString().trimmed() + QStringLiteral(", ") +
                                   receivers.value(2).toString().trimmed());
    }
    add(MakeSewageCommuneSums(connection, SewagePrintout::TabelaCGm, request.zId));

    add(ForStatement<TprtScTabelaDNag>(connection, request.zId));
    add(ForStatement<TprtScTabelaD>(connection, request.zId));
    add(MakeSewageCommuneSums(connection, SewagePrintout::TabelaDGm, request.zId));
}
