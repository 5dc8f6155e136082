/*
 * Imports a statement file into the database by replaying it through the statement module's lists,
 * row by row, much as a user entering it in the windows would. ImportStatement parses the file,
 * opens a transaction and runs an Importer over the root object. The Importer finds or creates the
 * entity, adds the acts it lacks, inserts the header, then fills the air tables, water intakes,
 * sewage receivers, waste sites and collective summaries in that order, because rate-year and
 * entity lookups need the ids saved by the earlier steps. Each entry runs inside step, which turns
 * a refusal or an error message of a module into a Failure that names the file path. With check,
 * the values the program computes are compared with those in the file, and the transaction is left
 * uncommitted.
 */
#include "statementfile/StatementImport.h"

#include "air/TdmfZestAir.h"
#include "entities/PermitFamily.h"
#include "entities/PermitQuery.h"
#include "entities/TdmfPodmioty.h"
#include "forms/DataHelpers.h"
#include "platform/Decimal.h"
#include "platform/Messages.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "statementfile/StatementFileFormat.h"
#include "statementfile/StatementFileReader.h"
#include "statements/TdmfZest.h"
#include "statements/TdmfZestZb.h"
#include "waste/TdmfZestOdpady.h"
#include "water/SewageDischarge.h"
#include "water/WaterWithdrawal.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QSqlQuery>

#include <functional>
#include <memory>

using namespace StatementFile;

namespace {

// A failure at a place of the file.
struct Failure {
    // Dotted path into the file built by At and Item, such as podmiot.pozwolenia_powietrze[1];
    // ImportStatement writes it before the reason in the error text it returns.
    QString path;
    // Either the first error a module showed during the failing step, or a fixed text from the
    // importer when the module showed nothing.
    QString reason;
};

// What the modules say while the file is imported: an error shown is the reason a step failed.
class CollectedMessages : public Messages {
public:
    // Takes over the application's message sink for its whole lifetime and restores the previous
    // sink when destroyed, so every message shown during the import lands here and none reaches
    // the user.
    CollectedMessages() : previous_(&AppMessages()) { SetAppMessages(this); }
    ~CollectedMessages() override { SetAppMessages(previous_); }
    CollectedMessages(const CollectedMessages&) = delete;
    CollectedMessages& operator=(const CollectedMessages&) = delete;

    // Every question a module asks is answered yes, so a confirmation prompt never halts the
    // import.
    bool question(const QString&) override { return true; }
    // Errors are only collected here; step turns the first one into the reason of its Failure.
    void error(const QString& text, const QString& = QString()) override { errors << text; }
    void warning(const QString&) override {}
    void information(const QString&) override {}

    // Emptied at the start of each step, so it only holds the messages of the current step.
    QStringList errors;

private:
    Messages* previous_;
};

// Turns the Latin-1 field and key names used by the format tables into QString.
QString Key(const char* name) {
    return QString::fromLatin1(name);
}

// Builds a member path, for example At("podmiot", "gmina") gives "podmiot.gmina".
QString At(const QString& path, const QString& key) {
    return path + QLatin1Char('.') + key;
}

// Builds an element path, for example Item("ujecia_wody", 2) gives "ujecia_wody[2]".
QString Item(const QString& path, qsizetype i) {
    return path + QStringLiteral("[%1]").arg(i);
}

// A JSON number is read as a double and then converted by Decimal::fromDouble, so it has a
// double's precision before it becomes a Decimal.
Decimal DecimalOf(const QJsonValue& v) {
    return Decimal::fromDouble(v.toDouble());
}

// Holds the state of one import: the statement module dm_ whose lists receive the rows, the entity
// and rate-year ids found on the way, a cache of resolved references and, with check, the
// differences found.
class Importer {
public:
    // Members are built in declaration order, so messages_ captures messages before dm_ exists
    // and, being destroyed after dm_, keeps capturing until the module is gone.
    Importer(Connection& cn, bool check) : cn_(cn), check_(check), dm_(cn), f_(TheFormat()) {}
    int run(const QJsonObject& root);
    // Stays empty unless check was asked for; compareValue is the only place that appends to it.
    QList<StatementFileDifference> differences;

private:
    // Runs one step of entering a row; a refusal of the module becomes a failure at `path`.
    void step(const QString& path, const std::function<void()>& work);
    // Turns the key the file uses for a referenced row into that row's id with a query on the
    // reference table. An absent or null value gives a null QVariant.
    QVariant resolve(const Reference& ref, const QJsonValue& v, const QString& path);
    QVariant resolve(const Column& c, const QJsonObject& o, const QString& path) {
        return resolve(*c.ref, o.value(c.key), At(path, c.key));
    }
    // Sets the fields of the row being entered from the values of the file, in the order of the
    // format (the order in which the windows ask for them); members absent keep the row's defaults.
    void setInputs(Query& q, const QJsonObject& o, const Node& node, const QString& path);
    // Resolves the member gmina to a commune, adds the member adres and writes both into the named
    // fields of the current row of q.
    void setLocation(Query& q, const char* communeField, const char* addressField, const QJsonObject& o,
                     const QString& path);
    // Reads the commune with its district and province.
    TrLokalizacja location(const QVariant& gmId);
    // With `check`: the computed values of the file against those of the current row.
    void compare(const Query& q, const QJsonObject& o, const Node& node, const QString& path);
    // Records a difference when the file's value and the row's value differ once both are rounded
    // to the column's scale.
    void compareValue(const Column& c, const QJsonValue& v, const Field& field, const QString& path);
    // Finds a generated row of a list by the key the file names it by.
    void locate(Query& q, const QString& field, const QVariant& value, const QString& path,
                const QString& reason);
    // A row of a list named twice would silently take the values given last: refused.
    static void once(QSet<QString>& seen, const QVariant& key, const QString& path);
    // The entity's acts of a family, read once.
    Query& actList(PermitFamily family);
    // The list of an entity's acts of a family, on the act named by the member (false when it has none).
    bool onAct(PermitFamily family, const Column& c, const QJsonObject& o, const QString& path, Query** list);

