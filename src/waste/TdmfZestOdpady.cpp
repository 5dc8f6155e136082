/*
 * Keeps the waste part of a statement editable: storage sites of the current statement, and under
 * the current site two lists of stored waste (with and without segregation), the removed waste,
 * and the components of the current unsegregated waste. Each query takes its rows through a master
 * link, so moving on the statement, site or unsegregated waste re-reads everything below it. A
 * stored row's fee is recomputed whenever one of its inputs changes, and a roll-up sums those fees
 * into the site's fee. Changing a site's legal status walks both stored lists to give every row
 * the new coefficient, and walkedInEdit_ lets a cancelled status edit walk them back. New rows go
 * through AppendWasteRow, which first saves the owning row. Saving or deleting a component
 * rewrites the mass and rate of its unsegregated waste.
 */
#include "waste/TdmfZestOdpady.h"

#include "dict/RateLookups.h"
#include "forms/DataHelpers.h"
#include "platform/Messages.h"
#include "platform/data/Connection.h"
#include "platform/data/RollUp.h"
#include "platform/data/TableDef.h"
#include "platform/data/ValueGuard.h"
#include "statements/TdmfZest.h"
#include "waste/WasteFees.h"

#include <QSqlQuery>

#include <functional>

namespace {

// Field, table and generator names are plain ASCII, so Latin-1 conversion is enough for all of
// them.
QString N(const char* name) {
    return QString::fromLatin1(name);
}

const QString kMass = QStringLiteral("0.000,");
const QString kAmount = QStringLiteral("0.00,");
const QString kDate = QStringLiteral("dd.MM.yyyy");

// Returns the field so the callers can chain further setters onto the label.
Field& Label(Query& q, const char* name, const char* label) {
    return q.field(N(name)).setLabel(QString::fromUtf8(label));
}

// Lists the table, its key column and the columns written back; only those columns are saved, and
// the joined name columns are only shown.
TableDef Def(const char* table, const char* key, std::initializer_list<const char*> columns,
             const char* generator = "") {
    TableDef def{N(table), N(key), {}, N(generator)};
    for (const char* c : columns)
        def.columns << N(c);
    return def;
}

// Reads column 0 of the first row and gives 0 when there is none; the duplicate checks pass
// COUNT(*) queries, which always return one row.
int Count(Connection& cn, const QString& sql, const QVariantList& values) {
    QSqlQuery q = cn.run(sql, values);
    return q.next() ? q.value(0).toInt() : 0;
}

// A waste type of the catalogue as a new row takes it.
struct RodzajOdpadu {
    // Held as QVariant so each value goes straight into a field's setValue; the code is trimmed
    // when read.
    QVariant sotlId, kod, rodzaj, przypis, jednStOpl;
};

// An id missing from the catalogue throws DataError, and AppendWasteRow calls this before
// appending, so an unknown type opens no row.
RodzajOdpadu FindRodzaj(Connection& cn, int sotlId) {
    QSqlQuery q =
        cn.run(QStringLiteral("SELECT sotl_id, sotl_kod, sotl_rodzaj, sotl_przypis, sotl_jedn_st_opl "
                              "FROM so_tabela_l WHERE sotl_id = ?"),
               {sotlId});
    if (!q.next())
        throw DataError(QStringLiteral("Nie znaleziono rodzaju odpadu o numerze %1.").arg(sotlId));
    return {q.value(0), q.value(1).toString().trimmed(), q.value(2), q.value(3), q.value(4)};
}

// A closed query, or one whose recNo is negative, counts as having no current row.
bool HasRow(const Query& q) {
    return q.isActive() && q.recNo() >= 0;
}

// Adds a row of the waste type `sotlId` to `list`, under the current row of `owner` (saved first; none
// is refused with `noOwner`), filled by `fill` and saved; a refused save leaves no row behind.
void AppendWasteRow(Connection& cn, Query& owner, const QString& noOwner, Query& list, int sotlId,
                    const std::function<void(const RodzajOdpadu&)>& fill) {
    // The owner must have a current row, because the list's afterInsert copies the owner's key
    // into the new row.
    if (!HasRow(owner))
        throw DataError(noOwner);
    // A pending edit of the owner is saved first, so the key copied into the new row belongs to a
    // stored owner.
    if (owner.isEditing())
        owner.post();
    const RodzajOdpadu rodzaj = FindRodzaj(cn, sotlId);
    OpenIfClosed(&list);
    // append runs the list's afterInsert before fill, so defaults such as zero masses are already
    // set and fill only overrides them.
    list.append();
    try {
        fill(rodzaj);
        // If fill or post throws, cancel drops the half-built row and the error goes on to the
        // caller.
        list.post();
    } catch (...) {
        list.cancel();
        throw;
    }
}

// Used only in the duplicate message; any value other than Selektywnie gives the unsegregated
// wording.
QString ListName(int wayOfStoring) {
    return wayOfStoring == WasteKeys::Selektywnie ? QStringLiteral("odpadów składowanych selektywnie")
                                                  : QStringLiteral("odpadów składowanych nieselektywnie");
}

// The five columns of a bound approval or permit, after the prefix "d_" or "p_".
const char* const kActColumns[] = {"dcodpd_numer", "dcodpd_data_wyd", "dcodpd_organ_wyd",
                                   "dcodpd_term_obow_0", "dcodpd_term_obow_1"};

} // namespace

