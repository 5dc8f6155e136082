/*
 * Builds the air-annex datasets of a statement and keeps their fees and totals in step. The
 * constructor creates every query as a child of this object and wires four groups: Table A
 * installations, each with fuels and emission sources, each source with substance fees; Table B
 * places with their fee rows; Table C places with per-fuel and all-fuel fee lists; and Table D
 * engine fees listed per engine kind. Installations and places follow the statement's current row
 * through setMaster, and each child list follows its parent's key. Editing a quantity recomputes
 * that row's fee through AirFees, and roll-ups carry saved fees up into source, installation or
 * place totals. New places, and a statement's first Table D opening, get one fee row per rate of
 * the statement's rate year, written with direct SQL.
 */
#include "air/TdmfZestAir.h"

#include "air/AirFees.h"
#include "forms/DataHelpers.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/RollUp.h"
#include "platform/data/TableDef.h"
#include "platform/data/ValueGuard.h"
#include "statements/TdmfZest.h"

#include <QSqlQuery>

#include <functional>
#include <memory>

namespace {

// Turns a Latin-1 C string into a QString. It is used for the column, table and generator names
// here, which are all plain ASCII.
QString N(const char* name) {
    return QString::fromLatin1(name);
}

// Two display formats: amounts in zł use the two-decimal one, and quantities in Mg use the
// three-decimal one. The same decimal counts, 2 and 3, are passed to GuardValue for those columns.
const QString kAmount = QStringLiteral("0.00,");
const QString kQuantity = QStringLiteral("0.000,");

// Sets a column's caption from UTF-8, because the Polish captions carry diacritics. It returns the
// field so that setRequired, setReadOnly, setSize and the like can be chained.
Field& Label(Query& q, const char* name, const char* label) {
    return q.field(N(name)).setLabel(QString::fromUtf8(label));
}

// Builds the TableDef passed to ApplyTableDef: the table, its key column and its own listed
// columns. Joined columns such as gm_nazwa or sotg_* are never listed, so they show in the list
// without being columns of the table.
TableDef Def(const char* table, const char* key, std::initializer_list<const char*> columns) {
    TableDef def{N(table), N(key), {}, {}};
    for (const char* c : columns)
        def.columns << N(c);
    return def;
}

// Makes a fee list's place creation: right after a new place is written (in its transaction), one
// fee row per rate of the statement's rate year; after the save, the fee lists read them.
struct NewPlaceRows {
    // create receives the place during its write, while its state is still Insert and its key can
    // be read. show runs after the save has finished.
    std::function<void(Query& place)> create;
    std::function<void()> show;
};

// A shared flag links the two handlers. afterWrite records whether this write is an insert and
// creates the fee rows only then. afterPost acts only after such an insert, so editing an existing
// place never creates its rows a second time.
void AttachNewPlaceRows(Query& place, TdmfZest& dm, const NewPlaceRows& rows) {
    auto inserted = std::make_shared<bool>(false);
    place.afterWrite += [rows, inserted](Query& q) {
        *inserted = q.state() == DataSetState::Insert;
        if (*inserted)
            rows.create(q);
    };
    place.afterPost += [rows, inserted, &dm](Query&) {
        // The place already existed, so its fee rows already exist and nothing needs to be shown
        // again.
        if (!*inserted)
            return;
        *inserted = false;
        dm.ZawartoscZmieniona();
        rows.show();
    };
    // Deleting a place marks the statement changed. Its fee rows are not touched by this handler.
    place.afterDelete += [&dm](Query&) { dm.ZawartoscZmieniona(); };
}

// A new detail row belongs to its master's current row.
void FillLink(Query& detail, const char* linkField, Query* master, const char* masterField) {
    // The names are copied into the handler, but the master is kept as a pointer, so the master
    // query must outlive the detail.
    const QString link = N(linkField);
    const QString key = N(masterField);
    detail.afterInsert +=
        [link, key, master](Query& q) { q.fieldByName(link).setValue(master->fieldByName(key).value()); };
}

// Refreshes a list only when it is open, so lists that were never opened stay closed and are not
// read.
void RefreshIfActive(Query* q) {
    if (q->isActive())
        q->refresh();
}

} // namespace

TdmfZestAir::TdmfZestAir(TdmfZest& dm)
    : QObject(&dm), dm_(dm), qryInstDz_(new Query(dm.connection(), this)),
      qryChrPlw_(new Query(dm.connection(), this)), qryZrWprSubst_(new Query(dm.connection(), this)),
      qryOplTA_(new Query(dm.connection(), this)), qryLokTB_(new Query(dm.connection(), this)),
      qryOplTB_(new Query(dm.connection(), this)), qryStTB_(new Query(dm.connection(), this)),
      qryLokTC_(new Query(dm.connection(), this)), qryOplTcAll_(new Query(dm.connection(), this)),
      qryStTC_(new Query(dm.connection(), this)), qryRdS_(new Query(dm.connection(), this)),
      qryOplTD_(new Query(dm.connection(), this)), qryStTD_(new Query(dm.connection(), this)) {
    // The five per-fuel Table C lists are created here, before makeTableC configures them through
    // makeFees.
    for (Query*& q : qryOplTc_)
        q = new Query(dm.connection(), this);
    // The four builders only configure SQL, masters, captions and handlers. None of them opens a
    // query; the windows and methods below do that.
    makeTableA();
    makeTableB();
    makeTableC();
    makeTableD();
}

// --- Table A

