/*
 * Builds the printed water-withdrawal table for one intake, and the lists of such printouts for
 * statements. The TprtPoborWody constructor sets the main query over the intake, its two permits,
 * its quality columns and its fee total. It also adds the "oplaty" detail of fee rows and fixes
 * the display formats of both queries. SetUjecie binds :uw_id, and layout() lays out bands whose
 * bracketed upper-case placeholders name those columns, switching columns and headings on
 * surface_. The two subclasses only fix surface_ and the caption; MakeIntakePrintout makes one
 * printout from an intake window, and AddWaterWithdrawalPrintouts makes one per intake of a
 * statement.
 */
#include "water/PrtPoborWody.h"

#include "entities/PermitTexts.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "print/FormTables.h"
#include "print/PermitColumns.h"
#include "statements/TdmfZest.h"
#include "water/WaterWithdrawal.h"

#include <QSqlQuery>

using namespace FormTables;

namespace {

// The quality indicators as the form names them, in the order of the intake's columns; a line of
// the form without a value of its own comes before the indicator it introduces.
struct PrintedIndicator {
    // Printed in the first column of the quality table.
    const char* label;
    // Null when the indicator has no introducing line; otherwise that text gets a band of its own,
    // with empty value cells.
    const char* lineBefore;
};
// Entry i is printed with the columns of WaterWithdrawal::kIndicators[i], so that array needs at
// least these 17 entries in the same order; an indicator added here must be added there at the
// same index.
constexpr PrintedIndicator kPrintedIndicators[17] = {
    {"BZT5", nullptr},
    {"ChZTCr", nullptr},
    {"Zawiesina ogólna", nullptr},
    {"Suma jonów chlorków i siarczanów", nullptr},
    {"Fenole lotne", "Inne substancje:"},
    {"Metale ciężkie", nullptr},
    {"arsen", "w tym:"},
    {"chrom", nullptr},
    {"cynk", nullptr},
    {"kadm", nullptr},
    {"miedź", nullptr},
    {"nikiel", nullptr},
    {"ołów", nullptr},
    {"rtęć", nullptr},
    {"srebro", nullptr},
    {"wanad", nullptr},
    {"Pozostałe", nullptr},
};

// Quantities and contents with three decimals; coefficients and rates with at least three and as
// many more as they are stored with, so that the printed rate gives the printed fee.
const QString kQuantity = QStringLiteral("0.000,");
// For example, a stored rate of 0.12345 prints all five decimals, while 0.1 prints as 0.100.
const QString kStoredDecimals = QStringLiteral("0.000###,");
const QString kAmount = QStringLiteral("0.00,");

// Reads one permit from the current row by alias-prefixed names: alias "pwp1" reads
// pwp1_pwp_numer, pwp1_pwp_organ_wyd and so on, which are the AS names the constructor gives to
// the columns of the pwp1 join.
PermitData Permit(const Query& q, const QString& alias) {
    auto f = [&](const char* column) -> const Field& { return q.fieldByName(alias + QLatin1String(column)); };
    return PermitData{f("_pwp_numer").asString(), f("_pwp_organ_wyd").asString(), f("_pwp_data_wyd").asDate(),
                      f("_pwp_term_obow_0").asDate(), f("_pwp_term_obow_1").asDate()};
}

// An empty detail band used only as vertical space between sections.
ReportBand& Space(ReportLayout& l, double height = 3) {
    return l.addBand(BandKind::Detail, height);
}

} // namespace

