/*
 * Defines the waste-storage printouts of a statement and the functions that create them.
 * TprtZal5Nag lists the statement's storage sites. TprtOdpdTabelaA prints one site: its approval
 * and permit, the waste stored selectively and non-selectively with fee sums, and the removed
 * waste, from a main query plus three detail queries tied by :skod_id. MakeWastePrintout builds
 * one printout from the site current in an open waste editor, after posting pending edits.
 * AddWastePrintouts appends annex 5, one Table A per site and the commune sums to a list for
 * printing a whole statement.
 */
#include "waste/PrtOdpady.h"

#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "print/CommuneSums.h"
#include "print/FormTables.h"
#include "print/PermitColumns.h"
#include "statements/StatementHead.h"
#include "statements/TdmfZest.h"
#include "waste/TdmfZestOdpady.h"

#include <QSqlQuery>

using namespace FormTables;

namespace {

// Ways of storing (typy_skladowania_odpd).
constexpr int kSelektywnie = 100;
// Both values are formatted into the detail queries and into the section sums of Table A, so each
// sum covers exactly the rows printed in its section.
constexpr int kNieselektywnie = 101;

// Display formats shared by the stored and removed waste: masses with three decimals, money
// amounts with two.
const QString kMass = QStringLiteral("0.000,");
const QString kAmount = QStringLiteral("0.00,");

// The waste stored one way at the site, in the order it was entered.
void SetUpStoredWaste(Query& q, int wayOfStoring) {
    // Only the rows of the site bound to :skod_id, for one way of storing. wayOfStoring is an int
    // constant, so the interpolation adds only digits.
    q.setSql(QStringLiteral(
                 "SELECT odpd_id, odpd_skod_id, sotl_kod, sotl_rodzaj, odpd_masa, odpd_stan_uwodnienia, "
                 "odpd_wsp_rozn, odpd_liczba_dob, odpd_jedn_st_opl, odpd_oplata FROM odpady INNER "
                 "JOIN so_tabela_l ON sotl_id = odpd_sotl_id WHERE odpd_skod_id = :skod_id AND "
                 "odpd_tsodpd_id = %1 ORDER BY odpd_id")
                 .arg(wayOfStoring));
    // The formats are set by field name, so each name must match a column of the select list
    // above.
    q.field(QStringLiteral("odpd_masa")).setDisplayFormat(kMass);
    q.field(QStringLiteral("odpd_stan_uwodnienia")).setDisplayFormat(QStringLiteral("0.0"));
    q.field(QStringLiteral("odpd_wsp_rozn")).setDisplayFormat(QStringLiteral("0.000"));
    q.field(QStringLiteral("odpd_jedn_st_opl")).setDisplayFormat(kAmount);
    q.field(QStringLiteral("odpd_oplata")).setDisplayFormat(kAmount);
}

// One section of stored waste: its caption, its head, its rows (the head again on a new page) and
// the sum of its fees.
void AddStoredSection(ReportLayout& l, const QString& caption, const QString& dataSet,
                      const QString& sumField) {
    // A 3-high gap and a 6-high caption open the section; neither band is bound to a data set.
    l.addBand(BandKind::Detail, 3);
    l.addBand(BandKind::Detail, 6).cells = {
        Caption(l, caption, 6, Qt::AlignLeft | Qt::AlignVCenter, ReportFont{9, true, false})};
    // Nine widths for nine head texts, nine row cells and the nine letters of "cclrrrrrr": number
    // and code centred, kind left, figures right. They add up to 277, as every column set in this
    // file does.
    const ReportColumns cols{{10, 22, 95, 22, 22, 20, 18, 28, 40}};
    const ReportBand head = Head(
        l, BandKind::Detail, cols,
        Plain({QStringLiteral("Lp."), QStringLiteral("Kod odpadów"), QStringLiteral("Rodzaj odpadów"),
               QStringLiteral("Masa [Mg]"), QStringLiteral("Stan uwodnienia [%]"),
               QStringLiteral("Współczynnik"), QStringLiteral("Liczba dób"),
               QStringLiteral("Jednostkowa stawka opłaty [Mg/zł]"), QStringLiteral("Wysokość opłaty [zł]")}),
        Numbers(9));
    l.bands.push_back(head);
    // dataSet names the detail query this band repeats over, so it must equal a name given to
    // addDetail in the constructor.
    ReportBand& row = l.addBand(BandKind::Detail, RowHeight, dataSet);
    row.cells = Row(cols,
                    {QStringLiteral("[LINE#]"), QStringLiteral("[SOTL_KOD]"), QStringLiteral("[SOTL_RODZAJ]"),
                     QStringLiteral("[ODPD_MASA]"), QStringLiteral("[ODPD_STAN_UWODNIENIA]"),
                     QStringLiteral("[ODPD_WSP_ROZN]"), QStringLiteral("[ODPD_LICZBA_DOB]"),
                     QStringLiteral("[ODPD_JEDN_ST_OPL]"), QStringLiteral("[ODPD_OPLATA]")},
                    QStringLiteral("cclrrrrrr"));
    // The head is pushed once before the rows and repeated wherever the rows continue on a new
    // page.
    row.headOnNewPage = {head};
    // The total reads a field of the main query: "SUMA_SELEKTYWNIE" becomes the cell text
    // "[SUMA_SELEKTYWNIE]", which matches the suma_selektywnie column.
    l.addBand(BandKind::Detail, RowHeight).cells =
        FeeTotalRow(cols, QLatin1Char('[') + sumField + QLatin1Char(']'));
}

} // namespace

