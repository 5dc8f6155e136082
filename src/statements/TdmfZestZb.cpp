/*
 * Builds the collective summaries of a statement, one per voivodeship, each with one item per
 * active template, and keeps their totals in step with the items. The summary query follows the
 * statement as its master, and the item query follows the summary. A voivodeship list and a
 * template list feed DodajZestawienie. Amounts reach the items in two ways: by typing, which posts
 * at once and rewrites the totals in the same write, or by PobierzKwoty, which sums the fee tables
 * of the voivodeship through the Agregacje list. ObliczSumyZZb derives the totals from the stored
 * detail items, zapiszSumy writes them, and pokaz copies them into the open lists.
 */
#include "statements/TdmfZestZb.h"

#include "forms/DataHelpers.h"
#include "platform/Messages.h"
#include "platform/data/Connection.h"
#include "platform/data/NumberFormat.h"
#include "platform/data/SqlParams.h"
#include "platform/data/TableDef.h"
#include "statements/TdmfZest.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace {

// One display and edit format, used by every amount field and by the lines of the missing-amounts
// warning.
const QString kAmountFormat = QStringLiteral("0.00,");

// One sum of the statement's fees in a voivodeship and the template of the item it fills. The
// queries take `z_id`, `woj_id` and, where the table needs it, one further parameter.
struct Agregacja {
    // Key of the item template (spzzb_id) whose item receives this sum; PozycjaZTabelOplat also
    // looks for it.
    int spzzbId;
    const char* sql;
    // Parameter name without its colon; null when the query takes only z_id and woj_id.
    const char* param = nullptr;
    // Value bound to param; stays empty when param is null.
    QVariant value = {};
};

// Shared by templates 108 and 109, which differ only in the :tuw_id they pass; it filters on
// pow_woj_id without joining wojewodztwa.
const char* const kUjecia =
    "SELECT SUM( uw_kwota ) AS kwota FROM ujecia_wody INNER JOIN gminy ON gm_id = uw_gm_id INNER JOIN "
    "powiaty ON pow_id = gm_pow_id WHERE uw_tuw_id = :tuw_id AND uw_z_id = :z_id AND pow_woj_id = :woj_id";
// Shared by templates 113 to 118, one per :kta_kod value.
const char* const kKodyTa =
    "SELECT sum( kta_kwota ) AS kwota FROM kody_ta INNER JOIN odbiorniki_sc ON kta_osc_id = osc_id INNER "
    "JOIN gminy ON osc_gm_id = gm_id INNER JOIN powiaty ON pow_id = gm_pow_id WHERE kta_kod = :kta_kod AND "
    "osc_z_id = :z_id AND pow_woj_id = :woj_id";
// Shared by templates 125 and 126, which differ only in :tsodpd_id.
const char* const kOdpady =
    "SELECT SUM( odpd_oplata ) AS kwota FROM odpady INNER JOIN skladowiska_odpd ON skod_id = odpd_skod_id "
    "INNER JOIN gminy ON gm_id = skod_gm_id INNER JOIN powiaty ON pow_id = gm_pow_id WHERE odpd_tsodpd_id = "
    ":tsodpd_id AND skod_z_id = :z_id AND pow_woj_id = :woj_id";