void TdmfZestAir::makeTableA() {
    // The connection of dm, captured by pointer in the handlers below so that each handler can run
    // its own lookup.
    Connection* cn = &dm_.connection();

    Query& ild = *qryInstDz_;
    // Installations of the statement, joined up through commune, county and voivodeship for
    // display, and to the permit status. The permit join is outer because ild_pwgp_id may be null,
    // and then the pwgp_* columns come back empty.
    ild.setSql(QStringLiteral(
        "SELECT ild_id, ild_z_id, ild_adres, ild_rodzaj, ild_nom_moc_cieplna, ild_rdz_urz_ochr, ild_zuzycie, "
        "ild_gm_id, ild_kwota, gm_nazwa, pow_id, pow_nazwa, woj_id, woj_nazwa, ild_spwgp_id, spwgp_nazwa, "
        "ild_pwgp_id, pwgp_numer, pwgp_data_wyd, pwgp_organ_wyd, pwgp_term_obow_0, pwgp_term_obow_1 FROM "
        "instalacje_dzialalnosci INNER JOIN gminy ON gm_id = ild_gm_id INNER JOIN powiaty ON pow_id = "
        "gm_pow_id INNER JOIN wojewodztwa ON woj_id = pow_woj_id INNER JOIN statusy_pozwolen_gp ON spwgp_id "
        "= ild_spwgp_id LEFT OUTER JOIN pozwolenia_gp ON pwgp_id = ild_pwgp_id WHERE ild_z_id = :z_id"));
    // Re-read whenever the statement's current row changes, with :z_id bound from its z_id.
    ild.setMaster(dm_.qryZest(), {{QStringLiteral("z_id"), QStringLiteral("z_id")}});
    ApplyTableDef(ild, Def("instalacje_dzialalnosci", "ild_id",
                           {"ild_z_id", "ild_spwgp_id", "ild_pwgp_id", "ild_gm_id", "ild_adres", "ild_rodzaj",
                            "ild_nom_moc_cieplna", "ild_rdz_urz_ochr", "ild_zuzycie", "ild_kwota"}));
    // A new installation is tied to the statement that is current when it is inserted.
    FillLink(ild, "ild_z_id", dm_.qryZest(), "z_id");
    Label(ild, "ild_id", "Nr sys.").setReadOnly();
    Label(ild, "ild_z_id", "Zestawienie").setVisible(false);
    Label(ild, "ild_rodzaj", "Rodzaj instalacji/działności").setRequired().setSize(128);
    Label(ild, "ild_adres", "Adres").setRequired().setSize(64);
    // The commune key is required but hidden; the joined gm_nazwa shows the commune instead.
    Label(ild, "ild_gm_id", "Gmina").setRequired().setVisible(false);
    Label(ild, "gm_nazwa", "Gmina").setReadOnly();
    Label(ild, "pow_nazwa", "Powiat").setReadOnly();
    Label(ild, "woj_nazwa", "Województwo").setReadOnly();
    Label(ild, "ild_spwgp_id", "Status pozwolenia").setRequired().setVisible(false);
    Label(ild, "spwgp_nazwa", "Status pozwolenia").setReadOnly();
    Label(ild, "ild_pwgp_id", "Pozwolenie").setVisible(false);
    Label(ild, "pwgp_numer", "Nr").setReadOnly();
    Label(ild, "pwgp_data_wyd", "Data wyd.").setReadOnly();
    Label(ild, "pwgp_organ_wyd", "Organ wyd.").setReadOnly();
    Label(ild, "pwgp_term_obow_0", "Data obow. od").setReadOnly();
    Label(ild, "pwgp_term_obow_1", "Data obow. do").setReadOnly();
    Label(ild, "ild_nom_moc_cieplna", "Nominalna moc cieplna [MW]").setDisplayFormat(kAmount);
    Label(ild, "ild_rdz_urz_ochr", "Rodzaj urządzenia ochronnego").setSize(40);
    Label(ild, "ild_zuzycie", "Zużycie surowców, materiałów, ilość produktów lub inna wielkość").setSize(40);
    Label(ild, "ild_kwota", "Opłata [zł]").setDisplayFormat(kAmount).setReadOnly();
    WireRecordErrors(ild, QStringLiteral("Instalacji lub działalności"),
                     QStringLiteral("Instalacja lub działalność"));
    // A new installation starts with the first active permit status FirstActiveId finds by
    // spwgp_lp, with zero power and zero fee. When no status is found it returns 0, the key stays
    // empty, and the required status must still be picked before saving.
    ild.afterInsert += [cn](Query& q) {
        const int status =
            FirstActiveId(*cn, QStringLiteral("spwgp_id"), QStringLiteral("spwgp_lp"),
                          QStringLiteral("spwgp_f_aktualny"), QStringLiteral("statusy_pozwolen_gp"));
        if (status != 0)
            q.fieldByName(QStringLiteral("ild_spwgp_id")).setValue(status);
        q.fieldByName(QStringLiteral("ild_nom_moc_cieplna")).setValue(0);
        q.fieldByName(QStringLiteral("ild_kwota")).setValue(0);
    };
    // The status shown follows the key picked.
    ild.field(QStringLiteral("ild_spwgp_id")).onChange += [cn](Field& f) {
        // Stays null when the key is cleared or matches no status row, which also empties the
        // shown name.
        QVariant name;
        if (!f.isNull()) {
            QSqlQuery r =
                cn->run(QStringLiteral("SELECT spwgp_nazwa FROM statusy_pozwolen_gp WHERE spwgp_id = ?"),
                        {f.value()});
            if (r.next())
                name = r.value(0);
        }
        f.dataSet().fieldByName(QStringLiteral("spwgp_nazwa")).setValue(name);
    };
    // Saving or deleting an installation flags the statement's content as changed in dm.
    ild.afterPost += [this](Query&) { dm_.ZawartoscZmieniona(); };
    ild.afterDelete += [this](Query&) { dm_.ZawartoscZmieniona(); };

    Query& fuel = *qryChrPlw_;
    // Fuels of the current installation, sorted by kind of fuel. They carry no fee, so no roll-up
    // is attached.
    fuel.setSql(
        QStringLiteral("SELECT chplw_id, chplw_ild_id, chplw_rdz_plw, chplw_zuzycie, chplw_wart_opalowa, "
                       "chplw_zaw_popiolu, chplw_zaw_siarki FROM charakterystyki_paliw WHERE chplw_ild_id "
                       "= :ild_id"));
    fuel.setMaster(qryInstDz_, {{QStringLiteral("ild_id"), QStringLiteral("ild_id")}});
    fuel.setSortedFields(QStringLiteral("chplw_rdz_plw"));
    ApplyTableDef(fuel, Def("charakterystyki_paliw", "chplw_id",
                            {"chplw_ild_id", "chplw_rdz_plw", "chplw_zuzycie", "chplw_wart_opalowa",
                             "chplw_zaw_popiolu", "chplw_zaw_siarki"}));
    FillLink(fuel, "chplw_ild_id", qryInstDz_, "ild_id");
    Label(fuel, "chplw_id", "Nr sys.").setReadOnly();
    Label(fuel, "chplw_ild_id", "Instalacja").setVisible(false);
    Label(fuel, "chplw_rdz_plw", "Rodzaj paliwa").setRequired().setSize(40);
    Label(fuel, "chplw_zuzycie", "Zużycie [Mg lub m3]").setSize(24);
    Label(fuel, "chplw_wart_opalowa", "Wartość opałowa [kJ/kg lub kJ/m3]").setSize(24);
    Label(fuel, "chplw_zaw_popiolu", "Zawartość popiołu [%]").setDisplayFormat(kAmount);
    Label(fuel, "chplw_zaw_siarki", "Zawartość siarki [% lub mg/m3]").setSize(24);
    WireRecordErrors(fuel, QStringLiteral("Charakterystyki paliwa"),
                     QStringLiteral("Charakterystyka paliwa"));

    Query& src = *qryZrWprSubst_;
    // Emission sources of the current installation. zws_oplata holds the sum of the source's
    // substance fees.
    src.setSql(QStringLiteral("SELECT zws_id, zws_ild_id, zws_nazwa, zws_oplata FROM zrodla_wprow_subst "
                              "WHERE zws_ild_id = :ild_id"));
    src.setMaster(qryInstDz_, {{QStringLiteral("ild_id"), QStringLiteral("ild_id")}});
    ApplyTableDef(src, Def("zrodla_wprow_subst", "zws_id", {"zws_ild_id", "zws_nazwa", "zws_oplata"}));
    FillLink(src, "zws_ild_id", qryInstDz_, "ild_id");
    Label(src, "zws_id", "Nr sys.").setReadOnly();
    Label(src, "zws_ild_id", "Instalacja").setVisible(false);
    Label(src, "zws_nazwa", "Nazwa źródła").setRequired().setSize(40);
    Label(src, "zws_oplata", "Opłata [zł]").setDisplayFormat(kAmount).setReadOnly();
    WireRecordErrors(src, QStringLiteral("Źródła wprowadzania substancji"),
                     QStringLiteral("Źródło wprowadzania substancji"));
    // A new source starts at zero. After that its fee is only kept by the roll-up from its
    // substance rows, since the column is read-only.
    src.afterInsert += [](Query& q) { q.fieldByName(QStringLiteral("zws_oplata")).setValue(0); };

    Query& ota = *qryOplTA_;
    // Substance fee rows of the current source, joined to so_tabela_g for the substance code, the
    // kind of gas or dust, and the table unit rate.
    ota.setSql(QStringLiteral(
        "SELECT ota_id, ota_zws_id, ota_sotg_id, sotg_poz_wydr, sotg_rdz_gaz_pyl, sotg_jedn_st_opl, "
        "ota_skut_urz_ochr, ota_wsk_emisji, ota_wielkosc_emisji, ota_jedn_staw_opl, ota_oplata FROM "
        "oplaty_ta "
        "INNER JOIN so_tabela_g ON sotg_id = ota_sotg_id WHERE ota_zws_id = :zws_id"));
    ota.setMaster(qryZrWprSubst_, {{QStringLiteral("zws_id"), QStringLiteral("zws_id")}});
    ApplyTableDef(ota, Def("oplaty_ta", "ota_id",
                           {"ota_zws_id", "ota_sotg_id", "ota_skut_urz_ochr", "ota_wsk_emisji",
                            "ota_wielkosc_emisji", "ota_jedn_staw_opl", "ota_oplata"}));
    FillLink(ota, "ota_zws_id", qryZrWprSubst_, "zws_id");
    Label(ota, "ota_id", "Nr sys.").setReadOnly();
    Label(ota, "ota_zws_id", "Źródło").setVisible(false);
    // The substance is set by DodajSubstancje and is read-only in the list, because the copied
    // rate fields depend on it.
    Label(ota, "ota_sotg_id", "Id subst.").setRequired().setReadOnly();
    Label(ota, "sotg_poz_wydr", "Kod subst.").setReadOnly();
    Label(ota, "sotg_rdz_gaz_pyl", "Rodzaj gazu lub pyłu").setReadOnly();
    Label(ota, "sotg_jedn_st_opl", "Jedn. stawka opł.").setDisplayFormat(kAmount).setReadOnly();
    Label(ota, "ota_skut_urz_ochr", "Skuteczność urz. [%]").setDisplayFormat(kAmount);
    Label(ota, "ota_wsk_emisji", "Wsk. emisji").setSize(40);
    Label(ota, "ota_wielkosc_emisji", "Wielkość emisji [kg]").setDisplayFormat(kAmount);
    // The unit rate in use is the table rate times the installation's permit multiplier, written
    // by DodajSubstancje and PrzeliczZrodlo and never typed in.
    Label(ota, "ota_jedn_staw_opl", "Jedn. st. opł. [zł/kg]")
        .setDisplayFormat(kAmount)
        .setRequired()
        .setReadOnly();
    Label(ota, "ota_oplata", "Opłata [zł]").setDisplayFormat(kAmount).setReadOnly();
    WireRecordErrors(ota, QStringLiteral("Opłaty dla tej substancji"), QStringLiteral("Opłata"));
    // New rows start at zero emission and zero fee, so the roll-up never sums a null.
    ota.afterInsert += [](Query& q) {
        q.fieldByName(QStringLiteral("ota_oplata")).setValue(0);
        q.fieldByName(QStringLiteral("ota_wielkosc_emisji")).setValue(0);
    };
    GuardValue(ota, "ota_wielkosc_emisji", 2, NotNegative("Wielkość emisji nie może być ujemna."));
    // A change of emission recomputes the fee from the row's stored unit rate. Whether that rate
    // is applied per megagram is decided by AirFees from the text of the kind of gas or dust.
    ota.field(QStringLiteral("ota_wielkosc_emisji")).onChange += [](Field& f) {
        Query& q = f.dataSet();
        const bool perMg =
            AirFees::IsRatedPerMegagram(q.fieldByName(QStringLiteral("sotg_rdz_gaz_pyl")).asString());
        q.fieldByName(QStringLiteral("ota_oplata"))
            .setDecimal(AirFees::SubstanceFee(
                f.asDecimal(), q.fieldByName(QStringLiteral("ota_jedn_staw_opl")).asDecimal(), perMg));
    };

    // Substance → source → installation, after every save and every deletion; a deleted source
    // leaves its installation with the sum of the sources that remain.
    const RollUpLevel sourceLevel{QStringLiteral("zrodla_wprow_subst"),
                                  QStringLiteral("zws_id"),
                                  QStringLiteral("zws_oplata"),
                                  QStringLiteral("ota_zws_id"),
                                  QStringLiteral("ota_oplata"),
                                  qryZrWprSubst_,
                                  {}};
    // This level is shared. After a substance save it is the second step, after the source; after
    // a source save or deletion it is the only step.
    const RollUpLevel installationLevel{QStringLiteral("instalacje_dzialalnosci"),
                                        QStringLiteral("ild_id"),
                                        QStringLiteral("ild_kwota"),
                                        QStringLiteral("zws_ild_id"),
                                        QStringLiteral("zws_oplata"),
                                        qryInstDz_,
                                        {}};
    // Substance changes update both the source total and the installation total, while source
    // changes update only the installation total.
    AttachRollUp(ota, QStringLiteral("oplaty_ta"), {sourceLevel, installationLevel});
    AttachRollUp(src, QStringLiteral("zrodla_wprow_subst"), {installationLevel});
}

