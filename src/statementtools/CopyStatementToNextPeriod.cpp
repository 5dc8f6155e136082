/*
 * Copies a statement into the following half-year: a new statement row is inserted, then its
 * places and fee rows are copied with amounts and quantities set to 0 and rates taken again from a
 * chosen rate year. FindNextPeriod works out the next half-year and a default rate year.
 * CopyStatementToNextPeriod checks the rate year, refuses a second statement for the same party
 * and half-year, and runs a Copier inside one transaction. Copier copies air, waste and the plain
 * SQL rows of water and sewage through CopyRows, which caches prepared inserts in a shared
 * Statements. The water and sewage modules then generate their fee rows on the new statement, so
 * waterRows and sewageRows must run before water and sewage, because those two read the maps the
 * first two fill. Rows whose code has no rate in the new year are skipped and described in
 * leftOut.
 */
#include "statementtools/CopyStatementToNextPeriod.h"

#include "air/AirFees.h"
#include "dict/RateLookups.h"
#include "forms/DataHelpers.h"
#include "platform/Decimal.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/SqlParams.h"
#include "statements/TdmfZest.h"
#include "water/SewageDischarge.h"
#include "water/WaterWithdrawal.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>

namespace {

// Turns a plain literal into a QString; column names and codes in this file are passed as char
// pointers and go through it.
QString L(const char* text) {
    return QString::fromLatin1(text);
}

// Wraps the trimmed text in Polish quotation marks for messages, so " Kocioł " becomes „Kocioł”.
QString Quoted(const QVariant& text) {
    return QStringLiteral("\u201e%1\u201d").arg(text.toString().trimmed());
}

// One row copied: its old key, its new key and the row as read (with any joined columns).
struct Copied {
    int oldKey;
    int newKey;
    // The record as the select returned it, joined columns included, so callers can build codes
    // and messages from columns such as sotg_poz_wydr or zws_nazwa that the copied table does not
    // have.
    QSqlRecord old;
};

// Changes the values of a row before it is written under its new parent (keyed by lower-case column
// name); false leaves the row out.
using Adjust = std::function<bool(const QSqlRecord& old, QVariantHash& values)>;

// What the copy keeps between tables: the columns of each table as the catalogue gives them and the
// insert statements, prepared once for each pattern of empty values.
struct Statements {
    // Per table, the lower-case names of its columns without the key column; filled on first use
    // and reused for every later parent.
    QHash<QString, QStringList> columns;
    // Keyed by the text InlineNulls returns for the insert and the row's values, so two rows share
    // a prepared query only when that text is the same.
    QHash<QString, QSqlQuery> inserts;
};

// Copies the rows that `select` reads for one old parent into `table`: every column of the table as
// read, changed by `adjust`, each row under a new key from the table's generator (or the one given).
QList<Copied> CopyRows(Connection& cn, Statements& statements, const QString& select,
                       const QVariant& oldParent, const QString& table, const QString& key,
                       const Adjust& adjust, const QString& generatorName = QString()) {
    // A reference into the cache, so the list filled here stays for the next call on the same
    // table.
    QStringList& columns = statements.columns[table];
    if (columns.isEmpty()) {
        // The key column is left out because the insert writes it from the generator. Names are
        // lower-cased so they match the names the adjust callbacks insert.
        const QSqlRecord shape = cn.database().record(table);
        for (int i = 0; i < shape.count(); ++i)
            if (shape.fieldName(i).compare(key, Qt::CaseInsensitive) != 0)
                columns << shape.fieldName(i).toLower();
        // QSqlDatabase::record gives an empty record for a table it cannot describe; copying with
        // no columns is refused.
        if (columns.isEmpty())
            throw DataError(QStringLiteral("Nie można odczytać kolumn tabeli %1.").arg(table));
    }

    // All rows are read and the select is finished at the end of this block before any insert
    // runs.
    QList<std::pair<QSqlRecord, QVariantHash>> rows;
    {
        QSqlQuery q = cn.run(select, {oldParent});
        // The driver reads the columns' descriptions from the catalogue at every record(): once only.
        QSqlRecord old = q.record();
        // Each row's values are copied into the one record taken before the loop, so its field
        // list is read only once.
        while (q.next()) {
            for (int i = 0; i < old.count(); ++i)
                old.setValue(i, q.value(i));
            // Only the table's own columns go into values, so joined columns in the record are
            // never written.
            QVariantHash values;
            for (const QString& c : columns)
                values.insert(c, old.value(c));
            // The callback may change values and decides whether the row is kept; a rejected row
            // gets no new key and no children.
            if (adjust(old, values))
                rows.append({old, values});
        }
    }
    // With table oplaty_tb, key otb_id and columns otb_ltb_id and otb_nazwa, this builds "INSERT
    // INTO oplaty_tb (otb_id, otb_ltb_id, otb_nazwa) VALUES (NEXT VALUE FOR g_oplaty_tb, ?, ?)
    // RETURNING otb_id". A generator name, when given, replaces g_ plus the table name.
    const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (NEXT VALUE FOR %4%5) RETURNING %2")
                               .arg(table, key, columns.join(QStringLiteral(", ")),
                                    generatorName.isEmpty() ? QStringLiteral("g_") + table : generatorName,
                                    QStringLiteral(", ?").repeated(int(columns.size())));
    QList<Copied> copied;
    for (const auto& [old, values] : rows) {
        // Values are bound in the order of columns, which is the order of the placeholders.
        QVariantList bound;
        for (const QString& c : columns)
            bound << values.value(c);
        const QString sql = InlineNulls(insert, bound);
        auto prepared = statements.inserts.find(sql);
        if (prepared == statements.inserts.end()) {
            QSqlQuery q(cn.database());
            q.setForwardOnly(true);
            if (!q.prepare(sql))
                throw MakeDataError(q.lastError());
            prepared = statements.inserts.insert(sql, q);
        }
        QSqlQuery& q = *prepared;
        for (int i = 0; i < bound.size(); ++i)
            q.bindValue(i, bound.at(i));
        // RETURNING yields the new key as a one-row result; a failed insert or a missing row
        // throws.
        if (!q.exec() || !q.next())
            throw MakeDataError(q.lastError());
        // The old key pairs with the new one, so callers can copy the children of each row under
        // the new key.
        copied.append({old.value(key).toInt(), q.value(0).toInt(), old});
        // Releases the result so the same prepared query can run again for the next row.
        q.finish();
    }
    return copied;
}

// A rate row of the new rate year found by its code.
struct Rate {
    // Key of the rate row in the new rate year; written into the copied fee row in place of the
    // old one.
    QVariant id;
    QVariant rate;
    QVariant name;
};

// The active rate rows of a year by code: `sql` reads code, key, rate and name for the year (one `?`).
QHash<QString, Rate> RatesByCode(Connection& cn, const char* sql, int rokId) {
    // Codes are trimmed. If two active rows share a code, the one read later replaces the earlier,
    // because QHash::insert overwrites.
    QHash<QString, Rate> rates;
    QSqlQuery q = cn.run(QString::fromUtf8(sql), {rokId});
    while (q.next())
        rates.insert(q.value(0).toString().trimmed(), {q.value(1), q.value(2), q.value(3)});
    return rates;
}

// Builds the lookup key from the old row the same way the rate queries build theirs: one trimmed
// column, or two joined by '|', so the values 3 and 7 give "3|7".
QString Code(const QSqlRecord& r, const char* first, const char* second = nullptr) {
    QString code = r.value(L(first)).toString().trimmed();
    if (second)
        code += QLatin1Char('|') + r.value(L(second)).toString().trimmed();
    return code;
}

// Overwrites the copied values with 0; the names must be lower-case to replace the entries
// CopyRows made.
void Zero(QVariantHash& values, std::initializer_list<const char*> columns) {
    for (const char* c : columns)
        values.insert(L(c), 0);
}

// Copies one statement's rows into another for rate year rok_. Each public method covers one area
// and adds a message to leftOut for every row it skips. waterRows must run before water, and
// sewageRows before sewage.
class Copier {
public:
    // The rate year's name is read once here; it appears only in the messages leave writes.
    Copier(Connection& cn, int oldZ, int newZ, int rokStOplId)
        : cn_(cn), oldZ_(oldZ), newZ_(newZ), rok_(rokStOplId),
          rokNazwa_(
              cn.selectValue(QStringLiteral("SELECT rok_nazwa FROM lata WHERE rok_id = %1").arg(rokStOplId))
                  .toString()) {}