// In the order of the form's lines.
const QList<Agregacja>& Agregacje() {
    // Built on the first call and returned by reference. KwotyZTabel answers in this order, and
    // PozycjaZTabelOplat treats each key listed here as filled from the fee tables. PobierzKwoty
    // never writes a template key that is not listed here.
    static const QList<Agregacja> list = {
        {101,
         "SELECT SUM( zws_oplata ) AS kwota FROM zrodla_wprow_subst INNER JOIN instalacje_dzialalnosci ON "
         "ild_id = zws_ild_id INNER JOIN gminy ON gm_id = ild_gm_id INNER JOIN powiaty ON pow_id = gm_pow_id "
         "INNER JOIN wojewodztwa ON woj_id = pow_woj_id WHERE ild_z_id = :z_id AND woj_id = :woj_id"},
        {102, "SELECT SUM( ltb_kwota ) AS kwota FROM lokalizacje_tb INNER JOIN gminy ON gm_id = ltb_gm_id "
              "INNER JOIN powiaty ON pow_id = gm_pow_id INNER JOIN wojewodztwa ON woj_id = pow_woj_id WHERE "
              "ltb_z_id = :z_id AND woj_id = :woj_id"},
        {103, "SELECT SUM( ltc_kwota ) AS kwota FROM lokalizacja_tc INNER JOIN gminy ON gm_id = ltc_gm_id "
              "INNER JOIN powiaty ON pow_id = gm_pow_id INNER JOIN wojewodztwa ON woj_id = pow_woj_id WHERE "
              "ltc_z_id = :z_id AND woj_id = :woj_id"},
        // Table D has no place: it counts at the entity's seat.
        {104, "SELECT SUM( otd_kwota ) AS kwota FROM oplaty_td INNER JOIN zestawienia ON z_id = otd_z_id "
              "INNER JOIN podmioty ON pdm_id = z_pdm_id INNER JOIN gminy ON gm_id = pdm_gm_id INNER JOIN "
              "powiaty ON pow_id = gm_pow_id INNER JOIN wojewodztwa ON woj_id = pow_woj_id WHERE otd_z_id = "
              ":z_id AND woj_id = :woj_id"},
        {108, kUjecia, "tuw_id", 100},
        {109, kUjecia, "tuw_id", 101},
        {113, kKodyTa, "kta_kod", QStringLiteral("a")},
        {114, kKodyTa, "kta_kod", QStringLiteral("b")},
        {115, kKodyTa, "kta_kod", QStringLiteral("c")},
        {116, kKodyTa, "kta_kod", QStringLiteral("d")},
        {117, kKodyTa, "kta_kod", QStringLiteral("rwś")},
        {118, kKodyTa, "kta_kod", QStringLiteral("rł")},
        {119,
         "SELECT sum( osc_chl_oplata ) AS kwota FROM odbiorniki_sc INNER JOIN gminy ON osc_gm_id = gm_id "
         "INNER JOIN powiaty ON pow_id = gm_pow_id WHERE osc_z_id = :z_id AND pow_woj_id = :woj_id"},
        {120, "SELECT SUM( oor_oplata ) AS kwota FROM oplaty_opady_roztopy INNER JOIN odbiorniki_sc ON "
              "oor_osc_id = osc_id INNER JOIN gminy ON osc_gm_id = gm_id INNER JOIN powiaty ON pow_id = "
              "gm_pow_id WHERE osc_z_id = :z_id AND pow_woj_id = :woj_id"},
        {121,
         "SELECT SUM( osc_chls_oplata ) AS kwota FROM odbiorniki_sc INNER JOIN gminy ON osc_gm_id = gm_id "
         "INNER JOIN powiaty ON pow_id = gm_pow_id WHERE osc_z_id = :z_id AND pow_woj_id = :woj_id"},
        {125, kOdpady, "tsodpd_id", 100},
        {126, kOdpady, "tsodpd_id", 101},
    };
    return list;
}

// Runs a statement written with named parameters, the values given by name.
QSqlQuery RunNamed(Connection& cn, const QString& sql, const QHash<QString, QVariant>& values) {
    // Each name listed by ToPositional is bound to the value stored under its lowercased name, so
    // the keys of values must be lowercase. A name the hash lacks gets QHash::value's default, an
    // invalid QVariant.
    const PositionalSql ps = ToPositional(sql);
    QVariantList bound;
    for (const QString& name : ps.names)
        bound << values.value(name.toLower());
    return cn.run(ps.sql, bound);
}

// Used for the ASCII field and parameter names written in this file.
QString Name(const char* name) {
    return QString::fromLatin1(name);
}

} // namespace

// --- roles and totals

RolaPozycjiZZb RolaPozycji(const QString& lpWydr) {
    // Examples: " II " gives Sekcja, "2.1" gives Szczegolowa, and "Suma" gives Inna, because the
    // totals are compared exactly and case-sensitively after trimming.
    const QString lp = lpWydr.trimmed();
    if (SekcjaPozycji(lp) != 0)
        return RolaPozycjiZZb::Szczegolowa;
    for (const char* section : {"I", "II", "III", "IV"})
        if (lp == QLatin1String(section))
            return RolaPozycjiZZb::Sekcja;
    if (lp == QLatin1String("suma"))
        return RolaPozycjiZZb::Suma;
    return RolaPozycjiZZb::Inna;
}