// The multiplier for the permit status of the installation that is current now. Its result is only
// meaningful while an installation row is selected.
Decimal TdmfZestAir::MnoznikPozwolenia() const {
    return AirFees::PermitMultiplier(
        int(qryInstDz_->fieldByName(QStringLiteral("ild_spwgp_id")).asInteger()));
}

// Appends one substance fee row to the current source. It returns false when there is no current
// source, when sotgId is not in so_tabela_g, or when fill or the save aborts or fails, and the row
// is cancelled in the last two cases. The joined fields are set by hand because an appended row
// has no join.
bool TdmfZestAir::DodajSubstancje(int sotgId, const std::function<void(Query&)>& fill) {
    Query& src = *qryZrWprSubst_;
    Query& ota = *qryOplTA_;
    if (!src.isActive() || src.recNo() < 0)
        return false;
    // A source that is still being edited is saved first, so its zws_id exists for FillLink and
    // for the roll-up.
    if (src.isEditing())
        src.post();
    // Opens the fee list only if it is closed, so that append works on a list showing the current
    // source.
    OpenIfClosed(&ota);
    QSqlQuery rate = dm_.connection().run(
        QStringLiteral(
            "SELECT sotg_jedn_st_opl, sotg_rdz_gaz_pyl, sotg_poz_wydr FROM so_tabela_g WHERE sotg_id = ?"),
        {sotgId});
    if (!rate.next())
        return false;
    // The table rate is read once as a Decimal for the multiplication; the raw value is also
    // copied into sotg_jedn_st_opl for display.
    const Decimal tableRate = Decimal::fromVariant(rate.value(0));
    ota.append();
    ota.fieldByName(QStringLiteral("ota_sotg_id")).setValue(sotgId);
    ota.fieldByName(QStringLiteral("sotg_jedn_st_opl")).setValue(rate.value(0));
    ota.fieldByName(QStringLiteral("sotg_rdz_gaz_pyl")).setValue(rate.value(1));
    ota.fieldByName(QStringLiteral("sotg_poz_wydr")).setValue(rate.value(2));
    // For example, a table rate of 2.00 zł/kg with a permit multiplier of 1.5 gives a unit rate of
    // 3.00 zł/kg.
    ota.fieldByName(QStringLiteral("ota_jedn_staw_opl")).setDecimal(tableRate * MnoznikPozwolenia());
    try {
        // fill lets the caller set more fields, such as the emission, before the save. Exceptions
        // other than the two caught below reach the caller without the row being cancelled.
        if (fill)
            fill(ota);
        ota.post();
    } catch (const OperationAborted&) {
        ota.cancel();
        return false;
    } catch (const DataError&) {
        ota.cancel();
        return false;
    }
    return true;
}