// --- annex 5

TprtZal5Nag::TprtZal5Nag(Connection& connection, QObject* parent) : TprtStatementForm(connection, parent) {
    setCaption(QStringLiteral("Załącznik nr 5 - Nagłówek"));
    // The statement's sites with commune, county and voivodeship, ordered by address and then key,
    // the same order in which AddWastePrintouts lists the Table A printouts. Because the joins are
    // inner, a site appears only when its whole commune–county–voivodeship chain exists.
    qryMain().setSql(QStringLiteral("SELECT DISTINCT skod_id, skod_adres, gm_nazwa, pow_nazwa, woj_nazwa "
                                    "FROM skladowiska_odpd INNER JOIN "
                                    "gminy ON gm_id = skod_gm_id INNER JOIN powiaty ON pow_id = gm_pow_id "
                                    "INNER JOIN wojewodztwa ON woj_id = "
                                    "pow_woj_id WHERE skod_z_id = :z_id ORDER BY skod_adres, skod_id"));
}

// Binds :z_id of the main query; it must be called before printing.
void TprtZal5Nag::SetZestawienie(int zId) {
    qryMain().setParam(QStringLiteral("z_id"), zId);
}

ReportLayout TprtZal5Nag::layout() const {
    ReportLayout l;
    l.orientation = QPageLayout::Landscape;
    ReportParts::AddHeaderLines(l);
    ReportParts::AddFormHead(
        l,
        QStringLiteral("WYKAZ ZAWIERAJĄCY INFORMACJE O SKŁADOWANYCH ODPADACH ORAZ "
                       "INFORMACJE O WYSOKOŚCI NALEŻNYCH OPŁAT"),
        QStringLiteral("SKŁADOWANIE ODPADÓW"),
        {QStringLiteral("Podmiot korzystający ze środowiska"), QStringLiteral("rok*: ")});
    const ReportColumns cols{{12, 135, 65, 65}};
    l.bands.push_back(Head(l, BandKind::ColumnHeader, cols,
                           Plain({QStringLiteral("Lp."), QStringLiteral("Adres"), QStringLiteral("Gmina"),
                                  QStringLiteral("Powiat")}),
                           {}));
    l.addBand(BandKind::Detail, RowHeight).cells =
        Row(cols,
            {QStringLiteral("[LINE#]"), QStringLiteral("[SKOD_ADRES]"), QStringLiteral("[GM_NAZWA]"),
             QStringLiteral("[POW_NAZWA]")},
            QStringLiteral("clll"));
    // A gap and the footnote for the asterisk after "rok" in the form head close the report as
    // summary bands.
    l.addBand(BandKind::Summary, 3);
    l.addBand(BandKind::Summary, 4).cells = {Caption(
        l,
        QStringLiteral("* Należy podać rok, którego dotyczy wykaz. W przypadku przedkładania wykazu za "
                       "okres półrocza należy dodatkowo podać, którego półrocza dotyczy."),
        4, Qt::AlignLeft | Qt::AlignTop, ReportFont{7, false, false}, NoBorder)};
    ReportParts::AddPageFooter(l);
    return l;
}