// Matches a leading digit 1 to 4 followed by a dot. "3.2a" gives 3, while "5.1", "1" and "III"
// give 0.
int SekcjaPozycji(const QString& lpWydr) {
    const QString lp = lpWydr.trimmed();
    for (int section = 1; section <= 4; ++section)
        if (lp.startsWith(QString::number(section) + QLatin1Char('.'), Qt::CaseInsensitive))
            return section;
    return 0;
}

namespace {

// The form's rule on whole złoty; a negative correction is rounded on its size.
Decimal WholeZloty(const Decimal& value) {
    // RoundWholeZloty only ever sees a non-negative value, so -12.50 becomes -13, mirroring 12.50
    // to 13.
    return value.isNegative() ? -RoundWholeZloty(-value) : RoundWholeZloty(value);
}

// Zero-based index of a section total ("I" gives 0, "IV" gives 3), or -1 for anything else.
// zapiszSumy reads -1 as the "suma" item, the only other role it collects.
int SectionOfTotal(const QString& lpWydr) {
    const QString lp = lpWydr.trimmed();
    const char* const totals[] = {"I", "II", "III", "IV"};
    for (int i = 0; i < 4; ++i)
        if (lp == QLatin1String(totals[i]))
            return i;
    return -1;
}

} // namespace

SumyZZb ObliczSumyZZb(const QList<std::pair<QString, Decimal>>& pozycje) {
    // Only detail items add to the section sums, so the section totals and "suma" that zapiszSumy
    // reads back are never counted twice.
    SumyZZb s;
    for (const auto& [lp, kwota] : pozycje)
        if (const int section = SekcjaPozycji(lp))
            s.sumy[section - 1] += kwota;
    // The test is strictly above 400. A section of 400.49 rounds to 400 and stays out of suma,
    // while 400.50 rounds to 401 and counts. A negative section never passes.
    const Decimal threshold(400);
    for (int i = 0; i < 4; ++i) {
        s.sekcje[i] = WholeZloty(s.sumy[i]);
        if (s.sekcje[i] > threshold)
            s.suma += s.sekcje[i];
        // kwota adds the exact sums regardless of the threshold and is rounded once at the end.
        // For example, sections of 120.40 and 30.35 give a kwota of 150.75, while suma stays 0.
        s.kwota += s.sumy[i];
    }
    s.kwota = RoundTwoDecimals(s.kwota);
    return s;
}

// --- the module

TdmfZestZb::TdmfZestZb(TdmfZest& dm)
    : QObject(&dm), dm_(dm), qryZZb_(new Query(dm.connection(), this)),
      qryZZbPoz_(new Query(dm.connection(), this)), qryZZbWoj_(new Query(dm.connection(), this)),
      qryZZbPozSz_(new Query(dm.connection(), this)) {
    // The summaries are configured before the items, which name qryZZb_ as their master.
    buildSummaries();
    buildItems();

    // The voivodeships of the statement's places of use, and of its sewage receivers: their sewage,
    // cooling, rain and saline fees are summarised in the receiver's voivodeship, which may have no
    // other place.
    qryZZbWoj_->setSql(QStringLiteral(
        "SELECT * FROM v_zzb_woj WHERE z_id = :z_id AND woj_id NOT IN ( SELECT zzb_woj_id FROM "
        "zestawienia_zbiorcze WHERE zzb_z_id = :z_id ) UNION SELECT woj_id, woj_nazwa, osc_z_id FROM "
        "odbiorniki_sc INNER JOIN gminy ON gm_id = osc_gm_id INNER JOIN powiaty ON pow_id = gm_pow_id "
        "INNER JOIN wojewodztwa ON woj_id = pow_woj_id WHERE osc_z_id = :z_id AND woj_id NOT IN ( SELECT "
        "zzb_woj_id FROM zestawienia_zbiorcze WHERE zzb_z_id = :z_id ) ORDER BY 1"));
    // Only the name is shown in the picker; both keys are hidden.
    qryZZbWoj_->field(QStringLiteral("woj_nazwa")).setLabel(QStringLiteral("Województwo"));
    qryZZbWoj_->field(QStringLiteral("woj_id")).setVisible(false);
    qryZZbWoj_->field(QStringLiteral("z_id")).setVisible(false);

    // Only active templates are read. createItems makes one item per row, so a template activated
    // later has no item in older summaries.
    qryZZbPozSz_->setSql(QStringLiteral(
        "SELECT * FROM szablony_poz_zzb WHERE spzzb_f_aktualny = 1 ORDER BY spzzb_poz_wydruku"));
}