// Recomputes every substance row of the current source with the installation's current multiplier,
// for use after the permit status has changed. Pending edits of the source and of a fee row are
// saved first, and then the list is re-read so the walk sees only stored rows.
void TdmfZestAir::PrzeliczZrodlo() {
    Query& src = *qryZrWprSubst_;
    Query& ota = *qryOplTA_;
    if (src.isEditing())
        src.post();
    if (ota.isEditing())
        ota.post();
    if (!src.isActive() || src.recNo() < 0)
        return;
    // Remembers the current row, because the walk below leaves the cursor at the end of the list.
    const QVariant current = ota.isActive() ? ota.fieldByName(QStringLiteral("ota_id")).value() : QVariant();
    if (ota.isActive())
        ota.refresh();
    else
        ota.open();
    const Decimal multiplier = MnoznikPozwolenia();
    // Controls stay still while the cursor visits every row. They are enabled again on both the
    // success path and the failure path.
    ota.disableControls();
    try {
        // One transaction for the whole walk: every row and its totals are saved, or none.
        Connection::Transaction transaction(dm_.connection());
        for (ota.first(); !ota.eof(); ota.next()) {
            ota.edit();
            // The rate is rebuilt from the table rate, not from the stored unit rate, so repeated
            // recalculations never compound. With a table rate of 2.00 and a multiplier of 1.5
            // every run gives 3.00, not 4.50 on the second run.
            const Decimal rate = ota.fieldByName(QStringLiteral("sotg_jedn_st_opl")).asDecimal() * multiplier;
            ota.fieldByName(QStringLiteral("ota_jedn_staw_opl")).setDecimal(rate);
            const bool perMg =
                AirFees::IsRatedPerMegagram(ota.fieldByName(QStringLiteral("sotg_rdz_gaz_pyl")).asString());
            ota.fieldByName(QStringLiteral("ota_oplata"))
                .setDecimal(AirFees::SubstanceFee(
                    ota.fieldByName(QStringLiteral("ota_wielkosc_emisji")).asDecimal(), rate, perMg));
            ota.post();
        }
        transaction.commit();
    } catch (...) {
        // The row left in edit by the failure is cancelled before the lists are refreshed.
        ota.cancel();
        ota.enableControls();
        // Nothing of the walk was kept: the lists show what is stored.
        for (Query* q : {qryInstDz_, qryZrWprSubst_, qryOplTA_})
            RefreshIfActive(q);
        // The error still reaches the caller once the lists are back in line with the database.
        throw;
    }
    // Returns to the remembered row, or to the first row when the list had no current row before
    // the walk.
    if (!current.isNull())
        ota.locate(QStringLiteral("ota_id"), current);
    else
        ota.first();
    ota.enableControls();
}