// Each set-up links its query to a master configured before it: sites to the statement, both
// stored lists and the removed waste to the sites, and the components to the unsegregated list.
TdmfZestOdpady::TdmfZestOdpady(TdmfZest& dm)
    : QObject(&dm), dm_(dm), qrySklOdpd_(new Query(dm.connection(), this)),
      qryOdpd_(new Query(dm.connection(), this)), qryOdpdNs_(new Query(dm.connection(), this)),
      qryOdpdS_(new Query(dm.connection(), this)), qryOdpdW_(new Query(dm.connection(), this)) {
    qrySklOdpd_->setObjectName(QStringLiteral("qrySklOdpd"));
    qryOdpd_->setObjectName(QStringLiteral("qryOdpd"));
    qryOdpdNs_->setObjectName(QStringLiteral("qryOdpdNs"));
    qryOdpdS_->setObjectName(QStringLiteral("qryOdpdS"));
    qryOdpdW_->setObjectName(QStringLiteral("qryOdpdW"));
    setUpSites();
    setUpWaste(*qryOdpd_, WasteKeys::Selektywnie);
    setUpWaste(*qryOdpdNs_, WasteKeys::Nieselektywnie);
    setUpComponents();
    setUpRemoved();
}

// --- sites

void TdmfZestOdpady::setUpSites() {
    Query& q = *qrySklOdpd_;
    // The inner joins hide a site whose commune chain or status coefficient has no row. The two
    // outer joins fill the d_ and p_ columns only when the bound act's dcodpd_rdodpd_id is in the
    // listed values; otherwise those columns come back null.
    q.setSql(QStringLiteral(
        "SELECT skod_id, skod_z_id, skod_gm_id, gm_nazwa, pow_id, pow_nazwa, woj_id, woj_nazwa, skod_adres, "
        "skod_wrodpd_id, wrodpd_wartosc, wrodpd_nazwa, skod_sdcodpd_decyzja_id, skod_dcodpd_decyzja_id, "
        "d.dcodpd_numer AS d_dcodpd_numer, d.dcodpd_data_wyd AS d_dcodpd_data_wyd, "
        "d.dcodpd_organ_wyd AS d_dcodpd_organ_wyd, d.dcodpd_term_obow_0 AS d_dcodpd_term_obow_0, "
        "d.dcodpd_term_obow_1 AS d_dcodpd_term_obow_1, skod_sdcodpd_zezwolenie_id, "
        "skod_dcodpd_zezwolenie_id, "
        "p.dcodpd_numer AS p_dcodpd_numer, p.dcodpd_data_wyd AS p_dcodpd_data_wyd, "
        "p.dcodpd_organ_wyd AS p_dcodpd_organ_wyd, p.dcodpd_term_obow_0 AS p_dcodpd_term_obow_0, "
        "p.dcodpd_term_obow_1 AS p_dcodpd_term_obow_1, skod_oplata FROM skladowiska_odpd "
        "INNER JOIN wsp_rozn_odpd ON wrodpd_id = skod_wrodpd_id INNER JOIN gminy ON gm_id = skod_gm_id "
        "INNER JOIN powiaty ON pow_id = gm_pow_id INNER JOIN wojewodztwa ON woj_id = pow_woj_id "
        "LEFT OUTER JOIN decyzje_odpd d ON d.dcodpd_id = skod_dcodpd_decyzja_id AND d.dcodpd_rdodpd_id = 100 "
        "LEFT OUTER JOIN decyzje_odpd p ON p.dcodpd_id = skod_dcodpd_zezwolenie_id AND p.dcodpd_rdodpd_id "
        "IN ( 101, 102, 103 ) WHERE skod_z_id = :z_id"));
    // The :z_id parameter is taken from the statement's z_id, so the sites are re-read for each
    // statement.
    q.setMaster(dm_.qryZest(), {{QStringLiteral("z_id"), QStringLiteral("z_id")}});
    // The fee (skod_oplata) is written only by the roll-up of the site's waste rows. Sites take their
    // keys from the generator of the waste rows, as databases in use already hold such keys.
    ApplyTableDef(q,
                  Def("skladowiska_odpd", "skod_id",
                      {"skod_z_id", "skod_gm_id", "skod_adres", "skod_wrodpd_id", "skod_sdcodpd_decyzja_id",
                       "skod_dcodpd_decyzja_id", "skod_sdcodpd_zezwolenie_id", "skod_dcodpd_zezwolenie_id"},
                      "g_odpady"));

    // Hidden fields hold the ids that are saved, and the visible read-only ones show the joined
    // names. Required marks fall on ids, so a site cannot be saved without a commune, legal status
    // or act statuses.
    Label(q, "skod_id", "Nr sys.").setReadOnly();
    Label(q, "skod_z_id", "Zestawienie").setVisible(false);
    Label(q, "skod_gm_id", "Gmina").setRequired().setVisible(false);
    Label(q, "skod_adres", "Adres").setRequired();
    Label(q, "gm_nazwa", "Gmina").setReadOnly();
    Label(q, "pow_id", "Powiat").setReadOnly().setVisible(false);
    Label(q, "pow_nazwa", "Powiat").setReadOnly();
    Label(q, "woj_id", "Województwo").setReadOnly().setVisible(false);
    Label(q, "woj_nazwa", "Województwo").setReadOnly();
    Label(q, "skod_wrodpd_id", "Status prawny składowiska").setRequired().setVisible(false);
    Label(q, "wrodpd_wartosc", "Wsp. różn.").setDisplayFormat(QStringLiteral("0.000,")).setReadOnly();
    Label(q, "wrodpd_nazwa", "Status prawny składowiska").setReadOnly();
    Label(q, "skod_sdcodpd_decyzja_id", "Status decyzji zatwierdzającej").setRequired().setVisible(false);
    Label(q, "skod_dcodpd_decyzja_id", "Decyzja zatwierdzająca").setVisible(false);
    Label(q, "skod_sdcodpd_zezwolenie_id", "Status zezwolenia").setRequired().setVisible(false);
    Label(q, "skod_dcodpd_zezwolenie_id", "Zezwolenie").setVisible(false);
    // The approval (d_) and permit (p_) columns get the same labels and stay read-only, because
    // only WstawAkt and UsunAkt write them.
    for (const char* prefix : {"d_", "p_"}) {
        const QString p = N(prefix);
        q.field(p + QStringLiteral("dcodpd_numer")).setLabel(QStringLiteral("Nr")).setReadOnly();
        q.field(p + QStringLiteral("dcodpd_data_wyd"))
            .setLabel(QStringLiteral("Data wyd."))
            .setDisplayFormat(kDate)
            .setReadOnly();
        q.field(p + QStringLiteral("dcodpd_organ_wyd")).setLabel(QStringLiteral("Organ wyd.")).setReadOnly();
        q.field(p + QStringLiteral("dcodpd_term_obow_0"))
            .setLabel(QStringLiteral("Data obowiązywania od"))
            .setDisplayFormat(kDate)
            .setReadOnly();
        q.field(p + QStringLiteral("dcodpd_term_obow_1"))
            .setLabel(QStringLiteral("Data obowiązywania do"))
            .setDisplayFormat(kDate)
            .setReadOnly();
    }
    Label(q, "skod_oplata", "Opłata [zł]").setDisplayFormat(kAmount).setReadOnly();

    WireRecordErrors(q, QStringLiteral("Składowiska odpadów"), QStringLiteral("Składowisko odpadów"));

    // The lambdas copy a pointer to the connection, since a lambda cannot rebind a reference
    // member.
    Connection* cn = &dm_.connection();
    // A new site takes the statement's key. Both act status fields get the first active status and
    // the legal status gets the first active coefficient row. FirstActiveId returning 0 leaves the
    // field null, so the required check stops the post until one is chosen.
    q.afterInsert += [this, cn](Query& r) {
        r.fieldByName(N("skod_z_id")).setValue(dm_.qryZest()->fieldByName(N("z_id")).value());
        auto first = [cn](const char* prefix, const char* table) {
            const QString p = N(prefix);
            const int id = FirstActiveId(*cn, p + QStringLiteral("_id"), p + QStringLiteral("_lp"),
                                         p + QStringLiteral("_f_aktualny"), N(table));
            return id != 0 ? QVariant(id) : QVariant();
        };
        const QVariant status = first("sdcodpd", "statusy_dec_odpd");
        r.fieldByName(N("skod_sdcodpd_decyzja_id")).setValue(status);
        r.fieldByName(N("skod_sdcodpd_zezwolenie_id")).setValue(status);
        r.fieldByName(N("skod_wrodpd_id")).setValue(first("wrodpd", "wsp_rozn_odpd"));
    };

    // The legal status fixes the coefficient of the site and of every stored waste row of it.
    q.field(N("skod_wrodpd_id")).onChange += [this, cn](Field& f) {
        // A null status gives an empty Decimal. The value is shown in wrodpd_wartosc and pushed
        // into every stored row of both lists.
        const Decimal k =
            f.isNull() ? Decimal() : Decimal::fromDouble(GetWspRoznOdpd(*cn, int(f.asInteger())));
        f.dataSet().fieldByName(N("wrodpd_wartosc")).setDecimal(k);
        PrzypiszWspolczynnik(k);
    };
    // A cancelled change of the status brings the site's waste rows back to the coefficient it keeps.
    q.afterCancel += [this](Query& r) {
        // Only a walk that rewrote rows needs undoing. Example: the stored status has coefficient
        // 1.000 and the user picks one with 2.000; the walk posts the rows at 2.000. Cancel brings
        // wrodpd_wartosc back to 1.000, and this walk re-posts the rows at 1.000.
        if (!walkedInEdit_)
            return;
        // Cleared before the restoring walk, which sets it again for each row it rewrites.
        walkedInEdit_ = false;
        if (HasRow(r))
            PrzypiszWspolczynnik(r.fieldByName(N("wrodpd_wartosc")).asDecimal());
        // Cleared once more because the restoring walk set it; the status is back to its stored
        // value, so a later cancel must not walk again.
        walkedInEdit_ = false;
    };
    // After the status is saved, the rows already written with its coefficient are final, so the
    // flag is dropped and the statement learns its content changed.
    q.afterPost += [this](Query&) {
        walkedInEdit_ = false;
        dm_.ZawartoscZmieniona();
    };
    q.afterDelete += [this](Query&) { dm_.ZawartoscZmieniona(); };
}