void TdmfZestZb::buildSummaries() {
    Query& q = *qryZZb_;
    q.setSql(QStringLiteral("SELECT zzb_id, zzb_z_id, zzb_woj_id, zzb_kwota, zzb_oplata_og, woj_nazwa FROM "
                            "zestawienia_zbiorcze INNER JOIN wojewodztwa ON woj_id = zzb_woj_id WHERE "
                            "zzb_z_id = :z_id"));
    // Linked to the statement query by z_id, so the list follows the current statement.
    q.setMaster(dm_.qryZest(), {{QStringLiteral("z_id"), QStringLiteral("z_id")}});
    // The table definition lists zzb_id as the key and four stored columns; woj_nazwa, which comes
    // from the join, is not among them.
    ApplyTableDef(q, TableDef{QStringLiteral("zestawienia_zbiorcze"),
                              QStringLiteral("zzb_id"),
                              {QStringLiteral("zzb_z_id"), QStringLiteral("zzb_woj_id"),
                               QStringLiteral("zzb_kwota"), QStringLiteral("zzb_oplata_og")},
                              {}});
    q.field(QStringLiteral("zzb_id")).setLabel(QStringLiteral("Nr sys.")).setReadOnly();
    // Required but hidden, because DodajZestawienie fills both keys.
    q.field(QStringLiteral("zzb_z_id")).setLabel(QStringLiteral("Id zest.")).setRequired().setVisible(false);
    q.field(QStringLiteral("zzb_woj_id")).setLabel(QStringLiteral("Id woj.")).setRequired().setVisible(false);
    q.field(QStringLiteral("woj_nazwa")).setLabel(QStringLiteral("Województwo")).setReadOnly().setSize(24);
    // Read-only because zapiszSumy computes this amount and zzb_oplata_og.
    q.field(QStringLiteral("zzb_kwota"))
        .setLabel(QStringLiteral("Kwota [zł]"))
        .setDisplayFormat(kAmountFormat)
        .setReadOnly()
        .setSize(14);
    q.field(QStringLiteral("zzb_oplata_og"))
        .setLabel(QStringLiteral("Opłaty ogółem [zł]"))
        .setDisplayFormat(kAmountFormat)
        .setReadOnly()
        .setSize(14);
    WireRecordErrors(q, QStringLiteral("Zestawienia zbiorczego"), QStringLiteral("Zestawienie zbiorcze"));
}