// --- Table A of a site

TprtOdpdTabelaA::TprtOdpdTabelaA(Connection& connection, QObject* parent) : TbcPrint(connection, parent) {
    setCaption(QStringLiteral("Tabela A"));
    // One row, for the site bound to :skod_id. COALESCE makes a section without rows sum to 0
    // instead of null. The left joins keep the site when it has no approval or permit, or when the
    // linked decision is of a kind the join does not ask for; in those cases the d_ or p_ columns
    // are null.
    Query& q = qryMain();
    // The sums of the sections are the sums of the rows printed in them.
    q.setSql(
        QStringLiteral(
            "SELECT skod_id, skod_z_id, skod_gm_id, gm_nazwa, pow_id, pow_nazwa, woj_id, woj_nazwa, "
            "skod_adres, "
            "skod_wrodpd_id, wrodpd_wartosc, skod_sdcodpd_decyzja_id, skod_dcodpd_decyzja_id, d.dcodpd_numer "
            "AS "
            "d_dcodpd_numer, d.dcodpd_data_wyd AS d_dcodpd_data_wyd, d.dcodpd_organ_wyd AS "
            "d_dcodpd_organ_wyd, "
            "d.dcodpd_term_obow_0 AS d_dcodpd_term_obow_0, d.dcodpd_term_obow_1 AS d_dcodpd_term_obow_1, "
            "skod_sdcodpd_zezwolenie_id, skod_dcodpd_zezwolenie_id, p.dcodpd_numer AS p_dcodpd_numer, "
            "p.dcodpd_data_wyd AS p_dcodpd_data_wyd, p.dcodpd_organ_wyd AS p_dcodpd_organ_wyd, "
            "p.dcodpd_term_obow_0 "
            "AS p_dcodpd_term_obow_0, p.dcodpd_term_obow_1 AS p_dcodpd_term_obow_1, skod_oplata, "
            "COALESCE((SELECT SUM(odpd_oplata) FROM odpady WHERE odpd_skod_id = skod_id AND odpd_tsodpd_id = "
            "%1), "
            "0) AS suma_selektywnie, "
            "COALESCE((SELECT SUM(odpd_oplata) FROM odpady WHERE odpd_skod_id = skod_id AND odpd_tsodpd_id = "
            "%2), "
            "0) AS suma_nieselektywnie "
            "FROM skladowiska_odpd INNER JOIN wsp_rozn_odpd ON wrodpd_id = skod_wrodpd_id INNER JOIN gminy "
            "ON "
            "gm_id = skod_gm_id INNER JOIN powiaty ON pow_id = gm_pow_id INNER JOIN wojewodztwa ON woj_id = "
            "pow_woj_id LEFT OUTER JOIN decyzje_odpd d ON d.dcodpd_id = skod_dcodpd_decyzja_id AND "
            "d.dcodpd_rdodpd_id = 100 LEFT OUTER JOIN decyzje_odpd p ON p.dcodpd_id = "
            "skod_dcodpd_zezwolenie_id AND "
            "p.dcodpd_rdodpd_id IN ( 101, 102, 103 ) WHERE skod_id = :skod_id")
            .arg(kSelektywnie)
            .arg(kNieselektywnie));
    q.field(QStringLiteral("suma_selektywnie")).setDisplayFormat(kAmount);
    q.field(QStringLiteral("suma_nieselektywnie")).setDisplayFormat(kAmount);
    // Four calculated text fields, filled for each row by the onCalcFields handler below and
    // printed by the layout's [CLC_…] cells.
    for (const char* c :
         {"clc_opis_decyzji", "clc_okres_decyzji", "clc_opis_zezwolenia", "clc_okres_zezwolenia"})
        q.addCalculatedField(QLatin1String(c), FieldType::String);
    // The approval and the permit, each described by its own status.
    const PermitColumns::Texts approval =
        PermitColumns::ByStatus(QStringLiteral("skod_sdcodpd_decyzja_id"), QStringLiteral("d_dcodpd"));
    const PermitColumns::Texts permit =
        PermitColumns::ByStatus(QStringLiteral("skod_sdcodpd_zezwolenie_id"), QStringLiteral("p_dcodpd"));
    // Both functions are captured by copy, so the handler stays valid after the constructor
    // returns. The same two strings are filled for the approval first and then reused for the
    // permit.
    q.onCalcFields += [approval, permit](Query& r) {
        QString description;
        QString validity;
        approval(r, &description, &validity);
        r.fieldByName(QStringLiteral("clc_opis_decyzji")).setValue(description);
        r.fieldByName(QStringLiteral("clc_okres_decyzji")).setValue(validity);
        permit(r, &description, &validity);
        r.fieldByName(QStringLiteral("clc_opis_zezwolenia")).setValue(description);
        r.fieldByName(QStringLiteral("clc_okres_zezwolenia")).setValue(validity);
    };

    // "selektywnie", "nieselektywnie" and "wydobyte" are the data sets the layout's row bands
    // repeat over; renaming one means renaming it in layout() too.
    SetUpStoredWaste(addDetail(QStringLiteral("selektywnie")), kSelektywnie);
    SetUpStoredWaste(addDetail(QStringLiteral("nieselektywnie")), kNieselektywnie);
    Query& removed = addDetail(QStringLiteral("wydobyte"));
    // Removed waste has no way of storing and no fee, only its two masses; the same :skod_id ties
    // it to the site.
    removed.setSql(
        QStringLiteral("SELECT odpdw_id, odpdw_skod_id, sotl_kod, sotl_rodzaj, odpdw_masa_zesklad, "
                       "odpdw_masa_wydob FROM odpady_wydobyte INNER JOIN so_tabela_l ON sotl_id = "
                       "odpdw_sotl_id WHERE odpdw_skod_id = :skod_id ORDER BY odpdw_id"));
    removed.field(QStringLiteral("odpdw_masa_zesklad")).setDisplayFormat(kMass);
    removed.field(QStringLiteral("odpdw_masa_wydob")).setDisplayFormat(kMass);
}