    // One message for each row skipped because its code has no active rate in the new year.
    QStringList leftOut;

    void air();
    void water(TdmfZest& dm);
    void sewage(TdmfZest& dm);
    void waste();

    // The SQL part of water and sewage: intakes, receivers and code rows with the old rows their
    // generated rows replace.
    void waterRows();
    void sewageRows();

private:
    // A message reads "<where>: <what> – nie ma w stawkach roku <year name>, pominięto."
    void leave(const QString& where, const QString& what) {
        leftOut << QStringLiteral("%1: %2 \u2013 nie ma w stawkach roku %3, pominięto.")
                       .arg(where, what, rokNazwa_);
    }
    // Copies the rows of a fee table whose rate row is found in the new year by its code.
    void copyFees(const char* select, const QVariant& oldParent, const char* table, const char* key,
                  const char* parentColumn, int newParent, const QHash<QString, Rate>& rates,
                  const std::function<QString(const QSqlRecord&)>& code,
                  const std::function<void(const Rate&, QVariantHash&)>& fill, const QString& where,
                  const std::function<QString(const QSqlRecord&)>& what) {
        // A fee row is kept only when its code is found in rates. It is then hung under the new
        // parent, and fill writes the rate columns. Otherwise the row is reported and skipped.
        copyRows(QString::fromUtf8(select), oldParent, L(table), L(key),
                 [&](const QSqlRecord& old, QVariantHash& v) {
                     const auto rate = rates.constFind(code(old));
                     if (rate == rates.cend()) {
                         leave(where, what(old));
                         return false;
                     }
                     v.insert(L(parentColumn), newParent);
                     fill(*rate, v);
                     return true;
                 });
    }

    QList<Copied> copyRows(const QString& select, const QVariant& oldParent, const QString& table,
                           const QString& key, const Adjust& adjust, const QString& generator = QString()) {
        // All copies share statements_, so the column lists and prepared inserts are built once
        // for each table.
        return CopyRows(cn_, statements_, select, oldParent, table, key, adjust, generator);
    }

