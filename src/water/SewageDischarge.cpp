/*
 * Keeps the sewage receivers of a statement editable together with their fees. Four master-detail
 * queries are chained: receivers follow the current statement, code rows and rain rows follow the
 * current receiver, and indicator rows follow the current code. Field change handlers recompute
 * each fee as its inputs change. Roll-ups keep each code's fee and each receiver's total in step
 * with the stored rows below them. Generation methods fill a code's indicator rows or a receiver's
 * rain rows from the rate tables, and the recompute methods walk the rows again inside one
 * transaction.
 */
#include "water/SewageDischarge.h"

#include "dict/RateLookups.h"
#include "forms/DataHelpers.h"
#include "platform/Decimal.h"
#include "platform/Messages.h"
#include "platform/data/Connection.h"
#include "platform/data/NumberFormat.h"
#include "platform/data/Query.h"
#include "platform/data/RollUp.h"
#include "platform/data/TableDef.h"
#include "statements/TdmfZest.h"
#include "water/WaterCommon.h"

#include <QHash>
#include <QSqlQuery>

namespace {

// Decodes UTF-8 so the Polish labels and messages keep their diacritics.
QString S(const char* text) {
    return QString::fromUtf8(text);
}

// Field names are Latin-1 and labels UTF-8. The field is returned so that read-only, required,
// size and visibility settings can be chained after it.
Field& Label(Query& q, const char* name, const char* label, const char* format = "") {
    return q.field(QString::fromLatin1(name))
        .setLabel(S(label))
        .setDisplayFormat(QString::fromLatin1(format));
}

// Reads a column of the query's current row as a Decimal, so that fee arithmetic stays in Decimal.
Decimal Dec(const Query& q, const char* name) {
    return q.fieldByName(QString::fromLatin1(name)).asDecimal();
}

// Writes go through the field, so they fire that field's onChange handlers, and the fee chains
// below rely on this.
void SetDec(Query& q, const char* name, const Decimal& value) {
    q.fieldByName(QString::fromLatin1(name)).setDecimal(value);
}

// The receiver total kept by the roll-ups: the stored fees of the receiver, its code rows and its rain
// rows.
const char* const kReceiverTotalSql =
    "SELECT COALESCE(osc_chl_oplata, 0) + COALESCE(osc_chls_oplata, 0) + (SELECT COALESCE(SUM(kta_kwota), 0) "
    "FROM kody_ta WHERE kta_osc_id = :key) + (SELECT COALESCE(SUM(oor_oplata), 0) FROM oplaty_opady_roztopy "
    "WHERE oor_osc_id = :key) FROM odbiorniki_sc WHERE osc_id = :key";

// The code fee of the stored indicator rows: of the four main indicators only the highest fee counts,
// every other one adds up; times 5 without a permit and times 2 into a lake.
const char* const kCodeFeeSql =
    "SELECT (COALESCE((SELECT MAX(owta_kwota) FROM oplaty_za_wsk_ta WHERE owta_kta_id = :key AND "
    "owta_wtasc_id BETWEEN 100 AND 103), 0) + COALESCE((SELECT SUM(owta_kwota) FROM oplaty_za_wsk_ta WHERE "
    "owta_kta_id = :key AND owta_wtasc_id BETWEEN 104 AND 115), 0)) * (CASE WHEN osc_spwsc_id = 101 THEN 5 "
    "ELSE 1 END) * (CASE WHEN osc_ros_id = 101 THEN 2 ELSE 1 END) FROM kody_ta INNER JOIN odbiorniki_sc ON "
    "osc_id = kta_osc_id WHERE kta_id = :key";

// The unit rates and coefficients of the indicators for one board, year and kind of sewage, each rate
// row read once (most indicators share the rate of "other substances").
class IndicatorRates {
public:
    // The board, year and code kind are fixed for the object's life, so each generation or
    // recompute builds a new one for the current code and receiver.
    IndicatorRates(Connection& cn, int board, int year, const QString& kod)
        : cn_(cn), board_(board), year_(year), kod_(kod) {}
    // Returns a default Decimal when WskTaRateRow finds no rate row for the indicator. The cache
    // key is table|code, not the indicator, so several indicators that share one rate row cause a
    // single GetStawkaSoTab call.
    Decimal unit(int indicator) {
        QString table, code;
        if (!WskTaRateRow(indicator, board_, &table, &code))
            return Decimal();
        const QString key = table + QLatin1Char('|') + code;
        auto it = units_.find(key);
        if (it == units_.end())
            it = units_.insert(key, Decimal::fromDouble(GetStawkaSoTab(cn_, table, code, year_)));
        return *it;
    }
    // Coefficients are cached per indicator, for the code kind given at construction.
    Decimal coefficient(int indicator) {
        auto it = coefficients_.find(indicator);
        if (it == coefficients_.end())
            it = coefficients_.insert(indicator, Decimal::fromDouble(GetWspRoznScWsk(cn_, indicator, kod_)));
        return *it;
    }

private:
    Connection& cn_;
    int board_, year_;
    QString kod_;
    // Filled lazily as rates are first asked for, and it lives only as long as one generation or
    // recompute.
    QHash<QString, Decimal> units_;
    QHash<int, Decimal> coefficients_;
};

// A null field is never out of range, and both bounds are allowed: with 0 and 100, a value of 100
// passes and 100.01 fails.
bool OutOfRange(const Query& q, const char* name, int low, int high) {
    const Field& f = q.fieldByName(QString::fromLatin1(name));
    if (f.isNull())
        return false;
    const Decimal d = f.asDecimal();
    return d < Decimal(low) || d > Decimal(high);
}

} // namespace