// Binds :skod_id of the main query, the same parameter name the detail queries use.
void TprtOdpdTabelaA::SetSkladowisko(int skodId) {
    qryMain().setParam(QStringLiteral("skod_id"), skodId);
}

ReportLayout TprtOdpdTabelaA::layout() const {
    ReportLayout l;
    l.orientation = QPageLayout::Landscape;
    ReportParts::AddHeaderLines(l);
    // The content width of the landscape page, so the place cell can fill the line after the
    // 80-wide kind cell.
    const double width = l.contentWidth();
    l.addBand(BandKind::Title, 7).cells = {Caption(l, QStringLiteral("TABELA A"), 7,
                                                   Qt::AlignLeft | Qt::AlignVCenter,
                                                   ReportFont{10, true, false}, NoBorder)};
    const ReportFont bold{9, true, false};
    ReportCell kind =
        TextCell(0, 0, 80, 8, QStringLiteral("SKŁADOWANIE ODPADÓW "), Qt::AlignCenter, bold, AllBorders);
    kind.expand = false;
    l.addBand(BandKind::Title, 8).cells = {
        kind,
        TextCell(80, 0, width - 80, 8, QStringLiteral("Miejsce korzystania ze środowiska: [SKOD_ADRES]"),
                 Qt::AlignLeft | Qt::AlignVCenter, bold, AllBorders)};
    l.addBand(BandKind::Title, 3);

    // The approval of the site's operating manual and the permit for recovery or disposal.
    const ReportColumns acts{{90, 48.5, 90, 48.5}};
    // A two-row head: each act's title spans its two columns, with the number/date/authority
    // column and the validity column beneath it.
    l.bands.push_back(Head(
        l, BandKind::Detail, acts,
        {{0, 2, 0, 1, QStringLiteral("Decyzja zatwierdzająca instrukcję eksploatacji składowiska")},
         {0, 1, 1, 1, QStringLiteral("numer i data wydania oraz organ, który wydał")},
         {1, 1, 1, 1, QStringLiteral("termin obowiązywania")},
         {2, 2, 0, 1,
          QStringLiteral("Zezwolenie na prowadzenie działalności w zakresie odzysku lub unieszkodliwiania "
                         "odpadów / pozwolenie zintegrowane / inna decyzja w zakresie gospodarki odpadami")},
         {2, 1, 1, 1, QStringLiteral("numer i data wydania oraz organ, który wydał")},
         {3, 1, 1, 1, QStringLiteral("termin obowiązywania")}},
        Numbers(4)));
    // The four calculated fields; the main query has one row per site, so this band prints once.
    l.addBand(BandKind::Detail, RowHeight).cells =
        Row(acts,
            {QStringLiteral("[CLC_OPIS_DECYZJI]"), QStringLiteral("[CLC_OKRES_DECYZJI]"),
             QStringLiteral("[CLC_OPIS_ZEZWOLENIA]"), QStringLiteral("[CLC_OKRES_ZEZWOLENIA]")},
            QStringLiteral("llll"));

    // The sum fields are columns of the main query, not of the detail queries.
    AddStoredSection(l, QStringLiteral("Odpady składowane selektywnie"), QStringLiteral("selektywnie"),
                     QStringLiteral("SUMA_SELEKTYWNIE"));
    AddStoredSection(l, QStringLiteral("Odpady składowane nieselektywnie"), QStringLiteral("nieselektywnie"),
                     QStringLiteral("SUMA_NIESELEKTYWNIE"));

    // The waste removed: no fee.
    l.addBand(BandKind::Detail, 3);
    l.addBand(BandKind::Detail, 6).cells = {Caption(l, QStringLiteral("Odpady wydobyte"), 6,
                                                    Qt::AlignLeft | Qt::AlignVCenter,
                                                    ReportFont{9, true, false})};
    // Five widths adding up to 277, matching the five head texts, the five cells and "cclrr".
    const ReportColumns removed{{10, 22, 145, 50, 50}};
    const ReportBand head =
        Head(l, BandKind::Detail, removed,
             Plain({QStringLiteral("Lp."), QStringLiteral("Kod odpadów"), QStringLiteral("Rodzaj odpadów"),
                    QStringLiteral("Masa zeskładowanych odpadów w danym roku [Mg]"),
                    QStringLiteral("Masa wydobytych odpadów w danym roku [Mg]")}),
             Numbers(5));
    l.bands.push_back(head);
    ReportBand& row = l.addBand(BandKind::Detail, RowHeight, QStringLiteral("wydobyte"));
    row.cells = Row(removed,
                    {QStringLiteral("[LINE#]"), QStringLiteral("[SOTL_KOD]"), QStringLiteral("[SOTL_RODZAJ]"),
                     QStringLiteral("[ODPDW_MASA_ZESKLAD]"), QStringLiteral("[ODPDW_MASA_WYDOB]")},
                    QStringLiteral("cclrr"));
    row.headOnNewPage = {head};
    ReportParts::AddPageFooter(l);
    return l;
}