// The site's location is its commune key and address; both directions delegate to TdmfZest with
// these two columns.
void TdmfZestOdpady::ReadLocation(TrLokalizacja& location) const {
    TdmfZest::ReadLocation(*qrySklOdpd_, N("skod_gm_id"), N("skod_adres"), location);
}

void TdmfZestOdpady::WriteLocation(const TrLokalizacja& location) {
    TdmfZest::WriteLocation(*qrySklOdpd_, N("skod_gm_id"), N("skod_adres"), location);
}

// Without a current site or a current act it does nothing. Otherwise it puts the site into edit,
// copies the five act columns from the act under the same names without the prefix, and binds the
// act's dcodpd_id to the key field. The change is saved with the site's next post.
void TdmfZestOdpady::WstawAkt(const Query& acts, const QString& prefix, const QString& keyField) {
    Query& site = *qrySklOdpd_;
    if (!HasRow(site) || !HasRow(acts))
        return;
    EnsureEdit(&site);
    for (const char* column : kActColumns)
        site.fieldByName(prefix + N(column)).clear();
    for (const char* column : kActColumns)
        site.fieldByName(prefix + N(column)).setValue(acts.fieldByName(N(column)).value());
    site.fieldByName(keyField).setValue(acts.fieldByName(N("dcodpd_id")).value());
}