// The function-local static builds the list once. The codes are compared exactly and are
// case-sensitive, so "A" or "rl" are rejected in the code row's beforePost.
const QStringList& SewageDischarge::KodyRodzajuScieku() {
    static const QStringList codes{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), S("rł"),
                                   S("rwś")};
    return codes;
}

// Every query is parented to this object. The set-up order matters: codes and rain take qryOdbSc_
// as master, and indicators take qryKdTA_, so each master is configured before its details.
SewageDischarge::SewageDischarge(TdmfZest& dm)
    : QObject(&dm), dm_(dm), qryOdbSc_(new Query(dm.connection(), this)),
      qryKdTA_(new Query(dm.connection(), this)), qryOplZaWskTA_(new Query(dm.connection(), this)),
      qryWskTaSc_(new Query(dm.connection(), this)), qryOplOR_(new Query(dm.connection(), this)),
      qryRdzTrnSc_(new Query(dm.connection(), this)) {
    setUpReceivers();
    setUpCodes();
    setUpIndicators();
    setUpRain();
}

// Gives a null QVariant when there is no current receiver, and also when the current row has no
// osc_id yet. The guards use this to tell an unsaved receiver from a saved one.
QVariant SewageDischarge::receiverKey() const {
    const Query& r = *qryOdbSc_;
    if (!r.isActive() || r.isEmpty())
        return {};
    return r.fieldByName(QStringLiteral("osc_id")).value();
}

// The factors multiply. With multiplier(5, 2), a receiver with no permit that discharges into a
// lake gives 5 × 2 = 10, with only one of the two conditions it gives 5 or 2, and otherwise it
// gives 1.
Decimal SewageDischarge::multiplier(int permitFactor, int lakeFactor) const {
    const Query& r = *qryOdbSc_;
    Decimal m(1);
    if (r.fieldByName(QStringLiteral("osc_spwsc_id")).asInteger() == kSpwscNieMa)
        m *= Decimal(permitFactor);
    if (r.fieldByName(QStringLiteral("osc_ros_id")).asInteger() == kRosJezioro)
        m *= Decimal(lakeFactor);
    return m;
}

// --- receivers