    Connection& cn_;
    // Keys of the source statement, the new statement and the rate year used for every lookup.
    int oldZ_, newZ_, rok_;
    QString rokNazwa_;
    Statements statements_;

    // Water: the use codes of each new intake's old rows and the coefficient chosen for each.
    QHash<int, QList<std::pair<QString, QVariant>>> oldWaterRows_;
    // The old intake names by new intake key, used only in water()'s messages.
    QHash<int, QString> intakeNames_;
    // Sewage: the kinds of area of each new receiver's old rain rows; the new code rows.
    QHash<int, QList<std::pair<QString, QString>>> oldRainRows_;
    // The old receiver names by new receiver key, used only in sewage()'s messages.
    QHash<int, QString> receiverNames_;
};

// Table A comes first (installations, their fuel characteristics, sources and substance fees),
// then Table B and Table C places with their fees, then Table D fees that hang directly on the
// statement.
void Copier::air() {
    // Active substance rates of the rate year, keyed by item number.
    const auto substances = RatesByCode(cn_,
                                        "SELECT sotg_poz_wydr, sotg_id, sotg_jedn_st_opl, sotg_rdz_gaz_pyl "
                                        "FROM so_tabela_g WHERE sotg_rok_id = ? "
                                        "AND sotg_f_aktualny = 1",
                                        rok_);
    for (const Copied& ild :
         copyRows(QStringLiteral("SELECT * FROM instalacje_dzialalnosci WHERE ild_z_id = ? ORDER BY ild_id"),
                  oldZ_, QStringLiteral("instalacje_dzialalnosci"), QStringLiteral("ild_id"),
                  [&](const QSqlRecord&, QVariantHash& v) {
                      // The new installation belongs to the new statement; its amount starts at 0.
                      v.insert(QStringLiteral("ild_z_id"), newZ_);
                      Zero(v, {"ild_kwota"});
                      return true;
                  })) {
        // Fuel characteristics are copied unchanged under the new installation; they have no rate
        // lookup, so none is ever skipped.
        copyRows(
            QStringLiteral("SELECT * FROM charakterystyki_paliw WHERE chplw_ild_id = ? ORDER BY chplw_id"),
            ild.oldKey, QStringLiteral("charakterystyki_paliw"), QStringLiteral("chplw_id"),
            [&](const QSqlRecord&, QVariantHash& v) {
                v.insert(QStringLiteral("chplw_ild_id"), ild.newKey);
                return true;
            });
        // The multiplier depends on the old installation's ild_spwgp_id and is applied to every
        // substance rate of its sources.
        const Decimal multiplier =
            AirFees::PermitMultiplier(ild.old.value(QStringLiteral("ild_spwgp_id")).toInt());
        for (const Copied& zws :
             copyRows(QStringLiteral("SELECT * FROM zrodla_wprow_subst WHERE zws_ild_id = ? ORDER BY zws_id"),
                      ild.oldKey, QStringLiteral("zrodla_wprow_subst"), QStringLiteral("zws_id"),
                      [&](const QSqlRecord&, QVariantHash& v) {
                          v.insert(QStringLiteral("zws_ild_id"), ild.newKey);
                          Zero(v, {"zws_oplata"});
                          return true;
                      })) {
            // Table A fees match the new year's substances by sotg_poz_wydr, which is joined from
            // the old rate row.
            copyFees(
                "SELECT oplaty_ta.*, sotg_poz_wydr, sotg_rdz_gaz_pyl FROM oplaty_ta INNER JOIN so_tabela_g "
                "ON "
                "sotg_id = ota_sotg_id WHERE ota_zws_id = ? ORDER BY ota_id",
                zws.oldKey, "oplaty_ta", "ota_id", "ota_zws_id", zws.newKey, substances,
                [](const QSqlRecord& r) { return Code(r, "sotg_poz_wydr"); },
                [&](const Rate& rate, QVariantHash& v) {
                    v.insert(QStringLiteral("ota_sotg_id"), rate.id);
                    // The stored unit rate is the new-year rate times the installation's
                    // multiplier, so a rate of 0.50 with a multiplier of 2 is written as 1.00.
                    v.insert(QStringLiteral("ota_jedn_staw_opl"),
                             (Decimal::fromVariant(rate.rate) * multiplier).toVariant());
                    Zero(v, {"ota_wielkosc_emisji", "ota_oplata"});
                },
                QStringLiteral("Tabela A, instalacja %1, źródło %2")
                    .arg(Quoted(ild.old.value(QStringLiteral("ild_rodzaj"))),
                         Quoted(zws.old.value(QStringLiteral("zws_nazwa")))),
                [](const QSqlRecord& r) {
                    return QStringLiteral("substancja poz. %1 %2")
                        .arg(r.value(QStringLiteral("sotg_poz_wydr")).toString(),
                             Quoted(r.value(QStringLiteral("sotg_rdz_gaz_pyl"))));
                });
        }
    }

    // Table B and C places with their fee rows, by the operation's and the boiler's item number.
    const auto operations = RatesByCode(cn_,
                                        "SELECT stb_poz_wydruku, stb_id, stb_stawka, stb_nazwa_oplaty FROM "
                                        "stawki_tb WHERE stb_rok_id = ? AND "
                                        "stb_f_aktualny = 1",
                                        rok_);
    // Table B places are copied with amount 0. Their fees match by stb_poz_wydruku and take the
    // name and rate of the new-year row.
    for (const Copied& ltb :
         copyRows(QStringLiteral("SELECT * FROM lokalizacje_tb WHERE ltb_z_id = ? ORDER BY ltb_id"), oldZ_,
                  QStringLiteral("lokalizacje_tb"), QStringLiteral("ltb_id"),
                  [&](const QSqlRecord&, QVariantHash& v) {
                      v.insert(QStringLiteral("ltb_z_id"), newZ_);
                      Zero(v, {"ltb_kwota"});
                      return true;
                  }))
        copyFees(
            "SELECT oplaty_tb.*, stb_poz_wydruku FROM oplaty_tb INNER JOIN stawki_tb ON stb_id = otb_stb_id "
            "WHERE "
            "otb_ltb_id = ? ORDER BY otb_id",
            ltb.oldKey, "oplaty_tb", "otb_id", "otb_ltb_id", ltb.newKey, operations,
            [](const QSqlRecord& r) { return Code(r, "stb_poz_wydruku"); },
            [](const Rate& rate, QVariantHash& v) {
                v.insert(QStringLiteral("otb_stb_id"), rate.id);
                v.insert(QStringLiteral("otb_nazwa"), rate.name);
                v.insert(QStringLiteral("otb_stawka_jedn"), rate.rate);
                Zero(v, {"otb_illosc", "otb_kwota"});
            },
            QStringLiteral("Tabela B, lokalizacja %1")
                .arg(Quoted(ltb.old.value(QStringLiteral("ltb_adres")))),
            [](const QSqlRecord& r) {
                return QStringLiteral("opłata %1").arg(Quoted(r.value(QStringLiteral("otb_nazwa"))));
            });

    // Boiler rates are keyed by stc_plwk_id and stc_poz_wydr joined with '|', matching the key
    // Code builds from the old row's joined columns.
    const auto boilers = RatesByCode(cn_,
                                     "SELECT stc_plwk_id || '|' || stc_poz_wydr, stc_id, stc_stawka, "
                                     "stc_nazwa FROM stawki_tc WHERE stc_rok_id = "
                                     "? AND stc_f_aktualny = 1",
                                     rok_);
    for (const Copied& ltc :
         copyRows(QStringLiteral("SELECT * FROM lokalizacja_tc WHERE ltc_z_id = ? ORDER BY ltc_id"), oldZ_,
                  QStringLiteral("lokalizacja_tc"), QStringLiteral("ltc_id"),
                  [&](const QSqlRecord&, QVariantHash& v) {
                      v.insert(QStringLiteral("ltc_z_id"), newZ_);
                      Zero(v, {"ltc_kwota"});
                      return true;
                  }))
        copyFees(
            "SELECT oplaty_tc.*, stc_plwk_id, stc_poz_wydr FROM oplaty_tc INNER JOIN stawki_tc ON stc_id = "
            "otc_stc_id "
            "WHERE otc_ltc_id = ? ORDER BY otc_id",
            ltc.oldKey, "oplaty_tc", "otc_id", "otc_ltc_id", ltc.newKey, boilers,
            [](const QSqlRecord& r) { return Code(r, "stc_plwk_id", "stc_poz_wydr"); },
            [](const Rate& rate, QVariantHash& v) {
                v.insert(QStringLiteral("otc_stc_id"), rate.id);
                v.insert(QStringLiteral("otc_nazwa"), rate.name);
                v.insert(QStringLiteral("otc_stawka_jedn"), rate.rate);
                Zero(v, {"otc_zuzycie_paliwa", "otc_kwota"});
            },
            QStringLiteral("Tabela C, lokalizacja %1")
                .arg(Quoted(ltc.old.value(QStringLiteral("ltc_adres")))),
            [](const QSqlRecord& r) {
                return QStringLiteral("opłata %1").arg(Quoted(r.value(QStringLiteral("otc_nazwa"))));
            });

    // Table D rows by engine and fuel.
    const auto engines = RatesByCode(cn_,
                                     "SELECT ssp_rds_id || '|' || ssp_rps_id, ssp_id, ssp_stawka, rds_nazwa "
                                     "FROM stawki_silnik_paliwo INNER JOIN "
                                     "rodzaje_silnikow ON rds_id = ssp_rds_id WHERE ssp_rok_id = ? AND "
                                     "ssp_f_zdefiniowana = 1 AND ssp_f_aktualny = 1",
                                     rok_);
    // Table D fees hang on the statement itself, so the old and new statement keys are the
    // parents. Only rate rows flagged as defined and active are offered.
    copyFees(
        "SELECT oplaty_td.*, ssp_rds_id, ssp_rps_id, rds_nazwa, rps_nazwa FROM oplaty_td INNER JOIN "
        "stawki_silnik_paliwo ON ssp_id = otd_ssp_id INNER JOIN rodzaje_silnikow ON rds_id = ssp_rds_id "
        "INNER JOIN "
        "rodzaje_paliw_silnik ON rps_id = ssp_rps_id WHERE otd_z_id = ? ORDER BY otd_id",
        oldZ_, "oplaty_td", "otd_id", "otd_z_id", newZ_, engines,
        [](const QSqlRecord& r) { return Code(r, "ssp_rds_id", "ssp_rps_id"); },
        [](const Rate& rate, QVariantHash& v) {
            v.insert(QStringLiteral("otd_ssp_id"), rate.id);
            v.insert(QStringLiteral("otd_stawka_jedn"), rate.rate);
            Zero(v, {"otd_zuzycie_paliwa", "otd_kwota"});
        },
        QStringLiteral("Tabela D"),
        [](const QSqlRecord& r) {
            return QStringLiteral("silnik %1, paliwo %2")
                .arg(Quoted(r.value(QStringLiteral("rds_nazwa"))),
                     Quoted(r.value(QStringLiteral("rps_nazwa"))));
        });
}

// Intakes are copied with their amounts, parts and indicator quantities at 0. Their fee rows are
// not copied: each row's use code and coefficient is kept under the new intake key for water().
void Copier::waterRows() {
    for (const Copied& uw : copyRows(
             QStringLiteral("SELECT * FROM ujecia_wody WHERE uw_z_id = ? ORDER BY uw_id"), oldZ_,
             QStringLiteral("ujecia_wody"), QStringLiteral("uw_id"), [&](const QSqlRecord&, QVariantHash& v) {
                 v.insert(QStringLiteral("uw_z_id"), newZ_);
                 Zero(v, {"uw_kwota", "uw_pbrw_razem", "uw_pbrw_scieki", "uw_pbrw_w_zakupiona",
                          "uw_pbrw_sp_z_og_pbr", "uw_pbrw_inny"});
                 // The substance quantities follow the water that became sewage, now 0.
                 for (const WaterWithdrawal::Indicator& i : WaterWithdrawal::kIndicators)
                     v.insert(QStringLiteral("uw_j_%1_il").arg(L(i.name)), 0);
                 return true;
             })) {
        // The old fee rows in key order; the coefficient may be null, which water() then leaves
        // alone.
        QSqlQuery rows =
            cn_.run(QStringLiteral(
                        "SELECT opw_nazwa, opw_wsp_rozn FROM oplaty_pw WHERE opw_uw_id = ? ORDER BY opw_id"),
                    {uw.oldKey});
        auto& list = oldWaterRows_[uw.newKey];
        while (rows.next())
            list.append({rows.value(0).toString().trimmed(), rows.value(1)});
        intakeNames_.insert(uw.newKey, uw.old.value(QStringLiteral("uw_nazwa")).toString());
    }
}

// For each intake kind, the module lists the new statement's intakes and generates their fee rows.
// The coefficients chosen before are then put back, and old codes that got no row are reported.
void Copier::water(TdmfZest& dm) {
    WaterWithdrawal& ww = dm.content<WaterWithdrawal>();
    // The intake kind is set before the intake query opens; the module's fee list is taken for the
    // same kind.
    for (const int tuw : {kTuwPodziemna, kTuwPowierzchniowa}) {
        ww.setTypUjecia(tuw);
        Query& intakes = *ww.qryUjW();
        intakes.open();
        Query& fees = *ww.feeList(tuw);
        const QString kind = tuw == kTuwPodziemna ? QStringLiteral("Pobór wody podziemnej")
                                                  : QStringLiteral("Pobór wody powierzchniowej śródlądowej");
        for (intakes.first(); !intakes.eof(); intakes.next()) {
            const int uwId = int(intakes.fieldByName(QStringLiteral("uw_id")).asInteger());
            // Called once for each intake row the query stands on, before that intake's generated
            // rows are walked.
            ww.GenerujOplaty();
            QSet<QString> made;
            const auto& old = oldWaterRows_.value(uwId);
            for (fees.first(); !fees.eof(); fees.next()) {
                // Trimmed, as the old codes were in waterRows, so the two compare equal.
                const QString code = fees.fieldByName(QStringLiteral("opw_nazwa")).asString().trimmed();
                made.insert(code);
                // The coefficient chosen for the use code stays; the fee follows it in the module.
                for (const auto& [oldCode, coefficient] : old)
                    if (oldCode == code && !coefficient.isNull()) {
                        fees.edit();
                        fees.fieldByName(QStringLiteral("opw_wsp_rozn")).setValue(coefficient);
                        fees.post();
                    }
            }
            // An old code repeated in the old rows is reported once per repeat.
            for (const auto& [oldCode, coefficient] : old)
                if (!made.contains(oldCode))
                    leave(QStringLiteral("%1, ujęcie %2").arg(kind, Quoted(intakeNames_.value(uwId))),
                          QStringLiteral("opłata %1").arg(Quoted(oldCode)));
        }
        // Closed so the next kind opens the intake query afresh.
        intakes.close();
    }
}

// Receivers are copied with quantities and amounts at 0 and their unit rates looked up again.
// Their kody_ta rows are copied at 0. Rain rows are not copied: their area kinds are kept under
// the new receiver key for sewage().
void Copier::sewageRows() {
    for (const Copied& osc :
         copyRows(QStringLiteral("SELECT * FROM odbiorniki_sc WHERE osc_z_id = ? ORDER BY osc_id"), oldZ_,
                  QStringLiteral("odbiorniki_sc"), QStringLiteral("osc_id"),
                  [&](const QSqlRecord&old, QVariantHash&v) {
                      v.insert(QStringLiteral("osc_z_id"), newZ_);
                      Zero(v, {"osc_kwota", "osc_chl_ilosc", "osc_chl_oplata", "osc_chls_ilosc",
                               "osc_chls_oplata"});
                      // The rates of the receiver's temperature and board in the new rate year, as its lists
                      // give them when the values are typed.
                      const QVariant temperature = old.value(QStringLiteral("osc_chl_temp_sc"));
                      // A receiver with no temperature gets a null rate; otherwise the rate for
                      // that temperature in the new rate year.
                      v.insert(QStringLiteral("osc_chl_jedn_st_opl"),
                               temperature.isNull()
                                   ? QVariant()
                                   : QVariant(GetStawkaTempWody(cn_, temperature.toDouble(), rok_)));
                      // The rate for chlorides and sulphates of the receiver's board in the new
                      // year; a null board key reads as 0 through toInt.
                      v.insert(QStringLiteral("osc_chls_jedn_st_opl"),
                               GetStawkaWskTA(cn_, kWskChlorkiSiarczany,
                                              old.value(QStringLiteral("osc_rzgw_id")).toInt(), rok_));
                      return true;
                  })) {
        // Code rows keep their copied rates; only their quantity and amount are set to 0.
        copyRows(QStringLiteral("SELECT * FROM kody_ta WHERE kta_osc_id = ? ORDER BY kta_id"), osc.oldKey,
                 QStringLiteral("kody_ta"), QStringLiteral("kta_id"),
                 [&](const QSqlRecord&, QVariantHash& v) {
                     v.insert(QStringLiteral("kta_osc_id"), osc.newKey);
                     Zero(v, {"kta_ilosc", "kta_kwota"});
                     return true;
                 });
        // Area kind code and name of each old rain row, for the check in sewage().
        QSqlQuery rain =
            cn_.run(QStringLiteral("SELECT sotd_kod, sotd_nazwa FROM oplaty_opady_roztopy INNER JOIN "
                                   "so_tabela_d ON sotd_id = oor_sotd_id WHERE oor_osc_id = ? ORDER BY "
                                   "oor_id"),
                    {osc.oldKey});
        auto& list = oldRainRows_[osc.newKey];
        while (rain.next())
            list.append({rain.value(0).toString().trimmed(), rain.value(1).toString()});
        receiverNames_.insert(osc.newKey, osc.old.value(QStringLiteral("osc_nazwa")).toString());
    }
}

// Rain rows are generated for each new receiver, and the old area kinds with no active code in the
// rate year are reported. Indicator rows are then generated once for each row of the code query.
void Copier::sewage(TdmfZest& dm) {
    SewageDischarge& sd = dm.content<SewageDischarge>();
    // The active area kinds of the rate year; an old kind outside this set has no row in the new
    // statement.
    QSet<QString> kinds;
    {
        QSqlQuery q = cn_.run(
            QStringLiteral("SELECT sotd_kod FROM so_tabela_d WHERE sotd_f_aktualny = 1 AND sotd_rok_id = ?"),
            {rok_});
        while (q.next())
            kinds.insert(q.value(0).toString().trimmed());
    }
    Query& receivers = *sd.qryOdbSc();
    Query& codes = *sd.qryKdTA();
    receivers.open();
    codes.open();
    for (receivers.first(); !receivers.eof(); receivers.next()) {
        const int oscId = int(receivers.fieldByName(QStringLiteral("osc_id")).asInteger());
        sd.GenerujOplatyOR();
        // A kind that appears more than once in the old rows is reported once per repeat.
        for (const auto& [kod, name] : oldRainRows_.value(oscId))
            if (!kinds.contains(kod))
                leave(QStringLiteral("Ścieki, odbiornik %1, wody opadowe i roztopowe")
                          .arg(Quoted(receiverNames_.value(oscId))),
                      QStringLiteral("rodzaj terenu %1").arg(Quoted(name)));
        // One GenerujOplatyWsk call for each row the code query gives while the receiver query
        // stands on this receiver.
        for (codes.first(); !codes.eof(); codes.next())
            sd.GenerujOplatyWsk();
    }
    // Closed in the reverse order of opening.
    codes.close();
    receivers.close();
}

// Sites are copied with fee 0. Their waste rows and the components of those rows match the new
// year's level-3 active types by sotl_kod and take that type's key and rate.
void Copier::waste() {
    const auto types = RatesByCode(
        cn_,
        "SELECT sotl_kod, sotl_id, sotl_jedn_st_opl, sotl_rodzaj FROM so_tabela_l WHERE sotl_rok_id = ? AND "
        "sotl_h_poziom = 3 AND sotl_f_aktualny = 1",
        rok_);
    // Describes a skipped waste or component by its code and type name.
    auto what = [](const QSqlRecord& r) {
        return QStringLiteral("odpad %1 %2")
            .arg(r.value(QStringLiteral("sotl_kod")).toString().trimmed(),
                 Quoted(r.value(QStringLiteral("sotl_rodzaj"))));
    };
    for (const Copied& skod : copyRows(
             QStringLiteral("SELECT * FROM skladowiska_odpd WHERE skod_z_id = ? ORDER BY skod_id"), oldZ_,
             QStringLiteral("skladowiska_odpd"), QStringLiteral("skod_id"),
             [&](const QSqlRecord&, QVariantHash& v) {
                 v.insert(QStringLiteral("skod_z_id"), newZ_);
                 Zero(v, {"skod_oplata"});
                 return true;
             },
             // Sites take their keys from the generator of the waste rows, as the waste module's do.
             QStringLiteral("g_odpady"))) {
        const QString where = QStringLiteral("Składowanie odpadów, składowisko %1")
                                  .arg(Quoted(skod.old.value(QStringLiteral("skod_adres"))));
        // Every waste row of a site is inserted before any component is copied; components come in
        // a second pass over this list.
        QList<Copied> stored;
        for (const Copied& odpd : copyRows(
                 QStringLiteral(
                     "SELECT odpady.*, sotl_kod, sotl_rodzaj FROM odpady INNER JOIN so_tabela_l ON sotl_id = "
                     "odpd_sotl_id WHERE odpd_skod_id = ? ORDER BY odpd_id"),
                 skod.oldKey, QStringLiteral("odpady"), QStringLiteral("odpd_id"),
                 [&](const QSqlRecord&old, QVariantHash&v) {
                     const auto rate = types.constFind(Code(old, "sotl_kod"));
                     if (rate == types.cend()) {
                         leave(where, what(old));
                         return false;
                     }
                     v.insert(QStringLiteral("odpd_skod_id"), skod.newKey);
                     v.insert(QStringLiteral("odpd_sotl_id"), rate->id);
                     v.insert(QStringLiteral("odpd_jedn_st_opl"), rate->rate);
                     Zero(v, {"odpd_masa", "odpd_liczba_dob", "odpd_oplata"});
                     return true;
                 }))
            stored.append(odpd);
        // Components are matched against the same types. A skipped component's message names the
        // site and the parent waste's code.
        for (const Copied& odpd : stored) {
            const auto components = copyRows(
                QStringLiteral(
                    "SELECT odpady_skladowe.*, sotl_kod, sotl_rodzaj FROM odpady_skladowe INNER JOIN "
                    "so_tabela_l ON sotl_id = odpdsk_sotl_id WHERE odpdsk_odpd_id = ? ORDER BY odpdsk_id"),
                odpd.oldKey, QStringLiteral("odpady_skladowe"), QStringLiteral("odpdsk_id"),
                [&](const QSqlRecord& old, QVariantHash& v) {
                    const auto rate = types.constFind(Code(old, "sotl_kod"));
                    if (rate == types.cend()) {
                        leave(where + QStringLiteral(", składniki odpadu %1").arg(Code(odpd.old, "sotl_kod")),
                              what(old));
                        return false;
                    }
                    v.insert(QStringLiteral("odpdsk_odpd_id"), odpd.newKey);
                    v.insert(QStringLiteral("odpdsk_sotl_id"), rate->id);
                    v.insert(QStringLiteral("odpdsk_jedn_st_opl"), rate->rate);
                    Zero(v, {"odpdsk_masa"});
                    return true;
                });
            // A mixed waste with components takes their highest rate, as the waste module keeps it.
            if (!components.isEmpty())
                cn_.run(QStringLiteral(
                            "UPDATE odpady SET odpd_jedn_st_opl = (SELECT MAX(odpdsk_jedn_st_opl) FROM "
                            "odpady_skladowe WHERE odpdsk_odpd_id = ?) WHERE odpd_id = ?"),
                        {odpd.newKey, odpd.newKey});
        }
    }
}

} // namespace