// Clears the shown act columns and the binding key of the current site, leaving it in edit until
// the next post.
void TdmfZestOdpady::UsunAkt(const QString& prefix, const QString& keyField) {
    Query& site = *qrySklOdpd_;
    if (!HasRow(site))
        return;
    EnsureEdit(&site);
    for (const char* column : kActColumns)
        site.fieldByName(prefix + N(column)).clear();
    site.fieldByName(keyField).clear();
}

// The prefix and key field passed here pair with the d_ and p_ aliases of the site query.
void TdmfZestOdpady::WstawDecyzje(const Query& decyzje) {
    WstawAkt(decyzje, N("d_"), N("skod_dcodpd_decyzja_id"));
}

void TdmfZestOdpady::UsunDecyzje() {
    UsunAkt(N("d_"), N("skod_dcodpd_decyzja_id"));
}

void TdmfZestOdpady::WstawZezwolenie(const Query& zezwolenia) {
    WstawAkt(zezwolenia, N("p_"), N("skod_dcodpd_zezwolenie_id"));
}

void TdmfZestOdpady::UsunZezwolenie() {
    UsunAkt(N("p_"), N("skod_dcodpd_zezwolenie_id"));
}

// --- stored waste

void TdmfZestOdpady::setUpWaste(Query& q, int wayOfStoring) {
    // One query per list: both read table odpady, and the way of storing baked into the SQL keeps
    // the two lists apart.
    q.setSql(
        QStringLiteral("SELECT odpd_id, odpd_skod_id, odpd_tsodpd_id, odpd_sotl_id, sotl_kod, sotl_rodzaj, "
                       "sotl_przypis, odpd_masa, odpd_stan_uwodnienia, odpd_wsp_rozn, odpd_liczba_dob, "
                       "odpd_jedn_st_opl, odpd_oplata FROM odpady INNER JOIN so_tabela_l ON sotl_id = "
                       "odpd_sotl_id WHERE odpd_skod_id = :skod_id AND odpd_tsodpd_id = %1")
            .arg(wayOfStoring));
    q.setMaster(qrySklOdpd_, {{QStringLiteral("skod_id"), QStringLiteral("skod_id")}});
    ApplyTableDef(q,
                  Def("odpady", "odpd_id",
                      {"odpd_skod_id", "odpd_tsodpd_id", "odpd_sotl_id", "odpd_masa", "odpd_stan_uwodnienia",
                       "odpd_wsp_rozn", "odpd_liczba_dob", "odpd_jedn_st_opl", "odpd_oplata"}));

    Label(q, "odpd_id", "Nr sys.").setReadOnly();
    Label(q, "odpd_skod_id", "Id składowiska odpadów").setVisible(false);
    Label(q, "odpd_tsodpd_id", "Typ odpadu").setVisible(false);
    Label(q, "odpd_sotl_id", "Id rodzaju odpadu").setRequired().setVisible(false);
    Label(q, "sotl_kod", "Kod").setReadOnly();
    Label(q, "sotl_rodzaj", "Rodzaj odpadu").setReadOnly();
    Label(q, "sotl_przypis", "Przypis").setReadOnly();
    Label(q, "odpd_masa", "Masa [Mg]").setDisplayFormat(kMass);
    Label(q, "odpd_stan_uwodnienia", "Stan uwodnienia [%]").setDisplayFormat(QStringLiteral("0.0"));
    Label(q, "odpd_liczba_dob", "Liczba dób").setDisplayFormat(QStringLiteral("0"));
    Label(q, "odpd_wsp_rozn", "Współczynnik").setDisplayFormat(QStringLiteral("0.000")).setReadOnly();
    Label(q, "odpd_jedn_st_opl", "J. st. opł. [zł/Mg]").setDisplayFormat(kAmount).setReadOnly();
    Label(q, "odpd_oplata", "Opłata [zł]").setDisplayFormat(kAmount).setReadOnly();

    // Values are refused before they are stored: negative mass or days, and a water state outside
    // 0 to 100 percent.
    GuardValue(q, "odpd_masa", 3, NotNegative("Masa odpadu nie może być ujemna."));
    GuardValue(q, "odpd_stan_uwodnienia", 2,
               Percent("Stan uwodnienia musi mieścić się w granicach od 0 do 100 %."));
    GuardValue(q, "odpd_liczba_dob", 0, NotNegative("Liczba dób nie może być ujemna."));

    WireRecordErrors(q, QStringLiteral("Odpadu"), QStringLiteral("Odpad"));

    // A new row takes the current site, its list's way of storing and the site's coefficient
    // (empty without a site). Mass, water state and days start at 0 so the fee can be computed
    // before any is typed.
    q.afterInsert += [this, wayOfStoring](Query& r) {
        r.fieldByName(N("odpd_skod_id")).setValue(qrySklOdpd_->fieldByName(N("skod_id")).value());
        r.fieldByName(N("odpd_tsodpd_id")).setValue(wayOfStoring);
        r.fieldByName(N("odpd_wsp_rozn"))
            .setDecimal(HasRow(*qrySklOdpd_) ? qrySklOdpd_->fieldByName(N("wrodpd_wartosc")).asDecimal()
                                             : Decimal());
        r.fieldByName(N("odpd_masa")).setValue(0);
        r.fieldByName(N("odpd_stan_uwodnienia")).setValue(0);
        r.fieldByName(N("odpd_liczba_dob")).setValue(0);
    };

    // A waste type once per list of a site: a second row of the same type is refused before it is
    // stored, naming the code.
    Connection* cn = &dm_.connection();
    // Only inserts are checked. The count takes stored rows of the same site, list and type,
    // excluding the row's own key. Example: type 12 already in the segregated list of site 7
    // refuses a second one there, but type 12 in the unsegregated list of site 7 is accepted.
    q.beforePost += [cn, wayOfStoring](Query& r) {
        if (r.state() != DataSetState::Insert)
            return;
        const int others =
            Count(*cn,
                  QStringLiteral("SELECT COUNT(*) FROM odpady WHERE odpd_skod_id = ? AND "
                                 "odpd_tsodpd_id = ? AND odpd_sotl_id = ? AND odpd_id <> ?"),
                  {r.fieldByName(N("odpd_skod_id")).value(), wayOfStoring,
                   r.fieldByName(N("odpd_sotl_id")).value(), r.fieldByName(N("odpd_id")).value()});
        if (others > 0)
            throw DataError(
                QStringLiteral("Odpad o kodzie %1 jest już na liście %2 tego składowiska.")
                    .arg(r.fieldByName(N("sotl_kod")).asString().trimmed(), ListName(wayOfStoring)));
    };

    // The fee follows each of the values it is computed from.
    for (const char* name :
         {"odpd_masa", "odpd_stan_uwodnienia", "odpd_wsp_rozn", "odpd_liczba_dob", "odpd_jedn_st_opl"})
        q.field(N(name)).onChange += [this](Field& f) {
            Query& r = f.dataSet();
            r.fieldByName(N("odpd_oplata")).setDecimal(OplataBiezacegoOdpadu(r));
        };

    // The site's fee is the sum of the fees of its stored waste, both lists together.
    AttachRollUp(q, QStringLiteral("odpady"),
                 {RollUpLevel{QStringLiteral("skladowiska_odpd"), QStringLiteral("skod_id"),
                              QStringLiteral("skod_oplata"), QStringLiteral("odpd_skod_id"),
                              QStringLiteral("odpd_oplata"), qrySklOdpd_, QString()}});
}