void SewageDischarge::setUpReceivers() {
    // The query's :z_id parameter is bound from the statement query set as master below.
    Query& q = *qryOdbSc_;
    q.setSql(QStringLiteral(
        "SELECT odbiorniki_sc.*, rzgw_nazwa, rzgw_wsp_roznicujacy, gm_nazwa, pow_id, pow_nazwa, woj_id, "
        "woj_nazwa, "
        "ros_nazwa, spwsc_nazwa, pwp_id, pwp_numer, pwp_data_wyd, pwp_organ_wyd, pwp_term_obow_0, "
        "pwp_term_obow_1 "
        "FROM odbiorniki_sc INNER JOIN rzgw ON rzgw_id = osc_rzgw_id INNER JOIN gminy ON gm_id = osc_gm_id "
        "INNER "
        "JOIN powiaty ON pow_id = gm_pow_id INNER JOIN wojewodztwa ON woj_id = pow_woj_id INNER JOIN "
        "rdz_odbiornikow_sc ON ros_id = osc_ros_id INNER JOIN statusy_pozwolen_wp_sc ON spwsc_id = "
        "osc_spwsc_id "
        "LEFT OUTER JOIN pozwolenia_wp ON pwp_id = osc_pwp_id WHERE osc_z_id = :z_id ORDER BY osc_id"));
    q.setMaster(dm_.qryZest());
    // Only the columns listed here belong to the table, and the joined names of commune, district,
    // board and permit are display-only.
    TableDef table{QStringLiteral("odbiorniki_sc"), QStringLiteral("osc_id"), {}, {}};
    for (const char* c : {"osc_z_id", "osc_nazwa", "osc_adres", "osc_gm_id", "osc_ros_id", "osc_rzgw_id",
                          "osc_spwsc_id", "osc_pwp_id", "osc_kwota", "osc_chl_ilosc", "osc_chl_temp_sc",
                          "osc_chl_temp_odb", "osc_chl_jedn_st_opl", "osc_chl_oplata", "osc_chls_ilosc",
                          "osc_chls_stezenie", "osc_chls_jedn_st_opl", "osc_chls_oplata"})
        table.columns << QString::fromLatin1(c);
    ApplyTableDef(q, table);
    // Sets up record error handling for this query, passing two forms of the receiver's name.
    WireRecordErrors(q, S("Odbiornika ścieków"), S("Odbiornik ścieków"));

    Label(q, "osc_id", "Nr sys.").setReadOnly();
    Label(q, "osc_nazwa", "Nazwa").setRequired().setSize(40);
    Label(q, "osc_adres", "Adres").setRequired().setSize(64);
    // The id fields are required but hidden; the joined name columns below are what the user sees.
    Label(q, "osc_gm_id", "Gmina").setRequired().setVisible(false);
    Label(q, "osc_rzgw_id", "RZGW").setRequired().setVisible(false);
    Label(q, "osc_ros_id", "Rodzaj odbiornika").setRequired().setVisible(false);
    Label(q, "osc_spwsc_id", "Status pozwolenia").setRequired().setVisible(false);
    Label(q, "gm_nazwa", "Gmina").setReadOnly();
    Label(q, "pow_nazwa", "Powiat").setReadOnly();
    Label(q, "woj_nazwa", "Województwo").setReadOnly();
    Label(q, "rzgw_nazwa", "RZGW").setReadOnly().setSize(40);
    for (const char* c : {"pwp_data_wyd", "pwp_term_obow_0", "pwp_term_obow_1"})
        Label(q, c, "", "dd.MM.yyyy");
    // Read-only here because it is kept by computeTotal, by beforePost and by the roll-ups.
    Label(q, "osc_kwota", "Kwota [zł]", "0.00,").setReadOnly();
    Label(q, "osc_chl_ilosc", "Ilość wody chłodn. [1\u00a0000 m3]", "0.0000");
    Label(q, "osc_chl_temp_sc", "Temp. wody chł. [C]", "0.00");
    Label(q, "osc_chl_temp_odb", "Temp. odbiornika [C]", "0.00");
    Label(q, "osc_chl_jedn_st_opl", "Jedn. stawka. opłaty [zł]", "0.00,").setReadOnly();
    Label(q, "osc_chl_oplata", "Opłata za wodę chł. [zł]", "0.00,").setReadOnly();
    Label(q, "osc_chls_ilosc", "Ilość [m3]", "0.0000");
    Label(q, "osc_chls_stezenie", "Suma jonów chlorków i siarczanów [mg/dm3]", "0.00000");
    Label(q, "osc_chls_jedn_st_opl", "Jednostkowa stawka opłat [zł]", "0.000,").setReadOnly();
    Label(q, "osc_chls_oplata", "Wysokość opłaty [zł]", "0.00,").setReadOnly();

    Connection* cn = &dm_.connection();
    // A new receiver is tied to the current statement. Its kind and permit status default to the
    // first active dictionary rows, and the quantity fields start from a default Decimal.
    q.afterInsert += [this, cn](Query& r) {
        r.fieldByName(QStringLiteral("osc_z_id"))
            .setValue(dm_.qryZest()->fieldByName(QStringLiteral("z_id")).value());
        // FirstActiveId returning 0 becomes null, so an empty dictionary leaves the required field
        // unset.
        auto first = [cn](const char* p, const char* table) -> QVariant {
            const QString prefix = QString::fromLatin1(p);
            const int id = FirstActiveId(*cn, prefix + QStringLiteral("_id"), prefix + QStringLiteral("_lp"),
                                         prefix + QStringLiteral("_f_aktualny"), QString::fromLatin1(table));
            return id != 0 ? QVariant(id) : QVariant();
        };
        r.fieldByName(QStringLiteral("osc_ros_id")).setValue(first("ros", "rdz_odbiornikow_sc"));
        r.fieldByName(QStringLiteral("osc_spwsc_id")).setValue(first("spwsc", "statusy_pozwolen_wp_sc"));
        SetDec(r, "osc_chl_ilosc", Decimal());
        for (const char* c :
             {"osc_chls_ilosc", "osc_chls_stezenie", "osc_chls_jedn_st_opl", "osc_chls_oplata"})
            SetDec(r, c, Decimal());
    };

    // A change of board reloads the saline unit rate from that board and the statement's fee year.
    // That write fires the saline chain below.
    q.field(QStringLiteral("osc_rzgw_id")).onChange += [this](Field& f) {
        SetDec(*qryOdbSc_, "osc_chls_jedn_st_opl",
               Decimal::fromDouble(GetStawkaWskTA(dm_.connection(), kWskChlorkiSiarczany, int(f.asInteger()),
                                                  dm_.RokStOplId())));
    };
    // The cooling rate depends on the cooling water's temperature and the fee year. Writing it
    // fires computeCooling through the handler registered on that rate.
    q.field(QStringLiteral("osc_chl_temp_sc")).onChange += [this](Field& f) {
        SetDec(*qryOdbSc_, "osc_chl_jedn_st_opl",
               Decimal::fromDouble(GetStawkaTempWody(dm_.connection(), f.asFloat(), dm_.RokStOplId())));
    };
    // These are the two chains: the quantity and rate handlers produce the fee, and the fee
    // handlers produce the receiver total.
    for (const char* c : {"osc_chl_ilosc", "osc_chl_jedn_st_opl"})
        q.field(QString::fromLatin1(c)).onChange += [this](Field&) { computeCooling(); };
    for (const char* c : {"osc_chls_ilosc", "osc_chls_stezenie", "osc_chls_jedn_st_opl"})
        q.field(QString::fromLatin1(c)).onChange += [this](Field&) { computeSaline(); };
    for (const char* c : {"osc_chl_oplata", "osc_chls_oplata"})
        q.field(QString::fromLatin1(c)).onChange += [this](Field&) { computeTotal(); };

    // Only the first failed check is reported, in the order temperature of the cooling water,
    // temperature of the receiver, then concentration.
    q.beforePost += [this](Query& r) {
        QString problem;
        if (OutOfRange(r, "osc_chl_temp_sc", 0, 100))
            problem = S("Temperatura wody chłodniczej musi mieścić się w przedziale od 0 do 100 °C.");
        else if (OutOfRange(r, "osc_chl_temp_odb", 0, 100))
            problem = S("Temperatura wody w odbiorniku musi mieścić się w przedziale od 0 do 100 °C.");
        else if (Dec(r, "osc_chls_stezenie").isNegative())
            problem = S("Suma jonów chlorków i siarczanów nie może być ujemna.");
        if (!problem.isEmpty()) {
            AppMessages().error(problem);
            Abort();
        }
        // The total saved with the row is the one of its fees as saved now.
        SetDec(r, "osc_kwota", SumaOdbiornika());
    };
    // After a save or delete, the statement is told that its contents changed.
    q.afterPost += [this](Query&) { dm_.ZawartoscZmieniona(); };
    q.afterDelete += [this](Query&) { dm_.ZawartoscZmieniona(); };
}