// Detaches the permit: the installation is put into edit, then the key and the five shown permit
// details are cleared. Saving is left to the caller.
void TdmfZestAir::UsunPozwolenie() {
    Query& ild = *qryInstDz_;
    EnsureEdit(&ild);
    for (const char* name : {"ild_pwgp_id", "pwgp_numer", "pwgp_data_wyd", "pwgp_organ_wyd",
                             "pwgp_term_obow_0", "pwgp_term_obow_1"})
        ild.fieldByName(N(name)).clear();
}

// Attaches a permit. When pwgpId matches no permit, the installation is left untouched. Otherwise
// the old permit is cleared, the five details are copied into the joined fields, and the key is
// set last, with the row left in edit.
void TdmfZestAir::WstawPozwolenie(int pwgpId) {
    QSqlQuery permit = dm_.connection().run(
        QStringLiteral("SELECT pwgp_numer, pwgp_data_wyd, pwgp_organ_wyd, pwgp_term_obow_0, pwgp_term_obow_1 "
                       "FROM pozwolenia_gp WHERE pwgp_id = ?"),
        {pwgpId});
    if (!permit.next())
        return;
    UsunPozwolenie();
    Query& ild = *qryInstDz_;
    const char* const names[] = {"pwgp_numer", "pwgp_data_wyd", "pwgp_organ_wyd", "pwgp_term_obow_0",
                                 "pwgp_term_obow_1"};
    // The names follow the SELECT's column order, so index i reads the matching permit column.
    for (int i = 0; i < 5; ++i)
        ild.fieldByName(N(names[i])).setValue(permit.value(i));
    ild.fieldByName(QStringLiteral("ild_pwgp_id")).setValue(pwgpId);
}

// --- Table B

void TdmfZestAir::makeTableB() {
    Query& lok = *qryLokTB_;
    // Table B places of the statement, joined up through commune, county and voivodeship for
    // display and for the commune heading of the printout.
    lok.setSql(QStringLiteral(
        "SELECT ltb_id, ltb_z_id, ltb_gm_id, ltb_adres, ltb_kwota, gm_nazwa, pow_id, pow_nazwa, woj_id, "
        "woj_nazwa "
        "FROM lokalizacje_tb INNER JOIN gminy ON gm_id = ltb_gm_id INNER JOIN powiaty ON pow_id = gm_pow_id "
        "INNER JOIN wojewodztwa ON woj_id = pow_woj_id WHERE ltb_z_id = :z_id"));
    lok.setMaster(dm_.qryZest(), {{QStringLiteral("z_id"), QStringLiteral("z_id")}});
    ApplyTableDef(lok, Def("lokalizacje_tb", "ltb_id", {"ltb_z_id", "ltb_gm_id", "ltb_adres", "ltb_kwota"}));
    FillLink(lok, "ltb_z_id", dm_.qryZest(), "z_id");
    Label(lok, "ltb_id", "Nr sys.").setReadOnly();
    Label(lok, "ltb_z_id", "Zestawienie").setVisible(false);
    Label(lok, "ltb_gm_id", "Gmina").setRequired().setVisible(false);
    Label(lok, "ltb_adres", "Adres").setRequired().setSize(64);
    Label(lok, "ltb_kwota", "Kwota [zł]").setDisplayFormat(kAmount).setReadOnly();
    Label(lok, "gm_nazwa", "Gmina").setReadOnly();
    Label(lok, "pow_nazwa", "Powiat").setReadOnly();
    Label(lok, "woj_nazwa", "Województwo").setReadOnly();
    WireRecordErrors(lok, QStringLiteral("Lokalizacji"), QStringLiteral("Lokalizacja"));
    lok.afterInsert += [](Query& q) { q.fieldByName(QStringLiteral("ltb_kwota")).setValue(0); };

    Query& st = *qryStTB_;
    // Current Table B rates of one rate year, in print order. Its :rok_id is bound from the
    // statement each time fee rows are created.
    st.setSql(
        QStringLiteral("SELECT stb_id, stb_poz_wydruku, stb_nazwa_oplaty, stb_stawka, stb_f_aktualny, stb_lp "
                       "FROM stawki_tb WHERE stb_f_aktualny = 1 AND stb_rok_id = :rok_id ORDER BY "
                       "stb_poz_wydruku ASC"));

    // A new place gets one oplaty_tb row per current rate of the statement's rate year. The rate's
    // name and unit rate are copied into the row, and quantity and amount are left for the user.
    AttachNewPlaceRows(lok, dm_,
                       {[this](Query& place) {
                            Query& rates = *qryStTB_;
                            rates.close();
                            rates.setParam(QStringLiteral("rok_id"), dm_.RokStOplId());
                            rates.open();
                            Connection& cn = place.connection();
                            const QVariant ltbId = place.fieldByName(QStringLiteral("ltb_id")).value();
                            // Each inserted row takes a new key from the g_oplaty_tb generator.
                            // When the year has no current rates, the place gets no fee rows.
                            for (rates.first(); !rates.eof(); rates.next())
                                cn.run(
                                    QStringLiteral("INSERT INTO oplaty_tb (otb_id, otb_ltb_id, otb_stb_id, "
                                                   "otb_nazwa, otb_stawka_jedn) VALUES (?, ?, ?, ?, ?)"),
                                    {cn.nextKey(QStringLiteral("g_oplaty_tb")), ltbId,
                                     rates.fieldByName(QStringLiteral("stb_id")).value(),
                                     rates.fieldByName(QStringLiteral("stb_nazwa_oplaty")).value(),
                                     rates.fieldByName(QStringLiteral("stb_stawka")).value()});
                            // Closed again, so the rates query is re-read with a fresh :rok_id at
                            // the next use.
                            rates.close();
                        },
                        [this] { RefreshIfActive(qryOplTB_); }});

    Query& opl = *qryOplTB_;
    // Fee rows of the current place in key order. There is no append path here, since rows come
    // from the place's creation.
    opl.setSql(QStringLiteral("SELECT * FROM oplaty_tb WHERE otb_ltb_id = :ltb_id ORDER BY otb_id"));
    opl.setMaster(qryLokTB_, {{QStringLiteral("ltb_id"), QStringLiteral("ltb_id")}});
    ApplyTableDef(opl, Def("oplaty_tb", "otb_id",
                           {"otb_ltb_id", "otb_stb_id", "otb_nazwa", "otb_illosc", "otb_sk_red_emisji",
                            "otb_stawka_jedn", "otb_kwota"}));
    FillLink(opl, "otb_ltb_id", qryLokTB_, "ltb_id");
    Label(opl, "otb_id", "Nr sys.").setReadOnly();
    Label(opl, "otb_ltb_id", "Lokalizacja").setVisible(false);
    // Every fee row must point at its Table B rate, which is hidden in the list.
    Label(opl, "otb_stb_id", "Stawka tabeli B").setRequired().setVisible(false);
    Label(opl, "otb_nazwa", "Opłata").setRequired().setReadOnly().setSize(64);
    Label(opl, "otb_stawka_jedn", "Stawka jedn. [zł]").setDisplayFormat(kAmount).setReadOnly();
    Label(opl, "otb_illosc", "Ilość przeł. benzyny [Mg]").setDisplayFormat(kQuantity);
    Label(opl, "otb_sk_red_emisji", "Skut. red. emisji [%]").setDisplayFormat(kAmount);
    Label(opl, "otb_kwota", "Kwota [zł]").setDisplayFormat(kAmount).setReadOnly();
    GuardValue(opl, "otb_illosc", 3, NotNegative("Ilość przeładowanej benzyny nie może być ujemna."));
    GuardValue(opl, "otb_sk_red_emisji", 2,
               Percent("Skuteczność redukcji emisji musi mieścić się w przedziale od 0 do 100 %."));
    // Recomputes the row's amount from its unit rate, quantity and emission reduction percent. It
    // is attached to all three, so a change to any of them updates otb_kwota.
    auto amount = [](Field& f) {
        Query& q = f.dataSet();
        q.fieldByName(QStringLiteral("otb_kwota"))
            .setDecimal(
                AirFees::TableBAmount(q.fieldByName(QStringLiteral("otb_stawka_jedn")).asDecimal(),
                                      q.fieldByName(QStringLiteral("otb_illosc")).asDecimal(),
                                      q.fieldByName(QStringLiteral("otb_sk_red_emisji")).asDecimal()));
    };
    for (const char* name : {"otb_illosc", "otb_sk_red_emisji", "otb_stawka_jedn"})
        opl.field(N(name)).onChange += amount;
    // Saved and deleted fee rows update the place's ltb_kwota.
    AttachRollUp(opl, QStringLiteral("oplaty_tb"),
                 {RollUpLevel{QStringLiteral("lokalizacje_tb"),
                              QStringLiteral("ltb_id"),
                              QStringLiteral("ltb_kwota"),
                              QStringLiteral("otb_ltb_id"),
                              QStringLiteral("otb_kwota"),
                              qryLokTB_,
                              {}}});
}