    // Returns the id of the entity the file names, creating it if no stored entity matches.
    int entity(const QJsonObject& o);
    void acts(const QJsonObject& entity);
    void header(const QJsonObject& o, const QJsonObject& entityObject);
    void air(const QJsonObject& o);
    // Air table A: installations with their fuels, sources and the substances of each source.
    void tableA(const QJsonArray& list);
    void places(const QJsonArray& list, Query& lok, Query& fees, const Node& placeNode, const Node& feeNode,
                const char* communeField, const char* addressField, const char* rateField,
                const QString& path);
    void tableD(const QJsonArray& list);
    void intakes(const QJsonArray& list);
    void receivers(const QJsonArray& list);
    void sites(const QJsonArray& list);
    // Adds the wastes of one list under the current site, together with their components.
    void wasteRows(const QJsonArray& list, Query& rows, const Node& node, const char* typeField,
                   const QString& path);
    void summaries(const QJsonArray& list);

    // Database connection shared with every list and query the importer opens.
    Connection& cn_;
    // True when the caller only wants the file compared; it turns on compareValue.
    bool check_;
    CollectedMessages messages_;
    // The statement module that owns the header list and, through content<T>(), the lists of each
    // part of the statement.
    TdmfZest dm_;
    // Format tables giving, for each kind of row, the file keys, the fields they map to and which
    // values are computed.
    const Format& f_;
    // Set by header once the statement row is saved; until then resolve uses 0 for references
    // scoped to the rate year.
    int rateYearId_ = 0;
    // Name of the rate year, used only in error texts.
    QString rateYearName_;
    // Id of the entity, set by run before anything else; resolve uses it for entity-scoped
    // references and actList filters act lists by it.
    int pdmId_ = 0;
    // Resolved ids, keyed by SQL text, key and scope value, so repeated codes cost one query each.
    QHash<QString, QVariant> resolved_;
    // Passed to CreatePermitList as the parent object of every act list this import creates.
    QObject actLists_;
    // Act lists by PermitFamily value, each created on first use by actList.
    QHash<int, Query*> actQueries_;
};

// A Failure raised by a nested step or by resolve is rethrown unchanged, so the innermost path is
// kept. A DataError or an abort becomes a Failure at this path, whose reason is the first
// collected message or else the exception's own text. When work returns normally but a module has
// shown an error, the step fails as well.
void Importer::step(const QString& path, const std::function<void()>& work) {
    messages_.errors.clear();
    auto reason = [this](const QString& fallback) {
        return messages_.errors.isEmpty() ? fallback : messages_.errors.first();
    };
    try {
        work();
    } catch (const Failure&) {
        throw;
    } catch (const DataError& e) {
        throw Failure{path, reason(e.message())};
    } catch (const OperationAborted&) {
        throw Failure{path, reason(QStringLiteral("zapis został odrzucony"))};
    }
    if (!messages_.errors.isEmpty())
        throw Failure{path, messages_.errors.first()};
}

// For a numeric reference the key is compared as an integer. A text key is trimmed on both sides,
// in the file value and through TRIM in SQL, so " 01 " matches a stored "01 ".
QVariant Importer::resolve(const Reference& ref, const QJsonValue& v, const QString& path) {
    if (v.isUndefined() || v.isNull())
        return {};
    const QVariant key = ref.numeric ? QVariant(v.toInteger()) : QVariant(v.toString().trimmed());
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(QLatin1String(ref.idColumn), QLatin1String(ref.table),
                           ref.numeric ? QLatin1String(ref.keyColumn)
                                       : QStringLiteral("TRIM(%1)").arg(QLatin1String(ref.keyColumn)));
    QVariantList values{key};
    // A scoped reference only matches rows of the current rate year or of the current entity, by
    // the reference's scope column.
    if (ref.scope != Scope::None) {
        sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(ref.scopeColumn));
        values << (ref.scope == Scope::RateYear ? rateYearId_ : pdmId_);
    }
    if (ref.condition)
        sql += QStringLiteral(" AND %1").arg(QLatin1String(ref.condition));
    // Ordering by id makes the choice repeatable when several rows match: the smallest id is
    // taken.
    sql += QStringLiteral(" ORDER BY %1").arg(QLatin1String(ref.idColumn));
    // The last bound value is the scope id when there is a scope and the key otherwise, so the
    // same code in another rate year or entity never hits a stale cache entry.
    const QString cacheKey =
        sql + QLatin1Char('|') + key.toString() + QLatin1Char('|') + values.last().toString();
    if (auto it = resolved_.constFind(cacheKey); it != resolved_.constEnd())
        return *it;
    QSqlQuery q = cn_.run(sql, values);
    // A missing row stops the import at this path with "brak" followed by the kind of row and the
    // key, quoted when it is text, plus the rate year or entity scope it was sought in.
    if (!q.next()) {
        QString reason = QStringLiteral("brak %1 %2")
                             .arg(QString::fromUtf8(ref.what),
                                  ref.numeric ? key.toString() : QStringLiteral("„%1”").arg(key.toString()));
        if (ref.scope == Scope::RateYear)
            reason += QStringLiteral(" w roku stawek %1").arg(rateYearName_);
        else if (ref.scope == Scope::Entity)
            reason += QStringLiteral(" wśród aktów podmiotu");
        throw Failure{path, reason};
    }
    const QVariant id = q.value(0);
    // Only ids that were found are cached; a key that is missing fails again each time it is asked
    // for.
    resolved_.insert(cacheKey, id);
    return id;
}