void TdmfZestZb::buildItems() {
    Query& q = *qryZZbPoz_;
    // Ordered by spzzb_poz_wydruku, the same order in which zapiszSumy reads the items and
    // createItems makes them.
    q.setSql(QStringLiteral(
        "SELECT pzzb_id, pzzb_zzb_id, pzzb_spzzb_id, pzzb_wys_oplaty, spzzb_id, spzzb_lp_wydr, "
        "spzzb_etykieta_frm, spzzb_etykieta_prt, spzzb_kod_tabeli, spzzb_poz_wydruku, spzzb_f_aktualny, "
        "spzzb_lp FROM pozycje_zzb INNER JOIN szablony_poz_zzb ON spzzb_id = pzzb_spzzb_id WHERE "
        "pzzb_zzb_id = :zzb_id ORDER BY spzzb_poz_wydruku ASC"));
    // Follows the current summary by zzb_id.
    q.setMaster(qryZZb_, {{QStringLiteral("zzb_id"), QStringLiteral("zzb_id")}});
    ApplyTableDef(q, TableDef{QStringLiteral("pozycje_zzb"),
                              QStringLiteral("pzzb_id"),
                              {QStringLiteral("pzzb_zzb_id"), QStringLiteral("pzzb_spzzb_id"),
                               QStringLiteral("pzzb_wys_oplaty")},
                              {}});
    q.field(QStringLiteral("pzzb_id")).setLabel(QStringLiteral("Nr sys.")).setReadOnly();
    q.field(QStringLiteral("pzzb_zzb_id")).setLabel(QStringLiteral("Id zest. zb.")).setVisible(false);
    q.field(QStringLiteral("pzzb_spzzb_id")).setVisible(false);
    q.field(QStringLiteral("spzzb_id")).setVisible(false).setReadOnly();
    // The template columns come from the join and are shown read-only. The lambda returns the
    // field so that a call can hide it too.
    auto shown = [&q](const char* name, const char* label, int size) -> Field& {
        return q.field(Name(name)).setLabel(QString::fromUtf8(label)).setReadOnly().setSize(size);
    };
    shown("spzzb_lp_wydr", "Lp.", 6);
    shown("spzzb_etykieta_frm", "Rodzaj korzystania ze środowiska", 60);
    shown("spzzb_etykieta_prt", "Rodzaj korzystania ze środowiska", 60).setVisible(false);
    shown("spzzb_kod_tabeli", "Kod tabeli", 4);
    shown("spzzb_poz_wydruku", "Poz. wydr.", 4).setVisible(false);
    shown("spzzb_f_aktualny", "", 1).setVisible(false);
    shown("spzzb_lp", "Lp.", 4).setVisible(false);

    Field& amount = q.field(QStringLiteral("pzzb_wys_oplaty"));
    amount.setLabel(QStringLiteral("Wysokość opłaty [zł]")).setDisplayFormat(kAmountFormat).setSize(14);
    // A heading carries no amount: its cell stays empty.
    amount.onGetText = [](const Field& f) -> QString {
        // The role comes from the same record's printed number. Section totals and "suma" show
        // their computed amounts; only Inna lines and null amounts are blank.
        const QString lp = f.dataSet().fieldByName(QStringLiteral("spzzb_lp_wydr")).asString();
        if (f.isNull() || RolaPozycji(lp) == RolaPozycjiZZb::Inna)
            return {};
        return FormatNumber(f.asDecimal(), kAmountFormat);
    };
    // Typed amounts are kept to the grosz, as the fee tables keep theirs; an emptied cell is 0.
    amount.onSetText = [](Field& f, const QString& text) {
        if (IsBlank(text)) {
            f.setDecimal(Decimal());
            return;
        }
        // Text that Decimal::fromText cannot read raises a DataError naming the text and the
        // field's label, and nothing is stored.
        const std::optional<Decimal> value = Decimal::fromText(text);
        if (!value)
            throw DataError(
                QStringLiteral("„%1” nie jest kwotą (pole „%2”).").arg(text.trimmed(), f.label()));
        f.setDecimal(RoundTwoDecimals(*value));
    };
    // A typed amount is saved at once, so that the totals follow it.
    amount.onChange += [this](Field& f) {
        Query& items = f.dataSet();
        // Only an edit of an existing item is posted here; createItems posts its own inserts.
        if (items.state() == DataSetState::Edit && !creatingItems_)
            items.post();
    };
    // Only detail items are typed into: section totals and "suma" are computed, headings stay empty.
    q.beforeEdit += [](Query& items) {
        // Any role but Szczegolowa refuses the edit through Abort.
        if (RolaPozycji(items.fieldByName(QStringLiteral("spzzb_lp_wydr")).asString()) !=
            RolaPozycjiZZb::Szczegolowa)
            Abort();
    };
    // Items come and go with their summary only.
    q.beforeInsert += [this](Query&) {
        if (!creatingItems_)
            Abort();
    };
    // Items are never deleted one by one.
    q.beforeDelete += [](Query&) { Abort(); };
    // The totals follow a changed item in the same transaction; the lists show them once it is through.
    q.afterWrite += [this](Query& items) {
        // pending_ is cleared first, so an insert, or a write that fails before zapiszSumy
        // returns, leaves nothing for afterPost to show.
        pending_ = {};
        if (items.state() != DataSetState::Edit)
            return;
        // Only an edited item triggers zapiszSumy; the inserts made by createItems do not.
        pending_ = zapiszSumy(int(items.fieldByName(QStringLiteral("pzzb_zzb_id")).asInteger()));
    };
    q.afterPost += [this](Query&) {
        // std::exchange empties pending_ before showing it, so a later post without a write of its
        // own cannot show old totals. A zzbId of 0 means nothing is pending.
        const Zapisane shown = std::exchange(pending_, {});
        if (shown.zzbId != 0)
            pokaz(shown);
    };
    WireRecordErrors(q, QStringLiteral("Pozycji zestawienia zbiorczego"),
                     QStringLiteral("Pozycja zestawienia zbiorczego"));
}

void TdmfZestZb::OtworzWojewodztwa() {
    Query& q = *qryZZbWoj_;
    // Closed before the parameter is set, then reopened for the current statement.
    q.close();
    q.setParam(QStringLiteral("z_id"), dm_.qryZest()->fieldByName(QStringLiteral("z_id")).value());
    q.open();
}