// The fee the current row's values give now, whether or not they are saved.
Decimal TdmfZestOdpady::OplataBiezacegoOdpadu(const Query& list) const {
    return OplataZaOdpad(OdpadZWiersza(list));
}

OdpadDoOplaty TdmfZestOdpady::OdpadZWiersza(const Query& list) const {
    auto dec = [&list](const char* name) { return list.fieldByName(N(name)).asDecimal(); };
    // The legal status of the row's site: the current site's, as it is being edited, or as stored.
    const QVariant siteId = list.fieldByName(N("odpd_skod_id")).value();
    QVariant status;
    // The current site's unsaved status choice counts for its own rows. A row of another site
    // reads the stored status, and a null or missing site leaves the status null, so the waste is
    // treated as not stored legally.
    if (HasRow(*qrySklOdpd_) && qrySklOdpd_->fieldByName(N("skod_id")).value() == siteId)
        status = qrySklOdpd_->fieldByName(N("skod_wrodpd_id")).value();
    else if (!siteId.isNull()) {
        QSqlQuery stored = dm_.connection().run(
            QStringLiteral("SELECT skod_wrodpd_id FROM skladowiska_odpd WHERE skod_id = ?"), {siteId});
        if (stored.next())
            status = stored.value(0);
    }
    OdpadDoOplaty odpad;
    odpad.masa = dec("odpd_masa");
    odpad.stanUwodnienia = dec("odpd_stan_uwodnienia");
    odpad.przypis = list.fieldByName(N("sotl_przypis")).asString();
    odpad.wspRozn = dec("odpd_wsp_rozn");
    odpad.liczbaDob = dec("odpd_liczba_dob");
    odpad.jednStOpl = dec("odpd_jedn_st_opl");
    // Legal only when the status key equals SkladowanieLegalne; any other or null status gives
    // false.
    odpad.skladowanieLegalne = !status.isNull() && status.toInt() == WasteKeys::SkladowanieLegalne;
    return odpad;
}