TprtPoborWody::TprtPoborWody(Connection& connection, bool surface, QObject* parent)
    : TbcPrint(connection, parent), surface_(surface) {
    // Each pass adds a column such as ", pwp1.pwp_numer AS pwp1_pwp_numer", twelve columns in all,
    // so that the two joins of pozwolenia_wp do not share column names.
    QString permits;
    for (const char* p : {"pwp1", "pwp2"})
        for (const char* c :
             {"pwp_id", "pwp_numer", "pwp_data_wyd", "pwp_organ_wyd", "pwp_term_obow_0", "pwp_term_obow_1"})
            permits += QStringLiteral(", %1.%2 AS %1_%2").arg(QLatin1String(p), QLatin1String(c));
    // Two columns per indicator, uw_j_<name>_st and uw_j_<name>_il, printed in the quality table
    // under the content and the quantity headings.
    QString quality;
    for (const WaterWithdrawal::Indicator& i : WaterWithdrawal::kIndicators)
        quality += QStringLiteral(", uw_j_%1_st, uw_j_%1_il").arg(QLatin1String(i.name));
    // The total is the sum of the fee rows printed above it.
    qryMain().setSql(
        QStringLiteral(
            "SELECT uw_id, uw_adres, uw_nazwa, uw_kwota, uw_rzgw_id, rzgw_nazwa, rzgw_wsp_roznicujacy, "
            "uw_gm_id, gm_nazwa, pow_id, pow_nazwa, woj_id, woj_nazwa, uw_z_id, uw_tuw_id, "
            "uw_rdzuwpw_id, rdzuwpw_nazwa, uw_spw_id, uw_pwp_uzasad, uw_1_pwp_id") +
        permits +
        QStringLiteral(
            ", uw_pbrw_inny, uw_pbrw_sp_z_og_pbr, uw_pbrw_w_zakupiona, uw_pbrw_scieki, uw_pbrw_razem") +
        quality +
        QStringLiteral(
            ", COALESCE((SELECT SUM(opw_kwota) FROM oplaty_pw WHERE opw_uw_id = uw_id), 0) AS "
            "suma_opw_kwota "
            "FROM ujecia_wody INNER JOIN rzgw ON rzgw_id = uw_rzgw_id INNER JOIN gminy ON gm_id = "
            "uw_gm_id INNER JOIN powiaty ON pow_id = gm_pow_id INNER JOIN wojewodztwa ON woj_id = "
            "pow_woj_id LEFT OUTER JOIN pozwolenia_wp pwp1 ON pwp1.pwp_id = uw_1_pwp_id LEFT OUTER "
            "JOIN pozwolenia_wp pwp2 ON pwp2.pwp_id = uw_2_pwp_id LEFT OUTER JOIN rodzaj_uw_pow ON "
            "rdzuwpw_id = uw_rdzuwpw_id WHERE uw_id = :uw_id"));
    // The inner joins mean an intake without a water board or a commune-district-voivodeship chain
    // yields no row at all, while the left joins keep intakes without permits or a withdrawal
    // kind. Every column name formatted below is one the SQL above selects.
    Query& q = qryMain();
    for (const char* f :
         {"uw_pbrw_inny", "uw_pbrw_sp_z_og_pbr", "uw_pbrw_w_zakupiona", "uw_pbrw_scieki", "uw_pbrw_razem"})
        q.field(QLatin1String(f)).setDisplayFormat(kQuantity);
    for (const WaterWithdrawal::Indicator& i : WaterWithdrawal::kIndicators)
        for (const char* suffix : {"_st", "_il"})
            q.field(QStringLiteral("uw_j_%1%2").arg(QLatin1String(i.name), QLatin1String(suffix)))
                .setDisplayFormat(kQuantity);
    // COALESCE makes the total 0.00 for an intake with no fee rows, instead of NULL.
    q.field(QStringLiteral("suma_opw_kwota")).setDisplayFormat(kAmount);
    // The permit description and validity columns are computed for each row from the status
    // uw_spw_id, both permits and the justification text uw_pwp_uzasad.
    PermitColumns::AddFields(q, [](const Query& r, QString* description, QString* validity) {
        const int status = int(r.fieldByName(QStringLiteral("uw_spw_id")).asInteger());
        const PermitData first = Permit(r, QStringLiteral("pwp1"));
        const PermitData second = Permit(r, QStringLiteral("pwp2"));
        *description = OpisPozwolenUjecia(status, first, second,
                                          r.fieldByName(QStringLiteral("uw_pwp_uzasad")).asString());
        *validity = OkresPozwolenUjecia(status, first, second);
    });

    // Fee rows of the same intake in entry order by opw_id. The SQL uses the same :uw_id name as
    // the main query, and the layout ties its row band to this detail by the name "oplaty".
    Query& fees = addDetail(QStringLiteral("oplaty"));
    fees.setSql(QStringLiteral("SELECT * FROM oplaty_pw WHERE opw_uw_id = :uw_id ORDER BY opw_id"));
    fees.field(QStringLiteral("opw_ilosc")).setDisplayFormat(kQuantity);
    // Coefficients and rates keep their stored decimals, while quantity and fee use the fixed
    // formats.
    for (const char* f : {"opw_wsp_rozn", "opw_wsp_rozn_rzgw", "opw_jedn_stawka_opl", "opw_stawka_oplaty"})
        fees.field(QLatin1String(f)).setDisplayFormat(kStoredDecimals);
    fees.field(QStringLiteral("opw_kwota")).setDisplayFormat(kAmount);
}