bool TdmfZestZb::DodajZestawienie(int wojId, const QString& wojNazwa) {
    Query& summaries = *qryZZb_;
    Query& items = *qryZZbPoz_;
    // A zero key or a blank name means nothing was chosen, and any summary edit in progress is
    // cancelled.
    if (wojId == 0 || IsBlank(wojNazwa)) {
        if (summaries.isActive())
            summaries.cancel();
        return false;
    }
    const QVariant zId = dm_.qryZest()->fieldByName(QStringLiteral("z_id")).value();
    // Without a current statement there is nothing to link the summary to.
    if (zId.isNull())
        return false;
    OpenIfClosed(&summaries);
    summaries.append();
    summaries.fieldByName(QStringLiteral("zzb_z_id")).setValue(zId);
    summaries.fieldByName(QStringLiteral("zzb_woj_id")).setValue(wojId);
    summaries.fieldByName(QStringLiteral("woj_nazwa")).setValue(wojNazwa);
    // The key is read from the appended row before it is posted, and createItems links every item
    // to it.
    const int zzbId = int(summaries.fieldByName(QStringLiteral("zzb_id")).asInteger());

    // The summary with all its items, or nothing.
    auto undo = [&] {
        // The flag is reset here because a failure inside createItems leaves it set. A summary
        // still in Insert is cancelled. Otherwise it was posted inside the uncommitted
        // transaction, and refresh rereads the list.
        creatingItems_ = false;
        if (items.isActive() && items.isEditing())
            items.cancel();
        items.enableControls();
        if (summaries.state() == DataSetState::Insert)
            summaries.cancel();
        else
            summaries.refresh();
    };
    // Controls stay off while the items are appended; the success path and both catch paths turn
    // them back on.
    items.disableControls();
    try {
        // The summary's post and all item inserts share this transaction, which is committed only
        // after createItems returns.
        Connection::Transaction transaction(dm_.connection());
        summaries.post();
        createItems(zzbId);
        transaction.commit();
    } catch (const OperationAborted&) {
        undo();
        return false;
    } catch (const DataError& e) {
        undo();
        AppMessages().error(e.message(), Messages::errorCaption());
        return false;
    }
    items.enableControls();
    // Reread after the commit, then the first item is made current.
    items.refresh();
    items.first();
    return true;
}

void TdmfZestZb::createItems(int zzbId) {
    Query& templates = *qryZZbPozSz_;
    Query& items = *qryZZbPoz_;
    // Reopened so the current set of active templates is used.
    templates.close();
    templates.open();
    OpenIfClosed(&items);
    creatingItems_ = true;
    for (templates.first(); !templates.eof(); templates.next()) {
        items.append();
        items.fieldByName(QStringLiteral("pzzb_zzb_id")).setValue(zzbId);
        items.fieldByName(QStringLiteral("pzzb_spzzb_id"))
            .setValue(templates.fieldByName(QStringLiteral("spzzb_id")).value());
        // Every new item starts at 0, headings and totals included; onGetText hides the zero on
        // Inna lines.
        items.fieldByName(QStringLiteral("pzzb_wys_oplaty")).setDecimal(Decimal());
        // Each row is posted before the next append. onChange and afterWrite act only on edits, so
        // no totals are computed along the way.
        items.post();
    }
    // This line is not reached on an exception; undo in DodajZestawienie resets the flag instead.
    creatingItems_ = false;
    templates.close();
}

QList<TdmfZestZb::Brakujaca> TdmfZestZb::agreguj(int zzbId, int zId, int wojId) {
    Connection& cn = dm_.connection();
    // Template keys of the items this summary actually has.
    QSet<int> present;
    QSqlQuery own =
        cn.run(QStringLiteral("SELECT pzzb_spzzb_id FROM pozycje_zzb WHERE pzzb_zzb_id = ?"), {zzbId});
    while (own.next())
        present.insert(own.value(0).toInt());

    // The summary is found by statement and voivodeship rather than by zzbId, so the subquery must
    // return at most one zzb_id for the pair.
    const QString update = QStringLiteral(
        "UPDATE pozycje_zzb SET pzzb_wys_oplaty = :kwota WHERE pzzb_spzzb_id = :spzzb_id AND pzzb_zzb_id = ( "
        "SELECT zzb_id FROM zestawienia_zbiorcze WHERE zzb_z_id = :z_id AND zzb_woj_id = :woj_id )");
    QList<Brakujaca> missing;
    for (const auto& [spzzbId, kwota] : KwotyZTabel(cn, zId, wojId)) {
        // A sum whose item is missing is reported only when it is non-zero. For example, a
        // template activated after the summary was made, whose fees total 0, is dropped without a
        // word.
        if (!present.contains(spzzbId)) {
            if (!kwota.isZero())
                missing.append({spzzbId, kwota});
            continue;
        }
        RunNamed(cn, update,
                 {{QStringLiteral("z_id"), zId},
                  {QStringLiteral("woj_id"), wojId},
                  {QStringLiteral("kwota"), kwota.toVariant()},
                  {QStringLiteral("spzzb_id"), spzzbId}});
    }
    return missing;
}