// Computed columns are skipped here and checked later by compare. Columns marked byHand are
// handled by the caller, and keys the file leaves out keep the row's defaults. A member given as
// null clears the field, because value stays a null QVariant.
void Importer::setInputs(Query& q, const QJsonObject& o, const Node& node, const QString& path) {
    for (const Column& c : node.columns) {
        if (c.computed || c.byHand || !o.contains(c.key))
            continue;
        const QJsonValue v = o.value(c.key);
        Field& field = q.fieldByName(c.field);
        QVariant value;
        if (!v.isNull()) {
            switch (c.kind) {
            case Kind::Text:
                value = v.toString();
                break;
            case Kind::Integer:
                value = v.toInteger();
                break;
            case Kind::Decimal:
                // Decimals are not set through QVariant; they go in through setDecimal inside the
                // step below.
                break; // set exactly, below
            case Kind::Date: {
                // Dates must be ISO dates. The field's type decides whether a date or a date at
                // midnight is stored.
                const QDate date = QDate::fromString(v.toString(), Qt::ISODate);
                value = field.type() == FieldType::DateTime ? QVariant(QDateTime(date, QTime(0, 0)))
                                                            : QVariant(date);
                break;
            }
            case Kind::Reference:
                // References are resolved before the step, so a missing code fails with resolve's
                // own reason and not with a module message.
                value = resolve(c, o, path);
                break;
            }
        }
        // Each field is set in its own step, so when setting a value triggers an error in the
        // module, the error is reported at that member's path.
        step(At(path, c.key), [&] {
            if (c.kind == Kind::Decimal && !v.isNull())
                field.setDecimal(DecimalOf(v));
            else
                field.setValue(value);
        });
    }
}

// Reads a commune together with its district and province. When gmId is null or unknown, the
// returned location keeps its defaults.
TrLokalizacja Importer::location(const QVariant& gmId) {
    TrLokalizacja loc;
    QSqlQuery q =
        cn_.run(QStringLiteral("SELECT gm_id, gm_nazwa, pow_id, pow_nazwa, woj_id, woj_nazwa FROM gminy "
                               "INNER JOIN powiaty ON pow_id = gm_pow_id INNER JOIN wojewodztwa ON "
                               "woj_id = pow_woj_id WHERE gm_id = ?"),
                {gmId});
    if (q.next()) {
        loc.gmId = q.value(0).toInt();
        loc.gmNazwa = q.value(1).toString();
        loc.powId = q.value(2).toInt();
        loc.powNazwa = q.value(3).toString();
        loc.wojId = q.value(4).toInt();
        loc.wojNazwa = q.value(5).toString();
    }
    return loc;
}

void Importer::setLocation(Query& q, const char* communeField, const char* addressField, const QJsonObject& o,
                           const QString& path) {
    TrLokalizacja loc =
        location(resolve(CommuneRef(), o.value(QStringLiteral("gmina")), At(path, QStringLiteral("gmina"))));
    loc.adres = o.value(QStringLiteral("adres")).toString();
    // The address comes from adres and becomes an empty string when the member is absent.
    TdmfZest::WriteLocation(q, Key(communeField), Key(addressField), loc);
}

void Importer::compareValue(const Column& c, const QJsonValue& v, const Field& field, const QString& path) {
    if (!check_ || v.isUndefined())
        return;
    auto text = [&c](const Decimal& d) { return d.rounded(c.scale, Rounding::HalfAwayFromZero).toString(); };
    const QString inFile = v.isNull() ? QStringLiteral("brak") : text(DecimalOf(v));
    const QString computed = field.isNull() ? QStringLiteral("brak") : text(field.asDecimal());
    if (inFile != computed)
        differences.append({path, inFile, computed});
}

// Reads the current row of q, so it must run while q still stands on the row just entered or
// edited, before any other row of that list is located.
void Importer::compare(const Query& q, const QJsonObject& o, const Node& node, const QString& path) {
    for (const Column& c : node.columns)
        if (c.computed)
            compareValue(c, o.value(c.key), q.fieldByName(c.field), At(path, c.key));
}

// Moves q to the first row whose field equals value; when none matches, the import fails at path
// with the given reason.
void Importer::locate(Query& q, const QString& field, const QVariant& value, const QString& path,
                      const QString& reason) {
    if (!q.locate(field, value))
        throw Failure{path, reason};
}

// Keys are compared as strings. If two fee rows of one place both name rate 7, the second is
// refused at its own path.
void Importer::once(QSet<QString>& seen, const QVariant& key, const QString& path) {
    if (seen.contains(key.toString()))
        throw Failure{path, QStringLiteral("ta pozycja występuje już wcześniej na tej liście")};
    seen.insert(key.toString());
}

// Needs pdmId_ to be set first. The list stays open for the rest of the import, so acts added by
// acts() are found later by onAct.
Query& Importer::actList(PermitFamily family) {
    Query*& q = actQueries_[int(family)];
    if (!q) {
        q = CreatePermitList(family, cn_, &actLists_);
        SetPermitEntity(*q, pdmId_);
        q->open();
    }
    return *q;
}

bool Importer::onAct(PermitFamily family, const Column& c, const QJsonObject& o, const QString& path,
                     Query** list) {
    // With no act named, the function returns false and leaves *list unchanged; otherwise the act
    // list is left standing on that act so the caller can read it.
    const QVariant id = resolve(c, o, path);
    if (id.isNull())
        return false;
    Query& q = actList(family);
    locate(q, Key(c.ref->idColumn), id, At(path, c.key), QStringLiteral("brak aktu na liście podmiotu"));
    *list = &q;
    return true;
}

// --- header and entity