// Binds the intake the printout reads; nothing else in this class chooses the row.
void TprtPoborWody::SetUjecie(int uwId) {
    qryMain().setParam(QStringLiteral("uw_id"), uwId);
}

ReportLayout TprtPoborWody::layout() const {
    ReportLayout l;
    ReportParts::AddHeaderLines(l);
    // Completes the captions "Ilość pobranej wody ..." and "Jakość pobranej wody ..." below.
    const QString water = surface_ ? QStringLiteral("powierzchniowej") : QStringLiteral("podziemnej");
    l.addBand(BandKind::Title, 7).cells = {
        Caption(l, surface_ ? QStringLiteral("TABELA B") : QStringLiteral("TABELA A"), 7, Qt::AlignCenter,
                ReportFont{10, true, false}, NoBorder)};
    l.addBand(BandKind::Title, 8).cells = {
        Caption(l,
                surface_ ? QStringLiteral("POBÓR WODY POWIERZCHNIOWEJ ŚRÓDLĄDOWEJ")
                         : QStringLiteral("POBÓR WODY PODZIEMNEJ"),
                8)};
    l.addBand(BandKind::Title, 3);

    // The intake and its permits.
    if (surface_) {
        // Heading entries read as column, column span, row, row span and text. "Ujęcie wody"
        // covers columns 0 and 1 of the first head row, above "Adres" and "Nazwa ujęcia"; the
        // other headings span both rows.
        const ReportColumns cols{{40, 34, 28, 58, 30}};
        l.bands.push_back(Head(l, BandKind::Detail, cols,
                               {{0, 2, 0, 1, QStringLiteral("Ujęcie wody")},
                                {0, 1, 1, 1, QStringLiteral("Adres")},
                                {1, 1, 1, 1, QStringLiteral("Nazwa ujęcia")},
                                {2, 1, 0, 2, QStringLiteral("Pobór wody (płynąca, stojąca)")},
                                {3, 1, 0, 2, QStringLiteral("Numer i data wydania oraz organ, który wydał")},
                                {4, 1, 0, 2, QStringLiteral("Termin obowiązywania")}},
                               Numbers(5)));
        // One alignment letter per column: "llcll" centres the withdrawal kind in the third column
        // and leaves the address, the name and the permit cells left-aligned.
        l.addBand(BandKind::Detail, RowHeight).cells =
            Row(cols,
                QStringList{QStringLiteral("[UW_ADRES]"), QStringLiteral("[UW_NAZWA]"),
                            QStringLiteral("[RDZUWPW_NAZWA]")} +
                    PermitColumns::Cells,
                QStringLiteral("llcll"));
    } else {
        // Table A has no withdrawal-kind column, so it has four columns and a plain single-row
        // head.
        const ReportColumns cols{{50, 40, 65, 35}};
        AddPlainTable(l, BandKind::Detail, cols,
                      {QStringLiteral("Adres"), QStringLiteral("Nazwa ujęcia"),
                       QStringLiteral("Numer i data wydania oraz organ, który wydał"),
                       QStringLiteral("Termin obowiązywania")},
                      QStringList{QStringLiteral("[UW_ADRES]"), QStringLiteral("[UW_NAZWA]")} +
                          PermitColumns::Cells,
                      QStringLiteral("llll"));
    }
    Space(l, 4);

    // The water withdrawn.
    l.addBand(BandKind::Detail, 6).cells = {
        Caption(l, QStringLiteral("Ilość pobranej wody %1 [m³]").arg(water), 6)};
    const ReportColumns quantities{{38, 38, 38, 38, 38}};
    AddPlainTable(l, BandKind::Detail, quantities,
                  {QStringLiteral("Pobór wody ogółem"), QStringLiteral("Pobór wody inny"),
                   QStringLiteral("Woda sprzedana z ogólnego poboru"), QStringLiteral("Woda zakupiona"),
                   QStringLiteral("Woda, której zużycie spowodowało powstanie ścieków")},
                  {QStringLiteral("[UW_PBRW_RAZEM]"), QStringLiteral("[UW_PBRW_INNY]"),
                   QStringLiteral("[UW_PBRW_SP_Z_OG_PBR]"), QStringLiteral("[UW_PBRW_W_ZAKUPIONA]"),
                   QStringLiteral("[UW_PBRW_SCIEKI]")},
                  QStringLiteral("rrrrr"));
    Space(l, 4);

    // The fee rows and their total.
    std::vector<Heading> feeHeadings = {{0, 2, 0, 1, QStringLiteral("Pobór wody na cele wg kodów")},
                                        {0, 1, 1, 1, QStringLiteral("Kod")},
                                        {1, 1, 1, 1, QStringLiteral("Ilość")},
                                        {2, 1, 0, 2, QStringLiteral("Współczynnik różnicujący")}};
    // Placeholders in column order. For surface water the RZGW coefficient is appended right after
    // OPW_WSP_ROZN, which moves every later column one place to the right.
    QStringList feeFields = {QStringLiteral("[OPW_NAZWA]"), QStringLiteral("[OPW_ILOSC]"),
                             QStringLiteral("[OPW_WSP_ROZN]")};
    if (surface_) {
        feeHeadings.push_back({3, 1, 0, 2, QStringLiteral("Współczynnik różnicujący (RZGW)")});
        // The board's coefficient each fee was computed with, as its row keeps it.
        feeFields << QStringLiteral("[OPW_WSP_ROZN_RZGW]");
    }
    // The index of the first of the three money columns: 4 with the extra RZGW column, 3 without
    // it.
    const int next = surface_ ? 4 : 3;
    feeHeadings.push_back({next, 1, 0, 2, QStringLiteral("Jednostkowa stawka opłaty [zł] ")});
    feeHeadings.push_back({next + 1, 1, 0, 2, QStringLiteral("Stawka opłaty [zł]")});
    feeHeadings.push_back({next + 2, 1, 0, 2, QStringLiteral("Wysokość opłaty [zł]")});
    feeFields << QStringLiteral("[OPW_JEDN_STAWKA_OPL]") << QStringLiteral("[OPW_STAWKA_OPLATY]")
              << QStringLiteral("[OPW_KWOTA]");
    // Surface water has 7 widths (code, quantity, two coefficients, three money columns);
    // underground water has 6.
    const ReportColumns fees =
        surface_ ? ReportColumns{{34, 26, 25, 25, 26, 26, 28}} : ReportColumns{{40, 30, 28, 30, 30, 32}};
    // Kept in a variable because the same head is used twice: pushed as a band here and given to
    // the fee row's headOnNewPage below.
    const ReportBand feeHead = Head(l, BandKind::Detail, fees, feeHeadings, Numbers(next + 3));
    l.bands.push_back(feeHead);
    ReportBand& feeRow = l.addBand(BandKind::Detail, RowHeight, QStringLiteral("oplaty"));
    // One "l" for the code name followed by next + 2 "r"s, giving "lrrrrrr" for surface water and
    // "lrrrrr" for underground water: one letter per column.
    feeRow.cells = Row(fees, feeFields, QStringLiteral("l") + QString(next + 2, QLatin1Char('r')));
    feeRow.headOnNewPage = {feeHead};
    // Prints the main query's suma_opw_kwota, summed in SQL over all fee rows of the intake.
    l.addBand(BandKind::Detail, RowHeight).cells = FeeTotalRow(fees, QStringLiteral("[SUMA_OPW_KWOTA]"));
    Space(l, 4);

    // The quality of the water withdrawn.
    l.addBand(BandKind::Detail, 6).cells = {
        Caption(l, QStringLiteral("Jakość pobranej wody %1").arg(water), 6)};
    const ReportColumns quality{{70, 55, 65}};
    l.bands.push_back(Head(
        l, BandKind::Detail, quality,
        Plain({QStringLiteral("Wskaźniki"), QStringLiteral("Zawartość w pobranej wodzie [mg/dm³]"),
               QStringLiteral(
                   "Ilość substancji w pobranej wodzie, której zużycie spowodowało powstanie ścieków [kg]")}),
        Numbers(3)));
    // Each indicator adds one or two bands: the optional introducing line, then its own row.
    for (size_t i = 0; i < std::size(kPrintedIndicators); ++i) {
        const PrintedIndicator& p = kPrintedIndicators[i];
        // For example, "Inne substancje:" comes before "Fenole lotne" and "w tym:" before "arsen".
        if (p.lineBefore) {
            std::vector<ReportCell> line =
                Row(quality, {QString::fromUtf8(p.lineBefore), QString(), QString()}, QStringLiteral("lrr"));
            line[0].expand = false;
            l.addBand(BandKind::Detail, RowHeight).cells = line;
        }
        // Opens the placeholder without its closing bracket, as "[UW_J_" plus the indicator's
        // name; the suffixes below close it into the _ST and _IL columns the constructor
        // formatted.
        const QString stem =
            QStringLiteral("[UW_J_%1").arg(QLatin1String(WaterWithdrawal::kIndicators[i].name));
        std::vector<ReportCell> row =
            Row(quality,
                {QString::fromUtf8(p.label), stem + QStringLiteral("_ST]"), stem + QStringLiteral("_IL]")},
                QStringLiteral("lrr"));
        row[0].expand = false;
        l.addBand(BandKind::Detail, RowHeight).cells = row;
    }
    ReportParts::AddPageFooter(l);
    return l;
}