// Both stored lists are walked in one transaction. On failure, lists not in edit are refreshed and
// the site's fee is read back from the database into the current row with setStoredValue, then the
// error is rethrown to the caller.
void TdmfZestOdpady::PrzypiszWspolczynnik(const Decimal& wspRozn) {
    // One transaction for the whole walk: one commit instead of one per row, and a failure keeps
    // nothing of it.
    try {
        Connection::Transaction transaction(dm_.connection());
        for (Query* list : {qryOdpd_, qryOdpdNs_})
            PrzypiszWspolczynnik(*list, wspRozn);
        transaction.commit();
    } catch (...) {
        // Rolled back: the lists and the site's fee show again what is stored.
        for (Query* list : {qryOdpd_, qryOdpdNs_})
            if (list->isActive() && !list->isEditing())
                list->refresh();
        Query& site = *qrySklOdpd_;
        if (HasRow(site)) {
            const QVariant key = site.fieldByName(N("skod_id")).value();
            QSqlQuery fee = dm_.connection().run(
                QStringLiteral("SELECT skod_oplata FROM skladowiska_odpd WHERE skod_id = ?"), {key});
            if (fee.next())
                site.setStoredValue(N("skod_id"), key, N("skod_oplata"), fee.value(0));
        }
        throw;
    }
}

// Skips an inactive list and returns on an empty one. It remembers the current key, turns off
// controls during the walk, and returns to that key afterwards, also when the walk fails.
void TdmfZestOdpady::PrzypiszWspolczynnik(Query& list, const Decimal& wspRozn) {
    if (!list.isActive())
        return;
    // A row being typed is saved first, so that the walk starts from stored rows.
    list.checkBrowseMode();
    if (list.isEmpty())
        return;
    const QVariant current = list.fieldByName(N("odpd_id")).value();
    Field& k = list.fieldByName(N("odpd_wsp_rozn"));
    Field& fee = list.fieldByName(N("odpd_oplata"));
    list.disableControls();
    try {
        for (list.first(); !list.eof(); list.next()) {
            // Every row gets the coefficient and its fee, and is saved so that the site fee
            // follows; a row that already holds both is left as it is.
            OdpadDoOplaty odpad = OdpadZWiersza(list);
            odpad.wspRozn = wspRozn;
            if (!k.isNull() && k.asDecimal() == wspRozn && !fee.isNull() &&
                fee.asDecimal() == OplataZaOdpad(odpad))
                continue;
            list.edit();
            try {
                k.setDecimal(wspRozn);
                list.post();
            } catch (...) {
                list.cancel();
                throw;
            }
            // Set only after a row was actually rewritten and saved, which is what afterCancel on
            // the site relies on.
            walkedInEdit_ = true;
        }
    } catch (...) {
        list.enableControls();
        list.locate(N("odpd_id"), current);
        throw;
    }
    list.enableControls();
    list.locate(N("odpd_id"), current);
}

// --- components of a mixed waste

void TdmfZestOdpady::setUpComponents() {
    Query& q = *qryOdpdS_;
    // Ordered by rate from the highest down, so the component that sets the mixed waste's rate
    // comes first.
    q.setSql(QStringLiteral(
        "SELECT odpdsk_id, odpdsk_odpd_id, odpdsk_sotl_id, sotl_kod, sotl_rodzaj, odpdsk_masa, "
        "odpdsk_jedn_st_opl FROM odpady_skladowe INNER JOIN so_tabela_l ON sotl_id = "
        "odpdsk_sotl_id WHERE odpdsk_odpd_id = :odpd_id ORDER BY odpdsk_jedn_st_opl DESC"));
    // Components belong to the current unsegregated row only; moving on that list re-reads them.
    q.setMaster(qryOdpdNs_, {{QStringLiteral("odpd_id"), QStringLiteral("odpd_id")}});
    ApplyTableDef(q, Def("odpady_skladowe", "odpdsk_id",
                         {"odpdsk_odpd_id", "odpdsk_sotl_id", "odpdsk_masa", "odpdsk_jedn_st_opl"}));

    Label(q, "odpdsk_id", "Nr sys.").setReadOnly();
    Label(q, "odpdsk_odpd_id", "Id odpadu").setVisible(false);
    Label(q, "odpdsk_sotl_id", "Id rodzaju odpadu").setRequired().setVisible(false);
    Label(q, "sotl_kod", "Kod").setReadOnly();
    Label(q, "sotl_rodzaj", "Rodzaj odpadu").setReadOnly();
    Label(q, "odpdsk_masa", "Masa [Mg]").setDisplayFormat(kMass);
    Label(q, "odpdsk_jedn_st_opl", "J. st. opł. [Mg/zł]").setDisplayFormat(kAmount).setReadOnly();

    GuardValue(q, "odpdsk_masa", 3, NotNegative("Masa odpadu nie może być ujemna."));
    WireRecordErrors(q, QStringLiteral("Odpadu składowego"), QStringLiteral("Odpad składowy"));

    // A new component takes the current unsegregated waste's key and a zero mass.
    q.afterInsert += [this](Query& r) {
        r.fieldByName(N("odpdsk_odpd_id")).setValue(qryOdpdNs_->fieldByName(N("odpd_id")).value());
        r.fieldByName(N("odpdsk_masa")).setValue(0);
    };

    Connection* cn = &dm_.connection();
    // Same duplicate rule as the stored lists: one row per type within one mixed waste, checked
    // only on insert.
    q.beforePost += [cn](Query& r) {
        if (r.state() != DataSetState::Insert)
            return;
        const int others =
            Count(*cn,
                  QStringLiteral("SELECT COUNT(*) FROM odpady_skladowe WHERE odpdsk_odpd_id = ? "
                                 "AND odpdsk_sotl_id = ? AND odpdsk_id <> ?"),
                  {r.fieldByName(N("odpdsk_odpd_id")).value(), r.fieldByName(N("odpdsk_sotl_id")).value(),
                   r.fieldByName(N("odpdsk_id")).value()});
        if (others > 0)
            throw DataError(QStringLiteral("Odpad o kodzie %1 jest już składnikiem tego odpadu.")
                                .arg(r.fieldByName(N("sotl_kod")).asString().trimmed()));
    };

    // Saving or deleting a component rewrites the mass and rate of its mixed waste.
    q.afterPost += [this](Query&) { AktualizujOdpadZeSkladnikow(); };
    q.afterDelete += [this](Query&) { AktualizujOdpadZeSkladnikow(); };
}