int Importer::entity(const QJsonObject& o) {
    const QString regon = o.value(QStringLiteral("regon")).toString().trimmed();
    QSqlQuery found =
        regon.isEmpty()
            ? cn_.run(
                  QStringLiteral(
                      "SELECT pdm_id FROM podmioty WHERE pdm_nazwa = ? AND COALESCE(pdm_adres, '') = ? "
                      "ORDER BY pdm_id"),
                  {o.value(QStringLiteral("nazwa")).toString(), o.value(QStringLiteral("adres")).toString()})
            : cn_.run(QStringLiteral("SELECT pdm_id FROM podmioty WHERE TRIM(pdm_regon) = ? ORDER BY pdm_id"),
                      {regon});
    if (found.next())
        return found.value(0).toInt();
    // The entity module is local: the new row is saved inside the step, and its pdm_id is read
    // before the module goes away.
    TdmfPodmioty entities(cn_);
    Query& q = *entities.qryPodmioty();
    const QString path = QStringLiteral("podmiot");
    step(path, [&] {
        q.open();
        q.append();
        setInputs(q, o, f_.entity, path);
        TrLokalizacja loc = location(
            resolve(CommuneRef(), o.value(QStringLiteral("gmina")), At(path, QStringLiteral("gmina"))));
        entities.WriteLocation(loc);
        q.post();
    });
    return int(q.fieldByName(QStringLiteral("pdm_id")).asInteger());
}

void Importer::acts(const QJsonObject& entity) {
    // Each family joins a file key to its act list, its format node and the field that holds the
    // act number by which acts are matched.
    const struct {
        const char* key;
        PermitFamily family;
        const Node* node;
        const char* numberField;
    } families[] = {
        {"pozwolenia_powietrze", PermitFamily::PozwoleniaGp, &f_.permitGp, "pwgp_numer"},
        {"pozwolenia_wodnoprawne", PermitFamily::PozwoleniaWp, &f_.permitWp, "pwp_numer"},
        {"decyzje_skladowisk", PermitFamily::DecyzjeOdpd, &f_.approval, "dcodpd_numer"},
        {"zezwolenia_odpady", PermitFamily::ZezwoleniaOdpd, &f_.wastePermit, "dcodpd_numer"},
    };
    // The act lists are read after entity(), so each one already holds the entity's stored acts
    // before the file's acts are matched against it.
    for (const auto& family : families) {
        const QJsonArray list = entity.value(Key(family.key)).toArray();
        Query& q = actList(family.family);
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QJsonObject act = list.at(i).toObject();
            const QString path = Item(QStringLiteral("podmiot.") + Key(family.key), i);
            // An act the entity has already keeps its own data.
            if (q.locate(Key(family.numberField), act.value(QStringLiteral("numer")).toString().trimmed()))
                continue;
            step(path, [&] {
                q.append();
                setInputs(q, act, *family.node, path);
                q.post();
            });
        }
    }
}

// Inserts the statement row and links it to the entity by id and name, with an empty location. The
// row's fields are set from the file only after that.
void Importer::header(const QJsonObject& o, const QJsonObject& entityObject) {
    Query& z = *dm_.qryZest();
    const QString path = QStringLiteral("zestawienie");
    step(path, [&] {
        z.open();
        z.insert();
        TrPodmiot podmiot;
        podmiot.pdmId = pdmId_;
        podmiot.nazwa = entityObject.value(QStringLiteral("nazwa")).toString();
        dm_.SetPodmiot(podmiot, TrLokalizacja());
        setInputs(z, o, f_.header, path);
        z.post();
    });
    // The rate year is read from the module after the save, and every rate-scoped lookup in the
    // content sections depends on it, so header must run before them.
    rateYearId_ = dm_.RokStOplId();
    rateYearName_ =
        cn_.selectValue(QStringLiteral("SELECT rok_nazwa FROM lata WHERE rok_id = %1").arg(rateYearId_))
            .toString();
}

// --- air

void Importer::tableA(const QJsonArray& list) {
    // The installation is compared last, after its fuels, sources and substances have been
    // entered, so the comparison sees its final values.
    TdmfZestAir& air = dm_.content<TdmfZestAir>();
    Query& ild = *air.qryInstDz();
    Query& fuel = *air.qryChrPlw();
    Query& src = *air.qryZrWprSubst();
    Query& ota = *air.qryOplTA();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject o = list.at(i).toObject();
        const QString path = Item(QStringLiteral("powietrze.tabela_a"), i);
        // The lists below an installation are read only when rows go into them: a list left open
        // would be read again as each new row above it is added and saved.
        for (Query* detail : {&fuel, &src, &ota})
            CloseIfOpen(detail);
        step(path, [&] {
            OpenIfClosed(&ild);
            ild.append();
            setInputs(ild, o, f_.installation, path);
            setLocation(ild, "ild_gm_id", "ild_adres", o, path);
            Query* permits = nullptr;
            if (onAct(PermitFamily::PozwoleniaGp, f_.installation.column(QStringLiteral("pozwolenie")), o,
                      path, &permits))
                air.WstawPozwolenie(int(permits->fieldByName(QStringLiteral("pwgp_id")).asInteger()));
            ild.post();
        });
        const QJsonArray fuels = o.value(QStringLiteral("paliwa")).toArray();
        for (qsizetype j = 0; j < fuels.size(); ++j) {
            const QString p = Item(At(path, QStringLiteral("paliwa")), j);
            step(p, [&] {
                OpenIfClosed(&fuel);
                fuel.append();
                setInputs(fuel, fuels.at(j).toObject(), f_.fuel, p);
                fuel.post();
            });
        }
        const QJsonArray sources = o.value(QStringLiteral("zrodla")).toArray();
        for (qsizetype j = 0; j < sources.size(); ++j) {
            const QJsonObject s = sources.at(j).toObject();
            const QString p = Item(At(path, QStringLiteral("zrodla")), j);
            // The fee list under the sources is closed before each new source, for the reason
            // given above for the installation's lists.
            CloseIfOpen(&ota);
            step(p, [&] {
                OpenIfClosed(&src);
                src.append();
                setInputs(src, s, f_.source, p);
                src.post();
            });
            const QJsonArray substances = s.value(QStringLiteral("substancje")).toArray();
            for (qsizetype k = 0; k < substances.size(); ++k) {
                const QJsonObject sub = substances.at(k).toObject();
                const QString ps = Item(At(p, QStringLiteral("substancje")), k);
                // The substance code is resolved before anything is added, so an unknown code
                // leaves the source list untouched.
                const QVariant sotgId = resolve(f_.substance.column(QStringLiteral("kod")), sub, ps);
                step(ps, [&] {
                    // Picked and typed: the values go into the new row before its one save.
                    auto typed = [&](Query& row) { setInputs(row, sub, f_.substance, ps); };
                    // The module adds the substance by its id and calls typed to fill the new row.
                    // When it returns false, the reason is the first collected error or a fixed
                    // text.
                    if (!air.DodajSubstancje(sotgId.toInt(), typed))
                        throw Failure{
                            ps, messages_.errors.value(0, QStringLiteral("substancji nie można dodać"))};
                });
                // Compared on the fee list ota, where DodajSubstancje leaves the substance's row.
                compare(ota, sub, f_.substance, ps);
            }
            compare(src, s, f_.source, p);
        }
        compare(ild, o, f_.installation, path);
    }
}