// Half 1 of year N leads to half 2 of year N, and half 2 leads to half 1 of N+1. Any pr_nr other
// than 1 counts as the second half. Dictionary gaps throw DataError.
NextPeriod FindNextPeriod(Connection& cn, int zId) {
    QSqlQuery z =
        cn.run(QStringLiteral("SELECT rok_nazwa, pr_nr FROM zestawienia INNER JOIN lata ON rok_id = z_rok_id "
                              "INNER JOIN polrocza ON pr_id = z_pr_id WHERE z_id = ?"),
               {zId});
    if (!z.next())
        throw DataError(QStringLiteral("Nie ma zestawienia o numerze systemowym %1.").arg(zId));
    const int year = z.value(0).toInt();
    const bool first = z.value(1).toInt() == 1;
    NextPeriod next;
    next.rokNazwa = first ? year : year + 1;
    QSqlQuery half =
        cn.run(QStringLiteral("SELECT pr_id, pr_nazwa FROM polrocza WHERE pr_nr = ?"), {first ? 2 : 1});
    if (!half.next())
        throw DataError(QStringLiteral("W słowniku półroczy nie ma %1 półrocza.")
                            .arg(first ? QStringLiteral("II") : QStringLiteral("I")));
    next.prId = half.value(0).toInt();
    next.prNazwa = half.value(1).toString().trimmed();
    QSqlQuery rok =
        cn.run(QStringLiteral("SELECT rok_id, rok_f_st_op FROM lata WHERE rok_nazwa = ?"), {next.rokNazwa});
    if (!rok.next())
        throw DataError(
            QStringLiteral("W słowniku lat nie ma roku %1. Dodaj go, aby skopiować zestawienie na %2 %1.")
                .arg(next.rokNazwa)
                .arg(next.prNazwa));
    next.rokId = rok.value(0).toInt();
    // A year flagged rok_f_st_op = 1 is its own rate year. Otherwise the flagged year with the
    // highest rok_nazwa is used, since RateYearKeys sorts by name; no flagged year at all throws.
    if (rok.value(1).toInt() == 1) {
        next.rokStOplId = next.rokId;
    } else {
        const QList<std::pair<int, int>> years = RateYearKeys(cn);
        if (years.isEmpty())
            throw DataError(QStringLiteral("Żaden rok nie ma stawek opłat."));
        next.rokStOplId = years.last().first;
    }
    return next;
}