// --- Table C

void TdmfZestAir::makeTableC() {
    Query& lok = *qryLokTC_;
    // Table C places of the statement, joined for the commune, county and voivodeship shown with
    // them.
    lok.setSql(QStringLiteral(
        "SELECT ltc_id, ltc_z_id, ltc_adres, ltc_kwota, ltc_gm_id, gm_nazwa, pow_id, pow_nazwa, woj_id, "
        "woj_nazwa "
        "FROM lokalizacja_tc INNER JOIN gminy ON gm_id = ltc_gm_id INNER JOIN powiaty ON pow_id = gm_pow_id "
        "INNER JOIN wojewodztwa ON woj_id = pow_woj_id WHERE ltc_z_id = :z_id"));
    lok.setMaster(dm_.qryZest(), {{QStringLiteral("z_id"), QStringLiteral("z_id")}});
    ApplyTableDef(lok, Def("lokalizacja_tc", "ltc_id", {"ltc_z_id", "ltc_adres", "ltc_kwota", "ltc_gm_id"}));
    FillLink(lok, "ltc_z_id", dm_.qryZest(), "z_id");
    Label(lok, "ltc_id", "Nr sys.").setReadOnly();
    Label(lok, "ltc_z_id", "Zestawienia").setVisible(false);
    Label(lok, "ltc_gm_id", "Id gminy").setRequired().setVisible(false);
    Label(lok, "ltc_adres", "Adres").setRequired().setSize(64);
    Label(lok, "ltc_kwota", "Kwota [zł]").setDisplayFormat(kAmount).setReadOnly();
    Label(lok, "gm_nazwa", "Gmina").setReadOnly();
    Label(lok, "pow_nazwa", "Powiat").setReadOnly();
    Label(lok, "woj_nazwa", "Województwo").setReadOnly();
    WireRecordErrors(lok, QStringLiteral("Lokalizacji"), QStringLiteral("Lokalizacja"));
    lok.afterInsert += [](Query& q) { q.fieldByName(QStringLiteral("ltc_kwota")).setValue(0); };

    Query& st = *qryStTC_;
    // Current Table C rates of one rate year, joined to boiler fuels that are also current, and
    // ordered by the fuel's position and then the rate's print position.
    st.setSql(
        QStringLiteral("SELECT stc_id, plwk_nazwa, stc_nazwa, stc_stawka FROM stawki_tc INNER JOIN "
                       "paliwa_kotlow ON plwk_id = stc_plwk_id WHERE plwk_f_aktualny = 1 AND stc_f_aktualny "
                       "= 1 AND stc_rok_id = :rok_id ORDER BY plwk_lp, stc_poz_wydr"));

    AttachNewPlaceRows(lok, dm_,
                       {[this](Query& place) {
                            Query& rates = *qryStTC_;
                            rates.close();
                            rates.setParam(QStringLiteral("rok_id"), dm_.RokStOplId());
                            rates.open();
                            Connection& cn = place.connection();
                            const QVariant ltcId = place.fieldByName(QStringLiteral("ltc_id")).value();
                            for (rates.first(); !rates.eof(); rates.next())
                                cn.run(
                                    QStringLiteral("INSERT INTO oplaty_tc (otc_id, otc_ltc_id, otc_stc_id, "
                                                   "otc_nazwa, otc_stawka_jedn) VALUES (?, ?, ?, ?, ?)"),
                                    {cn.nextKey(QStringLiteral("g_oplaty_tc")), ltcId,
                                     rates.fieldByName(QStringLiteral("stc_id")).value(),
                                     rates.fieldByName(QStringLiteral("stc_nazwa")).value(),
                                     rates.fieldByName(QStringLiteral("stc_stawka")).value()});
                            rates.close();
                        },
                        [this] {
                            for (Query* q : qryOplTc_)
                                RefreshIfActive(q);
                            RefreshIfActive(qryOplTcAll_);
                        }});

    // Fee rows of a place with their rate's print position and fuel id. makeFees appends a fuel
    // condition to it for the per-fuel lists.
    const QString select = QStringLiteral("SELECT otc_id, otc_ltc_id, otc_stc_id, otc_nazwa, "
                                          "otc_liczba_kotlow, otc_zuzycie_paliwa, otc_stawka_jedn, "
                                          "otc_kwota, stc_poz_wydr, stc_plwk_id FROM oplaty_tc INNER JOIN "
                                          "stawki_tc ON stc_id = otc_stc_id WHERE "
                                          "otc_ltc_id = :ltc_id");
    // The single roll-up level shared by all six fee lists: otc_kwota summed into ltc_kwota.
    const RollUpLevel place{QStringLiteral("lokalizacja_tc"),
                            QStringLiteral("ltc_id"),
                            QStringLiteral("ltc_kwota"),
                            QStringLiteral("otc_ltc_id"),
                            QStringLiteral("otc_kwota"),
                            qryLokTC_,
                            {}};
    // Configures one fee list. It captures select and place by reference, which are locals, so it
    // is valid only while makeTableC runs. gas switches the consumption and rate captions to
    // per-row unit texts instead of fixed [Mg] units.
    auto makeFees = [&](Query& q, const QString& condition, bool gas) {
        // An empty condition leaves the list with every fee row of the place.
        q.setSql(condition.isEmpty() ? select : select + QStringLiteral(" AND ") + condition);
        q.setMaster(qryLokTC_, {{QStringLiteral("ltc_id"), QStringLiteral("ltc_id")}});
        q.setSortedFields(QStringLiteral("stc_poz_wydr"));
        ApplyTableDef(q, Def("oplaty_tc", "otc_id",
                             {"otc_ltc_id", "otc_stc_id", "otc_nazwa", "otc_liczba_kotlow",
                              "otc_zuzycie_paliwa", "otc_stawka_jedn", "otc_kwota"}));
        Label(q, "otc_id", "Nr sys.").setReadOnly();
        Label(q, "otc_ltc_id", "Id lokalizacji").setVisible(false);
        Label(q, "otc_stc_id", "Id stawki").setRequired().setVisible(false);
        Label(q, "otc_nazwa", "Nazwa opłaty").setRequired().setReadOnly().setSize(128);
        Label(q, "otc_liczba_kotlow", "Liczba kotłów");
        Label(q, "otc_zuzycie_paliwa", gas ? "Zużycie paliwa " : "Zużycie paliwa [Mg]")
            .setDisplayFormat(kQuantity);
        Label(q, "otc_stawka_jedn", gas ? "Jedn. stawka opłaty " : "Jedn. stawka opłaty [zł/Mg]")
            .setDisplayFormat(kAmount)
            .setReadOnly();
        Label(q, "otc_kwota", "Kwota [zł]").setDisplayFormat(kAmount).setReadOnly();
        Label(q, "stc_poz_wydr", "Poz. wydr.").setReadOnly().setVisible(false);
        Label(q, "stc_plwk_id", "Paliwo").setReadOnly().setVisible(false);
        GuardValue(q, "otc_zuzycie_paliwa", 3, NotNegative("Zużycie paliwa nie może być ujemne."));
        GuardValue(q, "otc_liczba_kotlow", 0, NotNegative("Liczba kotłów nie może być ujemna."));
        // The amount comes from consumption and unit rate in the unit that BoilerUnitOf picks from
        // the fuel id and the fee name.
        q.field(QStringLiteral("otc_zuzycie_paliwa")).onChange += [](Field& f) {
            Query& r = f.dataSet();
            const AirFees::BoilerUnit unit =
                AirFees::BoilerUnitOf(int(r.fieldByName(QStringLiteral("stc_plwk_id")).asInteger()),
                                      r.fieldByName(QStringLiteral("otc_nazwa")).asString());
            r.fieldByName(QStringLiteral("otc_kwota"))
                .setDecimal(AirFees::TableCAmount(
                    f.asDecimal(), r.fieldByName(QStringLiteral("otc_stawka_jedn")).asDecimal(), unit));
        };
        // Only the gas list gets two calculated columns holding unit texts, which are filled for
        // each row whenever its fields are calculated.
        if (gas) {
            q.addCalculatedField(QStringLiteral("clc_jm_zuz_plw"), FieldType::String, 2)
                .setLabel(QStringLiteral(" "));
            q.addCalculatedField(QStringLiteral("clc_jm_st_jedn_opl"), FieldType::String, 16)
                .setLabel(QStringLiteral(" "));
            q.onCalcFields += [](Query& r) {
                const AirFees::BoilerUnit unit =
                    AirFees::BoilerUnitOf(int(r.fieldByName(QStringLiteral("stc_plwk_id")).asInteger()),
                                          r.fieldByName(QStringLiteral("otc_nazwa")).asString());
                r.fieldByName(QStringLiteral("clc_jm_zuz_plw")).setValue(AirFees::ConsumptionUnitText(unit));
                r.fieldByName(QStringLiteral("clc_jm_st_jedn_opl")).setValue(AirFees::RateUnitText(unit));
            };
        }
        AttachRollUp(q, QStringLiteral("oplaty_tc"), {place});
    };
    // Five per-fuel lists filtered to stc_plwk_id 100 to 104. Only the fifth, for 104, is set up
    // with per-row gas units.
    for (int i = 0; i < 5; ++i)
        makeFees(*qryOplTc_[i], QStringLiteral("stc_plwk_id = %1").arg(100 + i), i == 4);
    // The sixth list shows every fee row of the place, using the fixed [Mg] captions.
    makeFees(*qryOplTcAll_, QString(), false);
}