// Used for air tables B and C. Each place is saved first, and its fee list is opened after that
// save. File fee rows are then matched to the existing rows by rate and edited, never appended.
void Importer::places(const QJsonArray& list, Query& lok, Query& fees, const Node& placeNode,
                      const Node& feeNode, const char* communeField, const char* addressField,
                      const char* rateField, const QString& path) {
    // The rate reference must be the first column of the fee node; it is the key by which a fee
    // row is found.
    const Column& rateColumn = feeNode.columns.first();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject o = list.at(i).toObject();
        const QString p = Item(path, i);
        step(p, [&] {
            OpenIfClosed(&lok);
            lok.append();
            setInputs(lok, o, placeNode, p);
            setLocation(lok, communeField, addressField, o, p);
            lok.post();
            // Fee rows for the place's rates exist only once the place is saved, which is why the
            // list is opened after post.
            OpenIfClosed(&fees);
        });
        const QJsonArray rows = o.value(QStringLiteral("oplaty")).toArray();
        QSet<QString> seen;
        for (qsizetype j = 0; j < rows.size(); ++j) {
            const QJsonObject fee = rows.at(j).toObject();
            const QString pf = Item(At(p, QStringLiteral("oplaty")), j);
            const QVariant rate = resolve(rateColumn, fee, pf);
            once(seen, rate, At(pf, rateColumn.key));
            step(pf, [&] {
                locate(fees, Key(rateField), rate, At(pf, rateColumn.key),
                       QStringLiteral("miejsce nie ma wiersza opłaty tej stawki"));
                fees.edit();
                setInputs(fees, fee, feeNode, pf);
                fees.post();
            });
            compare(fees, fee, feeNode, pf);
        }
        compare(lok, o, placeNode, p);
    }
}

// An empty table D never prepares the table. Each row is keyed by engine and fuel, for example
// "3|ON", and a second row with the same pair is refused.
void Importer::tableD(const QJsonArray& list) {
    if (list.isEmpty())
        return;
    TdmfZestAir& air = dm_.content<TdmfZestAir>();
    step(QStringLiteral("powietrze.tabela_d"), [&] { air.PrzygotujTabeleD(); });
    Query& engines = *air.qryRdS();
    Query& fees = *air.qryOplTD();
    QSet<QString> seen;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject o = list.at(i).toObject();
        const QString p = Item(QStringLiteral("powietrze.tabela_d"), i);
        const QVariant rdsId = resolve(f_.feeD.column(QStringLiteral("silnik")), o, p);
        const QString fuel = o.value(QStringLiteral("paliwo")).toString().trimmed();
        once(seen, rdsId.toString() + QLatin1Char('|') + fuel, p);
        step(p, [&] {
            // The engine row is made current before the fuel is looked up in the fee list, whose
            // rows are found by the exact trimmed fuel name.
            locate(engines, QStringLiteral("rds_id"), rdsId, At(p, QStringLiteral("silnik")),
                   QStringLiteral("brak rodzaju silnika"));
            locate(fees, QStringLiteral("rps_nazwa"), fuel, At(p, QStringLiteral("paliwo")),
                   QStringLiteral("brak stawki paliwa „%1” dla tego silnika w roku stawek %2")
                       .arg(fuel, rateYearName_));
            fees.edit();
            setInputs(fees, o, f_.feeD, p);
            fees.post();
        });
        compare(fees, o, f_.feeD, p);
    }
}

// Runs the air tables in the order A, B, C, D, each section with its own lists.
void Importer::air(const QJsonObject& o) {
    tableA(o.value(QStringLiteral("tabela_a")).toArray());
    TdmfZestAir& air = dm_.content<TdmfZestAir>();
    places(o.value(QStringLiteral("tabela_b")).toArray(), *air.qryLokTB(), *air.qryOplTB(), f_.placeB,
           f_.feeB, "ltb_gm_id", "ltb_adres", "otb_stb_id", QStringLiteral("powietrze.tabela_b"));
    places(o.value(QStringLiteral("tabela_c")).toArray(), *air.qryLokTC(), *air.qryOplTcAll(), f_.placeC,
           f_.feeC, "ltc_gm_id", "ltc_adres", "otc_stc_id", QStringLiteral("powietrze.tabela_c"));
    tableD(o.value(QStringLiteral("tabela_d")).toArray());
}

// --- water intakes