QList<std::pair<int, Decimal>> TdmfZestZb::KwotyZTabel(Connection& cn, int zId, int wojId) {
    QList<std::pair<int, Decimal>> kwoty;
    for (const Agregacja& a : Agregacje()) {
        // Every query gets z_id and woj_id, plus its own parameter where one is given. There is
        // one result pair per entry, in list order.
        QHash<QString, QVariant> values{{QStringLiteral("z_id"), zId}, {QStringLiteral("woj_id"), wojId}};
        if (a.param)
            values.insert(Name(a.param), a.value);
        QSqlQuery sum = RunNamed(cn, QString::fromUtf8(a.sql), values);
        // An empty result passes an invalid QVariant, and a SUM over no rows passes its NULL;
        // Decimal::fromVariant handles both.
        kwoty.append({a.spzzbId, Decimal::fromVariant(sum.next() ? sum.value(0) : QVariant())});
    }
    return kwoty;
}

TdmfZestZb::Zapisane TdmfZestZb::zapiszSumy(int zzbId) {
    Connection& cn = dm_.connection();
    QSqlQuery read = cn.run(QStringLiteral("SELECT pzzb_id, spzzb_lp_wydr, pzzb_wys_oplaty FROM pozycje_zzb "
                                           "INNER JOIN szablony_poz_zzb ON spzzb_id = pzzb_spzzb_id WHERE "
                                           "pzzb_zzb_id = ? ORDER BY spzzb_poz_wydruku"),
                            {zzbId});
    QList<std::pair<QString, Decimal>> amounts;
    // The old stored values of the totals also go into amounts, but ObliczSumyZZb ignores every
    // line that is not a detail item.
    QList<std::pair<int, QString>> computed; // item key, printed number
    while (read.next()) {
        const QString lp = read.value(1).toString();
        amounts.append({lp, Decimal::fromVariant(read.value(2))});
        const RolaPozycjiZZb role = RolaPozycji(lp);
        if (role == RolaPozycjiZZb::Sekcja || role == RolaPozycjiZZb::Suma)
            computed.append({read.value(0).toInt(), lp});
    }
    Zapisane z;
    z.zzbId = zzbId;
    z.sumy = ObliczSumyZZb(amounts);
    for (const auto& [pzzbId, lp] : computed) {
        const int section = SectionOfTotal(lp);
        // For example, an item "III" takes sekcje[2], and the "suma" item takes the overall total.
        const Decimal value = section >= 0 ? z.sumy.sekcje[section] : z.sumy.suma;
        cn.run(QStringLiteral("UPDATE pozycje_zzb SET pzzb_wys_oplaty = ? WHERE pzzb_id = ?"),
               {value.toVariant(), pzzbId});
        z.pozycje.append({pzzbId, value});
    }
    // zzb_kwota gets the exact total to the grosz, and zzb_oplata_og gets the whole-złoty total of
    // the sections above the threshold.
    cn.run(
        QStringLiteral("UPDATE zestawienia_zbiorcze SET zzb_kwota = ?, zzb_oplata_og = ? WHERE zzb_id = ?"),
        {z.sumy.kwota.toVariant(), z.sumy.suma.toVariant(), zzbId});
    // Returned so that the caller can show the values through pokaz once the transaction is
    // through.
    return z;
}