// The mixed waste gets the summed mass and the highest rate. Example: 2.5 Mg at 10.00 and 1.5 Mg
// at 40.00 give 4.000 Mg at 40.00. Setting them reruns the fee handler, and the post updates the
// site's sum.
void TdmfZestOdpady::AktualizujOdpadZeSkladnikow() {
    Query& mixed = *qryOdpdNs_;
    if (!HasRow(mixed))
        return;
    const QVariant odpdId = mixed.fieldByName(N("odpd_id")).value();
    QSqlQuery sums = dm_.connection().run(
        QStringLiteral("SELECT COUNT(*), SUM(odpdsk_masa), MAX(odpdsk_jedn_st_opl) FROM odpady_skladowe "
                       "WHERE odpdsk_odpd_id = ?"),
        {odpdId});
    if (!sums.next() || sums.value(0).toInt() == 0)
        return; // without components the mixed waste keeps its values
    const Decimal masa = Decimal::fromVariant(sums.value(1));
    const Decimal stawka = Decimal::fromVariant(sums.value(2));
    // The result is released before the post runs its own statements.
    sums.finish();
    try {
        EnsureEdit(&mixed);
        mixed.fieldByName(N("odpd_jedn_st_opl")).setDecimal(stawka);
        mixed.fieldByName(N("odpd_masa")).setDecimal(masa);
        mixed.post();
    } catch (const DataError& e) {
        mixed.cancel();
        AppMessages().error(QStringLiteral("Błąd aktualizacji danych odpadu: ") + e.message());
    } catch (const OperationAborted&) {
        mixed.cancel();
    }
}

// Returns whether the mixed waste was copied in as its first component. The copy takes the mixed
// waste's type, mass and rate, and its key comes from the g_odpady_skladowe generator. It is
// inserted by SQL, so the component query's duplicate check and afterPost do not run for it.
bool TdmfZestOdpady::PrzygotujSkladniki() {
    Query& mixed = *qryOdpdNs_;
    if (!HasRow(mixed))
        throw DataError(QStringLiteral("Brak bieżącego odpadu składowanego nieselektywnie."));
    if (mixed.isEditing())
        mixed.post();
    Connection& cn = dm_.connection();
    const QVariant odpdId = mixed.fieldByName(N("odpd_id")).value();
    // The mixed waste is its own first component; once it has components it is never added again.
    bool added = false;
    // Any component at all means the copy was made before or the user built the list, so nothing
    // is added.
    if (Count(cn, QStringLiteral("SELECT COUNT(*) AS licznik FROM odpady_skladowe WHERE odpdsk_odpd_id = ?"),
              {odpdId}) == 0) {
        cn.run(QStringLiteral("INSERT INTO odpady_skladowe ( odpdsk_id, odpdsk_odpd_id, odpdsk_sotl_id, "
                              "odpdsk_masa, odpdsk_jedn_st_opl ) VALUES ( ?, ?, ?, ?, ? )"),
               {NewKey(cn, QStringLiteral("g_odpady_skladowe")), odpdId,
                mixed.fieldByName(N("odpd_sotl_id")).value(), mixed.fieldByName(N("odpd_masa")).value(),
                mixed.fieldByName(N("odpd_jedn_st_opl")).value()});
        added = true;
    }
    // The components are read afresh.
    qryOdpdS_->close();
    qryOdpdS_->open();
    return added;
}

// The owner is the current unsegregated waste. The type, code, name and rate come from the
// catalogue and the mass stays 0 from afterInsert; the save then recomputes the mixed waste
// through afterPost.
void TdmfZestOdpady::DodajSkladnik(int sotlId) {
    Query& q = *qryOdpdS_;
    AppendWasteRow(dm_.connection(), *qryOdpdNs_,
                   QStringLiteral("Brak bieżącego odpadu składowanego nieselektywnie."), q, sotlId,
                   [&q](const RodzajOdpadu& rodzaj) {
                       q.fieldByName(N("odpdsk_sotl_id")).setValue(rodzaj.sotlId);
                       q.fieldByName(N("sotl_kod")).setValue(rodzaj.kod);
                       q.fieldByName(N("sotl_rodzaj")).setValue(rodzaj.rodzaj);
                       q.fieldByName(N("odpdsk_jedn_st_opl")).setValue(rodzaj.jednStOpl);
                   });
}