void Importer::intakes(const QJsonArray& list) {
    // Only the fee list of the current intake type is open at a time. For types A, A, B, the first
    // intake opens A, the second reuses it, and the third closes both lists and reopens the intake
    // list and B.
    WaterWithdrawal& water = dm_.content<WaterWithdrawal>();
    Query& q = *water.qryUjW();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject o = list.at(i).toObject();
        const QString path = Item(QStringLiteral("ujecia_wody"), i);
        // The type is resolved before the step because it picks the fee list, which the step may
        // have to open.
        const int tuwId = resolve(f_.intake.column(QStringLiteral("typ")), o, path).toInt();
        const QJsonObject quality = o.value(QStringLiteral("jakosc")).toObject();
        Query& fees = *water.feeList(tuwId);
        step(path, [&] {
            if (water.typUjecia() != tuwId || !q.isActive()) {
                for (const int type : {kTuwPodziemna, kTuwPowierzchniowa})
                    CloseIfOpen(water.feeList(type));
                water.setTypUjecia(tuwId);
                q.open();
                fees.open();
            }
            q.append();
            setInputs(q, o, f_.intake, path);
            setLocation(q, "uw_gm_id", "uw_adres", o, path);
            // The intake has two permit slots, filled from pozwolenie_1 and pozwolenie_2; a slot
            // the file leaves empty stays unset.
            for (const int n : {1, 2}) {
                Query* permits = nullptr;
                if (onAct(PermitFamily::PozwoleniaWp,
                          f_.intake.column(QStringLiteral("pozwolenie_%1").arg(n)), o, path, &permits))
                    water.WstawPozwolenie(n, *permits);
            }
            // The quality group is written into the same intake row before its single save.
            setInputs(q, quality, f_.quality, At(path, QStringLiteral("jakosc")));
            q.post();
            // The module must reload the intake after the save, which is also what makes its fee
            // rows available for the loop below.
            if (!water.PoZapisieNowegoUjecia())
                throw Failure{path, QStringLiteral("ujęcia nie można odczytać po zapisie")};
        });
        const QJsonArray rows = o.value(QStringLiteral("oplaty")).toArray();
        QSet<QString> seen;
        for (qsizetype j = 0; j < rows.size(); ++j) {
            const QJsonObject fee = rows.at(j).toObject();
            const QString pf = Item(At(path, QStringLiteral("oplaty")), j);
            // Fee rows are matched by their trimmed rate name within the type's list, and a name
            // repeated in one intake is refused.
            const QString name = fee.value(QStringLiteral("nazwa")).toString().trimmed();
            once(seen, name, At(pf, QStringLiteral("nazwa")));
            step(pf, [&] {
                locate(fees, QStringLiteral("opw_nazwa"), name, At(pf, QStringLiteral("nazwa")),
                       QStringLiteral("brak stawki opłaty „%1” tego typu ujęcia w roku stawek %2")
                           .arg(name, rateYearName_));
                fees.edit();
                setInputs(fees, fee, f_.intakeFee, pf);
                fees.post();
            });
            compare(fees, fee, f_.intakeFee, pf);
        }
        compare(q, o, f_.intake, path);
        compare(q, quality, f_.quality, At(path, QStringLiteral("jakosc")));
        // The substance quantities are only compared: this importer never writes anything from
        // that group.
        compare(q, o.value(QStringLiteral("ilosc_substancji")).toObject(), f_.substanceQuantity,
                At(path, QStringLiteral("ilosc_substancji")));
    }
}

// --- sewage receivers

void Importer::receivers(const QJsonArray& list) {
    // Each receiver is saved with its permit and its cooling and saline groups in one row. The
    // code and rain lists open only afterwards, and each saved code generates its indicator fee
    // rows before they are matched.
    SewageDischarge& sewage = dm_.content<SewageDischarge>();
    Query& r = *sewage.qryOdbSc();
    Query& codes = *sewage.qryKdTA();
    Query& indicators = *sewage.qryOplZaWskTA();
    Query& rain = *sewage.qryOplOR();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject o = list.at(i).toObject();
        const QString path = Item(QStringLiteral("odbiorniki_sciekow"), i);
        const QJsonObject cooling = o.value(QStringLiteral("chlodnicze")).toObject();
        const QJsonObject saline = o.value(QStringLiteral("zasolone")).toObject();
        step(path, [&] {
            OpenIfClosed(&r);
            r.append();
            setInputs(r, o, f_.receiver, path);
            setLocation(r, "osc_gm_id", "osc_adres", o, path);
            Query* permits = nullptr;
            if (onAct(PermitFamily::PozwoleniaWp, f_.receiver.column(QStringLiteral("pozwolenie")), o, path,
                      &permits))
                sewage.WstawPozwolenie(*permits);
            setInputs(r, cooling, f_.cooling, At(path, QStringLiteral("chlodnicze")));
            setInputs(r, saline, f_.saline, At(path, QStringLiteral("zasolone")));
            r.post();
            if (!sewage.PoZapisieNowegoOdbiornika())
                throw Failure{path, QStringLiteral("odbiornika nie można odczytać po zapisie")};
            OpenIfClosed(&codes);
            OpenIfClosed(&rain);
        });
        const QJsonArray codeList = o.value(QStringLiteral("kody")).toArray();
        for (qsizetype j = 0; j < codeList.size(); ++j) {
            const QJsonObject code = codeList.at(j).toObject();
            const QString pc = Item(At(path, QStringLiteral("kody")), j);
            step(pc, [&] {
                codes.append();
                setInputs(codes, code, f_.code, pc);
                codes.post();
                OpenIfClosed(&indicators);
                // Generation runs after every code is saved, and the indicator list is opened
                // first so that the generated rows can be found.
                sewage.GenerujOplatyWsk();
            });
            const QJsonArray rows = code.value(QStringLiteral("wskazniki")).toArray();
            QSet<QString> seen;
            for (qsizetype k = 0; k < rows.size(); ++k) {
                const QJsonObject row = rows.at(k).toObject();
                const QString pi = Item(At(pc, QStringLiteral("wskazniki")), k);
                const QVariant id = resolve(f_.indicator.column(QStringLiteral("wskaznik")), row, pi);
                // Indicators are checked for duplicates per code, since seen is created anew for
                // every code.
                once(seen, id, At(pi, QStringLiteral("wskaznik")));
                step(pi, [&] {
                    locate(indicators, QStringLiteral("owta_wtasc_id"), id,
                           At(pi, QStringLiteral("wskaznik")),
                           QStringLiteral("kod nie ma wiersza opłaty tego wskaźnika"));
                    indicators.edit();
                    setInputs(indicators, row, f_.indicator, pi);
                    indicators.post();
                });
                compare(indicators, row, f_.indicator, pi);
            }
            compare(codes, code, f_.code, pc);
        }
        const QJsonArray rainRows = o.value(QStringLiteral("opadowe")).toArray();
        QSet<QString> seenRain;
        for (qsizetype j = 0; j < rainRows.size(); ++j) {
            const QJsonObject row = rainRows.at(j).toObject();
            const QString pr = Item(At(path, QStringLiteral("opadowe")), j);
            // Rain rows are matched by land-type code, and duplicates are checked across the whole
            // receiver.
            const QVariant id = resolve(f_.rain.column(QStringLiteral("kod")), row, pr);
            once(seenRain, id, At(pr, QStringLiteral("kod")));
            step(pr, [&] {
                locate(rain, QStringLiteral("oor_sotd_id"), id, At(pr, QStringLiteral("kod")),
                       QStringLiteral("odbiornik nie ma wiersza opłaty tego rodzaju terenu"));
                rain.edit();
                setInputs(rain, row, f_.rain, pr);
                rain.post();
            });
            compare(rain, row, f_.rain, pr);
        }
        compare(r, o, f_.receiver, path);
        compare(r, cooling, f_.cooling, At(path, QStringLiteral("chlodnicze")));
        compare(r, saline, f_.saline, At(path, QStringLiteral("zasolone")));
    }
}