// Example: 3 thousand m3 at a rate of 1.50 with no permit gives 3 × 1.50 × 2 = 9.00. Into a lake,
// the multiplier stays 1.
void SewageDischarge::computeCooling() {
    Query& r = *qryOdbSc_;
    // Thousands of m3 times the rate per thousand m3 of the temperature band.
    SetDec(r, "osc_chl_oplata",
           RoundForStorage(Dec(r, "osc_chl_ilosc") * Dec(r, "osc_chl_jedn_st_opl") * multiplier(2, 1)));
}

// The saline fee is charged only above 500 mg/dm3. At exactly 500 or below, the fee is left at a
// default Decimal. Example: 500.01 mg/dm3, rate 0.200 and 1000 m3 with no permit into a lake give
// 0.2 × 1000 × 10 = 2000.00.
void SewageDischarge::computeSaline() {
    Query& r = *qryOdbSc_;
    Decimal fee;
    if (Dec(r, "osc_chls_stezenie") > Decimal(500))
        fee = RoundForStorage(Dec(r, "osc_chls_jedn_st_opl") * Dec(r, "osc_chls_ilosc") * multiplier(5, 2));
    SetDec(r, "osc_chls_oplata", fee);
}

// The two fees of the receiver itself come from the row being edited, while the code and rain sums
// are read from the database. Pending edits in those detail queries are therefore not counted.
Decimal SewageDischarge::SumaOdbiornika() const {
    const Query& r = *qryOdbSc_;
    Decimal total = Dec(r, "osc_chl_oplata") + Dec(r, "osc_chls_oplata");
    const QVariant key = r.fieldByName(QStringLiteral("osc_id")).value();
    // A receiver that has not been saved has no detail rows, so its total is just its two own
    // fees.
    if (!key.isNull()) {
        // RDB$DATABASE is Firebird's one-row table, used here to select the two subquery sums as a
        // single value.
        QSqlQuery s = dm_.connection().run(
            QStringLiteral(
                "SELECT (SELECT COALESCE(SUM(kta_kwota), 0) FROM kody_ta WHERE kta_osc_id = ?) + "
                "(SELECT COALESCE(SUM(oor_oplata), 0) FROM oplaty_opady_roztopy WHERE oor_osc_id = ?) "
                "FROM RDB$DATABASE"),
            {key, key});
        if (s.next())
            total += Decimal::fromVariant(s.value(0));
    }
    return total;
}

// Puts the receiver row into edit first, because the handlers of the fee fields call this while
// another field is being changed.
void SewageDischarge::computeTotal() {
    EnsureEdit(qryOdbSc_);
    SetDec(*qryOdbSc_, "osc_kwota", SumaOdbiornika());
}

// Run after a new receiver is saved. The refresh brings in its stored key, and if that refresh
// fails the edit is cancelled and false is returned. It then gives the receiver its rain rows,
// unless some already exist, and reopens the rain query so they are shown.
bool SewageDischarge::PoZapisieNowegoOdbiornika() {
    try {
        RefreshKeepKey(*qryOdbSc_, QStringLiteral("osc_id"));
    } catch (const DataError&) {
        qryOdbSc_->cancel();
        return false;
    }
    // The refresh may leave the row in edit, for example through computeTotal firing on refreshed
    // values, so it is saved before the rain rows are generated.
    if (qryOdbSc_->isEditing())
        qryOdbSc_->post();
    if (LiczbaOplatOR() == 0)
        GenerujOplatyOR();
    CloseIfOpen(qryOplOR_);
    qryOplOR_->open();
    return true;
}

// Fetches the rate again for the stored temperature, for when the rate tables or the fee year have
// changed. It does nothing for an unsaved receiver and saves the row at the end.
void SewageDischarge::PrzeliczChlodnicze() {
    Query& r = *qryOdbSc_;
    if (receiverKey().isNull())
        return;
    EnsureEdit(&r);
    SetDec(r, "osc_chl_jedn_st_opl",
           Decimal::fromDouble(GetStawkaTempWody(dm_.connection(),
                                                 r.fieldByName(QStringLiteral("osc_chl_temp_sc")).asFloat(),
                                                 dm_.RokStOplId())));
    // Called directly as well as through the rate's handler, so the fee is recomputed with the
    // present quantity and multiplier even when the rate is the same.
    computeCooling();
    r.post();
}

// Keeps the stored saline unit rate and recomputes only the fee, for example after the permit or
// the receiver kind has changed.
void SewageDischarge::PrzeliczZasolone() {
    Query& r = *qryOdbSc_;
    if (receiverKey().isNull())
        return;
    EnsureEdit(&r);
    computeSaline();
    r.post();
}

// Copies the chosen permit's columns into the joined display fields and its id into osc_pwp_id.
// The previous permit is cleared first.
void SewageDischarge::WstawPozwolenie(const Query& permits) {
    UsunPozwolenie();
    Query& r = *qryOdbSc_;
    for (const char* c :
         {"pwp_id", "pwp_numer", "pwp_data_wyd", "pwp_organ_wyd", "pwp_term_obow_0", "pwp_term_obow_1"})
        r.fieldByName(QString::fromLatin1(c)).setValue(permits.fieldByName(QString::fromLatin1(c)).value());
    r.fieldByName(QStringLiteral("osc_pwp_id"))
        .setValue(permits.fieldByName(QStringLiteral("pwp_id")).value());
}

// Clears the permit display fields together with the foreign key, so the form never shows a permit
// that is no longer linked.
void SewageDischarge::UsunPozwolenie() {
    Query& r = *qryOdbSc_;
    if (!r.isActive() || r.isEmpty())
        return;
    EnsureEdit(&r);
    for (const char* c :
         {"pwp_id", "pwp_numer", "pwp_data_wyd", "pwp_organ_wyd", "pwp_term_obow_0", "pwp_term_obow_1"})
        r.fieldByName(QString::fromLatin1(c)).clear();
    r.fieldByName(QStringLiteral("osc_pwp_id")).clear();
}