// --- Table D

void TdmfZestAir::makeTableD() {
    Query& rds = *qryRdS_;
    // Every engine kind in print order, read only. Each kind's Table D fee rows are listed beneath
    // it.
    rds.setSql(QStringLiteral("SELECT rds_id, rds_nazwa, rds_poz_wydruku FROM rodzaje_silnikow ORDER BY "
                              "rds_poz_wydruku"));
    Label(rds, "rds_id", "Nr sys.").setReadOnly();
    Label(rds, "rds_nazwa", "Rodzaj silnika").setReadOnly().setSize(256);
    Label(rds, "rds_poz_wydruku", "Lp.").setReadOnly();

    Query& opl = *qryOplTD_;
    // Table D fee rows of one statement and one engine kind, limited to defined engine-fuel rates
    // and ordered by fuel. :rds_id comes from the engine kind; :z_id is not from a master.
    opl.setSql(QStringLiteral(
        "SELECT otd_id, otd_z_id, otd_ssp_id, otd_zuzycie_paliwa, otd_stawka_jedn, otd_kwota, rps_nazwa, "
        "ssp_stawka, ssp_rds_id FROM oplaty_td INNER JOIN stawki_silnik_paliwo ON ssp_id = otd_ssp_id INNER "
        "JOIN rodzaje_paliw_silnik ON rps_id = ssp_rps_id WHERE ssp_f_zdefiniowana = 1 AND otd_z_id = :z_id "
        "AND ssp_rds_id = :rds_id ORDER BY rps_poz_wydruku"));
    // Follows the current engine kind. :z_id must be set before the list opens, and
    // PrzygotujTabeleD does that.
    opl.setMaster(qryRdS_, {{QStringLiteral("rds_id"), QStringLiteral("rds_id")}});
    ApplyTableDef(opl, Def("oplaty_td", "otd_id",
                           {"otd_z_id", "otd_ssp_id", "otd_zuzycie_paliwa", "otd_stawka_jedn", "otd_kwota"}));
    Label(opl, "otd_id", "Nr sys.").setReadOnly();
    Label(opl, "otd_z_id", "Zestawienie").setVisible(false);
    Label(opl, "otd_ssp_id", "Id stawki").setRequired().setVisible(false);
    Label(opl, "rps_nazwa", "Rodzaj paliwa").setReadOnly();
    Label(opl, "otd_zuzycie_paliwa", "Zużycie paliwa [Mg]").setDisplayFormat(kQuantity);
    Label(opl, "otd_stawka_jedn", "Jedn. stawka opł. [zł/Mg]")
        .setDisplayFormat(kAmount)
        .setRequired()
        .setReadOnly();
    Label(opl, "otd_kwota", "Wysokość opł. [zł]").setDisplayFormat(kAmount).setReadOnly();
    Label(opl, "ssp_stawka", "Stawka w słow.").setDisplayFormat(kAmount).setReadOnly().setVisible(false);
    Label(opl, "ssp_rds_id", "Id rodz. silnika").setReadOnly().setVisible(false);
    GuardValue(opl, "otd_zuzycie_paliwa", 3, NotNegative("Zużycie paliwa nie może być ujemne."));
    // Recomputes the amount from the unit rate and the fuel consumption when the consumption
    // changes.
    opl.field(QStringLiteral("otd_zuzycie_paliwa")).onChange += [](Field& f) {
        Query& q = f.dataSet();
        q.fieldByName(QStringLiteral("otd_kwota"))
            .setDecimal(AirFees::TableDAmount(q.fieldByName(QStringLiteral("otd_stawka_jedn")).asDecimal(),
                                              f.asDecimal()));
    };

    // Defined engine-fuel rates of one rate year, with current engine kind and current fuel, in
    // print order. It is used only to create a statement's first Table D rows.
    qryStTD_->setSql(QStringLiteral("SELECT ssp_id, ssp_stawka FROM stawki_silnik_paliwo INNER JOIN "
                                    "rodzaje_silnikow ON rds_id = ssp_rds_id "
                                    "INNER JOIN rodzaje_paliw_silnik ON rps_id = ssp_rps_id WHERE "
                                    "ssp_f_zdefiniowana = 1 AND rds_f_aktualny "
                                    "= 1 AND rps_f_aktualny = 1 AND ssp_rok_id = :rok_id ORDER BY "
                                    "rds_poz_wydruku ASC, rps_poz_wydruku ASC"));
}