// Returns nullptr when the site query is inactive or empty, when annex 5 is asked for and the
// current site's woj_id is null, or for a value outside the three cases. Otherwise it works from
// the current site row: its statement number for annex 5 and the commune sums, its key for Table
// A.
std::unique_ptr<TbcPrint> MakeWastePrintout(TdmfZestOdpady& waste, WastePrintout which) {
    // What is typed is what is printed.
    for (Query* q : {waste.qryOdpd(), waste.qryOdpdNs(), waste.qryOdpdW(), waste.qrySklOdpd()})
        if (q->isEditing())
            q->post();
    const Query& sites = *waste.qrySklOdpd();
    if (!sites.isActive() || sites.isEmpty())
        return nullptr;
    Connection& cn = waste.zest().connection();
    const int zId = int(sites.fieldByName(QStringLiteral("skod_z_id")).asInteger());
    switch (which) {
    case WastePrintout::Zal5Nag: {
        if (sites.fieldByName(QStringLiteral("woj_id")).isNull())
            return nullptr;
        auto printout = std::make_unique<TprtZal5Nag>(cn);
        printout->SetZestawienie(zId);
        // Fills the form head that the annex 5 layout prints through AddFormHead; Table A's layout
        // has no form head and gets no such call.
        SetStatementHead(*printout, cn, zId);
        return printout;
    }
    case WastePrintout::TabelaA: {
        auto printout = std::make_unique<TprtOdpdTabelaA>(cn);
        printout->SetSkladowisko(int(sites.fieldByName(QStringLiteral("skod_id")).asInteger()));
        return printout;
    }
    case WastePrintout::TabelaAGm:
        return MakeWasteCommuneSums(cn, zId);
    }
    return nullptr;
}