// --- code rows

void SewageDischarge::setUpCodes() {
    Query& q = *qryKdTA_;
    // The :osc_id parameter follows the current receiver, which is set as master on the next line.
    q.setSql(QStringLiteral("SELECT * FROM kody_ta WHERE kta_osc_id = :osc_id ORDER BY kta_id"));
    q.setMaster(qryOdbSc_);
    ApplyTableDef(q, TableDef{QStringLiteral("kody_ta"),
                              QStringLiteral("kta_id"),
                              {QStringLiteral("kta_osc_id"), QStringLiteral("kta_kod"),
                               QStringLiteral("kta_ilosc"), QStringLiteral("kta_kwota")},
                              {}});
    Label(q, "kta_id", "Nr sys.").setReadOnly();
    Label(q, "kta_osc_id", "Id odbiornika").setVisible(false);
    Label(q, "kta_kod", "Kod rodzaju ścieku").setSize(4);
    Label(q, "kta_ilosc", "Ilość [m3]", "0.0000");
    Label(q, "kta_kwota", "Opłata [zł]", "0.00,").setReadOnly();

    // A code row belongs to a saved receiver.
    auto guard = [this](Query&) {
        if (receiverKey().isNull())
            Abort();
        if (qryOdbSc_->isEditing())
            qryOdbSc_->post();
    };
    q.beforeInsert += guard;
    q.beforeEdit += guard;
    // A new code starts with quantity and fee at a default Decimal. The fee is then kept by the
    // roll-up from its indicator rows.
    q.afterInsert += [this](Query& r) {
        r.fieldByName(QStringLiteral("kta_osc_id")).setValue(receiverKey());
        SetDec(r, "kta_ilosc", Decimal());
        SetDec(r, "kta_kwota", Decimal());
    };
    q.beforePost += [](Query& r) {
        if (!KodyRodzajuScieku().contains(r.fieldByName(QStringLiteral("kta_kod")).asString())) {
            AppMessages().error(S("Kod rodzaju ścieku może być tylko: a, b, c, rł, rwś."), S("Błąd"));
            Abort();
        }
    };
    // Applies only in Edit state: a row being inserted has no fees yet. Once indicator rows exist,
    // changing the code is cancelled, because their rates and coefficients were read for the old
    // code.
    q.field(QStringLiteral("kta_kod")).onChange += [this](Field& f) {
        Query& r = f.dataSet();
        if (r.state() == DataSetState::Edit && LiczbaOplatWsk() > 0) {
            AppMessages().error(
                S("Zmiana kodu jest niemożliwa, bo ten kod posiada już wygenerowane opłaty."));
            r.cancel();
            Abort();
        }
    };
    // After each code change, the receiver's osc_kwota is recomputed with kReceiverTotalSql, and
    // the receiver query shown is kept in step.
    AttachRollUp(q, QStringLiteral("kody_ta"),
                 {RollUpLevel{QStringLiteral("odbiorniki_sc"),
                              QStringLiteral("osc_id"),
                              QStringLiteral("osc_kwota"),
                              QStringLiteral("kta_osc_id"),
                              {},
                              qryOdbSc_,
                              QString::fromLatin1(kReceiverTotalSql)}});
}

// Counts the stored indicator rows of the current code. It returns 0 when there is no current code
// or when the code is unsaved.
int SewageDischarge::LiczbaOplatWsk() const {
    const Query& c = *qryKdTA_;
    if (!c.isActive() || c.isEmpty())
        return 0;
    const QVariant key = c.fieldByName(QStringLiteral("kta_id")).value();
    if (key.isNull())
        return 0;
    return CountRows(dm_.connection(),
                     QStringLiteral("SELECT COUNT(*) FROM oplaty_za_wsk_ta WHERE owta_kta_id = ?"), key);
}

// Lets a caller check before it changes the code, with the same message as the onChange handler.
bool SewageDischarge::KodMoznaZmienic() {
    if (LiczbaOplatWsk() > 0) {
        AppMessages().error(S("Zmiana kodu jest niemożliwa, bo ten kod posiada już wygenerowane opłaty."));
        return false;
    }
    return true;
}

// The value goes through kta_kod's onChange, so a code that has fees is still refused there.
void SewageDischarge::UstawKod(const QString& kod) {
    EnsureEdit(qryKdTA_);
    qryKdTA_->fieldByName(QStringLiteral("kta_kod")).setValue(kod);
}

// --- indicator rows

