/*
 * Exports one statement as the JSON text the reader checks, walking the statement module TdmfZest
 * and its air, water, sewage, waste and summary content lists. Each object is built from a node of
 * TheFormat: values() writes its columns from the current row of a list, and nesting is written by
 * looping over an outer list and, for each of its rows, writing the inner list as it stands at
 * that row. References go out by natural key, looked up once per table and id and kept in keys_.
 * The header must be located before the content lists are read.
 */
#include "statementfile/StatementFileWriter.h"

#include "air/TdmfZestAir.h"
#include "forms/DataHelpers.h"
#include "platform/Decimal.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "statementfile/JsonText.h"
#include "statementfile/StatementFileFormat.h"
#include "statements/TdmfZest.h"
#include "statements/TdmfZestZb.h"
#include "waste/TdmfZestOdpady.h"
#include "water/SewageDischarge.h"
#include "water/WaterWithdrawal.h"

#include <QHash>
#include <QSqlQuery>

using namespace StatementFile;

namespace {

// ExportStatement builds a fresh Writer for each export, so its key cache never outlives one
// statement.
class Writer {
public:
    explicit Writer(Connection& cn) : cn_(cn), dm_(cn), f_(TheFormat()) {}
    QByteArray write(int zId);

private:
    JsonText value(const Column& c, const Field& field);
    JsonText key(const Reference& ref, const QVariant& id);
    JsonText values(const Query& q, const Node& node);
    // Every row of a list; generated rows that hold nothing are left out when asked.
    JsonText rows(Query& q, const Node& node, bool skipEmpty = false);
    bool holdsNothing(const Query& q, const Node& node) const;
    JsonText acts(const QString& sql, const Node& node, int zId);
    JsonText entity(int zId);
    JsonText air();
    JsonText intakes();
    JsonText receivers();
    JsonText sites();
    JsonText summaries();