TprtPoborWodyPodZ::TprtPoborWodyPodZ(Connection& connection, QObject* parent)
    : TprtPoborWody(connection, false, parent) {
    setCaption(QStringLiteral("Pobór wody podziemnej"));
}

TprtPoborWodyPow::TprtPoborWodyPow(Connection& connection, QObject* parent)
    : TprtPoborWody(connection, true, parent) {
    setCaption(QStringLiteral("Pobór wody powierzchniowej"));
}

// Returns nullptr when the intake query is closed or has no rows. Otherwise it returns the
// printout for the intake at that query's current row.
std::unique_ptr<TprtPoborWody> MakeIntakePrintout(WaterWithdrawal& water) {
    Query* intakes = water.qryUjW();
    const int tuwId = water.typUjecia();
    Query* fees = water.feeList(tuwId);
    // The pending edits are posted, fee list first, before the printout's own queries read the
    // intake through the connection.
    if (fees->isEditing())
        fees->post();
    if (intakes->isEditing())
        intakes->post();
    if (!intakes->isActive() || intakes->isEmpty())
        return nullptr;
    std::unique_ptr<TprtPoborWody> printout;
    // The table type comes from water.typUjecia(), not from the intake row. Any type other than
    // kTuwPowierzchniowa prints as Table A.
    if (tuwId == kTuwPowierzchniowa)
        printout = std::make_unique<TprtPoborWodyPow>(water.dm().connection());
    else
        printout = std::make_unique<TprtPoborWodyPodZ>(water.dm().connection());
    printout->SetUjecie(int(intakes->fieldByName(QStringLiteral("uw_id")).asInteger()));
    return printout;
}