// --- removed waste

void TdmfZestOdpady::setUpRemoved() {
    // Removed waste has no fee and no roll-up; it only lists masses per type under the current
    // site.
    Query& q = *qryOdpdW_;
    q.setSql(
        QStringLiteral("SELECT odpdw_id, odpdw_skod_id, odpdw_sotl_id, sotl_kod, sotl_rodzaj, "
                       "odpdw_masa_zesklad, odpdw_masa_wydob FROM odpady_wydobyte INNER JOIN so_tabela_l ON "
                       "sotl_id = odpdw_sotl_id WHERE odpdw_skod_id = :skod_id"));
    q.setMaster(qrySklOdpd_, {{QStringLiteral("skod_id"), QStringLiteral("skod_id")}});
    ApplyTableDef(q, Def("odpady_wydobyte", "odpdw_id",
                         {"odpdw_skod_id", "odpdw_sotl_id", "odpdw_masa_zesklad", "odpdw_masa_wydob"}));

    Label(q, "odpdw_id", "Nr sys.").setReadOnly();
    Label(q, "odpdw_skod_id", "Id składowiska odpadów").setVisible(false);
    Label(q, "odpdw_sotl_id", "Id rodzaju odpadu").setRequired().setVisible(false);
    Label(q, "sotl_kod", "Kod").setReadOnly();
    Label(q, "sotl_rodzaj", "Rodzaj odpadu").setReadOnly();
    Label(q, "odpdw_masa_zesklad", "Masa zeskładowana [Mg]").setDisplayFormat(kMass);
    Label(q, "odpdw_masa_wydob", "Masa wydobyta [Mg]").setDisplayFormat(kMass);

    GuardValue(q, "odpdw_masa_zesklad", 3, NotNegative("Masa zeskładowana nie może być ujemna."));
    GuardValue(q, "odpdw_masa_wydob", 3, NotNegative("Masa wydobyta nie może być ujemna."));
    WireRecordErrors(q, QStringLiteral("Odpadu wydobytego"), QStringLiteral("Odpad wydobyty"));

    // Only the site key is set here; DodajOdpad sets both masses to 0 when it adds a row.
    q.afterInsert += [this](Query& r) {
        r.fieldByName(N("odpdw_skod_id")).setValue(qrySklOdpd_->fieldByName(N("skod_id")).value());
    };

    Connection* cn = &dm_.connection();
    // One row per type in a site's removed waste, checked only on insert, excluding the row's own
    // key.
    q.beforePost += [cn](Query& r) {
        if (r.state() != DataSetState::Insert)
            return;
        const int others =
            Count(*cn,
                  QStringLiteral("SELECT COUNT(*) FROM odpady_wydobyte WHERE odpdw_skod_id = ? "
                                 "AND odpdw_sotl_id = ? AND odpdw_id <> ?"),
                  {r.fieldByName(N("odpdw_skod_id")).value(), r.fieldByName(N("odpdw_sotl_id")).value(),
                   r.fieldByName(N("odpdw_id")).value()});
        if (others > 0)
            throw DataError(
                QStringLiteral("Odpad o kodzie %1 jest już na liście odpadów wydobytych tego składowiska.")
                    .arg(r.fieldByName(N("sotl_kod")).asString().trimmed()));
    };
}

// --- adding waste and saving

void TdmfZestOdpady::DodajOdpad(Query& list, int sotlId) {
    // The removed list is recognised by identity. Any other list passed in is filled as a stored
    // list, with the charge type and the rate, so setting the rate computes its fee.
    const bool removed = &list == qryOdpdW_;
    AppendWasteRow(
        dm_.connection(), *qrySklOdpd_, QStringLiteral("Brak bieżącego składowiska odpadów."), list, sotlId,
        [&list, removed](const RodzajOdpadu& rodzaj) {
            list.fieldByName(N(removed ? "odpdw_sotl_id" : "odpd_sotl_id")).setValue(rodzaj.sotlId);
            list.fieldByName(N("sotl_kod")).setValue(rodzaj.kod);
            list.fieldByName(N("sotl_rodzaj")).setValue(rodzaj.rodzaj);
            if (removed) {
                list.fieldByName(N("odpdw_masa_zesklad")).setValue(0);
                list.fieldByName(N("odpdw_masa_wydob")).setValue(0);
            } else {
                list.fieldByName(N("sotl_przypis")).setValue(rodzaj.przypis);
                list.fieldByName(N("odpd_jedn_st_opl")).setValue(rodzaj.jednStOpl);
            }
        });
}

void TdmfZestOdpady::ZapiszZmiany() {
    // The site is posted before its lists, so a pending site status or key is stored before rows
    // that depend on it.
    for (Query* q : {qrySklOdpd_, qryOdpd_, qryOdpdNs_, qryOdpdW_})
        if (q->isEditing())
            q->post();
}