    Connection& cn_;
    TdmfZest dm_;
    const Format& f_;
    // Maps "table|id" to the written key, e.g. "<table>|42"; a failed lookup throws before
    // anything is stored.
    QHash<QString, JsonText> keys_;
};

void OpenSorted(Query* q, const char* sortFields) {
    q->setSortedFields(QString::fromLatin1(sortFields));
    OpenIfClosed(q);
}

JsonText Writer::key(const Reference& ref, const QVariant& id) {
    const QString cacheKey = QString::fromLatin1(ref.table) + QLatin1Char('|') + id.toString();
    if (auto it = keys_.constFind(cacheKey); it != keys_.constEnd())
        return *it;
    QSqlQuery q =
        cn_.run(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                    .arg(QLatin1String(ref.keyColumn), QLatin1String(ref.table), QLatin1String(ref.idColumn)),
                {id});
    // A reference to a row that does not exist stops the whole export with a DataError naming
    // ref.what, rather than writing a null.
    if (!q.next())
        throw DataError(QStringLiteral("Brak wiersza %1 o kluczu %2 w tabeli %3.")
                            .arg(QString::fromUtf8(ref.what), id.toString(), QLatin1String(ref.table)));
    // Text keys are trimmed, matching the file's rule that text keys compare without outer blanks;
    // numeric keys go out as integers.
    const JsonText text = ref.numeric ? JsonText::number(QString::number(q.value(0).toLongLong()))
                                      : JsonText::string(q.value(0).toString().trimmed());
    keys_.insert(cacheKey, text);
    return text;
}

JsonText Writer::value(const Column& c, const Field& field) {
    // Null fields become JSON null for every kind, references included, so key() is only asked for
    // ids that are set.
    if (field.isNull())
        return JsonText::null();
    switch (c.kind) {
    case Kind::Text:
        return JsonText::string(field.asString());
    case Kind::Integer:
        return JsonText::number(QString::number(field.asInteger()));
    case Kind::Decimal:
        // Rounded half away from zero to the column's scale, so 2.345 with scale 2 becomes 2.35
        // and never carries more decimals than the reader allows.
        return JsonText::number(field.asDecimal().rounded(c.scale, Rounding::HalfAwayFromZero).toString());
    case Kind::Date:
        // Written as yyyy-MM-dd, the one shape the reader's date pattern accepts.
        return JsonText::string(field.asDate().toString(QStringLiteral("yyyy-MM-dd")));
    case Kind::Reference:
        return key(*c.ref, field.value());
    }
    return JsonText::null();
}

JsonText Writer::values(const Query& q, const Node& node) {
    JsonText o = JsonText::object();
    // Every column of the node is written, computed ones included, in the node's order, so members
    // follow the format.
    for (const Column& c : node.columns)
        o.add(c.key, value(c, q.fieldByName(c.field)));
    return o;
}

bool Writer::holdsNothing(const Query& q, const Node& node) const {
    // What a generated row computes follows from what was typed into it: nothing typed, nothing owed.
    for (const Column& c : node.columns) {
        // Columns entered by a command and computed ones do not count as typed, so a row holding
        // only those is empty.
        if (c.byHand || c.computed)
            continue;
        const Field& field = q.fieldByName(c.field);
        // Text counts when not empty; every other kind is read as a decimal and counts when not
        // zero, so an amount of 0 is the same as none.
        if (!field.isNull() &&
            (c.kind == Kind::Text ? !field.asString().isEmpty() : !field.asDecimal().isZero()))
            return false;
    }
    return true;
}

JsonText Writer::rows(Query& q, const Node& node, bool skipEmpty) {
    JsonText list = JsonText::array();
    // The list is walked from its first row and left at eof; a caller looping over it again starts
    // over with first().
    for (q.first(); !q.eof(); q.next())
        if (!skipEmpty || !holdsNothing(q, node))
            list.append(values(q, node));
    return list;
}

JsonText Writer::acts(const QString& sql, const Node& node, int zId) {
    // Each act list is a fresh query on the connection, bound to the statement by :z_id.
    Query q(cn_);
    q.setSql(sql);
    q.setParam(QStringLiteral("z_id"), zId);
    q.open();
    return rows(q, node);
}

JsonText Writer::entity(int zId) {
    Query q(cn_);
    q.setSql(
        QStringLiteral("SELECT pdm_nazwa, pdm_adres, pdm_regon, pdm_telefon_faks, pdm_gm_id FROM podmioty "
                       "INNER JOIN zestawienia ON z_pdm_id = pdm_id WHERE z_id = :z_id"));
    q.setParam(QStringLiteral("z_id"), zId);
    q.open();
    JsonText o = values(q, f_.entity);
    // Only air permits that an installation of this statement points at are written, each once
    // through IN, ordered by number and then id.
    o.add(QStringLiteral("pozwolenia_powietrze"),
          acts(QStringLiteral("SELECT * FROM pozwolenia_gp WHERE pwgp_id IN (SELECT ild_pwgp_id FROM "
                              "instalacje_dzialalnosci WHERE ild_z_id = :z_id) ORDER BY pwgp_numer, pwgp_id"),
               f_.permitGp, zId));
    // A water permit is included when either permit column of an intake or the permit of a
    // receiver refers to it.
    o.add(QStringLiteral("pozwolenia_wodnoprawne"),
          acts(QStringLiteral(
                   "SELECT * FROM pozwolenia_wp WHERE pwp_id IN (SELECT uw_1_pwp_id FROM ujecia_wody "
                   "WHERE uw_z_id = :z_id) OR pwp_id IN (SELECT uw_2_pwp_id FROM ujecia_wody WHERE "
                   "uw_z_id = :z_id) OR pwp_id IN (SELECT osc_pwp_id FROM odbiorniki_sc WHERE "
                   "osc_z_id = :z_id) ORDER BY pwp_numer, pwp_id"),
               f_.permitWp, zId));
    // Approvals and waste permits both come from decyzje_odpd but through different columns of a
    // site, so a decision used in both roles appears in both lists.
    o.add(QStringLiteral("decyzje_skladowisk"),
          acts(QStringLiteral(
                   "SELECT * FROM decyzje_odpd WHERE dcodpd_id IN (SELECT skod_dcodpd_decyzja_id FROM "
                   "skladowiska_odpd WHERE skod_z_id = :z_id) ORDER BY dcodpd_numer, dcodpd_id"),
               f_.approval, zId));
    o.add(QStringLiteral("zezwolenia_odpady"),
          acts(QStringLiteral(
                   "SELECT * FROM decyzje_odpd WHERE dcodpd_id IN (SELECT skod_dcodpd_zezwolenie_id "
                   "FROM skladowiska_odpd WHERE skod_z_id = :z_id) ORDER BY dcodpd_numer, dcodpd_id"),
               f_.wastePermit, zId));
    return o;
}

JsonText Writer::air() {
    TdmfZestAir& air = dm_.content<TdmfZestAir>();
    JsonText o = JsonText::object();

    Query& ild = *air.qryInstDz();
    Query& fuel = *air.qryChrPlw();
    Query& src = *air.qryZrWprSubst();
    Query& ota = *air.qryOplTA();
    OpenSorted(&ild, "ild_id");
    OpenIfClosed(&fuel);
    OpenSorted(&src, "zws_id");
    OpenSorted(&ota, "ota_id");
    JsonText tableA = JsonText::array();
    // For each installation its fuel list and every source with its substance fees are written as
    // those lists stand at that installation.
    for (ild.first(); !ild.eof(); ild.next()) {
        JsonText installation = values(ild, f_.installation);
        installation.add(QStringLiteral("paliwa"), rows(fuel, f_.fuel));
        JsonText sources = JsonText::array();
        for (src.first(); !src.eof(); src.next()) {
            JsonText source = values(src, f_.source);
            source.add(QStringLiteral("substancje"), rows(ota, f_.substance));
            sources.append(source);
        }
        installation.add(QStringLiteral("zrodla"), sources);
        tableA.append(installation);
    }
    o.add(QStringLiteral("tabela_a"), tableA);

    auto places = [this](Query& lok, Query& fees, const Node& placeNode, const Node& feeNode) {
        JsonText list = JsonText::array();
        for (lok.first(); !lok.eof(); lok.next()) {
            JsonText place = values(lok, placeNode);
            // Fee rows of tables B and C that hold nothing are left out; the places themselves are
            // always written.
            place.add(QStringLiteral("oplaty"), rows(fees, feeNode, true));
            list.append(place);
        }
        return list;
    };
    OpenSorted(air.qryLokTB(), "ltb_id");
    OpenIfClosed(air.qryOplTB());
    o.add(QStringLiteral("tabela_b"), places(*air.qryLokTB(), *air.qryOplTB(), f_.placeB, f_.feeB));
    OpenSorted(air.qryLokTC(), "ltc_id");
    OpenSorted(air.qryOplTcAll(), "otc_id");
    o.add(QStringLiteral("tabela_c"), places(*air.qryLokTC(), *air.qryOplTcAll(), f_.placeC, f_.feeC));

    // Table D: the statement's rows by engine type in print order, and by fuel within it.
    Query& engines = *air.qryRdS();
    Query& feesD = *air.qryOplTD();
    // Table D's fee list is bound to the z_id of the header row located in write(), so air() must
    // run after that locate.
    feesD.setParam(QStringLiteral("z_id"), dm_.qryZest()->fieldByName(QStringLiteral("z_id")).value());
    OpenIfClosed(&engines);
    OpenIfClosed(&feesD);
    JsonText tableD = JsonText::array();
    // For each engine row the whole fee list is walked again, leaving out rows that hold nothing.
    for (engines.first(); !engines.eof(); engines.next())
        for (feesD.first(); !feesD.eof(); feesD.next())
            if (!holdsNothing(feesD, f_.feeD))
                tableD.append(values(feesD, f_.feeD));
    o.add(QStringLiteral("tabela_d"), tableD);
    return o;
}

JsonText Writer::intakes() {
    WaterWithdrawal& water = dm_.content<WaterWithdrawal>();
    JsonText list = JsonText::array();
    // Both intake types go into one flat list, kTuwPodziemna first, each pass with its own fee
    // list.
    for (const int tuwId : {kTuwPodziemna, kTuwPowierzchniowa}) {
        Query& fees = *water.feeList(tuwId);
        // The fee list is closed before the type is set and opened only after the intake list,
        // then closed at the end of the pass, so no pass starts with it open from the one before.
        CloseIfOpen(&fees);
        water.setTypUjecia(tuwId);
        Query& q = *water.qryUjW();
        q.open();
        fees.open();
        for (q.first(); !q.eof(); q.next()) {
            JsonText intake = values(q, f_.intake);
            // Quality and substance quantity are nested objects filled from the same intake row,
            // not from lists of their own.
            intake.add(QStringLiteral("jakosc"), values(q, f_.quality));
            intake.add(QStringLiteral("ilosc_substancji"), values(q, f_.substanceQuantity));
            intake.add(QStringLiteral("oplaty"), rows(fees, f_.intakeFee, true));
            list.append(intake);
        }
        fees.close();
    }
    return list;
}

JsonText Writer::receivers() {
    SewageDischarge& sewage = dm_.content<SewageDischarge>();
    Query& r = *sewage.qryOdbSc();
    Query& codes = *sewage.qryKdTA();
    Query& indicators = *sewage.qryOplZaWskTA();
    Query& rain = *sewage.qryOplOR();
    for (Query* q : {&r, &codes, &indicators, &rain})
        OpenIfClosed(q);
    JsonText list = JsonText::array();
    for (r.first(); !r.eof(); r.next()) {
        JsonText receiver = values(r, f_.receiver);
        // Cooling and saline data likewise come from the receiver row itself.
        receiver.add(QStringLiteral("chlodnicze"), values(r, f_.cooling));
        receiver.add(QStringLiteral("zasolone"), values(r, f_.saline));
        JsonText codeList = JsonText::array();
        for (codes.first(); !codes.eof(); codes.next()) {
            JsonText code = values(codes, f_.code);
            // Indicator and rain rows that hold nothing are left out, but every code is written
            // even with no indicators.
            code.add(QStringLiteral("wskazniki"), rows(indicators, f_.indicator, true));
            codeList.append(code);
        }
        receiver.add(QStringLiteral("kody"), codeList);
        receiver.add(QStringLiteral("opadowe"), rows(rain, f_.rain, true));
        list.append(receiver);
    }
    return list;
}

JsonText Writer::sites() {
    TdmfZestOdpady& waste = dm_.content<TdmfZestOdpady>();
    Query& site = *waste.qrySklOdpd();
    OpenSorted(&site, "skod_id");
    OpenSorted(waste.qryOdpd(), "odpd_id");
    OpenSorted(waste.qryOdpdNs(), "odpd_id");
    OpenSorted(waste.qryOdpdS(), "odpdsk_id");
    OpenSorted(waste.qryOdpdW(), "odpdw_id");
    JsonText list = JsonText::array();
    for (site.first(); !site.eof(); site.next()) {
        JsonText o = values(site, f_.site);
        o.add(QStringLiteral("selektywnie"), rows(*waste.qryOdpd(), f_.storedWaste));
        JsonText mixed = JsonText::array();
        Query& ns = *waste.qryOdpdNs();
        for (ns.first(); !ns.eof(); ns.next()) {
            JsonText w = values(ns, f_.mixedWaste);
            // Each mixed waste carries its components as that list stands at the mixed waste row.
            w.add(QStringLiteral("skladniki"), rows(*waste.qryOdpdS(), f_.component));
            mixed.append(w);
        }
        o.add(QStringLiteral("nieselektywnie"), mixed);
        o.add(QStringLiteral("wydobyte"), rows(*waste.qryOdpdW(), f_.removedWaste));
        list.append(o);
    }
    return list;
}

JsonText Writer::summaries() {
    TdmfZestZb& zb = dm_.content<TdmfZestZb>();
    Query& summaries = *zb.qryZZb();
    Query& items = *zb.qryZZbPoz();
    OpenSorted(&summaries, "zzb_id");
    OpenIfClosed(&items);
    JsonText list = JsonText::array();
    for (summaries.first(); !summaries.eof(); summaries.next()) {
        JsonText o = values(summaries, f_.summary);
        JsonText itemList = JsonText::array();
        // Headings carry no amount.
        for (items.first(); !items.eof(); items.next())
            if (RolaPozycji(items.fieldByName(QStringLiteral("spzzb_lp_wydr")).asString()) !=
                RolaPozycjiZZb::Inna)
                itemList.append(values(items, f_.item));
        o.add(QStringLiteral("pozycje"), itemList);
        list.append(o);
    }
    return list;
}

QByteArray Writer::write(int zId) {
    Query& z = *dm_.qryZest();
    z.open();
    // An unknown statement number stops with a DataError before any JSON is built.
    if (!z.locate(QStringLiteral("z_id"), zId))
        throw DataError(QStringLiteral("Nie ma zestawienia o numerze %1.").arg(zId));
    JsonText root = JsonText::object();
    // Members are added in a fixed order, format and version first, which is the order the file
    // shows.
    root.add(QStringLiteral("format"), JsonText::string(QString::fromLatin1(kFormatName)));
    root.add(QStringLiteral("version"), JsonText::number(QString::number(kVersion)));
    root.add(QStringLiteral("zestawienie"), values(z, f_.header));
    root.add(QStringLiteral("podmiot"), entity(zId));
    // The content lists are read only after the header row is located above, which table D's fee
    // list depends on.
    root.add(QStringLiteral("powietrze"), air());
    root.add(QStringLiteral("ujecia_wody"), intakes());
    root.add(QStringLiteral("odbiorniki_sciekow"), receivers());
    root.add(QStringLiteral("skladowiska_odpadow"), sites());
    root.add(QStringLiteral("zestawienia_zbiorcze"), summaries());
    return root.toJson();
}

} // namespace

QByteArray ExportStatement(Connection& connection, int zId) {
    // One transaction for every read: a consistent snapshot, and no transaction begun and ended for
    // each of the many small reads. Nothing is written, so it is never committed.
    Connection::Transaction transaction(connection);
    // Every lookup of this export, key lookups included, runs inside the one transaction opened
    // above.
    return Writer(connection).write(zId);
}