void SewageDischarge::setUpIndicators() {
    Query& q = *qryOplZaWskTA_;
    // The join brings in each indicator's name and two group fields. The group fields are hidden,
    // and only columns of oplaty_za_wsk_ta are saved.
    q.setSql(QStringLiteral("SELECT oplaty_za_wsk_ta.*, wtasc_nazwa, wtasc_grupa_0, wtasc_grupa_1 FROM "
                            "oplaty_za_wsk_ta INNER JOIN wskazniki_ta_sc ON wtasc_id = owta_wtasc_id WHERE "
                            "owta_kta_id = :kta_id ORDER BY owta_id ASC"));
    q.setMaster(qryKdTA_);
    TableDef table{QStringLiteral("oplaty_za_wsk_ta"), QStringLiteral("owta_id"), {}, {}};
    for (const char* c :
         {"owta_kta_id", "owta_wtasc_id", "owta_zawartosc", "owta_il_subst_brt", "owta_il_subst_w_pw",
          "owta_il_subst_nt", "owta_stawka_jedn", "owta_wsp_rozn", "owta_stawka", "owta_kwota"})
        table.columns << QString::fromLatin1(c);
    ApplyTableDef(q, table);
    Label(q, "wtasc_nazwa", "Wskaźnik").setReadOnly().setSize(24);
    Label(q, "owta_zawartosc", "Zawartość [mg/dm3]", "0.00000");
    Label(q, "owta_il_subst_brt", "Ilość subst. br.  [kg]", "0.00000").setReadOnly();
    Label(q, "owta_il_subst_w_pw", "Ilość subst. w pob. wod. [kg]", "0.00000");
    Label(q, "owta_il_subst_nt", "Ilość subst. net. [kg]", "0.00000").setReadOnly();
    Label(q, "owta_stawka_jedn", "Jedn. st. opłaty [zł]", "0.0000").setReadOnly();
    Label(q, "owta_wsp_rozn", "Wsp. różnicujący", "0.00000").setReadOnly();
    Label(q, "owta_stawka", "St. opłaty [zł] ", "0.0000").setReadOnly();
    Label(q, "owta_kwota", "Wys. opłaty [zł]", "0.00").setReadOnly();
    Label(q, "owta_id", "Nr sys.").setReadOnly();
    for (const char* c : {"owta_kta_id", "owta_wtasc_id", "wtasc_grupa_0", "wtasc_grupa_1"})
        q.field(QString::fromLatin1(c)).setVisible(false).setReadOnly();

    // The chain: content → gross quantity → net quantity → fee.
    q.field(QStringLiteral("owta_zawartosc")).onChange += [this](Field& f) {
        // m3 × mg/dm3 gives grams; over 1000, kilograms.
        SetDec(f.dataSet(), "owta_il_subst_brt",
               RoundForStorage(Dec(*qryKdTA_, "kta_ilosc") * f.asDecimal() * Decimal(1, 3), 5));
    };
    // Net quantity is the gross quantity minus the quantity already in the withdrawn water. It is
    // recomputed whenever either of the two changes.
    for (const char* c : {"owta_il_subst_brt", "owta_il_subst_w_pw"})
        q.field(QString::fromLatin1(c)).onChange += [](Field& f) {
            Query& r = f.dataSet();
            SetDec(r, "owta_il_subst_nt", Dec(r, "owta_il_subst_brt") - Dec(r, "owta_il_subst_w_pw"));
        };
    q.field(QStringLiteral("owta_il_subst_nt")).onChange += [](Field& f) {
        Query& r = f.dataSet();
        // Water cleaner than it was withdrawn is charged nothing; it never lowers another indicator's fee.
        const Decimal net = f.asDecimal();
        // The fee uses the unit rate times the coefficient, not the rounded owta_stawka. Example:
        // 2 kg net at 3.00 with coefficient 1.5 gives 9.00.
        SetDec(r, "owta_kwota",
               net.isNegative()
                   ? Decimal()
                   : RoundForStorage(net * Dec(r, "owta_stawka_jedn") * Dec(r, "owta_wsp_rozn")));
    };
    q.beforePost += [](Query& r) {
        if (Dec(r, "owta_zawartosc").isNegative()) {
            AppMessages().error(S("Zawartość wskaźnika nie może być ujemna."));
            Abort();
        }
    };
    // Has two levels, in this order: first the code fee by kCodeFeeSql, which keeps only the
    // highest of the main indicators, then the receiver total from the new code fee.
    AttachRollUp(q, QStringLiteral("oplaty_za_wsk_ta"),
                 {RollUpLevel{QStringLiteral("kody_ta"),
                              QStringLiteral("kta_id"),
                              QStringLiteral("kta_kwota"),
                              QStringLiteral("owta_kta_id"),
                              {},
                              qryKdTA_,
                              QString::fromLatin1(kCodeFeeSql)},
                  RollUpLevel{QStringLiteral("odbiorniki_sc"),
                              QStringLiteral("osc_id"),
                              QStringLiteral("osc_kwota"),
                              QStringLiteral("kta_osc_id"),
                              {},
                              qryOdbSc_,
                              QString::fromLatin1(kReceiverTotalSql)}});

    // The active indicators in their list order are the source rows when a code's fees are
    // generated.
    qryWskTaSc_->setSql(QStringLiteral(
        "SELECT wtasc_id FROM wskazniki_ta_sc WHERE wtasc_f_aktualny = 1 ORDER BY wtasc_lp ASC"));
}

// Makes one indicator row for every active indicator for the current code. A pending code edit is
// saved first so that kta_id exists. A code that is unsaved or already has rows is left unchanged.
void SewageDischarge::GenerujOplatyWsk() {
    Query& codes = *qryKdTA_;
    if (!codes.isActive() || codes.isEmpty())
        return;
    if (codes.isEditing())
        codes.post();
    const QVariant ktaId = codes.fieldByName(QStringLiteral("kta_id")).value();
    if (ktaId.isNull())
        return;
    if (LiczbaOplatWsk() > 0) {
        AppMessages().error(QStringLiteral("Ten kod posiada już wygenerowane opłaty."));
        return;
    }
    const QString kod = codes.fieldByName(QStringLiteral("kta_kod")).asString();
    // The rates depend on the current receiver's board, the statement's fee year and the code
    // kind, read once for the whole batch.
    const int board = int(qryOdbSc_->fieldByName(QStringLiteral("osc_rzgw_id")).asInteger());
    const int year = dm_.RokStOplId();
    Query& rows = *qryOplZaWskTA_;
    OpenIfClosed(&rows);
    IndicatorRates rates(dm_.connection(), board, year, kod);
    // Every indicator row or none.
    AppendRowsFrom(*qryWskTaSc_, rows, *qryKdTA_, QStringLiteral("kta_id"),
                   [&](Query& row, const Query& indicator) {
                       const int id = int(indicator.fieldByName(QStringLiteral("wtasc_id")).asInteger());
                       row.fieldByName(QStringLiteral("owta_kta_id")).setValue(ktaId);
                       row.fieldByName(QStringLiteral("owta_wtasc_id")).setValue(id);
                       const Decimal unit = rates.unit(id);
                       const Decimal coefficient = rates.coefficient(id);
                       SetDec(row, "owta_stawka_jedn", unit);
                       SetDec(row, "owta_wsp_rozn", coefficient);
                       // The unit rate and the coefficient are stored along with their product
                       // rounded to six places. Quantities start from a default Decimal, so every
                       // new row gets a default fee until a content is entered.
                       SetDec(row, "owta_stawka", RoundForStorage(unit * coefficient, 6));
                       for (const char* c : {"owta_zawartosc", "owta_il_subst_brt", "owta_il_subst_w_pw"})
                           SetDec(row, c, Decimal());
                   });
    // The refresh shows the stored rows, with their joined names, starting at the first.
    rows.refresh();
    rows.first();
}