// The source names the fee column, the join of waste with sites, the site's commune column and the
// column that selects the statement; SetZest binds the statement number. The caption ends with a
// space, which AddWastePrintouts trims for the file name.
std::unique_ptr<TbcPrint> MakeWasteCommuneSums(Connection& connection, int zId) {
    auto printout = std::make_unique<TprtCommuneSums>(
        connection, QStringLiteral("Tabela A - Suma opłat za składowanie odpadów w poszczególnych gminach "),
        CommuneSumsSource{QStringLiteral("odpd_oplata"),
                          QStringLiteral("odpady INNER JOIN skladowiska_odpd ON skod_id = odpd_skod_id"),
                          QStringLiteral("skod_gm_id"), QStringLiteral("skod_z_id")},
        QStringLiteral("Suma opłat za składowanie odpadów w poszczególnych gminach [zł]"));
    printout->SetZest(zId);
    return printout;
}

void AddWastePrintouts(Connection& connection, const StatementPrintoutRequest& request,
                       std::vector<StatementPrintout>& printouts) {
    // The statement number is the first bind value and wojId is bound twice: 0 keeps every site of
    // the statement, and any other value keeps only sites whose commune's county lies in that
    // voivodeship.
    QSqlQuery sites = connection.run(
        QStringLiteral(
            "SELECT skod_id, skod_adres FROM skladowiska_odpd INNER JOIN gminy ON gm_id = skod_gm_id "
            "INNER JOIN powiaty ON pow_id = gm_pow_id WHERE skod_z_id = ? AND (? = 0 OR pow_woj_id = ?) "
            "ORDER BY skod_adres, skod_id"),
        {request.zId, request.wojId, request.wojId});
    // The tables are collected first so that annex 5 can be placed before them, and so that annex
    // 5 and the sums are skipped when no site matches.
    std::vector<StatementPrintout> tables;
    while (sites.next()) {
        auto table = std::make_unique<TprtOdpdTabelaA>(connection);
        table->SetSkladowisko(sites.value(0).toInt());
        // Named from the trimmed address; two sites at one address get the same name, which
        // PrintCommand then numbers with "(2)".
        tables.push_back(StatementPrintout{
            QStringLiteral("Odpady - Tabela A - ") + sites.value(1).toString().trimmed(), std::move(table)});
    }
    if (tables.empty())
        return;
    auto zal5 = std::make_unique<TprtZal5Nag>(connection);
    zal5->SetZestawienie(request.zId);
    SetStatementHead(*zal5, connection, request.zId);
    // Appended in this order: annex 5, each Table A in address order, then the commune sums.
    printouts.push_back(StatementPrintout{QStringLiteral("Odpady - ") + zal5->caption(), std::move(zal5)});
    for (StatementPrintout& table : tables)
        printouts.push_back(std::move(table));
    std::unique_ptr<TbcPrint> sums = MakeWasteCommuneSums(connection, request.zId);
    const QString name = QStringLiteral("Odpady - ") + sums->caption().trimmed();
    printouts.push_back(StatementPrintout{name, std::move(sums)});
}