void TdmfZestZb::pokaz(const Zapisane& z) {
    Query& items = *qryZZbPoz_;
    // Only an open list is updated. The values are put in by key without rereading, with the
    // controls held off during the loop.
    if (items.isActive()) {
        items.disableControls();
        for (const auto& [pzzbId, value] : z.pozycje)
            items.setStoredValue(QStringLiteral("pzzb_id"), pzzbId, QStringLiteral("pzzb_wys_oplaty"),
                                 value.toVariant());
        items.enableControls();
    }
    Query& summaries = *qryZZb_;
    // The summary's two amounts are set by key in the same way.
    if (summaries.isActive()) {
        summaries.setStoredValue(QStringLiteral("zzb_id"), z.zzbId, QStringLiteral("zzb_kwota"),
                                 z.sumy.kwota.toVariant());
        summaries.setStoredValue(QStringLiteral("zzb_id"), z.zzbId, QStringLiteral("zzb_oplata_og"),
                                 z.sumy.suma.toVariant());
    }
}

void TdmfZestZb::PrzeliczSumy() {
    Query& summaries = *qryZZb_;
    // Nothing is computed without a current summary, with a null key, or for an unsaved insert.
    if (!summaries.isActive() || summaries.recNo() < 0)
        return;
    const QVariant zzbId = summaries.fieldByName(QStringLiteral("zzb_id")).value();
    if (zzbId.isNull() || summaries.state() == DataSetState::Insert)
        return;
    Zapisane z;
    {
        // Computed and written in one transaction; shown only after the commit.
        Connection::Transaction transaction(dm_.connection());
        z = zapiszSumy(zzbId.toInt());
        transaction.commit();
    }
    pokaz(z);
}

bool TdmfZestZb::PozycjaZTabelOplat(int spzzbId) {
    // Linear search over the fixed list.
    for (const Agregacja& a : Agregacje())
        if (a.spzzbId == spzzbId)
            return true;
    return false;
}

void TdmfZestZb::PobierzKwoty() {
    Query& summaries = *qryZZb_;
    Query& items = *qryZZbPoz_;
    if (!summaries.isActive())
        return;
    // Pending edits are saved first, so the totals read what was typed.
    summaries.checkBrowseMode();
    if (items.isActive())
        items.checkBrowseMode();
    if (summaries.recNo() < 0)
        return;
    const QVariant zzbId = summaries.fieldByName(QStringLiteral("zzb_id")).value();
    if (zzbId.isNull())
        return;
    // The statement and voivodeship are taken from the summary row.
    const int zId = int(summaries.fieldByName(QStringLiteral("zzb_z_id")).asInteger());
    const int wojId = int(summaries.fieldByName(QStringLiteral("zzb_woj_id")).asInteger());

    // The fees and the totals together: a failure half-way leaves the summary as it was.
    QList<Brakujaca> missing;
    Zapisane z;
    {
        Connection::Transaction transaction(dm_.connection());
        missing = agreguj(zzbId.toInt(), zId, wojId);
        z = zapiszSumy(zzbId.toInt());
        transaction.commit();
    }
    if (items.isActive())
        RefreshKeepKey(items, QStringLiteral("pzzb_id"));
    pokaz(z);
    // Reported after the commit, so the warning does not hold the transaction open.
    zglosBrakujace(missing);
}

void TdmfZestZb::zglosBrakujace(const QList<Brakujaca>& brakujace) {
    if (brakujace.isEmpty())
        return;
    QStringList lines;
    for (const Brakujaca& b : brakujace) {
        // One lookup per missing amount; if the template row is not found, its key is shown
        // instead.
        QSqlQuery t = dm_.connection().run(
            QStringLiteral(
                "SELECT spzzb_lp_wydr, spzzb_etykieta_frm FROM szablony_poz_zzb WHERE spzzb_id = ?"),
            {b.spzzbId});
        const QString line =
            t.next() ? t.value(0).toString().trimmed() + QLatin1Char(' ') + t.value(1).toString().trimmed()
                     : QString::number(b.spzzbId);
        // Each line gives the printed number and label, then the amount in the amount format.
        lines << QStringLiteral("%1: %2 zł").arg(line, FormatNumber(b.kwota, kAmountFormat));
    }
    AppMessages().warning(
        QStringLiteral("Zestawienie zbiorcze nie ma pozycji na poniższe opłaty (pozycje włączono we wzorze "
                       "po jego utworzeniu), więc nie zostały one do niego wpisane:\n%1\nAby je ująć, usuń "
                       "zestawienie zbiorcze tego województwa, dodaj je ponownie i pobierz kwoty.")
            .arg(lines.join(QLatin1Char('\n'))));
}