// Applies change to each row of list and saves it. On success it returns to the row that was
// current before. A pending edit is saved first, so its values are in the walk.
void SewageDischarge::walk(Query& list, const QString& keyField, const std::function<void(Query&)>& change) {
    if (!list.isActive() || list.isEmpty())
        return;
    if (list.isEditing())
        list.post();
    const QVariant current = list.fieldByName(keyField).value();
    // Controls are disabled so that the grid does not repaint on each row it moves through.
    list.disableControls();
    try {
        // All rows or none: one transaction, which also spares a commit for each row.
        Connection::Transaction transaction(dm_.connection());
        for (list.first(); !list.eof(); list.next()) {
            list.edit();
            change(list);
            // Saved here, the last row too: a walk leaves nothing pending outside the totals.
            list.post();
        }
        transaction.commit();
    } catch (...) {
        list.cancel();
        list.enableControls();
        // What was shown as saved was rolled back: show what the database holds.
        RefreshKeepKey(*qryOdbSc_, QStringLiteral("osc_id"));
        if (list.isActive())
            list.refresh();
        throw;
    }
    // The locate happens after the commit. The caller's current row stays put only on success, and
    // the refresh after a failure decides where the row ends up then.
    list.locate(keyField, current);
    list.enableControls();
}

// Reads the rates again for the current code and recomputes every indicator row of it in one
// transaction. It does nothing when there is no current code.
void SewageDischarge::PrzeliczWsk() {
    if (!qryKdTA_->isActive() || qryKdTA_->isEmpty())
        return;
    if (qryKdTA_->isEditing())
        qryKdTA_->post();
    const QString kod = qryKdTA_->fieldByName(QStringLiteral("kta_kod")).asString();
    const int board = int(qryOdbSc_->fieldByName(QStringLiteral("osc_rzgw_id")).asInteger());
    const int year = dm_.RokStOplId();
    IndicatorRates rates(dm_.connection(), board, year, kod);
    walk(*qryOplZaWskTA_, QStringLiteral("owta_id"), [&](Query& r) {
        const int id = int(r.fieldByName(QStringLiteral("owta_wtasc_id")).asInteger());
        const Decimal unit = rates.unit(id);
        const Decimal coefficient = rates.coefficient(id);
        SetDec(r, "owta_stawka_jedn", unit);
        SetDec(r, "owta_wsp_rozn", coefficient);
        SetDec(r, "owta_stawka", RoundForStorage(unit * coefficient, 6));
        // Its own value again: the chain runs with the code's present quantity.
        r.fieldByName(QStringLiteral("owta_zawartosc"))
            .setValue(r.fieldByName(QStringLiteral("owta_zawartosc")).value());
    });
}

// --- rain and snowmelt