void AddWaterWithdrawalPrintouts(Connection& connection, const StatementPrintoutRequest& request,
                                 std::vector<StatementPrintout>& printouts) {
    // The parameters are zId, wojId, wojId. A wojId of 0 makes "? = 0" true and keeps every intake
    // of the statement; any other value keeps only intakes whose commune lies in that voivodeship.
    // Sorting by uw_tuw_id groups the types, and uw_id orders the intakes within a type.
    QSqlQuery intakes = connection.run(
        QStringLiteral(
            "SELECT uw_id, uw_tuw_id, uw_nazwa, uw_adres FROM ujecia_wody INNER JOIN gminy ON gm_id = "
            "uw_gm_id INNER JOIN powiaty ON pow_id = gm_pow_id WHERE uw_z_id = ? AND (? = 0 OR "
            "pow_woj_id = ?) ORDER BY uw_tuw_id, uw_id"),
        {request.zId, request.wojId, request.wojId});
    while (intakes.next()) {
        std::unique_ptr<TprtPoborWody> printout;
        if (intakes.value(1).toInt() == kTuwPowierzchniowa)
            printout = std::make_unique<TprtPoborWodyPow>(connection);
        else
            printout = std::make_unique<TprtPoborWodyPodZ>(connection);
        printout->SetUjecie(intakes.value(0).toInt());
        // For example "Pobór wody podziemnej - <name>, <address>", with the name and address
        // trimmed.
        const QString name = printout->caption() + QStringLiteral(" - ") +
                             intakes.value(2).toString().trimmed() + QStringLiteral(", ") +
                             intakes.value(3).toString().trimmed();
        printouts.push_back(StatementPrintout{name, std::move(printout)});
    }
}