// Pairs of rok_id and rok_nazwa for the years flagged rok_f_st_op = 1, ascending by name; empty
// when there are none.
QList<std::pair<int, int>> RateYearKeys(Connection& cn) {
    QList<std::pair<int, int>> years;
    QSqlQuery q =
        cn.run(QStringLiteral("SELECT rok_id, rok_nazwa FROM lata WHERE rok_f_st_op = 1 ORDER BY rok_nazwa"));
    while (q.next())
        years.append({q.value(0).toInt(), q.value(1).toInt()});
    return years;
}

CopyResult CopyStatementToNextPeriod(Connection& cn, int zId, int rokStOplId) {
    const NextPeriod next = FindNextPeriod(cn, zId);
    // A rokStOplId of 0 means the rate year FindNextPeriod chose.
    const int rateYear = rokStOplId != 0 ? rokStOplId : next.rokStOplId;
    bool isRateYear = false;
    // The chosen rate year must be one of the flagged years; a key outside the list throws before
    // anything is written.
    for (const auto& [id, name] : RateYearKeys(cn))
        isRateYear = isRateYear || id == rateYear;
    if (!isRateYear)
        throw DataError(QStringLiteral("Wybrany rok nie ma stawek opłat (Nr sys. roku %1).").arg(rateYear));

    const QVariant pdmId =
        cn.selectValue(QStringLiteral("SELECT z_pdm_id FROM zestawienia WHERE z_id = %1").arg(zId));
    // MIN gives null when the party has no statement for that year and half-year, and the smallest
    // key when it has several.
    const QVariant existing = cn.selectValue(
        QStringLiteral(
            "SELECT MIN(z_id) FROM zestawienia WHERE z_pdm_id = %1 AND z_rok_id = %2 AND z_pr_id = %3")
            .arg(pdmId.toInt())
            .arg(next.rokId)
            .arg(next.prId));
    if (!existing.isNull())
        throw DataError(
            QStringLiteral("Podmiot ma już zestawienie za %1 %2 (Nr sys. %3); nie utworzono drugiego.")
                .arg(next.prNazwa)
                .arg(next.rokNazwa)
                .arg(existing.toInt()));

    CopyResult result;
    // commit is reached only if the insert and every copy step before it return without throwing.
    Connection::Transaction transaction(cn);
    // The new key is drawn first because the insert and the Copier both need it.
    result.zId = cn.nextKey(QStringLiteral("g_zestawienia"));
    const int state = FirstActiveId(cn, QStringLiteral("stz_id"), QStringLiteral("stz_lp"),
                                    QStringLiteral("stz_f_aktualny"), QStringLiteral("stan_zestawienia"));
    // The creation date is today at midnight, and the rate year goes into z_rok_st_opl_id.
    cn.run(QStringLiteral("INSERT INTO zestawienia (z_id, z_rok_id, z_pr_id, z_pdm_id, z_stz_id, z_dt_utw, "
                          "z_rok_st_opl_id) VALUES (?, ?, ?, ?, ?, ?, ?)"),
           {result.zId, next.rokId, next.prId, pdmId, state, QDateTime(QDate::currentDate(), QTime(0, 0)),
            rateYear});

    // The SQL copies run first; waterRows and sewageRows fill the maps that water and sewage read
    // afterwards.
    Copier copier(cn, zId, result.zId, rateYear);
    copier.air();
    copier.waterRows();
    copier.sewageRows();
    copier.waste();
    // The rows generated from the rates of the year come from the water and sewage modules themselves,
    // working on the new statement.
    {
        TdmfZest dm(cn);
        Query& statements = *dm.qryZest();
        statements.open();
        // The modules work on the statement the query stands on, so the new one is located first.
        if (!statements.locate(QStringLiteral("z_id"), result.zId))
            throw DataError(QStringLiteral("Nie odnaleziono nowego zestawienia."));
        copier.water(dm);
        copier.sewage(dm);
    }
    transaction.commit();

    // Read after commit, once all four areas and both modules have added their messages.
    result.leftOut = copier.leftOut;
    // The description names the new half-year, year and key, and the rate year's name read from
    // lata.
    result.description =
        QStringLiteral("Zestawienie za %1 %2 (Nr sys. %3), stawki roku %4")
            .arg(next.prNazwa)
            .arg(next.rokNazwa)
            .arg(result.zId)
            .arg(cn.selectValue(QStringLiteral("SELECT rok_nazwa FROM lata WHERE rok_id = %1").arg(rateYear))
                     .toString());
    return result;
}