void SewageDischarge::setUpRain() {
    Query& q = *qryOplOR_;
    // Rows are ordered by the rate table's print position, so the rain rows follow the order of
    // the kinds of area.
    q.setSql(QStringLiteral(
        "SELECT oor_id, oor_osc_id, oor_sotd_id, sotd_nazwa, sotd_kod, sotd_poz_wydr, "
        "oor_powierzchnia, oor_jedn_st_opl, oor_oplata FROM oplaty_opady_roztopy INNER JOIN "
        "so_tabela_d ON oor_sotd_id = sotd_id WHERE oor_osc_id = :osc_id ORDER BY sotd_poz_wydr, "
        "oor_id"));
    q.setMaster(qryOdbSc_);
    ApplyTableDef(q, TableDef{QStringLiteral("oplaty_opady_roztopy"),
                              QStringLiteral("oor_id"),
                              {QStringLiteral("oor_osc_id"), QStringLiteral("oor_sotd_id"),
                               QStringLiteral("oor_powierzchnia"), QStringLiteral("oor_jedn_st_opl"),
                               QStringLiteral("oor_oplata")},
                              {}});
    Label(q, "sotd_poz_wydr", "Lp.").setReadOnly();
    Label(q, "sotd_nazwa", "Rodzaj terenu").setReadOnly();
    Label(q, "sotd_kod", "Kod").setReadOnly().setVisible(false);
    Label(q, "oor_powierzchnia", "Powierzchnia [m2]", "0.0");
    Label(q, "oor_jedn_st_opl", "Roczna jedn. st. opłaty [zł]").setReadOnly();
    Label(q, "oor_oplata", "Opłata [zł]", "0.00").setReadOnly();
    Label(q, "oor_id", "Nr sys.").setReadOnly();
    Label(q, "oor_osc_id", "Id odbiornika").setReadOnly().setVisible(false);
    Label(q, "oor_sotd_id", "Id stawki").setReadOnly().setVisible(false);
    // The industrial areas' rate has two decimals, the others three.
    q.field(QStringLiteral("oor_jedn_st_opl")).onGetText = [](const Field& f) -> QString {
        if (f.isNull())
            return {};
        const bool two = f.dataSet().fieldByName(QStringLiteral("sotd_kod")).asString().trimmed() ==
                         QLatin1String("T_PRZEMYSL");
        return FormatNumber(f.asDecimal(), two ? QStringLiteral("0.00,") : QStringLiteral("0.000,"));
    };

    // The same guard as for the code rows: rain rows only belong to a stored receiver, and its
    // pending edit is saved first.
    auto guard = [this](Query&) {
        if (receiverKey().isNull())
            Abort();
        if (qryOdbSc_->isEditing())
            qryOdbSc_->post();
    };
    q.beforeInsert += guard;
    q.beforeEdit += guard;
    // A change of the area or the unit rate recomputes the row's fee at once.
    for (const char* c : {"oor_powierzchnia", "oor_jedn_st_opl"})
        q.field(QString::fromLatin1(c)).onChange += [this](Field& f) { computeRain(f.dataSet()); };
    q.beforePost += [](Query& r) {
        if (Dec(r, "oor_powierzchnia").isNegative()) {
            AppMessages().error(S("Powierzchnia nie może być ujemna."));
            Abort();
        }
    };
    // Every saved or deleted rain row recomputes the receiver total by kReceiverTotalSql.
    AttachRollUp(q, QStringLiteral("oplaty_opady_roztopy"),
                 {RollUpLevel{QStringLiteral("odbiorniki_sc"),
                              QStringLiteral("osc_id"),
                              QStringLiteral("osc_kwota"),
                              QStringLiteral("oor_osc_id"),
                              {},
                              qryOdbSc_,
                              QString::fromLatin1(kReceiverTotalSql)}});

    // The active rate rows of one fee year, in print order, are the source rows for generating
    // rain rows.
    qryRdzTrnSc_->setSql(
        QStringLiteral("SELECT sotd_id, sotd_kwota FROM so_tabela_d WHERE sotd_f_aktualny = 1 AND "
                       "sotd_rok_id = :rok_id ORDER BY sotd_poz_wydr ASC"));
}

// Example: a rate of 0.400 on 1000 m2 with no permit into a lake gives 0.5 × 0.4 × 1000 × 2 × 2 =
// 800.00. With a permit and not into a lake, the same area gives 200.00.
void SewageDischarge::computeRain(Query& rain) {
    // A yearly rate per square metre, of which every row is charged half.
    SetDec(rain, "oor_oplata",
           RoundForStorage(Decimal(5, 1) * Dec(rain, "oor_jedn_st_opl") * Dec(rain, "oor_powierzchnia") *
                           multiplier(2, 2)));
}

// Counts the stored rain rows of the current receiver, with 0 for an unsaved receiver.
int SewageDischarge::LiczbaOplatOR() const {
    const QVariant key = receiverKey();
    if (key.isNull())
        return 0;
    return CountRows(dm_.connection(),
                     QStringLiteral("SELECT COUNT(*) FROM oplaty_opady_roztopy WHERE oor_osc_id = ?"), key);
}

// Adds one rain row for each active rate row of the fee year, copying the yearly rate with area
// and fee at a default Decimal. It returns what AppendRowsFrom returns, or 0 without a stored
// receiver.
int SewageDischarge::GenerujOplatyOR() {
    const QVariant key = receiverKey();
    if (key.isNull())
        return 0;
    Query& rain = *qryOplOR_;
    OpenIfClosed(&rain);
    Query& rates = *qryRdzTrnSc_;
    rates.setParam(QStringLiteral("rok_id"), dm_.RokStOplId());
    // Every kind of area or none.
    return AppendRowsFrom(rates, rain, *qryOdbSc_, QStringLiteral("osc_id"),
                          [&](Query& row, const Query& rate) {
                              row.fieldByName(QStringLiteral("oor_osc_id")).setValue(key);
                              SetDec(row, "oor_powierzchnia", Decimal());
                              row.fieldByName(QStringLiteral("oor_sotd_id"))
                                  .setValue(rate.fieldByName(QStringLiteral("sotd_id")).value());
                              row.fieldByName(QStringLiteral("oor_jedn_st_opl"))
                                  .setValue(rate.fieldByName(QStringLiteral("sotd_kwota")).value());
                              SetDec(row, "oor_oplata", Decimal());
                          });
}

// Saves the receiver first so that its key exists, refuses when the receiver already has rain
// rows, then reloads the rain query to show the new rows.
void SewageDischarge::DodajOplatyOR() {
    if (qryOdbSc_->isEditing())
        qryOdbSc_->post();
    if (receiverKey().isNull())
        return;
    if (LiczbaOplatOR() > 0) {
        AppMessages().error(
            S("Ten odbiornik scieków posiada już opłaty za wprowadzanie wód opadowych i roztopów."));
        return;
    }
    GenerujOplatyOR();
    CloseIfOpen(qryOplOR_);
    qryOplOR_->open();
}

// Recomputes each rain fee with the rate stored in its own row, not a fresh one from the rate
// table, but with the receiver's present permit and kind. A receiver with no stored rain rows is
// left unchanged.
void SewageDischarge::PrzeliczOplatyOR() {
    if (qryOdbSc_->isEditing())
        qryOdbSc_->post();
    if (LiczbaOplatOR() == 0)
        return;
    OpenIfClosed(qryOplOR_);
    walk(*qryOplOR_, QStringLiteral("oor_id"), [this](Query& r) { computeRain(r); });
}