// --- waste

void Importer::wasteRows(const QJsonArray& list, Query& rows, const Node& node, const char* typeField,
                         const QString& path) {
    // Each waste is added by its code and then found again by the list's type field to set its
    // typed values. Components are prepared only when the file lists some; otherwise the module's
    // own components remain untouched.
    TdmfZestOdpady& waste = dm_.content<TdmfZestOdpady>();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject o = list.at(i).toObject();
        const QString p = Item(path, i);
        const QVariant sotlId = resolve(node.column(QStringLiteral("kod")), o, p);
        step(p, [&] {
            // The new row is added through DodajOdpad with the resolved id, and locate then places
            // the list on the row that has that code.
            waste.DodajOdpad(rows, sotlId.toInt());
            locate(rows, Key(typeField), sotlId, p, QStringLiteral("odpadu nie dodano"));
            rows.edit();
            setInputs(rows, o, node, p);
            rows.post();
        });
        const QJsonArray components = o.value(QStringLiteral("skladniki")).toArray();
        if (!components.isEmpty()) {
            Query& c = *waste.qryOdpdS();
            const QString pc = At(p, QStringLiteral("skladniki"));
            step(pc, [&] { waste.PrzygotujSkladniki(); });
            bool ownListed = false;
            QSet<QString> seen;
            for (qsizetype j = 0; j < components.size(); ++j) {
                const QJsonObject comp = components.at(j).toObject();
                const QString pj = Item(pc, j);
                const QVariant id = resolve(f_.component.column(QStringLiteral("kod")), comp, pj);
                once(seen, id, At(pj, QStringLiteral("kod")));
                // Tracks whether the waste's own code is among the listed components. For waste 17
                // with components 5 and 9 it stays false, so row 17 is deleted below if present.
                ownListed = ownListed || id == sotlId;
                step(pj, [&] {
                    // A component already present is edited in place; otherwise it is added first
                    // and then located.
                    if (!c.locate(QStringLiteral("odpdsk_sotl_id"), id))
                        waste.DodajSkladnik(id.toInt());
                    locate(c, QStringLiteral("odpdsk_sotl_id"), id, pj,
                           QStringLiteral("składnika nie dodano"));
                    c.edit();
                    setInputs(c, comp, f_.component, pj);
                    c.post();
                });
                compare(c, comp, f_.component, pj);
            }
            // The waste is its own first component unless the user removed it.
            if (!ownListed)
                step(pc, [&] {
                    if (c.locate(QStringLiteral("odpdsk_sotl_id"), sotlId))
                        c.deleteRecord();
                });
        }
        compare(rows, o, node, p);
    }
}

void Importer::sites(const QJsonArray& list) {
    // Each site is saved with its decision and permit acts before its waste lists are entered. The
    // removed-waste list matches by its own type field, odpdw_sotl_id.
    TdmfZestOdpady& waste = dm_.content<TdmfZestOdpady>();
    Query& site = *waste.qrySklOdpd();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject o = list.at(i).toObject();
        const QString path = Item(QStringLiteral("skladowiska_odpadow"), i);
        step(path, [&] {
            OpenIfClosed(&site);
            site.append();
            setInputs(site, o, f_.site, path);
            setLocation(site, "skod_gm_id", "skod_adres", o, path);
            Query* acts = nullptr;
            if (onAct(PermitFamily::DecyzjeOdpd, f_.site.column(QStringLiteral("decyzja")), o, path, &acts))
                waste.WstawDecyzje(*acts);
            if (onAct(PermitFamily::ZezwoleniaOdpd, f_.site.column(QStringLiteral("zezwolenie")), o, path,
                      &acts))
                waste.WstawZezwolenie(*acts);
            site.post();
        });
        wasteRows(o.value(QStringLiteral("selektywnie")).toArray(), *waste.qryOdpd(), f_.storedWaste,
                  "odpd_sotl_id", At(path, QStringLiteral("selektywnie")));
        wasteRows(o.value(QStringLiteral("nieselektywnie")).toArray(), *waste.qryOdpdNs(), f_.mixedWaste,
                  "odpd_sotl_id", At(path, QStringLiteral("nieselektywnie")));
        wasteRows(o.value(QStringLiteral("wydobyte")).toArray(), *waste.qryOdpdW(), f_.removedWaste,
                  "odpdw_sotl_id", At(path, QStringLiteral("wydobyte")));
        compare(site, o, f_.site, path);
    }
}