// Opens Table D for the current statement. The first time, when the statement has no oplaty_td
// rows, one row per rate is created and the statement is marked changed. Once rows exist they are
// kept as they are, so rates added to the year later are not added. The fee list is closed and
// given z_id before the engine kinds are opened or refreshed, and it is opened last.
void TdmfZestAir::PrzygotujTabeleD() {
    Connection& cn = dm_.connection();
    const QVariant zId = dm_.qryZest()->fieldByName(QStringLiteral("z_id")).value();
    Query& opl = *qryOplTD_;
    opl.close();
    opl.setParam(QStringLiteral("z_id"), zId);
    QSqlQuery count =
        cn.run(QStringLiteral("SELECT COUNT(*) counter FROM oplaty_td WHERE otd_z_id = ?"), {zId});
    // When the count query returns no row, nothing is created.
    if (count.next() && count.value(0).toInt() == 0) {
        Query& rates = *qryStTD_;
        rates.close();
        rates.setParam(QStringLiteral("rok_id"), dm_.RokStOplId());
        rates.open();
        // All rows are inserted in one transaction, and commit is reached only once every insert
        // has run.
        Connection::Transaction transaction(cn);
        for (rates.first(); !rates.eof(); rates.next())
            cn.run(QStringLiteral("INSERT INTO oplaty_td (otd_id, otd_z_id, otd_ssp_id, otd_stawka_jedn) "
                                  "VALUES (?, ?, ?, ?)"),
                   {cn.nextKey(QStringLiteral("g_oplaty_td")), zId,
                    rates.fieldByName(QStringLiteral("ssp_id")).value(),
                    rates.fieldByName(QStringLiteral("ssp_stawka")).value()});
        transaction.commit();
        rates.close();
        // Only creating rows marks the statement changed; opening a statement that already has
        // rows does not.
        dm_.ZawartoscZmieniona();
    }
    if (qryRdS_->isActive())
        qryRdS_->refresh();
    else
        qryRdS_->open();
    opl.open();
}

// --- converter target

bool TdmfZestAir::MoznaWstawic(const Query* list) {
    return list && list->isActive() && list->recNo() >= 0;
}

// Writes a quantity in megagrams from the converter into a column of the list's current fee row,
// and saves the row. It throws DataError when there is no current row, before anything is edited.
void TdmfZestAir::WstawWynik(Query& list, const QString& fieldName, const Decimal& megagrams) {
    if (!MoznaWstawic(&list))
        throw DataError(QStringLiteral("Brak bieżącego wiersza opłaty, do którego można wstawić wynik."));
    EnsureEdit(&list);
    Field& field = list.fieldByName(fieldName);
    // The quantity columns hold three decimals: the amount is computed from the quantity as stored.
    field.setDecimal(RoundForStorage(megagrams, 3));
    // The row is saved at once, so the fee and its totals are stored without a further step by the
    // user.
    list.post();
}