// --- collective summaries

void Importer::summaries(const QJsonArray& list) {
    // For each province a summary is added and its amounts fetched. Items are then found by their
    // printed number, and only detailed items not drawn from the fee tables accept an amount from
    // the file; all others are only compared.
    TdmfZestZb& zb = dm_.content<TdmfZestZb>();
    Query& summary = *zb.qryZZb();
    Query& items = *zb.qryZZbPoz();
    const Column& amount = f_.item.column(QStringLiteral("kwota"));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject o = list.at(i).toObject();
        const QString path = Item(QStringLiteral("zestawienia_zbiorcze"), i);
        const QVariant wojId = resolve(f_.summary.column(QStringLiteral("wojewodztwo")), o, path);
        // The province name is read for DodajZestawienie; an unknown id gives an empty name here,
        // since resolve has already confirmed it exists.
        const QString name =
            cn_.selectValue(
                   QStringLiteral("SELECT woj_nazwa FROM wojewodztwa WHERE woj_id = %1").arg(wojId.toInt()))
                .toString();
        step(path, [&] {
            if (!zb.DodajZestawienie(wojId.toInt(), name))
                throw Failure{path,
                              messages_.errors.value(0, QStringLiteral("zestawienia zbiorczego nie dodano"))};
            zb.PobierzKwoty();
        });
        const QJsonArray rows = o.value(QStringLiteral("pozycje")).toArray();
        QSet<QString> seen;
        for (qsizetype j = 0; j < rows.size(); ++j) {
            const QJsonObject row = rows.at(j).toObject();
            const QString pi = Item(At(path, QStringLiteral("pozycje")), j);
            const QString lp = row.value(QStringLiteral("lp")).toString().trimmed();
            once(seen, lp, At(pi, QStringLiteral("lp")));
            // Run outside a step, so a missing item fails at its lp path with the fixed text.
            locate(items, QStringLiteral("spzzb_lp_wydr"), lp, At(pi, QStringLiteral("lp")),
                   QStringLiteral("brak pozycji „%1” w zestawieniu zbiorczym").arg(lp));
            const bool typed = RolaPozycji(lp) == RolaPozycjiZZb::Szczegolowa &&
                               !TdmfZestZb::PozycjaZTabelOplat(
                                   int(items.fieldByName(QStringLiteral("spzzb_id")).asInteger()));
            const QJsonValue v = row.value(QStringLiteral("kwota"));
            if (!typed) {
                // Filled by "Pobierz kwoty" or computed: checked, never typed.
                compareValue(amount, v, items.fieldByName(amount.field), At(pi, amount.key));
                continue;
            }
            // An absent amount leaves the item as fetched, while null stores an empty Decimal.
            if (v.isUndefined())
                continue;
            step(At(pi, amount.key), [&] {
                items.edit();
                items.fieldByName(amount.field).setDecimal(v.isNull() ? Decimal() : DecimalOf(v));
                // The row is posted only if setting the amount left it in edit state.
                if (items.isEditing())
                    items.post();
            });
        }
        compare(summary, o, f_.summary, path);
    }
}

// Entity and acts come first because pdmId_ scopes every later act lookup, and the header comes
// next because its rate year scopes rate lookups. The result is the id of the statement row
// inserted by header.
int Importer::run(const QJsonObject& root) {
    const QJsonObject entityObject = root.value(QStringLiteral("podmiot")).toObject();
    pdmId_ = entity(entityObject);
    acts(entityObject);
    header(root.value(QStringLiteral("zestawienie")).toObject(), entityObject);
    air(root.value(QStringLiteral("powietrze")).toObject());
    intakes(root.value(QStringLiteral("ujecia_wody")).toArray());
    receivers(root.value(QStringLiteral("odbiorniki_sciekow")).toArray());
    sites(root.value(QStringLiteral("skladowiska_odpadow")).toArray());
    summaries(root.value(QStringLiteral("zestawienia_zbiorcze")).toArray());
    return int(dm_.qryZest()->fieldByName(QStringLiteral("z_id")).asInteger());
}

} // namespace

StatementImportResult ImportStatement(Connection& connection, const QByteArray& file, bool check) {
    StatementImportResult result;
    const StatementFileRead read = ReadStatementFile(file);
    // Parse errors are returned as they are, before the database is touched.
    if (!read.ok()) {
        result.error = read.error;
        return result;
    }
    // The import needs a transaction of its own.
    if (connection.inTransaction()) {
        result.error = QStringLiteral("Zestawienia nie można importować w trakcie innej transakcji.");
        return result;
    }
    try {
        Connection::Transaction transaction(connection);
        // Declared after the transaction, so it is always destroyed first: on success by reset
        // below, on an exception by stack unwinding. This restores the previous message sink
        // before the transaction ends.
        auto importer = std::make_unique<Importer>(connection, check);
        const int zId = importer->run(read.root);
        result.differences = importer->differences;
        importer.reset();
        // In check mode nothing is committed and zId stays at its default, but the differences are
        // still returned.
        if (!check) {
            transaction.commit();
            result.zId = zId;
        }
    } catch (const Failure& f) {
        // Errors are reported as "path: reason", for example ujecia_wody[0].typ: brak followed by
        // the missing key.
        result.error = f.path + QStringLiteral(": ") + f.reason;
    } catch (const DataError& e) {
        result.error = e.message();
    } catch (const OperationAborted&) {
        result.error = QStringLiteral("Import został przerwany.");
    } catch (const std::exception& e) {
        result.error = QString::fromUtf8(e.what());
    }
    return result;
}
